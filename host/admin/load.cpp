#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <ios>
#include <iostream>
#include <map>
#include <new>
#include <regex>
#include <set>

#include "compile/schema/inputs.h"
#include "compile/schema/schema.h"
#include "host/admin/checks.h"
#include "host/admin/commands.h"
#include "host/admin/reader.h"
#include "platform/runtime/registry.h"

namespace admin {
namespace {

namespace fs = std::filesystem;
using runtime::Error;
using runtime::Names;
using runtime::tran_orcl;

/// The table that a file is named after, in any case.
std::string table_of(const fs::path& file) {
    const auto name = file.stem().string();
    if (runtime::lower(file.extension().string()) != ".csv" ||
        !std::regex_match(name, std::regex("tavo2k_\\w+", std::regex::icase)))
        throw Error("its name is not that of an input table with .csv after it, such as Tavo2k_Block.csv");
    const auto table = compile::table_named(name);
    if (table.empty()) throw Error("there is no table " + shown(name));
    return table;
}

/// Writes a file's rows as they come, a batch at a time. Places, codes and the district's own row take the place of
/// those with the same key, column by column: a column that the file leaves out keeps what the database holds.
class Writer {
public:
    Writer(const std::string& table, const Names& names, Checks& checks)
        : table_(table), names_(names), checks_(checks) {
        if (is_yearly(table, names)) return;
        for (const auto& key : keys_of(table)) {
            std::vector<std::size_t> places;
            for (const auto& column : key) places.push_back(place_in(names, column));
            if (std::ranges::count(places, names.size())) continue;  // the rows cannot have this key
            Names settings, conditions;
            for (std::size_t place = 0; place < names.size(); ++place)
                (std::ranges::count(places, place) ? conditions : settings)
                    .push_back(fmt::format("{} = ${}", names[place], place + 1));
            if (settings.empty()) settings.push_back(conditions.front());  // finds the row, and changes nothing
            replacing_ = fmt::format("UPDATE {} SET {}{}{}", table, runtime::join(settings),
                                     conditions.empty() ? "" : " WHERE ", runtime::join(conditions, " AND "));
            return;
        }
    }

