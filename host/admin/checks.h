#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/admin/marks.h"
#include "platform/runtime/registry.h"

/// What the fields of a file must be, each by itself and all of them together.
namespace admin {

/// A column of a table, and what its fields must be.
struct Column {
    std::string name, heading;
    enum Kind { text, number, date } kind = text;
    bool required = false;
    bool year = false;
    bool digits = false;        ///< of a code, whose characters are digits
    std::ptrdiff_t length = 0;  ///< of a code that has a fixed length
    const char* example = "";
};

/// Where a column stands among `columns`, in any case; `columns.size()` when it is not there.
std::size_t place_in(const runtime::Names& columns, const std::string& name);

std::map<std::string, Column> columns_of_table(const std::string& table);

/// The table's columns in the order of the heading. Throws when a column that every row needs is not among them.
std::vector<Column> columns_of(const std::string& table, std::map<std::string, Column> table_columns,
                               const runtime::Names& heading);

inline constexpr auto zeros_dropped = "a spreadsheet drops the leading zeros of a column that is not text";

/// A field without the blanks around it, as the column holds it.
sql::Value value_of(std::string_view field, const Column& column, int line);

/// Names joined as words are: "A", "A and B", "A, B and C".
std::string in_words(runtime::Names names);

/// Whether a file's rows are a table's records of their years, added to those it holds. The captions of the
/// supplementary variables, though given by year, are settings, and replace those of the same key.
bool is_yearly(const std::string& table, const runtime::Names& names);

/// The columns of each unique key of a table. A key on an expression, which allows one row in all, has none.
std::vector<runtime::Names> keys_of(const std::string& table);

/// What a file's rows must be as a whole. The checks keep a fingerprint of each row and its line, and so take far less
/// memory than the rows; the keys of a yearly table, which the table itself checks, take none. A message that names a
/// row's values reads the row again.
class Checks {
public:
    Checks(const std::filesystem::path& file, const std::string& table, const std::vector<Column>& columns,
           const runtime::Names& names);

    /// Takes a row into the checks. Returns whether it is worth writing: a year that the table holds already will be
    /// refused, and so are all of this file's rows.
    bool add(const sql::Row& row, int line);

    /// Throws at the first record or key that stands twice among the rows taken so far.
    void require_no_repeats();

    /// Throws where the table refused a row because an earlier line of the file has its key.
    void require_no_earlier_key(const sql::Row& row, int line) const;

    std::size_t rows() const { return rows_; }

    /// Throws when the rows, now all read, are not what the table may take.
    void finish();

private:
    struct Key {
        std::vector<std::size_t> places;
        Marks marks;
        bool by_table = false;  ///< checked by the table as the rows are inserted, and so not marked
    };

    static bool has(const sql::Row& row, const Key& key);
    static bool counts(const sql::Value& value, std::optional<int> counted);
    static Fingerprint fingerprint(const sql::Row& row, const std::vector<std::size_t>& places);

    static runtime::Error same_record(int first, int second);
    runtime::Error same_key(const Key& key, int first, int second, const sql::Row& row) const;

    std::filesystem::path file_;
    std::string table_;
    const std::vector<Column>& columns_;
    std::vector<std::size_t> compared_;
    std::optional<std::pair<std::size_t, std::optional<int>>> counted_;
    Marks records_;
    std::vector<Key> keys_;
    bool single_row_ = false;
    std::size_t rows_ = 0;
    std::vector<std::size_t> chosen_by_;
    std::optional<std::size_t> year_;
    std::set<std::string> held_, again_;
};

}  // namespace admin
