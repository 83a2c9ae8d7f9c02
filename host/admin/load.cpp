#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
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

/// The number of the first line that holds a byte outside a UTF-8 character, or a NUL, or 0.
int first_line_not_utf8(std::string_view text) {
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The second byte's range after each lead rules out overlong forms, surrogates and codes beyond U+10FFFF.
        const auto [length, low, high] = lead == 0      ? std::tuple{0, 0, 0}
                                         : lead < 0x80  ? std::tuple{1, 0, 0}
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

/// A field without the blanks around it: spaces, tabs and the no-break spaces that spreadsheets copy from web pages.
std::string without_blanks(std::string_view field) {
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (const std::string_view blank : {" ", "\t", "\xC2\xA0"}) {
            if (field.starts_with(blank)) field.remove_prefix(blank.size()), trimmed = true;
            if (field.ends_with(blank)) field.remove_suffix(blank.size()), trimmed = true;
        }
    }
    return std::string(field);
}

/// The records of a CSV file, without blank lines. A field in quotes may hold commas, line breaks and doubled quotes;
/// a quote within a field that does not begin with one is a character of the field, as in 5" Sonanagar.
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
        } else if (c == '"' && (quoted || without_blanks(field).empty())) {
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

/// The table that a file is named after, in any case.
std::string table_of(const std::filesystem::path& file) {
    const auto name = file.stem().string();
    if (runtime::lower(file.extension().string()) != ".csv" ||
        !std::regex_match(name, std::regex("tavo2k_\\w+", std::regex::icase)))
        throw Error("its name is not that of an input table with .csv after it, such as Tavo2k_Block.csv");
    const auto table = compile::table_named(name);
    if (table.empty()) throw Error("there is no table " + name);
    return table;
}

/// A column of a table, and what its fields must be.
struct Column {
    std::string name, heading;
    enum Kind { text, number, date } kind = text;
    bool required = false;
};

/// Where a column stands among `columns`, in any case; `columns.size()` when it is not there.
std::size_t place_in(const Names& columns, const std::string& name) {
    return std::ranges::find(columns, runtime::lower(name), runtime::lower) - columns.begin();
}

std::map<std::string, Column> columns_of_table(const std::string& table) {
    // A date is text on a database file, which checks it with date().
    const auto* query = sql::is_server(tran_orcl().ServerName)
                            ? "SELECT attname, format_type(atttypid, NULL), CASE WHEN attnotnull THEN 1 ELSE 0 END "
                              "FROM pg_attribute WHERE attrelid = to_regclass(lower($1)) AND attnum > 0 AND NOT "
                              "attisdropped"
                            : "SELECT c.name, CASE WHEN instr(s.sql, c.name || ' IS date(') THEN 'date' ELSE "
                              "lower(c.type) END, c.\"notnull\" FROM pragma_table_info($1) c, sqlite_schema s WHERE "
                              "s.name = $1";
    std::map<std::string, Column> columns;
    for (const auto& row : runtime::rows_of(query, {table})) {
        const auto type = row[1].text();
        const auto kind = type == "date" ? Column::date : type == "integer" ? Column::number : Column::text;
        columns[runtime::lower(row[0].text())] = {row[0].text(), row[0].text(), kind, row[2] != 0};
    }
    return columns;
}

/// The rows of a school's year in the later format, each of one kind; a second row of a kind would count twice.
const std::map<std::string, Names> kinds_of_rows = {
    {"Tavo2k_Enrolment09", {"SchCode", "Ac_Year", "ItemIdGroup", "CasteId"}},
    {"Tavo2k_EnrAgeByCaste", {"SchCode", "Ac_Year", "CasteId", "AgeId"}},
    {"Tavo2k_Enrmedinstr", {"SchCode", "Ac_Year", "MedInstr_Id"}},
    {"Tavo2k_Repeaters", {"SchCode", "Ac_Year", "ItemIdGroup", "ItemId"}},
    {"Tavo2k_Examination09", {"SchCode", "Ac_Year", "ItemId"}},
    {"Tavo2k_Incentives09", {"SchCode", "Ac_Year", "GradePrUpr", "Incent_Type"}},
};

/// The columns by which the figures choose the rows they count. Left out, or empty on every line, they would leave the
/// rows uncounted without a word, or every school closed.
Names choosing_columns(const std::string& table) {
    static const std::map<std::string, Names> columns = {{"Tavo2k_Master", {"SchStatus"}},
                                                         {"Tavo2k_Vilhhld", {"HHld_YN"}},
                                                         {"Tavo2k_Population", {"CodeId"}},
                                                         {"Tavo2k_Vilnfe", {"Nature", "Mgt_Type"}},
                                                         {"Tavo2k_Vilppf", {"Facil_Type"}}};
    const auto found = columns.find(table);
    return found == columns.end() ? Names() : found->second;
}

/// The table's columns in the order of the heading. Throws when a column that every row needs is not among them.
std::vector<Column> columns_of(const std::string& table, std::map<std::string, Column> table_columns,
                               const Names& heading) {
    if (kinds_of_rows.contains(table))
        for (const auto& column : kinds_of_rows.at(table)) table_columns[runtime::lower(column)].required = true;
    std::vector<Column> columns;
    for (const auto& name : heading) {
        if (without_blanks(name).empty())
            throw Error(fmt::format("field {} of its heading is empty; delete any empty columns at its end",
                                    &name - heading.data() + 1));
        for (const auto& [separator, named] : {std::pair{';', "semicolons"}, {'\t', "tabs"}})
            if (heading.size() == 1 && name.find(separator) != name.npos)
                throw Error(fmt::format("its fields are separated by {}, and must be by commas", named));
        const auto found = table_columns.find(runtime::lower(without_blanks(name)));
        if (found == table_columns.end())
            throw Error(fmt::format("its heading \"{}\" is not a column of {}", name, table));
        if (std::ranges::count(columns, found->second.name, &Column::name))
            throw Error("its heading has " + without_blanks(name) + " twice");
        columns.push_back(found->second);
        columns.back().heading = without_blanks(name);  // the spelling that the clerk knows
        found->second.required = false;
    }
    for (const auto& [lowered, column] : table_columns)
        if (column.required) throw Error("its heading lacks " + column.name + ", which every row must have");
    for (const auto& column : choosing_columns(table))
        if (!std::ranges::count(columns, runtime::lower(column),
                                [](const Column& c) { return runtime::lower(c.name); }))
            throw Error("its heading lacks " + column + ", by which the figures choose the rows they count");
    return columns;
}

/// The whole number that all of `text` spells.
std::optional<std::int64_t> whole_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

bool is_date(const std::string& text) {
    static const std::regex date(R"(\d{4}-\d{2}-\d{2})");
    if (!std::regex_match(text, date)) return false;
    using namespace std::chrono;
    const auto part = [&](int at, int length) { return *whole_number(std::string_view(text).substr(at, length)); };
    return part(0, 4) > 0 && year_month_day(year(part(0, 4)), month(part(5, 2)), day(part(8, 2))).ok();
}

/// A year such as 2010-11, whose second part follows the first.
bool is_year(const std::string& text) {
    static const std::regex year(R"(\d{4}-\d{2})");
    return std::regex_match(text, year) &&
           (*whole_number(text.substr(0, 4)) + 1) % 100 == *whole_number(text.substr(5));
}

/// The codes that are read by position, and so have a fixed length: a school's begins with its village's, and that
/// with its block's.
constexpr std::tuple<const char*, std::ptrdiff_t, const char*> fixed_codes[] = {
    {"blkcd", 2, "01"}, {"vilcode", 5, "01001"}, {"schcode", 7, "0100101"}};

/// A field without the blanks around it, as the column holds it.
sql::Value value_of(std::string_view field, const Column& column, int line) {
    const auto text = without_blanks(field);
    const auto wrong = [&](const std::string& what) {
        return Error(fmt::format("line {}, column {}: \"{}\" is {}", line, column.heading, text, what));
    };
    if (text.empty() && column.required)
        throw Error(fmt::format("line {} has no {}, which every row must have", line, column.heading));
    if (text.empty()) return {};
    const auto name = runtime::lower(column.name);
    if (name == "ac_year" && !is_year(text)) throw wrong("not a year; a year is written like 2010-11");
    for (const auto& [code, length, example] : fixed_codes)
        if (name == code && std::ranges::count_if(text, [](unsigned char c) { return (c & 0xC0) != 0x80; }) != length)
            throw wrong(
                fmt::format("not a code of {} characters, such as {}; a spreadsheet drops the leading zeros "
                            "of a column that is not text",
                            length, example));
    if (column.kind == Column::number) {
        const auto number = whole_number(text);
        if (!number) throw wrong("not a whole number");
        if (*number < 0) throw wrong("below zero, as no count or code is");
        if (*number > std::numeric_limits<std::int32_t>::max()) throw wrong("larger than any count or code");
        return *number;
    }
    if (column.kind == Column::date && !is_date(text))
        throw wrong("not a date; dates are written YYYY-MM-DD, as 1975-09-02 is the 2nd of September 1975");
    return text;
}

/// The rows of the records. A record of empty fields only, as a spreadsheet writes for an empty line, is none.
std::vector<sql::Row> values_of(std::vector<Record>& records, const std::vector<Column>& columns) {
    std::erase_if(records, [](const Record& record) {
        return std::ranges::all_of(record.fields, [](const auto& field) { return without_blanks(field).empty(); });
    });
    std::vector<sql::Row> rows;
    for (const auto& [line, fields] : records) {
        if (fields.size() != columns.size())
            throw Error(fmt::format("line {} does not have the heading's {} fields, but {}", line, columns.size(),
                                    fields.size()));
        auto& row = rows.emplace_back();
        for (std::size_t i = 0; i < fields.size(); ++i) row.push_back(value_of(fields[i], columns[i], line));
    }
    return rows;
}

/// Yearly records would count twice, so a year is loaded into a table only while the table has none of its rows.
void require_new_years(const std::string& table, const Names& columns, const std::vector<sql::Row>& rows) {
    const auto year = place_in(columns, "Ac_Year");
    if (year == columns.size()) return;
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

/// A record that stands twice would count twice, even where only its check bit or the school's codes that the
/// compilation copies into it differ; and a key that stands twice would be refused by the table. Only centres, which
/// have no number, may stand twice alike.
void require_no_repeats(const std::string& table, const std::vector<Column>& columns, const Names& names,
                        const std::vector<sql::Row>& rows, const std::vector<Record>& records) {
    static const auto copied = runtime::names("{chkbit,schcat,schmgt,rururb,schtype,clcode}");
    std::vector<std::size_t> compared;
    for (std::size_t place = 0; place < names.size(); ++place)
        if (const auto name = runtime::lower(names[place]);
            name != "chkbit" && (table == "Tavo2k_Master" || !std::ranges::count(copied, name)))
            compared.push_back(place);
    if (table != "Tavo2k_Vilnfe" && table != "Tavo2k_Vilppf") {
        std::map<sql::Row, int> seen;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            sql::Row record;
            for (const auto place : compared) record.push_back(rows[i][place]);
            if (const auto [first, added] = seen.try_emplace(std::move(record), records[i].line); !added)
                throw Error(fmt::format("lines {} and {} hold the same record, which would count twice", first->second,
                                        records[i].line));
        }
    }
    auto keys = keys_of(table);
    if (kinds_of_rows.contains(table)) keys.push_back(kinds_of_rows.at(table));
    for (const auto& key : keys) {
        if (key.empty() && rows.size() > 1)
            throw Error(fmt::format("it has {} rows, but {} holds one only", rows.size(), table));
        std::vector<std::size_t> places;
        for (const auto& column : key) places.push_back(place_in(names, column));
        std::ranges::sort(places);                                              // named as in the heading
        if (key.empty() || std::ranges::count(places, names.size())) continue;  // the rows cannot have this key
        Names headings;
        for (const auto place : places) headings.push_back(columns[place].heading);
        std::map<sql::Row, int> seen;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            sql::Row values;
            for (const auto place : places) values.push_back(rows[i][place]);
            if (std::ranges::any_of(values, &sql::Value::is_null)) continue;
            if (const auto [first, added] = seen.try_emplace(values, records[i].line); !added) {
                Names texts;
                for (const auto& value : values) texts.push_back(value.text());
                const auto last = headings.back();
                headings.pop_back();
                throw Error(fmt::format("lines {} and {} have the same {} and {} ({}), which {} holds once",
                                        first->second, records[i].line, runtime::join(headings), last,
                                        runtime::join(texts), table));
            }
        }
    }
}