    void add(sql::Row row, int line) {
        auto& tran = tran_orcl();
        if (replacing_.empty()) {
            values_ += row.size();
            rows_.push_back(std::move(row));
            lines_.push_back(line);
            if (values_ >= 50'000) flush();
        } else if (!tran.execute(replacing_, row) ||
                   (tran.SQLNRows == 0 && !tran.insert(table_, names_, std::span(&row, 1)))) {
            refused(row, line);
        }
    }

    void flush() {
        auto& tran = tran_orcl();
        if (!rows_.empty() && !tran.insert(table_, names_, rows_)) {
            const auto error = tran.SQLErrText;
            if (tran.SQLCode == sql::refused) {
                tran.forget_failure();  // the row that the table refuses tells it; a failure after it is the database's
                checks_.require_no_repeats();
                // One row at a time, to say which line was refused.
                for (std::size_t i = 0; i < rows_.size(); ++i)
                    if (!tran.insert(table_, names_, std::span(rows_).subspan(i, 1))) refused(rows_[i], lines_[i]);
            }
            throw Error(shown(error));
        }
        rows_.clear();
        lines_.clear();
        values_ = 0;
    }

private:
    void refused(const sql::Row& row, int line) const {
        auto& tran = tran_orcl();
        if (tran.SQLCode != sql::refused) throw Error(shown(tran.SQLErrText));
        const auto error = tran.SQLErrText;
        checks_.require_no_earlier_key(row, line);
        throw Error(fmt::format("line {}: {}", line, shown(error)));
    }

    std::string table_;
    const Names& names_;
    Checks& checks_;
    std::string replacing_;
    std::vector<sql::Row> rows_;
    std::vector<int> lines_;
    std::size_t values_ = 0;
};

/// Loads a file into its table, unless another file of `loaded` was its table's. Returns how many rows it held.
std::size_t load_file(const fs::path& file, std::map<std::string, fs::path>& loaded) {
    Reader reader(file);
    const auto table = table_of(file);
    if (const auto [other, added] = loaded.try_emplace(table, file); !added)
        throw Error(fmt::format("{} is the file of {} already", shown(other->second.filename().string()), table));
    const auto heading = reader.next();
    if (!heading) return 0;  // as a program writes a table without rows, without even its heading
    const auto columns = columns_of(table, columns_of_table(table), heading->fields);
    Names names;
    for (const auto& column : columns) names.push_back(column.name);
    Checks checks(file, table, columns, names);
    Writer writer(table, names, checks);
    while (auto record = reader.next()) {
        const auto& [line, fields] = *record;
        // A spreadsheet writes an empty line as a line of empty fields.
        if (std::ranges::all_of(fields, [](const auto& field) { return without_blanks(field).empty(); })) continue;
        // Files put one after the other bring their headings along, in any case and with any mark before them.
        if (fields.size() == columns.size() &&
            std::ranges::equal(fields, columns, [](std::string_view field, const Column& column) {
                while (field.starts_with("\xEF\xBB\xBF")) field.remove_prefix(3);
                return runtime::lower(without_blanks(field)) == runtime::lower(column.heading);
            }))
            throw Error(fmt::format("line {} repeats the heading", line));
        if (fields.size() != columns.size())
            throw Error(fmt::format("line {} does not have the heading's {} fields, but {}", line, columns.size(),
                                    fields.size()));
        sql::Row row;
        row.reserve(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) row.push_back(value_of(fields[i], columns[i], line));
        if (checks.add(row, line)) writer.add(std::move(row), line);
    }
    writer.flush();
    checks.finish();
    return checks.rows();
}

/// The yearly tables that hold no row, and those whose years are not those by which they are compiled: the schools'
/// years of Tavo2k_Master, of which the later format begins with 2009-10, and the villages' of Tavo2k_Vilmaster.
std::string years_unlike_the_schools() {
    const auto years_of = [](const std::string& table) {
        std::set<std::string> years;
        for (const auto& row : runtime::rows_of("SELECT DISTINCT Ac_Year FROM " + table)) years.insert(row[0].text());
        return years;
    };
    const auto later_format = runtime::names(
        "Tavo2k_{Enrolment09,EnrAgeByCaste,Enrmedinstr,Disability09,Repeaters,Examination09,Incentives09}");
    const std::string sources[] = {"Tavo2k_Master", "Tavo2k_Vilmaster"};
    const std::set<std::string> compiled[] = {years_of(sources[0]), years_of(sources[1])};
    Names empty, lacking[2], beyond[2];
    for (const auto& table : compile::input_tables()) {
        const auto columns = columns_of_table(table);
        if (table == sources[0] || table == "Tavo2k_Process" || table == "Tavo2k_VarSettings" ||
            !columns.contains("ac_year"))
            continue;
        const auto held = years_of(table);
        if (held.empty()) empty.push_back(table);
        if (table == sources[1]) continue;
        const bool village = table.starts_with("Tavo2k_Vil") || table == "Tavo2k_Population";
        Names lacks, extra;
        for (const auto& year : compiled[village])
            if (!held.contains(year) && (!std::ranges::count(later_format, table) || year >= "2009-10"))
                lacks.push_back(year);
        std::ranges::set_difference(held, compiled[village], std::back_inserter(extra));
        if (!held.empty() && !lacks.empty())
            lacking[village].push_back(fmt::format("{} ({})", table, runtime::join(lacks)));
        if (!extra.empty()) beyond[village].push_back(fmt::format("{} ({})", table, runtime::join(extra)));
    }
    std::string note;
    if (!empty.empty())
        note += "\nThese yearly tables hold no row, as no file gave them one: " + runtime::join(empty) + ".";
    for (const bool village : {false, true}) {
        const auto* kind = village ? "village" : "yearly";
        if (!lacking[village].empty())
            note += fmt::format("\nThese {} tables lack years that {} holds: {}.", kind, sources[village],
                                runtime::join(lacking[village]));
        if (!beyond[village].empty())
            note += fmt::format("\nThese {} tables hold years that {} lacks, which {}: {}.", kind, sources[village],
                                village ? "the village summary leaves out" : "no compilation counts",
                                runtime::join(beyond[village]));
    }
    return note;
}

/// What the rows whose codes no list holds will lack, as a file may well leave them, and the listed codes that no row
/// takes; then the keys whose rows are added together.
std::string places_listed_nowhere() {
    std::string unlisted, unused, several;
    const auto tell = [](std::string& note, const char* what, const std::string& query) {
        if (const auto found = runtime::rows_of(query)[0][0].integer(); found > 0)
            note += fmt::format("\n{}: {}.", what, found);
    };
    for (const auto& input : compile::inputs()) {
        for (const auto& code : input.codes) {
            const auto of_row = code.code.sql("t");
            if (*code.lack)
                tell(unlisted, code.lack,
                     fmt::format("SELECT {} FROM {} t WHERE {}{} AND NOT EXISTS (SELECT 1 FROM {} l WHERE {} = {}{})",
                                 code.rows, input.table, input.counts("t"),
                                 code.empty_lacks ? "" : " AND " + of_row + " IS NOT NULL", code.list,
                                 code.listed.sql("l"), of_row, code.same_year ? " AND l.Ac_Year = t.Ac_Year" : ""));
            if (*code.unused)
                tell(unused, code.unused,
                     fmt::format("SELECT COUNT(*) FROM {} l WHERE {} NOT IN (SELECT {} FROM {} t WHERE {} IS NOT NULL)",
                                 code.list, code.listed.sql("l"), of_row, input.table, of_row));
        }
        for (const auto& key : input.keys)
            if (*key.several) {
                const auto columns = runtime::join(runtime::names(key.columns));
                tell(several, key.several,
                     fmt::format("SELECT {} FROM (SELECT {} FROM {} t WHERE {} GROUP BY {} HAVING COUNT(*) > 1) AS t",
                                 key.rows, columns, input.table, input.counts("t"), columns));
            }
    }
    return unlisted + unused + several;
}

/// The line of a file whose field in `column` is `code`.
int line_holding(const fs::path& file, const std::string& column, const std::string& code) {
    Reader reader(file);
    auto heading = reader.next();
    if (!heading) return 0;  // it changed while it was loaded
    for (auto& name : heading->fields) name = without_blanks(name);
    const auto place = place_in(heading->fields, column);
    while (auto record = reader.next())
        if (place < record->fields.size() && without_blanks(record->fields[place]) == code) return record->line;
    return 0;
}

/// Codes by which a table's rows find their place in a list of places. Where a spreadsheet took them for numbers in
/// one file and not in the other, or not in what the database holds, the two no longer agree: a code lacks the leading
/// zeros that the other's has. A code of a fixed length cannot lose them unseen. The query gives such codes, the code
/// each should be, and whether the first is the table's (1) or the list's (0).
std::string lost_zeros(const compile::Input& input, const compile::ListedCode& code) {
    const auto* column = code.code.column;
    if (code.code.length == 0)
        return fmt::format(
            "WITH used AS (SELECT DISTINCT {1} AS code FROM {0} WHERE {1} IS NOT NULL), given AS (SELECT {3} AS code "
            "FROM {2}), lone AS (SELECT code, 1 AS in_table FROM used WHERE code NOT IN (SELECT code FROM given) "
            "UNION ALL SELECT code, 0 FROM given WHERE code NOT IN (SELECT code FROM used)) SELECT l.code, o.code, "
            "l.in_table FROM lone l JOIN (SELECT code FROM used UNION SELECT code FROM given) o ON ltrim(o.code, '0') "
            "= ltrim(l.code, '0') AND length(o.code) > length(l.code) ORDER BY 3 DESC, 1 LIMIT 100",
            input.table, column, code.list, code.listed.column);
    // A code that begins with a listed one is read by position. One that is a digit short of the others has lost a
    // zero where the code with a zero in front begins with a listed one; one of their length is not listed, as the
    // compilation tells. Where every code lost its zero there are no others, and the code with a zero in front is to
    // begin with a listed village as well.
    const compile::Part shorter{column, code.code.length - 1};
    return fmt::format(
        "SELECT p.{0}, '0' || p.{0}, 1 FROM {1} p JOIN {2} b ON {3} = '0' || {4} WHERE NOT EXISTS (SELECT 1 FROM {2} "
        "x WHERE {5} = {6}) AND COALESCE(length(p.{0}) + 1 = (SELECT MAX(length({0})) FROM {1} x WHERE {7} IN (SELECT "
        "{8} FROM {2} y)), EXISTS (SELECT 1 FROM Tavo2k_Village v WHERE v.VilCode = substr('0' || p.{0}, 1, 5))) "
        "ORDER BY 1 LIMIT 1",
        column, input.table, code.list, code.listed.sql("b"), shorter.sql("p"), code.listed.sql("x"),
        code.code.sql("p"), code.code.sql("x"), code.listed.sql("y"));
}

/// Refuses the file of a code that lost its leading zeros, once all files are in. Returns how many it refused.
int codes_that_lost_zeros(const std::map<std::string, fs::path>& loaded) {
    int refused = 0;
    for (const auto& input : compile::inputs())
        for (const auto& code : input.codes) {
            if (const auto* coded = compile::coded(code.code.column); !coded || coded->length > 0 || code.same_year)
                continue;
            for (const auto& found : runtime::rows_of(lost_zeros(input, code))) {
                const auto text = found[0].text(), whole = found[1].text();
                const bool in_table = found[2] == 1;
                const auto file = loaded.find(in_table ? input.table : code.list);
                if (file == loaded.end()) continue;  // the database held it before, and this load is not its cause
                const std::string named = in_table ? code.code.column : code.listed.column;
                const auto line = line_holding(file->second, named, text);
                if (line == 0) continue;  // nor is it this file's, which gave another row of its list
                const auto what = !in_table ? fmt::format("is no code of {}, but {} is", input.table, whole)
                                  : code.code.length == 0
                                      ? fmt::format("is not a code that {} lists, but {} is", code.list, whole)
                                      : fmt::format("does not begin with {} that {} lists, but {} would", code.noun,
                                                    code.list, whole);
                std::cerr << shown(file->second.string()) << " was refused: line " << line << ", column " << named
                          << ": \"" << shown(text) << "\" " << what << "; " << zeros_dropped << '\n';
                ++refused;
                break;
            }
        }
    return refused;
}

/// Every card names the district and every figure is counted by block, so a load may leave the database with neither.
/// Tells what is missing and returns how many files are.
int missing_places(const Names& files, int& refused) {
    constexpr std::tuple<const char*, const char*, const char*> places[] = {
        {"Tavo2k_District", "DistName", "the database would have no district's name, which every card prints"},
        {"Tavo2k_Block", "BlkCd", "the database would list no block, and every figure is counted by block"}};
    int missing = 0;
    for (const auto& [table, column, lack] : places) {
        if (!runtime::rows_of(fmt::format("SELECT 1 FROM {} WHERE {} IS NOT NULL LIMIT 1", table, column)).empty())
            continue;
        const auto given = std::ranges::find(files, std::string(table), [](const std::string& file) {
            return compile::table_named(fs::path(file).stem().string());
        });
        if (given == files.end())
            ++missing, std::cerr << table << ".csv is missing: " << lack << '\n';
        else
            ++refused, std::cerr << shown(*given) << " was refused: " << lack << '\n';
    }
    return missing;
}

/// Whether the database itself has failed, rather than refused what a file holds: no file could be loaded after it.
bool database_failed() {
    const auto& failure = tran_orcl().first_failure();
    return failure && failure->code != sql::refused;
}

/// Tells the database's failure once, in its own words, and throws.
[[noreturn]] void stop(const std::string& while_doing) {
    auto& tran = tran_orcl();
    const auto words = tran.first_failure() ? std::string(tran.first_failure()->what()) : tran.SQLErrText;
    tran.rollback();
    throw Error(fmt::format("The database failed {}: {}\nThe load ended there, so none was loaded.", while_doing,
                            shown(words)));
}

/// What went wrong, other than a refusal or the database's failure, while the load read a file or looked it over.
std::string what_failed(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "the computer had no more memory to give it";
    // What failed, as the reader or the checks name it, and then the system's words for why.
    if (const auto* failed = dynamic_cast<const std::system_error*>(&error)) {
        std::string what = failed->what();
        const auto why = failed->code().message();
        if (what.ends_with(": " + why)) what.resize(what.size() - why.size() - 2);
        return what + " (" + why + ")";
    }
    return error.what();
}

/// Ends the load at once, for a failure after which no file could be trusted to load.
[[noreturn]] void end_after(const std::exception& error, const std::string& while_doing) {
    tran_orcl().rollback();
    throw Error(fmt::format("The load ended {}, as {}, so none was loaded.", while_doing, shown(what_failed(error))));
}

}  // namespace

bool load(const Names& files) {
    auto& tran = tran_orcl();
    tran.forget_failure();
    if (!compile::has_schema(tran)) {
        if (database_failed()) stop("before the first file");
        throw Error(tran.SQLErrText + "\nThe load ended there, so none was loaded.");
    }
    // Held before the first look at what the tables hold, so that of two loads at once, one finds the other's years.
    if (!tran.begin()) stop("before the first file");
    int refused = 0;
    Names without_rows;
    std::map<std::string, fs::path> loaded;
    for (const auto& file : files) {
        try {
            if (load_file(file, loaded) == 0) without_rows.push_back(shown(fs::path(file).filename().string()));
        } catch (const Error& error) {
            if (database_failed()) stop("while " + shown(file) + " was loaded");
            std::cerr << shown(file) << " was refused: " << error.what() << '\n';
            ++refused;
            tran.forget_failure();  // told as the file's, so that a failure in the next one is told as the database's
        } catch (const std::exception& error) {
            end_after(error, "while " + shown(file) + " was loaded");
        }
    }
    // Whatever fails from here on is the database's failure, as every file has been read.
    const auto or_stop = [&](const auto& look) {
        try {
            return look();
        } catch (const Error&) {
            if (tran.first_failure()) stop("while it looked over the files");
            throw;
        } catch (const std::exception& error) {
            end_after(error, "while it looked over the files");
        }
    };
    if (refused == 0) refused += or_stop([&] { return codes_that_lost_zeros(loaded); });
    const auto missing = refused == 0 ? or_stop([&] { return missing_places(files, refused); }) : 0;
    if (refused > 0 || missing > 0) {
        tran.rollback();
        Names causes;
        if (refused > 0) causes.push_back(fmt::format("{} of {} files were refused", refused, files.size()));
        if (missing > 0)
            causes.push_back(
                fmt::format("{} {} missing", missing == 1 ? "a file" : "two files", missing == 1 ? "is" : "are"));
        throw Error(runtime::join(causes, " and ") + ", so none was loaded.");
    }
    // Told only once the files are in, but looked for while a failure still leaves the database as it was.
    auto note = without_rows.empty()
                    ? std::string()
                    : "\nThese files hold no row, so they added nothing: " + runtime::join(without_rows) + ".";
    note += or_stop([] { return years_unlike_the_schools() + places_listed_nowhere(); });
    if (!tran.commit() && tran.first_failure() && tran.first_failure()->outcome_unknown && !loaded.empty()) {
        // The schools' records, which a load adds to rather than replaces, show best whether it was saved.
        const auto& [table, file] = *(loaded.contains("Tavo2k_Master") ? loaded.find("Tavo2k_Master") : loaded.begin());
        throw Error(
            fmt::format("{}\nOnce the database answers again, see whether {} holds the rows of {}: if it does, "
                        "the files were loaded, and each year is to be compiled with \"tavo-admin compile\"; "
                        "if not, none was, and they are to be loaded again.",
                        shown(tran.first_failure()->what()), table, shown(file.string())));
    }
    if (tran.SQLCode != sql::success) stop("as it saved the files");

    std::vector<sql::Row> years;
    try {
        years = runtime::rows_of("SELECT DISTINCT Ac_Year FROM Tavo2k_Master ORDER BY 1");
    } catch (const Error& error) {
        throw Error(std::string("The files were loaded, but nothing was compiled: ") + error.what());
    }
    if (years.empty())
        throw Error("The files were loaded, but no year was compiled: Tavo2k_Master has no school." + note);
    Names failed;
    // After a failure of the database itself no compilation could succeed, and each would only tell it again.
    bool hopeless = false;
    const auto compile = [&](bool schools, const std::string& year) {
        try {
            if (!hopeless && compile_year(schools, year, schools)) return;
        } catch (const Error& error) {
            std::cerr << "tavo-admin: " << error.what() << '\n';
        }
        hopeless = hopeless || database_failed();
        failed.push_back(schools ? year : "the village data of " + year);
    };
    for (const auto& year : years) compile(true, year[0].text());
    compile(false, years.back()[0].text());
    if (!failed.empty())
        throw Error("The files were loaded, but these were not compiled: " + runtime::join(failed) +
                    ". Once the cause is mended, compile them with \"tavo-admin compile\"." + note);
    if (!note.empty()) std::cerr << note.substr(1) << '\n';
    return true;
}

}  // namespace admin
