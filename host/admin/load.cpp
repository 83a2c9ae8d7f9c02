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

#include "compile/schema/schema.h"
#include "host/admin/commands.h"
#include "platform/runtime/registry.h"

namespace admin {
namespace {

namespace fs = std::filesystem;
using runtime::Error;
using runtime::Names;
using runtime::tran_orcl;

/// The marks that turn the direction of the text after them, by which a message could seem to say what it does not.
const std::map<std::string_view, int> bidi_marks = {{"\u200E", 0x200E}, {"\u200F", 0x200F}, {"\u202A", 0x202A},
                                                    {"\u202B", 0x202B}, {"\u202C", 0x202C}, {"\u202D", 0x202D},
                                                    {"\u202E", 0x202E}, {"\u2066", 0x2066}, {"\u2067", 0x2067},
                                                    {"\u2068", 0x2068}, {"\u2069", 0x2069}};

/// A text as a message shows it. A control character would act on the terminal, as a carriage return sends the rest
/// of the message over its start, so it is written as \r or \x01 instead. So are those of U+0080 to U+009F,
/// which a text of Windows holds once it is read as Latin-1, written as \u0085; U+009B begins a command, as ESC [ does.
/// So are the marks that turn the text's direction.
std::string shown(std::string_view text) {
    std::string visible;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0xC2 && at + 1 < text.size() && (text[at + 1] & 0xE0) == 0x80)
            visible += fmt::format("\\u{:04X}", static_cast<unsigned char>(text[++at]));
        else if (const auto mark = bidi_marks.find(text.substr(at, 3)); mark != bidi_marks.end())
            visible += fmt::format("\\u{:04X}", mark->second), at += 2;
        else if (byte >= 0x20 && byte != 0x7F)
            visible += c;
        else
            visible += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : fmt::format("\\x{:02X}", byte);
    }
    return visible;
}

/// Whether a text is all UTF-8 characters, none of them a NUL.
bool is_utf8(std::string_view text) {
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
        if (length == 0 || at + length > text.size()) return false;
        for (int i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return false;
        }
        at += length;
    }
    return true;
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

struct Record {
    int line;
    Names fields;
};

/// Reads a CSV file a record at a time, so that the memory that a load needs does not grow with its files. A field in
/// quotes may hold commas, line breaks and doubled quotes; a quote within a field that does not begin with one is a
/// character of the field, as in 5" Sonanagar. A line ends in a line feed after any carriage returns, as programs
/// that write the line ends of Windows twice leave them, or at the end of the file. A record takes a megabyte at most,
/// far more than any holds, so that a quote that is never closed does not hold the rest of the file in memory.
class Reader {
public:
    explicit Reader(const fs::path& file) {
        // Checked before opening: a pipe would keep the load waiting for a writer, and a device may never end.
        std::error_code missing;
        if (fs::exists(file, missing) && !fs::is_regular_file(file, missing))
            throw Error("it is a device, a pipe or a folder, not a file");
        in_.open(file, std::ios::binary);
        if (!in_ && fs::exists(file, missing)) throw Error("it cannot be read: a right is missing");
        if (!in_) throw Error("there is no such file");
    }

    /// The next record, or nothing after the last. An empty line is none.
    std::optional<Record> next() {
        while (read_line()) {
            Record record{number_, {""}};
            for (auto [quoted, length] = std::pair{false, line_.size()};; length += line_.size()) {
                if (length > longest_record)
                    throw Error(
                        fmt::format("the quote that opens on line {} is not closed within a megabyte", record.line));
                for (std::size_t at = 0; at < line_.size(); ++at) {
                    const char c = line_[at];
                    auto& field = record.fields.back();
                    if (quoted && c == '"' && at + 1 < line_.size() && line_[at + 1] == '"')
                        field += line_[++at];
                    else if (c == '"' && (quoted || without_blanks(field).empty()))
                        quoted = !quoted;
                    else if (c == '\r' && !quoted && line_.find_first_not_of('\r', at) != line_.npos)
                        throw Error(
                            fmt::format("line {} holds a carriage return without a line feed, which some "
                                        "programs take for the end of a line; save it again with the line "
                                        "ends of Windows, or put the field in quotes",
                                        number_));
                    else if (c == ',' && !quoted)
                        record.fields.emplace_back();
                    else
                        field += c;
                }
                if (!quoted) break;
                record.fields.back() += '\n';
                if (!read_line())
                    throw Error(fmt::format("the quote that opens on line {} is never closed", record.line));
            }
            while (record.fields.back().ends_with('\r')) record.fields.back().pop_back();
            if (record.fields.size() > 1 || !record.fields.front().empty()) return record;
        }
        return {};
    }

private:
    static constexpr std::size_t longest_record = 1 << 20;

