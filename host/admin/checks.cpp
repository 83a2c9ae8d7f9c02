#include "host/admin/checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <limits>
#include <regex>

#include "compile/schema/inputs.h"
#include "compile/schema/schema.h"
#include "host/admin/reader.h"

namespace admin {

namespace fs = std::filesystem;
using runtime::Error;
using runtime::Names;
using runtime::tran_orcl;

namespace {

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

/// The record of so many fields that begins on a line of a file, read again for a message.
Record record_at(const fs::path& file, int line, std::size_t fields) {
    Reader reader(file);
    while (auto record = reader.next())
        if (record->line == line && record->fields.size() == fields) return *record;
    throw Error(fmt::format("it changed while it was loaded, and line {} is not what it was", line));
}

}  // namespace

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
        const auto name = runtime::lower(row[0].text());
        Column column{row[0].text(), row[0].text(),
                      type == "date"      ? Column::date
                      : type == "integer" ? Column::number
                                          : Column::text};
        column.required = row[2] != 0;
        column.year = name == "ac_year";
        if (const auto* code = compile::coded(name))
            column.digits = true, column.length = code->length, column.example = code->example;
        columns[name] = column;
    }
    return columns;
}

/// The table's columns in the order of the heading. Throws when a column that every row needs is not among them.
std::vector<Column> columns_of(const std::string& table, std::map<std::string, Column> table_columns,
                               const Names& heading) {
    // A row's key must be whole, but for the column that says whether the row counts at all.
    const auto& input = compile::input(table);
    for (const auto& key : input.keys)
        for (const auto& column : runtime::names(key.columns))
            if (!*key.several && !(input.counted && runtime::lower(input.counted->first) == runtime::lower(column)))
                table_columns[runtime::lower(column)].required = true;
    std::vector<Column> columns;
    for (const auto& name : heading) {
        if (without_blanks(name).empty()) {
            // A program that writes the rows' numbers in a column of its own leaves that column without a name.
            const auto place = &name - heading.data();
            const auto named = std::find_if(heading.begin() + place, heading.end(),
                                            [](const auto& other) { return !without_blanks(other).empty(); });
            if (named == heading.end())
                throw Error(
                    fmt::format("field {} of its heading is empty; delete any empty columns at its end", place + 1));
            if (place == 0)
                throw Error(
                    "its first column has no name in its heading, as where a program writes the rows' "
                    "numbers; delete that column");
            throw Error(
                fmt::format("field {} of its heading, between {} and {}, is empty; each column must have "
                            "its name",
                            place + 1, shown(without_blanks(heading[place - 1])), shown(without_blanks(*named))));
        }
        for (const auto& [separator, named] : {std::pair{';', "semicolons"}, {'\t', "tabs"}})
            if (heading.size() == 1 && name.find(separator) != name.npos)
                throw Error(fmt::format("its fields are separated by {}, and must be by commas", named));
        const auto found = table_columns.find(runtime::lower(without_blanks(name)));
        if (found == table_columns.end())
            throw Error(fmt::format("its heading \"{}\" is not a column of {}", shown(name), table));
        if (std::ranges::count(columns, found->second.name, &Column::name))
            throw Error("its heading has " + shown(without_blanks(name)) + " twice");
        columns.push_back(found->second);
        columns.back().heading = without_blanks(name);  // the spelling that the clerk knows
        found->second.required = false;
    }
    for (const auto& [lowered, column] : table_columns)
        if (column.required)
            throw Error("its heading lacks " + compile::column_named(table, column.name) +
                        ", which every row must have");
    for (const std::string column : input.choosing)
        if (!std::ranges::count(columns, runtime::lower(column),
                                [](const Column& c) { return runtime::lower(c.name); }))
            throw Error("its heading lacks " + column + ", by which the figures choose the rows they count");
    return columns;
}

