#pragma once

#include <array>
#include <functional>

#include "platform/runtime/text.h"
#include "platform/runtime/user.h"
#include "platform/sql/transaction.h"

/// The one way in which a result table is rebuilt. A tabulation states its rows, its queries and its totals; the frame
/// clears the old rows, lists the blocks, reads the input once for all of them, writes each row once, and commits.
/// Any failure shows one box and rolls everything back. A tabulation clears only the rows that it writes itself.
namespace school {

using Number = std::int64_t;
using Codes = std::vector<Number>;

/// A row of a block: the values of the table's own key columns, in their order.
using Key = std::array<Number, 3>;

/// Neither a row's nor a column's number. What is added there is counted nowhere.
inline constexpr Number nowhere = -1;

inline const Codes managements{1, 2, 3, 4, 5, 6, 9};
inline const Codes categories{1, 2, 3, 4, 5, 9};
inline const std::string district = "00";

Codes from_to(Number first, Number last);
/// Every combination, the last list running fastest.
std::vector<Key> keys(const Codes& first = {0}, const Codes& second = {0}, const Codes& third = {0});

/// The place of a school category among Cat1 to Cat5 and Cat9.
Number category_column(Number category);

/// Classes of a figure. The first begins at `lowest`; the last one, above all the bounds, is open.
struct Classes {
    Codes upper_bounds;
    Number lowest = 0;

    /// The first class is `first`.
    Number of(Number figure, Number first = 1) const;
};

/// The figures of one block, all 0 to begin with.
class Tally {
public:
    virtual void add(const Key& row, Number column, Number amount = 1) = 0;

protected:
    ~Tally() = default;
};

/// The title of the box for a stage that has none of its own.
inline constexpr const char* error_in_update = "Error in Update";

/// A query over the year `$1` whose first column begins with the block code.
/// `count` gets the other columns, null as 0 or as empty.
class Reading {
public:
    template <class Count>
    Reading(const char* title, std::string select, Count count)
        : failure_title(title), select(std::move(select)), count(spread(count, &Count::operator())) {}

    const char* failure_title;
    std::string select;
    std::function<void(Tally&, const sql::Cursor&)> count;

private:
    template <class Column>
    static Column column(const sql::Cursor& row, int number) {
        if constexpr (std::is_same_v<Column, std::string_view>)
            return row.text(number);
        else
            return row.integer(number);
    }

    template <class Count, class... Columns>
    static auto spread(Count count, void (Count::*)(Tally&, Columns...) const) {
        return [count](Tally& tally, const sql::Cursor& row) {
            [&]<std::size_t... number>(std::index_sequence<number...>) {
                count(tally, column<Columns>(row, number + 1)...);
            }
            (std::index_sequence_for<Columns...>());
        };
    }
};

struct RowId {
    std::string block;
    Key key;

    auto operator<=>(const RowId&) const = default;
};

/// Further rows that sum those written so far: `into` says where a row goes, if anywhere.
struct Total {
    const char* failure_title;
    std::function<std::optional<RowId>(RowId)> into;
};

/// The block's row, for the district.
std::optional<RowId> into_district(RowId row);

struct Tabulation {
    const char* table;
    runtime::Names key_columns;  ///< after Ac_Year and BlkCd
    runtime::Names figure_columns;
    std::string own_rows = "TRUE";  ///< which of a year's rows to clear, in a table shared with others
    std::vector<Key> rows;          ///< those that every block gets
    /// The box for a row that cannot be written. If it is a question, Yes goes on without the row.
    std::function<runtime::Box(const RowId&)> refused_row = [](const RowId&) { return runtime::Box{error_in_update}; };
    /// The title under which going on fails all the same, when the row left out is the last of its block.
    const char* last_row_missing = error_in_update;
    std::vector<Reading> readings;
    std::vector<Total> totals;
};

/// Both return 1 when the rows are committed, and 0 when the earlier rows are back. A failure is shown, unless no
/// further work could get past it (a missing right, a lost connection): that is for the caller to tell. Called with
/// work pending, they leave their rows pending too, and a failure rolls back all of it.
int rebuild(const Tabulation& tabulation, const std::string& tyear);
int rebuild_all_years(const Tabulation& tabulation);

/// "1, 2, 3", for the box of a refused row.
std::string listed(Number first, Number second, Number third);

/// The calendar year in which an academic year begins.
Number calendar_year(std::string_view tyear);

}  // namespace school