/// Places, codes and the district's own row take the place of those with the same key.
void make_room(const std::string& table, const Names& columns, const std::vector<sql::Row>& rows) {
    if (place_in(columns, "Ac_Year") < columns.size() || rows.empty()) return;
    auto& tran = tran_orcl();
    for (const auto& key : keys_of(table)) {
        std::vector<std::size_t> places;
        Names conditions;
        for (const auto& column : key) {
            places.push_back(place_in(columns, column));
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

/// Some spreadsheets begin a file with a line that names its separator. A comma's is passed over as a blank line.
void pass_over_separator(std::string& text) {
    std::smatch line;
    if (!std::regex_search(text, line, std::regex("sep=(.)(?=\r?\n|$)", std::regex::icase),
                           std::regex_constants::match_continuous))
        return;
    if (line[1] != ",")
        throw Error(
            fmt::format("its first line, \"{}\", says that its fields are separated by \"{}\", and they "
                        "must be by commas",
                        line[0].str(), line[1].str()));
    text.erase(0, line.length());
}

/// Loads a file into its table, unless another file of `loaded` was its table's. Returns how many rows it held.
std::size_t load_file(const std::filesystem::path& file, std::map<std::string, std::string>& loaded) {
    auto text = contents_of(file);
    const auto table = table_of(file);
    if (const auto [other, added] = loaded.try_emplace(table, file.filename().string()); !added)
        throw Error(fmt::format("{} is the file of {} already", other->second, table));
    while (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // the mark by which some programs tell UTF-8
    if (const auto line = first_line_not_utf8(text))
        throw Error(fmt::format("it is not in UTF-8 (line {}); save it again in that encoding", line));
    if (const auto cr = text.find('\r'); text.find('\n') == text.npos && cr != text.npos && cr + 1 < text.size())
        throw Error("its lines end in a carriage return alone; save it again with the line ends of Windows");
    pass_over_separator(text);
    const auto records = records_of(text);
    if (records.empty()) throw Error("it is empty; its first line must name the columns");
    const auto table_columns = columns_of_table(table);
    const auto columns = columns_of(table, table_columns, records.front().fields);
    std::vector data(records.begin() + 1, records.end());
    const auto rows = values_of(data, columns);
    Names names;
    for (const auto& column : columns) names.push_back(column.name);
    require_no_repeats(table, columns, names, rows, data);
    for (const auto& column : choosing_columns(table))
        if (const auto place = place_in(names, column);
            !rows.empty() && std::ranges::all_of(rows, [&](const sql::Row& row) { return row[place].is_null(); }))
            throw Error(column + " is empty on every line, but the figures choose the rows they count by it");
    require_new_years(table, names, rows);
    make_room(table, names, rows);
    insert(table, names, rows, data);
    return rows.size();
}

/// The yearly tables that hold no row, those that lack a year of Tavo2k_Master, and those that hold a year that it
/// lacks: the compilation leaves such rows out without a word. The later format begins with 2009-10.
std::string years_unlike_the_schools() {
    const auto years_of = [](const std::string& table) {
        std::set<std::string> years;
        for (const auto& row : runtime::rows_of("SELECT DISTINCT Ac_Year FROM " + table)) years.insert(row[0].text());
        return years;
    };
    const auto schools = years_of("Tavo2k_Master");
    Names empty, lacking, beyond;
    for (const auto& table : compile::input_tables()) {
        if (table == "Tavo2k_Master" || table == "Tavo2k_Process" || !columns_of_table(table).contains("ac_year"))
            continue;
        const auto held = years_of(table);
        const bool later_format = kinds_of_rows.contains(table) || table == "Tavo2k_Disability09";
        Names lacks, extra;
        for (const auto& year : schools)
            if (!held.contains(year) && (!later_format || year >= "2009-10")) lacks.push_back(year);
        std::ranges::set_difference(held, schools, std::back_inserter(extra));
        if (held.empty()) empty.push_back(table);
        if (!held.empty() && !lacks.empty()) lacking.push_back(fmt::format("{} ({})", table, runtime::join(lacks)));
        if (!extra.empty()) beyond.push_back(fmt::format("{} ({})", table, runtime::join(extra)));
    }
    std::string note;
    if (!empty.empty())
        note += "\nThese yearly tables hold no row, as no file gave them one: " + runtime::join(empty) + ".";
    if (!lacking.empty())
        note += "\nThese yearly tables lack years that Tavo2k_Master holds: " + runtime::join(lacking) + ".";
    if (!beyond.empty())
        note += "\nThese yearly tables hold years that Tavo2k_Master lacks, which no compilation counts: " +
                runtime::join(beyond) + ".";
    return note;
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
            return compile::table_named(std::filesystem::path(file).stem().string());
        });
        if (given == files.end())
            ++missing, std::cerr << table << ".csv is missing: " << lack << '\n';
        else
            ++refused, std::cerr << *given << " was refused: " << lack << '\n';
    }
    return missing;
}

}  // namespace