    /// Reads a line, but no more of it than a record may take.
    bool read_line() {
        constexpr auto end = std::char_traits<char>::eof();
        auto& bytes = *in_.rdbuf();
        auto c = bytes.sbumpc();
        if (c == end) return false;
        for (line_.clear(); c != end && c != '\n' && line_.size() <= longest_record; c = bytes.sbumpc())
            line_ += static_cast<char>(c);
        const bool too_long = line_.size() > longest_record;
        if (++number_ == 1)
            while (line_.starts_with("\xEF\xBB\xBF")) line_.erase(0, 3);  // the mark by which some programs tell UTF-8
        // A file whose lines end in a carriage return alone is one line.
        if (const auto cr = line_.find('\r'); number_ == 1 && (c == end || too_long) && cr != line_.npos &&
                                              line_.find_first_not_of('\r', cr) != line_.npos)
            throw Error("its lines end in a carriage return alone; save it again with the line ends of Windows");
        if (too_long) throw Error(fmt::format("line {} is longer than a megabyte, as no record is", number_));
        if (!is_utf8(line_))
            throw Error(fmt::format("it is not in UTF-8 (line {}); save it again in that encoding", number_));
        if (number_ > 1) return true;
        // Some spreadsheets begin a file with a line that names its separator. A comma's is passed over.
        if (std::smatch named; std::regex_match(line_, named, std::regex("sep=(.)\r*", std::regex::icase))) {
            if (named[1] != ",")
                throw Error(
                    fmt::format("its first line, \"{}\", says that its fields are separated by \"{}\", and "
                                "they must be by commas",
                                shown(without_blanks(named[0].str())), shown(named[1].str())));
            return read_line();
        }
        return true;
    }

    std::ifstream in_;
    std::string line_;
    int number_ = 0;
};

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

/// The codes that are read by position, and so have a fixed length: a school's begins with its village's, and that
/// with its block's. The report-card window takes a cluster's code back from its list by its six characters.
constexpr std::tuple<const char*, std::ptrdiff_t, const char*> fixed_codes[] = {{"blkcd", 2, "01"},
                                                                                {"vilcode", 5, "01001"},
                                                                                {"schcode", 7, "0100101"},
                                                                                {"clcode", 6, "010001"},
                                                                                {"cl_code", 6, "010001"}};

/// A column of a table, and what its fields must be.
struct Column {
    std::string name, heading;
    enum Kind { text, number, date } kind = text;
    bool required = false;
    bool year = false;
    std::ptrdiff_t length = 0;  ///< of a code that has a fixed length
    const char* example = "";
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
        const auto name = runtime::lower(row[0].text());
        Column column{row[0].text(), row[0].text(),
                      type == "date"      ? Column::date
                      : type == "integer" ? Column::number
                                          : Column::text};
        column.required = row[2] != 0;
        column.year = name == "ac_year";
        for (const auto& [code, length, example] : fixed_codes)
            if (name == code) column.length = length, column.example = example;
        columns[name] = column;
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

constexpr auto zeros_dropped = "a spreadsheet drops the leading zeros of a column that is not text";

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
    if (column.length > 0 &&
        std::ranges::count_if(text, [](unsigned char c) { return (c & 0xC0) != 0x80; }) != column.length)
        throw wrong(
            fmt::format("not a code of {} characters, such as {}; {}", column.length, column.example, zeros_dropped));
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

/// Stands for some values of a row in the checks, which keep it in place of the values: two 64-bit hashes of them.
struct Fingerprint {
    std::uint64_t first = 0xcbf29ce484222325, second = 0x84222325cbf29ce4;
    auto operator<=>(const Fingerprint&) const = default;