/// A field without the blanks around it, as the column holds it.
sql::Value value_of(std::string_view field, const Column& column, int line) {
    const auto text = without_blanks(field);
    const auto wrong = [&](const std::string& what) {
        return Error(fmt::format("line {}, column {}: \"{}\" is {}", line, column.heading, shown(text), what));
    };
    if (text.empty() && column.required)
        throw Error(fmt::format("line {} has no {}, which every row must have", line, column.heading));
    if (text.empty()) return {};
    if (column.year && !is_year(text)) throw wrong("not a year; a year is written like 2010-11");
    // A spreadsheet that takes a column of codes for numbers writes them as numbers: 1.00E+05, 1,001 or 1001.0.
    static const std::regex number(R"([0-9.,]*[0-9]([Ee][+-]?[0-9]+)?)");
    const bool digits = std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c); });
    if (column.digits && !digits && std::regex_match(text, number))
        throw wrong(
            fmt::format("not a code such as {}, but a number as a spreadsheet writes one where it takes the "
                        "codes for numbers; make the column text, and enter its codes again",
                        column.example));
    if (column.length > 0 &&
        std::ranges::count_if(text, [](unsigned char c) { return (c & 0xC0) != 0x80; }) != column.length)
        throw wrong(
            fmt::format("not a code of {} characters, such as {}; {}", column.length, column.example, zeros_dropped));
    if (column.digits && !digits)
        throw wrong(fmt::format("not a code, whose characters are digits, such as {}", column.example));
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

std::string in_words(Names names) {
    if (names.size() < 2) return runtime::join(names);
    const auto last = names.back();
    names.pop_back();
    return runtime::join(names) + " and " + last;
}

