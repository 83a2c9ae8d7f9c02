#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "compile/schema/schema.h"
#include "host/admin/commands.h"
#include "platform/runtime/registry.h"

namespace admin {
namespace {

using runtime::Error;
using runtime::Names;
using runtime::tran_orcl;

struct Record {
    int line;
    Names fields;
};

/// The number of the first line that holds a byte outside a UTF-8 character, or 0.
int first_line_not_utf8(std::string_view text) {
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The second byte's range after each lead rules out overlong forms, surrogates and codes beyond U+10FFFF.
        const auto [length, low, high] = lead < 0x80    ? std::tuple{1, 0, 0}
                                         : lead < 0xC2  ? std::tuple{0, 0, 0}
                                         : lead < 0xE0  ? std::tuple{2, 0x80, 0xBF}
                                         : lead == 0xE0 ? std::tuple{3, 0xA0, 0xBF}
                                         : lead == 0xED ? std::tuple{3, 0x80, 0x9F}
                                         : lead < 0xF0  ? std::tuple{3, 0x80, 0xBF}
                                         : lead == 0xF0 ? std::tuple{4, 0x90, 0xBF}
                                         : lead < 0xF4  ? std::tuple{4, 0x80, 0xBF}
                                         : lead == 0xF4 ? std::tuple{4, 0x80, 0x8F}
                                                        : std::tuple{0, 0, 0};
        if (length == 0 || at + length > text.size()) return line;
        for (int i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return line;
        }
        line += lead == '\n';
        at += length;
    }
    return 0;
}

/// The records of a CSV file, without blank lines. A field in quotes may hold commas, line breaks and doubled quotes.
std::vector<Record> records_of(std::string_view text) {
    std::vector<Record> records;
    Record record{1, {""}};
    int line = 1;
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        auto& field = record.fields.back();
        if (quoted && c == '"' && text.substr(at + 1, 1) == "\"") {
            field += text[++at];
        } else if (c == '"') {
            quoted = !quoted;
        } else if (quoted || (c != ',' && c != '\n' && (c != '\r' || text.substr(at + 1, 1) != "\n"))) {
            field += c;
            line += c == '\n';
        } else if (c == ',') {
            record.fields.emplace_back();
        } else if (c == '\n') {
            if (record.fields.size() > 1 || !record.fields.front().empty()) records.push_back(std::move(record));
            record = {++line, {""}};
        }
    }
    if (quoted) throw Error(fmt::format("the quote that opens on line {} is never closed", record.line));
    if (record.fields.size() > 1 || !record.fields.front().empty()) records.push_back(std::move(record));
    return records;
}

