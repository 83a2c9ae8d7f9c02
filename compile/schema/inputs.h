#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What each input table's rows are keyed by, and which codes they take from which list. The loader's checks and the
/// compilation's remarks walk this, so that a table's key or list is named once.
namespace compile {

/// A code column whose codes are digits. One that is read by position has a fixed length: a school's code begins with
/// its village's, and that with its block's; the report-card window takes a cluster's code back by its six characters.
struct Coded {
    const char* column;
    int length;  ///< 0 where the length varies
    const char* example;
};
inline constexpr Coded coded_columns[] = {{"BlkCd", 2, "01"},       {"VilCode", 5, "01001"},  {"SchCode", 7, "0100101"},
                                          {"ClCode", 6, "010001"},  {"Cl_Code", 6, "010001"}, {"PnchCd", 0, "01001"},
                                          {"BvhCode", 0, "0100101"}};

/// All of a column, or its leading characters, as a school's block and village are read from its code.
struct Part {
    const char* column;
    int length = 0;  ///< of the leading characters; 0 for all of them

    /// The part as SQL, of the row named `row`.
    std::string sql(std::string_view row) const;
};

/// A code that a table's rows take from a list.
struct ListedCode {
    Part code;
    const char* list;
    Part listed;
    bool same_year = false;    ///< only the list's rows of the row's year hold it
    bool empty_lacks = false;  ///< a row without the code lacks what one with an unlisted code lacks
    const char* noun = "";     ///< what the code stands for, as "a block"
    const char* lack = "";     ///< what rows whose code the list lacks will lack; "" where the compilation tells it
    const char* rows = "COUNT(*)";  ///< how those rows are counted
    const char* unused = "";        ///< what the list's codes that no row takes will make of them
};

/// Columns that a row holds once among the rows that count.
struct Key {
    std::string columns;       ///< "" where the table holds one row in all
    const char* several = "";  ///< where several rows of a key are added together: what the last words count
    const char* rows = "";     ///< how such keys are counted
};

struct Input {
    const char* table;
    std::vector<Key> keys;
    /// The column that says whether a row counts: where it is `value`, or for no value, where it is not empty.
    std::optional<std::pair<const char*, std::optional<int>>> counted = {};
    /// The columns by which the figures choose or place the rows they count; left out, they leave rows uncounted.
    std::vector<const char*> choosing = {};
    std::vector<ListedCode> codes = {};
    bool alike = false;  ///< rows may stand twice field for field, as centres, which have no number, do

    /// The SQL condition that a row named `row` counts.
    std::string counts(std::string_view row) const;
};

/// Every input table, in the order in which remarks name them.
const std::vector<Input>& inputs();

/// The declaration of an input table.
const Input& input(std::string_view table);

/// The column's codes, if it is a code column.
const Coded* coded(std::string_view column);

}  // namespace compile