bool is_yearly(const std::string& table, const Names& names) {
    return table != "Tavo2k_VarSettings" && place_in(names, "Ac_Year") < names.size();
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

Checks::Checks(const fs::path& file, const std::string& table, const std::vector<Column>& columns, const Names& names)
    : file_(file), table_(table), columns_(columns) {
    // A record that stands twice would count twice, even where only its check bit or the school's codes that the
    // compilation copies into it differ. Only centres, which have no number, may stand twice alike.
    static const auto copied = runtime::names("{chkbit,schcat,schmgt,rururb,schtype,clcode}");
    for (std::size_t place = 0; place < names.size(); ++place)
        if (const auto name = runtime::lower(names[place]);
            name != "chkbit" && (table == "Tavo2k_Master" || !std::ranges::count(copied, name)))
            compared_.push_back(place);
    const auto& input = compile::input(table);
    if (input.alike) compared_.clear();
    // Only rows that some figure counts would count twice.
    if (input.counted) counted_ = {place_in(names, input.counted->first), input.counted->second};
    // A key that stands twice would be refused by the table. A yearly table's rows are inserted, and its own keys
    // refuse a second row at once; places and codes replace those of the same key, so the checks look for them.
    const bool yearly = is_yearly(table, names);
    const auto lowered = [](const Names& columns) {
        std::set<std::string> set;
        for (const auto& column : columns) set.insert(runtime::lower(column));
        return set;
    };
    std::set<std::set<std::string>> own_keys, declared;
    for (const auto& key : keys_of(table)) own_keys.insert(lowered(key));
    for (const auto& key : input.keys) {
        if (*key.several) continue;  // added together
        const auto columns = runtime::names(key.columns);
        declared.insert(lowered(columns));
        if (columns.empty()) {
            single_row_ = true;
            continue;
        }
        std::vector<std::size_t> places;
        for (const auto& column : columns) places.push_back(place_in(names, column));
        std::ranges::sort(places);  // named as in the heading
        if (!std::ranges::count(places, names.size()))
            keys_.push_back({places, {}, yearly && own_keys.contains(lowered(columns))});
    }
    // The declaration names every key, so that the checks and the last words know it.
    for (const auto& key : own_keys)
        if (!declared.contains(key)) throw Error("the loader does not know a key of " + table);
    for (const std::string column : input.choosing) chosen_by_.push_back(place_in(names, column));
    if (yearly) {
        year_ = place_in(names, "Ac_Year");
        for (const auto& row : runtime::rows_of("SELECT DISTINCT Ac_Year FROM " + table)) held_.insert(row[0].text());
    }
}

bool Checks::add(const sql::Row& row, int line) {
    ++rows_;
    // A record that a key of the table holds stands twice only where that key does.
    const bool held_by_table =
        std::ranges::any_of(keys_, [&](const Key& key) { return key.by_table && has(row, key); });
    const bool counted = !counted_ || counts(row[counted_->first], counted_->second);
    if (!compared_.empty() && !held_by_table && counted) records_.push_back({fingerprint(row, compared_), line});
    for (auto& key : keys_)
        if (!key.by_table && counted && has(row, key)) key.marks.push_back({fingerprint(row, key.places), line});
    std::erase_if(chosen_by_, [&](auto place) { return !row[place].is_null(); });
    if (year_ && held_.contains(row[*year_].text())) again_.insert(row[*year_].text());
    return again_.empty();
}

void Checks::require_no_repeats() {
    if (const auto lines = records_.first_repeat()) throw same_record(lines->first, lines->second);
    if (single_row_ && rows_ > 1) throw Error(fmt::format("it has {} rows, but {} holds one only", rows_, table_));
    for (auto& key : keys_)
        if (const auto lines = key.marks.first_repeat()) {
            const auto record = record_at(file_, lines->second, columns_.size());
            sql::Row row;
            for (std::size_t place = 0; place < columns_.size(); ++place)
                row.push_back(value_of(record.fields[place], columns_[place], record.line));
            throw same_key(key, lines->first, lines->second, row);
        }
}

void Checks::require_no_earlier_key(const sql::Row& row, int line) const {
    for (const auto& key : keys_) {
        if (!key.by_table || !has(row, key)) continue;
        Reader reader(file_);
        reader.next();  // the heading
        for (auto record = reader.next(); record && record->line < line; record = reader.next()) {
            // A line of empty fields was passed over, and a key with an empty part is none.
            if (record->fields.size() != columns_.size() ||
                std::ranges::any_of(key.places,
                                    [&](auto place) { return without_blanks(record->fields[place]).empty(); }) ||
                !std::ranges::all_of(key.places, [&](auto place) {
                    return value_of(record->fields[place], columns_[place], record->line) == row[place];
                }))
                continue;
            if (std::ranges::all_of(compared_, [&](auto place) {
                    return value_of(record->fields[place], columns_[place], record->line) == row[place];
                }))
                throw same_record(record->line, line);
            throw same_key(key, record->line, line, row);
        }
    }
}

void Checks::finish() {
    require_no_repeats();
    if (!chosen_by_.empty() && rows_ > 0)
        throw Error(columns_[chosen_by_.front()].heading +
                    " is empty on every line, but the figures choose the rows they count by it");
    if (again_.empty()) return;
    // Yearly records would count twice, so a year is loaded into a table only while the table has none of its rows.
    Names years(again_.begin(), again_.end()), literals;
    for (const auto& each : years) literals.push_back("'" + each + "'");  // years are digits and a dash
    throw Error(
        fmt::format("{} already holds {}, whose figures would count twice. To load them anew, delete their "
                    "rows first (DELETE FROM {} WHERE Ac_Year IN ({})), or load every file into a new database",
                    table_, runtime::join(years), table_, runtime::join(literals)));
}

bool Checks::has(const sql::Row& row, const Key& key) {
    return std::ranges::none_of(key.places, [&](auto place) { return row[place].is_null(); });
}

bool Checks::counts(const sql::Value& value, std::optional<int> counted) {
    return counted ? value == sql::Value(*counted) : !value.is_null();
}

Fingerprint Checks::fingerprint(const sql::Row& row, const std::vector<std::size_t>& places) {
    Fingerprint print;
    for (const auto place : places) print.add(row[place]);
    return print;
}

Error Checks::same_record(int first, int second) {
    return Error(fmt::format("lines {} and {} hold the same record, which would count twice", first, second));
}

Error Checks::same_key(const Key& key, int first, int second, const sql::Row& row) const {
    Names headings, texts;
    for (const auto place : key.places) {
        headings.push_back(columns_[place].heading);
        texts.push_back(row[place].text());
    }
    return Error(fmt::format("lines {} and {} have the same {} ({}), which {} holds once", first, second,
                             in_words(headings), shown(runtime::join(texts)), table_));
}

}  // namespace admin