std::string contents_of(const std::filesystem::path& file) {
    // Checked before opening: a pipe would keep the load waiting for a writer, and a device may never end.
    std::error_code missing;
    if (std::filesystem::exists(file, missing) && !std::filesystem::is_regular_file(file, missing))
        throw Error("it is a device, a pipe or a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("there is no such file, or it cannot be read");
    return (std::ostringstream() << in.rdbuf()).str();
}

/// The table that a file is named after.
std::string table_of(const std::filesystem::path& file) {
    const auto table = file.stem().string();
    if (runtime::lower(file.extension().string()) != ".csv" || !std::regex_match(table, std::regex("Tavo2k_\\w+")))
        throw Error("its name is not that of an input table with .csv after it, such as Tavo2k_Block.csv");
    return table;
}

/// The table's columns in the order of the heading, in the table's own spelling.
Names columns_of(const std::string& table, const Names& heading) {
    const auto table_columns = tran_orcl().open("SELECT * FROM " + table + " LIMIT 0");
    if (table_columns.failed()) throw Error("there is no table " + table);
    std::map<std::string, std::string> spelt;
    for (const auto& column : table_columns.column_names()) spelt[runtime::lower(column)] = column;
    Names columns;
    for (const auto& name : heading) {
        if (heading.size() == 1 && name.find(';') != name.npos)
            throw Error("its fields are separated by semicolons, and must be by commas");
        const auto found = spelt.find(runtime::lower(runtime::trim(name)));
        if (found == spelt.end()) throw Error(fmt::format("its heading \"{}\" is not a column of {}", name, table));
        if (std::ranges::count(columns, found->second)) throw Error("its heading has " + found->second + " twice");
        columns.push_back(found->second);
    }
    return columns;
}

std::vector<sql::Row> values_of(const std::vector<Record>& records, std::size_t width) {
    std::vector<sql::Row> rows;
    for (const auto& [line, fields] : records) {
        if (fields.size() != width)
            throw Error(
                fmt::format("line {} does not have the heading's {} fields, but {}", line, width, fields.size()));
        auto& row = rows.emplace_back();
        for (const auto& field : fields) row.push_back(field.empty() ? sql::Value() : sql::Value(field));
    }
    return rows;
}

/// Yearly records would count twice, so a year is loaded into a table only while the table has none of its rows.
void require_new_years(const std::string& table, const Names& columns, const std::vector<sql::Row>& rows) {
    const auto year = std::ranges::find(columns, runtime::lower("Ac_Year"), runtime::lower) - columns.begin();
    if (year == std::ssize(columns)) return;
    std::set<std::string> held;
    for (const auto& row : runtime::rows_of("SELECT DISTINCT Ac_Year FROM " + table)) held.insert(row[0].text());
    std::set<std::string> again;
    for (const auto& row : rows)
        if (held.contains(row[year].text())) again.insert(row[year].text());
    if (again.empty()) return;
    Names years(again.begin(), again.end()), literals;
    for (const auto& each : years) literals.push_back("'" + std::regex_replace(each, std::regex("'"), "''") + "'");
    throw Error(
        fmt::format("{} already holds {}, whose figures would count twice. To load them anew, delete their "
                    "rows first (DELETE FROM {} WHERE Ac_Year IN ({})), or load every file into a new database",
                    table, runtime::join(years), table, runtime::join(literals)));
}

/// The columns of each unique key of a table. A key on an expression, which allows one row in all, has none.
std::vector<Names> keys_of(const std::string& table) {
    const auto* query = sql::is_server(tran_orcl().ServerName)
                            ? "SELECT i.indexrelid, a.attname FROM pg_index i LEFT JOIN pg_attribute a ON a.attrelid = "
                              "i.indrelid AND a.attnum = ANY (i.indkey) AND a.attnum > 0 WHERE i.indisunique AND "
                              "i.indrelid = to_regclass(lower($1))"
                            : "SELECT i.name, c.name FROM pragma_index_list($1) i LEFT JOIN pragma_index_info(i.name) "
                              "c WHERE i.\"unique\"";
    std::map<std::string, std::optional<Names>> keys;
    for (const auto& row : runtime::rows_of(query, {table})) {
        auto& key = keys.try_emplace(row[0].text(), Names()).first->second;
        if (row[1].is_null()) key.reset();
        if (key) key->push_back(row[1].text());
    }
    std::vector<Names> columns;
    for (const auto& [name, key] : keys) columns.push_back(key.value_or(Names()));
    return columns;
}

/// Places, codes and the district's own row take the place of those with the same key.
void make_room(const std::string& table, const Names& columns, const std::vector<sql::Row>& rows) {
    if (std::ranges::count(columns, runtime::lower("Ac_Year"), runtime::lower) || rows.empty()) return;
    auto& tran = tran_orcl();
    for (const auto& key : keys_of(table)) {
        std::vector<std::size_t> places;
        Names conditions;
        for (const auto& column : key) {
            const auto place = std::ranges::find(columns, runtime::lower(column), runtime::lower) - columns.begin();
            places.push_back(place);
            conditions.push_back(fmt::format("{} = ${}", column, places.size()));
        }
        if (std::ranges::count(places, columns.size())) continue;  // the rows cannot have this key
        if (key.empty() && !tran.execute("DELETE FROM " + table)) throw Error(tran.SQLErrText);
        const auto statement = fmt::format("DELETE FROM {} WHERE {}", table, runtime::join(conditions, " AND "));
        for (std::size_t i = 0; !key.empty() && i < rows.size(); ++i) {
            sql::Row values;
            for (const auto place : places) values.push_back(rows[i][place]);
            if (!tran.execute(statement, values)) throw Error(tran.SQLErrText);
        }
    }
}

void insert(const std::string& table, const Names& columns, const std::vector<sql::Row>& rows,
            const std::vector<Record>& records) {
    auto& tran = tran_orcl();
    if (tran.insert(table, columns, rows)) return;
    const auto error = tran.SQLErrText;
    // One row at a time, to say which line was refused.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!tran.insert(table, columns, std::span(rows).subspan(i, 1)))
            throw Error(fmt::format("line {}: {}", records[i].line, tran.SQLErrText));
    throw Error(error);
}

void load_file(const std::filesystem::path& file) {
    auto text = contents_of(file);
    const auto table = table_of(file);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // the mark by which some programs tell UTF-8
    if (const auto line = first_line_not_utf8(text))
        throw Error(fmt::format("it is not in UTF-8 (line {}); save it again in that encoding", line));
    const auto records = records_of(text);
    if (records.empty()) throw Error("it is empty; its first line must name the columns");
    const auto columns = columns_of(table, records.front().fields);
    const std::vector data(records.begin() + 1, records.end());
    const auto rows = values_of(data, columns.size());
    require_new_years(table, columns, rows);
    make_room(table, columns, rows);
    insert(table, columns, rows, data);
}

}  // namespace

bool load(const Names& files) {
    auto& tran = tran_orcl();
    if (!compile::has_schema(tran)) throw Error(tran.SQLErrText);
    int refused = 0;
    for (const auto& file : files) {
        try {
            load_file(file);
        } catch (const Error& error) {
            std::cerr << file << " was refused: " << error.what() << '\n';
            ++refused;
        }
    }
    if (refused > 0) {
        tran.rollback();
        throw Error(fmt::format("{} of {} files were refused, so none was loaded.", refused, files.size()));
    }
    if (!tran.commit()) throw Error(tran.SQLErrText);

    std::vector<sql::Row> years;
    try {
        years = runtime::rows_of("SELECT DISTINCT Ac_Year FROM Tavo2k_Master ORDER BY 1");
    } catch (const Error& error) {
        throw Error(std::string("The files were loaded, but nothing was compiled: ") + error.what());
    }
    if (years.empty()) throw Error("The files were loaded, but no year was compiled: Tavo2k_Master has no school.");
    Names failed;
    const auto compile = [&](bool schools, const std::string& year) {
        try {
            if (compile_year(schools ? "school" : "village", year, schools)) return;
        } catch (const Error& error) {
            std::cerr << "tavo-admin: " << error.what() << '\n';
        }
        failed.push_back(schools ? year : "the village data of " + year);
    };
    for (const auto& year : years) compile(true, year[0].text());
    compile(false, years.back()[0].text());
    if (!failed.empty())
        throw Error("The files were loaded, but these were not compiled: " + runtime::join(failed) +
                    ". Once the cause is mended, compile them with \"tavo-admin compile\".");
    return true;
}

}  // namespace admin
