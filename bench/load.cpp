#include <fmt/format.h>

#include <fstream>

#include "bench/bench.h"
#include "compile/schema/schema.h"
#include "platform/runtime/text.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

/// A round loads and compiles every year of the district and takes half a minute, so there are fewer than elsewhere.
constexpr int load_rounds = 3;

/// Each input table of the district that has rows, as one CSV file with a heading.
Lines write_files(const std::string& district, const fs::path& folder) {
    fs::create_directory(folder);
    Lines files;
    for (const auto& table : compile::input_tables()) {
        const auto rows = Program("sqlite3", {"-header", "-csv", district, "SELECT * FROM " + table}).finish();
        if (rows.exit_code != 0) throw std::runtime_error(rows.err);
        if (rows.out.empty()) continue;
        files.push_back((folder / (table + ".csv")).string());
        std::ofstream(files.back(), std::ios::binary) << rows.out;
    }
    return files;
}

/// A new database with the district's tables and standard codes, and no school.
void make_empty(const std::string& database) {
    fs::remove(database);
    if (const auto made = admin({"init", database}); made.exit_code != 0) throw std::runtime_error(made.err);
}

/// The sqlite3 shell's import of the same files into the same tables, which checks and compiles nothing. It takes an
/// empty field for text, which a column of numbers refuses, so each file goes through a table of text first; and the
/// standard codes that a new database has are replaced.
double seconds_of_import(const Lines& files, const std::string& database) {
    make_empty(database);
    Lines commands{"-bail", database, "BEGIN"};
    for (const auto& file : files) {
        std::string heading;
        std::getline(std::ifstream(file), heading);
        if (heading.ends_with('\r')) heading.pop_back();  // as a shell that ends its lines as Windows does writes it
        const auto table = fs::path(file).stem().string();
        commands.push_back(fmt::format(".import --csv --schema temp '{}' {}", file, table));
        commands.push_back(fmt::format("INSERT OR REPLACE INTO main.{0} SELECT {1} FROM temp.{0}; DROP TABLE temp.{0}",
                                       table, runtime::join(runtime::split(heading, ','), ", ", "NULLIF({0}, '')")));
    }
    commands.push_back("COMMIT");
    return seconds_of([&] {
        if (const auto imported = Program("sqlite3", commands).finish(); imported.exit_code != 0)
            throw std::runtime_error("The import failed: " + imported.err);
    });
}

/// A yearly file's rows repeated under new years, as so many more decades of the district would bring them.
std::string grown(const std::string& file, int decades, const fs::path& folder) {
    std::ifstream in(file, std::ios::binary);
    std::string heading;
    std::getline(in, heading);
    Lines rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    const auto names = runtime::split(heading, ',');
    const auto year = std::ranges::find(names, "Ac_Year") - names.begin();
    fs::create_directories(folder);
    const auto written = (folder / fs::path(file).filename()).string();
    std::ofstream out(written, std::ios::binary);
    out << heading << '\n';
    for (int decade = 1; decade <= decades; ++decade)
        for (const auto& row : rows) {
            auto fields = runtime::split(row, ',');  // codes and counts, none of them quoted
            const auto first = std::stoi(fields[year].substr(0, 4)) + 10 * decade;
            fields[year] = fmt::format("{}-{:02}", first, (first + 1) % 100);
            out << runtime::join(fields, ",") << '\n';
        }
    return written;
}

}  // namespace

void measure_load(const Districts& districts) {
    const auto files = write_files(districts.large, fs::path(districts.scratch) / "files");
    const auto database = districts.scratch + "/loaded.db";
    double megabytes = 0;
    const auto load = [&] {
        const double seconds = seconds_of([&] { make_empty(database); });
        Lines arguments{"load", database};
        arguments.insert(arguments.end(), files.begin(), files.end());
        const auto cost = cost_of(arguments);  // throws unless every file loads and every year compiles
        megabytes = std::max(megabytes, cost.megabytes);
        return seconds + cost.seconds;
    };
    load();  // once before the rounds, which also shows that the files load as they are
    const auto seconds =
        by_turns({load, [&] { return seconds_of_import(files, districts.scratch + "/imported.db"); }}, load_rounds);
    show_ratio(fmt::format("Loading the district, {} rounds", load_rounds).c_str(), seconds[0], "sqlite3 .import",
               seconds[1], 3.9);
    show_figure("Memory while loading", megabytes, "MB", 150);
}

void measure_keyless_load(const Districts& districts) {
    Lines files;
    for (const auto* table : {"Tavo2k_Incentives", "Tavo2k_Incentives09"}) {
        const auto rows =
            Program("sqlite3", {"-header", "-csv", districts.large, fmt::format("SELECT * FROM {}", table)}).finish();
        files.push_back(fmt::format("{}/{}.csv", districts.scratch, table));
        std::ofstream(files.back(), std::ios::binary) << rows.out;
    }
    // Each into a copy of the district, whose own years the new ones follow.
    const auto load = [&](int decades) {
        const auto database = districts.scratch + "/keyless.db";
        fs::copy_file(districts.large, database, fs::copy_options::overwrite_existing);
        Lines arguments{"load", database};
        for (const auto& file : files)
            arguments.push_back(grown(file, decades, fmt::format("{}/{}-decades", districts.scratch, decades)));
        return cost_of(arguments).megabytes;
    };
    const auto once = load(1), tenfold = load(10);
    show_figure("Memory while loading keyless tables tenfold", tenfold, "MB", 150);
    show_figure("The same against loading them once", tenfold / once, "x", 1.5);
}

}  // namespace bench