    void add_bytes(std::string_view bytes) {
        for (const auto byte : bytes) {
            first = (first ^ static_cast<unsigned char>(byte)) * 0x100000001b3;
            second = std::rotl((second ^ static_cast<unsigned char>(byte)) * 0x9E3779B97F4A7C15, 29);
        }
    }
    void add(const sql::Value& value) {
        const auto text = value.text();
        add_bytes(fmt::format("{}{}:", value.is_null() ? 'n' : value.is_text() ? 't' : 'i', text.size()));
        add_bytes(text);
    }
};

struct Mark {
    Fingerprint print;
    int line;
    auto operator<=>(const Mark&) const = default;
};

/// The lines of the first mark that stands twice, in the order of reading, with the line where it first stood.
std::optional<std::pair<int, int>> first_repeat(std::vector<Mark>& marks) {
    std::ranges::sort(marks);
    std::optional<std::pair<int, int>> first;
    for (std::size_t i = 1; i < marks.size(); ++i)
        if (marks[i].print == marks[i - 1].print && (i == 1 || marks[i - 2].print != marks[i].print) &&
            (!first || marks[i].line < first->second))
            first = {marks[i - 1].line, marks[i].line};
    return first;
}

/// The record of so many fields that begins on a line of a file, read again for a message.
Record record_at(const fs::path& file, int line, std::size_t fields) {
    Reader reader(file);
    while (auto record = reader.next())
        if (record->line == line && record->fields.size() == fields) return *record;
    throw Error(fmt::format("it changed while it was loaded, and line {} is not what it was", line));
}

/// Only rows that some figure counts would count twice; `value` null stands for any value but null.
constexpr std::tuple<const char*, const char*, std::optional<int>> counted_rows[] = {
    {"Tavo2k_Vilhhld", "HHld_YN", 1}, {"Tavo2k_Population", "CodeId", 2}, {"Tavo2k_Teacher", "SlNo", std::nullopt}};

/// What a file's rows must be as a whole. The checks keep a fingerprint of each row and its line, and so take far less
/// memory than the rows; the keys of a yearly table, which the table itself checks, take none. A message that names a
/// row's values reads the row again.
class Checks {
public:
    Checks(const fs::path& file, const std::string& table, const std::vector<Column>& columns, const Names& names)
        : file_(file), table_(table), columns_(columns) {
        // A record that stands twice would count twice, even where only its check bit or the school's codes that the
        // compilation copies into it differ. Only centres, which have no number, may stand twice alike.
        static const auto copied = runtime::names("{chkbit,schcat,schmgt,rururb,schtype,clcode}");
        for (std::size_t place = 0; place < names.size(); ++place)
            if (const auto name = runtime::lower(names[place]);
                name != "chkbit" && (table == "Tavo2k_Master" || !std::ranges::count(copied, name)))
                compared_.push_back(place);
        if (table == "Tavo2k_Vilnfe" || table == "Tavo2k_Vilppf") compared_.clear();
        for (const auto& [counted_table, column, value] : counted_rows)
            if (table == counted_table) counted_ = {place_in(names, column), value};
        // A key that stands twice would be refused by the table. A yearly table's rows are inserted, and its own keys
        // refuse a second row at once; places and codes replace those of the same key, so the checks look for them.
        const bool yearly = place_in(names, "Ac_Year") < names.size();
        auto keys = keys_of(table);
        const auto own_keys = keys.size();
        if (kinds_of_rows.contains(table)) keys.push_back(kinds_of_rows.at(table));
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (keys[k].empty()) {
                single_row_ = true;
                continue;
            }
            std::vector<std::size_t> places;
            for (const auto& column : keys[k]) places.push_back(place_in(names, column));
            std::ranges::sort(places);  // named as in the heading
            if (!std::ranges::count(places, names.size())) keys_.push_back({places, {}, yearly && k < own_keys});
        }
        for (const auto& column : choosing_columns(table)) chosen_by_.push_back(place_in(names, column));
        if (yearly) {
            year_ = place_in(names, "Ac_Year");
            for (const auto& row : runtime::rows_of("SELECT DISTINCT Ac_Year FROM " + table))
                held_.insert(row[0].text());
        }
    }

    /// Takes a row into the checks. Returns whether it is worth writing: a year that the table holds already will be
    /// refused, and so are all of this file's rows.
    bool add(const sql::Row& row, int line) {
        ++rows_;
        // A record that a key of the table holds stands twice only where that key does.
        const bool held_by_table =
            std::ranges::any_of(keys_, [&](const Key& key) { return key.by_table && has(row, key); });
        if (!compared_.empty() && !held_by_table && (!counted_ || counts(row[counted_->first], counted_->second)))
            records_.push_back({fingerprint(row, compared_), line});
        for (auto& key : keys_)
            if (!key.by_table && has(row, key)) key.marks.push_back({fingerprint(row, key.places), line});
        std::erase_if(chosen_by_, [&](auto place) { return !row[place].is_null(); });
        if (year_ && held_.contains(row[*year_].text())) again_.insert(row[*year_].text());
        return again_.empty();
    }