bool load(const Names& files) {
    auto& tran = tran_orcl();
    if (!compile::has_schema(tran)) throw Error(tran.SQLErrText);
    int refused = 0;
    Names without_rows;
    std::map<std::string, std::string> loaded;
    for (const auto& file : files) {
        try {
            if (load_file(file, loaded) == 0) without_rows.push_back(std::filesystem::path(file).filename().string());
        } catch (const Error& error) {
            std::cerr << file << " was refused: " << error.what() << '\n';
            ++refused;
        }
    }
    const auto missing = refused == 0 ? missing_places(files, refused) : 0;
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
    auto note =
        without_rows.empty()
            ? std::string()
            : "\nThese files have a heading and no row, so they added nothing: " + runtime::join(without_rows) + ".";
    note += years_unlike_the_schools();
    if (!tran.commit()) throw Error(tran.SQLErrText);

    std::vector<sql::Row> years;
    try {
        years = runtime::rows_of("SELECT DISTINCT Ac_Year FROM Tavo2k_Master ORDER BY 1");
    } catch (const Error& error) {
        throw Error(std::string("The files were loaded, but nothing was compiled: ") + error.what());
    }
    if (years.empty())
        throw Error("The files were loaded, but no year was compiled: Tavo2k_Master has no school." + note);
    Names failed;
    const auto compile = [&](bool schools, const std::string& year) {
        try {
            if (compile_year(schools, year, schools)) return;
        } catch (const Error& error) {
            std::cerr << "tavo-admin: " << error.what() << '\n';
        }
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