    /// Throws at the first record or key that stands twice among the rows taken so far.
    void require_no_repeats() {
        if (const auto lines = first_repeat(records_)) throw same_record(lines->first, lines->second);
        if (single_row_ && rows_ > 1) throw Error(fmt::format("it has {} rows, but {} holds one only", rows_, table_));
        for (auto& key : keys_)
            if (const auto lines = first_repeat(key.marks)) {
                const auto record = record_at(file_, lines->second, columns_.size());
                sql::Row row;
                for (std::size_t place = 0; place < columns_.size(); ++place)
                    row.push_back(value_of(record.fields[place], columns_[place], record.line));
                throw same_key(key, lines->first, lines->second, row);
            }
    }

    /// Throws where the table refused a row because an earlier line of the file has its key.
    void require_no_earlier_key(const sql::Row& row, int line) const {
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

    std::size_t rows() const { return rows_; }

    /// Throws when the rows, now all read, are not what the table may take.
    void finish() {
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

private:
    struct Key {
        std::vector<std::size_t> places;
        std::vector<Mark> marks;
        bool by_table = false;  ///< checked by the table as the rows are inserted, and so not marked
    };

    static bool has(const sql::Row& row, const Key& key) {
        return std::ranges::none_of(key.places, [&](auto place) { return row[place].is_null(); });
    }
    static bool counts(const sql::Value& value, std::optional<int> counted) {
        return counted ? value == sql::Value(*counted) : !value.is_null();
    }
    static Fingerprint fingerprint(const sql::Row& row, const std::vector<std::size_t>& places) {
        Fingerprint print;
        for (const auto place : places) print.add(row[place]);
        return print;
    }

    static Error same_record(int first, int second) {
        return Error(fmt::format("lines {} and {} hold the same record, which would count twice", first, second));
    }
    Error same_key(const Key& key, int first, int second, const sql::Row& row) const {
        Names headings, texts;
        for (const auto place : key.places) {
            headings.push_back(columns_[place].heading);
            texts.push_back(row[place].text());
        }
        const auto last = headings.back();
        headings.pop_back();
        return Error(fmt::format("lines {} and {} have the same {} and {} ({}), which {} holds once", first, second,
                                 runtime::join(headings), last, shown(runtime::join(texts)), table_));
    }

    fs::path file_;
    std::string table_;
    const std::vector<Column>& columns_;
    std::vector<std::size_t> compared_;
    std::optional<std::pair<std::size_t, std::optional<int>>> counted_;
    std::vector<Mark> records_;
    std::vector<Key> keys_;
    bool single_row_ = false;
    std::size_t rows_ = 0;
    std::vector<std::size_t> chosen_by_;
    std::optional<std::size_t> year_;
    std::set<std::string> held_, again_;
};

/// Writes a file's rows as they come, a batch at a time. Places, codes and the district's own row take the place of
/// those with the same key, column by column: a column that the file leaves out keeps what the database holds.
class Writer {
public:
    Writer(const std::string& table, const Names& names, Checks& checks)
        : table_(table), names_(names), checks_(checks) {
        if (place_in(names, "Ac_Year") < names.size()) return;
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
        // Files put one after the other bring their headings along.
        if (fields == heading->fields) throw Error(fmt::format("line {} repeats the heading", line));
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

/// What the schools and villages lack whose cluster or panchayat no list holds, as a file may well leave them.
std::string places_listed_nowhere() {
    constexpr std::pair<const char*, const char*> lacks[] = {
        {"SELECT COUNT(DISTINCT SchCode) FROM Tavo2k_Master m WHERE ClCode IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
         "Tavo2k_Cluster c WHERE c.Cl_Code = m.ClCode)",
         "Schools whose cluster Tavo2k_Cluster does not list, so that their cards lack its name"},
        {"SELECT COUNT(DISTINCT SchCode) FROM Tavo2k_Master m WHERE NOT EXISTS (SELECT 1 FROM Tavo2k_Panchayat p "
         "WHERE p.PnchCd = m.PnchCd)",
         "Schools without a panchayat that Tavo2k_Panchayat lists, so that they have no Hindi card"},
        {"SELECT COUNT(DISTINCT VilCode) FROM Tavo2k_Vilmaster v WHERE NOT EXISTS (SELECT 1 FROM Tavo2k_Cluster c "
         "WHERE c.Cl_Code = v.Cl_Code)",
         "Villages without a cluster that Tavo2k_Cluster lists, so that their pre-primary facilities are left out of "
         "the table by cluster"}};
    std::string note;
    for (const auto& [count, lack] : lacks)
        if (const auto found = runtime::rows_of(count)[0][0].integer(); found > 0)
            note += fmt::format("\n{}: {}.", lack, found);
    return note;
}

/// The line of a file whose field in `column` is `code`.
int line_holding(const fs::path& file, const std::string& column, const std::string& code) {
    Reader reader(file);
    const auto heading = reader.next();
    if (!heading) return 0;  // it changed while it was loaded
    const auto place = place_in(heading->fields, column);
    while (auto record = reader.next())
        if (place < record->fields.size() && without_blanks(record->fields[place]) == code) return record->line;
    return 0;
}

/// Codes by which a table's rows find their place in another's list. Where a spreadsheet took them for numbers in one
/// file and not in the other, the two no longer agree: a code lacks the leading zeros that the other file's has. Each
/// query gives such a code, the code it should be, and whether the first is the table's (1) or the list's (0).
struct Listed {
    const char *table, *column, *list, *listed, *unlike, *query;
};
constexpr Listed listed_codes[] = {
    {"Tavo2k_Master", "PnchCd", "Tavo2k_Panchayat", "PnchCd", "is not a code that Tavo2k_Panchayat lists, but {} is",
     "WITH unlisted AS (SELECT DISTINCT PnchCd AS code FROM Tavo2k_Master m WHERE NOT EXISTS (SELECT 1 FROM "
     "Tavo2k_Panchayat p WHERE p.PnchCd = m.PnchCd)) SELECT CASE WHEN length(p.PnchCd) > length(u.code) THEN u.code "
     "ELSE p.PnchCd END, CASE WHEN length(p.PnchCd) > length(u.code) THEN p.PnchCd ELSE u.code END, CASE WHEN "
     "length(p.PnchCd) > length(u.code) THEN 1 ELSE 0 END FROM unlisted u JOIN Tavo2k_Panchayat p ON ltrim(p.PnchCd, "
     "'0') = ltrim(u.code, '0') ORDER BY 3 DESC, 1 LIMIT 1"},
    // A habitation's code begins with its block's, which is read by position.
    {"Tavo2k_Population", "BvhCode", "Tavo2k_Block", "BlkCd",
     "does not begin with a block that Tavo2k_Block lists, but {} would",
     "SELECT p.BvhCode, '0' || p.BvhCode, 1 FROM Tavo2k_Population p JOIN Tavo2k_Block b ON b.BlkCd = '0' || "
     "substr(p.BvhCode, 1, 1) WHERE NOT EXISTS (SELECT 1 FROM Tavo2k_Block x WHERE x.BlkCd = substr(p.BvhCode, 1, 2)) "
     "ORDER BY 1 LIMIT 1"}};

/// Refuses the file of a code that lost its leading zeros, once all files are in. Returns how many it refused.
int codes_that_lost_zeros(const std::map<std::string, fs::path>& loaded) {
    int refused = 0;
    for (const auto& [table, column, list, listed, unlike, query] : listed_codes) {
        const auto found = runtime::rows_of(query);
        if (found.empty()) continue;
        const auto code = found[0][0].text(), whole = found[0][1].text();
        const bool in_table = found[0][2] == 1;
        const auto file = loaded.find(in_table ? table : list);
        if (file == loaded.end()) continue;  // the database held it before, and this load is not its cause
        const std::string named = in_table ? column : listed;
        const auto what = in_table ? fmt::format(fmt::runtime(unlike), whole)
                                   : fmt::format("is no code of {}, but {} is", table, whole);
        std::cerr << shown(file->second.string()) << " was refused: line " << line_holding(file->second, named, code)
                  << ", column " << named << ": \"" << shown(code) << "\" " << what << "; " << zeros_dropped << '\n';
        ++refused;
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
        }
    }
    // Whatever fails from here on is the database's failure, as every file has been read.
    const auto or_stop = [&](const auto& look) {
        try {
            return look();
        } catch (const Error&) {
            if (tran.first_failure()) stop("while it looked over the files");
            throw;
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
    if (!tran.commit()) stop("as it saved the files");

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
