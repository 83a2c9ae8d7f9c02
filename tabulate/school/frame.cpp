/*
 * Rebuilds a result table in one transaction. For each year, rebuild_year() clears the old rows,
 * lists the blocks and lays out a Sheet with a zeroed row for every block and key; the readings
 * add to it in memory, then its rows are inserted, followed by the totals summed from them.
 * Failures travel as a thrown Stop up to all_or_nothing(), which alone commits, rolls back and
 * shows the error box. The helpers at the end build the keys, classes and column numbers that
 * tabulations are stated with.
 */
#include "tabulate/school/frame.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "platform/runtime/registry.h"

namespace school {
namespace {

using runtime::Box;
using runtime::tran_orcl;
using Figures = std::vector<Number>;
using ResultRows = std::vector<std::pair<RowId, Figures>>;

/// Ends a rebuild. Without a box, the user has been told already.
struct Stop {
    std::optional<Box> box;
};

Box with_error(Box box, const std::string& error) {
    box.text += (box.text.empty() ? "" : "\n") + error;
    return box;
}

void require(bool done, const char* title) {
    if (!done) throw Stop{Box{title, tran_orcl().SQLErrText}};
}

std::vector<sql::Row> list(const char* select, const char* failure_title) {
    auto rows = tran_orcl().rows(select);
    require(rows.has_value(), failure_title);
    return std::move(*rows);
}

/// The rows of every block for one year.
class Sheet final : public Tally {
public:
    // Rows lie block after block in the order of tabulation.rows, so the index of a row is the
    // first row of its block plus the number of its key. A key outside the tabulation keeps -1.
    Sheet(const Tabulation& tabulation, const std::vector<sql::Row>& blocks) : row_numbers_(side * side * side, -1) {
        for (int number = 0; const auto& key : tabulation.rows) row_numbers_[place_of(key)] = number++;
        for (const auto& block : blocks) {
            first_rows_[block.front().text()] = rows.size();
            for (const auto& key : tabulation.rows)
                rows.push_back({{block.front().text(), key}, Figures(tabulation.figure_columns.size())});
        }
    }

    /// False for a block that is not on the list.
    bool turn_to(std::string_view block) {
        // Successive query rows of the same block skip the lookup. add() may be called only after
        // a true result, since it follows current_ unchecked.
        if (current_ == first_rows_.end() || current_->first != block) current_ = first_rows_.find(block);
        return current_ != first_rows_.end();
    }

    void add(const Key& row, Number column, Number amount) override {
        // This test has to come before place_of(): a part of -1 or 20 would give the place of
        // another key, or one outside the table.
        if (column == nowhere || std::ranges::any_of(row, [](Number part) { return part < 0 || part >= side; })) return;
        if (const int number = row_numbers_[place_of(row)]; number >= 0)
            rows[current_->second + number].second[column] += amount;
    }

    ResultRows rows;

private:
    static constexpr int side = 20;  // above every value of a key column
    // {3, 2, 5} gives (3 * 20 + 2) * 20 + 5 = 1245. Places are distinct as long as each part is 0
    // to 19.
    static std::size_t place_of(const Key& key) { return (key[0] * side + key[1]) * side + key[2]; }

    std::vector<int> row_numbers_;
    std::map<std::string, std::size_t, std::less<>> first_rows_;
    decltype(first_rows_)::const_iterator current_ = first_rows_.end();
};

void read(const Reading& reading, const std::string& tyear, Sheet& sheet) {
    auto cursor = tran_orcl().open(reading.select, {tyear});
    // The first two characters of the first column name the block; input of an unlisted block is
    // skipped.
    while (cursor.fetch())
        if (sheet.turn_to(cursor.text(0).substr(0, 2))) reading.count(sheet, cursor);
    // The loop also ends when the query breaks off, and without this check a half-read input would
    // be written as if complete.
    require(!cursor.failed(), reading.failure_title);
}

// Rows with the same target merge into one that starts from zeros, and the map returns them sorted
// by block and key. A row without a target is passed over.
ResultRows sum_up(const ResultRows& rows, const Total& total) {
    std::map<RowId, Figures> sums;
    for (const auto& [id, figures] : rows) {
        const auto target = total.into(id);
        if (!target) continue;
        auto& sum = sums.try_emplace(*target, figures.size()).first->second;
        std::ranges::transform(sum, figures, sum.begin(), std::plus());
    }
    return {sums.begin(), sums.end()};
}

bool insert(const Tabulation& tabulation, const std::string& tyear, std::span<const ResultRows::value_type> rows) {
    runtime::Names columns{"Ac_Year", "BlkCd"};
    for (const auto* names : {&tabulation.key_columns, &tabulation.figure_columns})
        columns.insert(columns.end(), names->begin(), names->end());

    std::vector<sql::Row> values;
    for (const auto& [id, figures] : rows) {
        auto& row = values.emplace_back();
        row.reserve(columns.size());
        row.insert(row.end(), {tyear, id.block});
        // A key has three parts in memory, but a table may have fewer key columns; the unused tail
        // is not written.
        row.insert(row.end(), id.key.begin(), id.key.begin() + std::ssize(tabulation.key_columns));
        row.insert(row.end(), figures.begin(), figures.end());
    }
    return tran_orcl().insert(tabulation.table, columns, values);
}

/// Returns only if the user chooses to go on without the row.
void report_refused_row(const Tabulation& tabulation, const RowId& row) {
    const auto error = tran_orcl().SQLErrText;
    const auto box = with_error(tabulation.refused_row(row), error);
    if (!box.is_question) throw Stop{box};
    if (!runtime::question_box(box.title, box.text, box.preselected)) throw Stop{};
    // Even after Yes, a missing last row ends the rebuild, under a title of its own.
    if (row.key == tabulation.rows.back()) throw Stop{Box{tabulation.last_row_missing, error}};
}

void write_block_rows(const Tabulation& tabulation, const std::string& tyear, const ResultRows& rows) {
    if (insert(tabulation, tyear, rows)) return;
    const auto error = tran_orcl().SQLErrText;
    // Without rows there is none to name in a box, and rows.front() below needs one.
    if (rows.empty()) throw Stop{Box{error_in_update, error}};

    // The database does not say which row it refused; writing them one by one finds out. A missing right or a lost
    // connection is not the fault of a row.
    bool found = false, of_a_row = tran_orcl().SQLCode == sql::refused;
    for (std::size_t i = 0; i < rows.size() && of_a_row; ++i) {
        if (insert(tabulation, tyear, {&rows[i], 1})) continue;
        if ((of_a_row = tran_orcl().SQLCode == sql::refused)) {
            report_refused_row(tabulation, rows[i].first);
            found = true;
        }
    }
    // Returns normally only if the user has accepted the loss of each refused row. If no single
    // row was refused, or another kind of error came up, the error of the joint insert is shown
    // with the first row.
    if (!found || !of_a_row) throw Stop{with_error(tabulation.refused_row(rows.front().first), error)};
}

void rebuild_year(const Tabulation& tabulation, const std::string& tyear) {
    const auto clear = fmt::format("DELETE FROM {} WHERE Ac_Year = $1 AND {}", tabulation.table, tabulation.own_rows);
    require(tran_orcl().execute(clear, {tyear}), "Error in Declaring Block Cursor");
    const auto blk_cur =
        list("SELECT DISTINCT BlkCd FROM Tavo2k_Block ORDER BY BlkCd", "Error in Opening Block Cursor");

    Sheet sheet(tabulation, blk_cur);
    for (const auto& reading : tabulation.readings) read(reading, tyear, sheet);
    write_block_rows(tabulation, tyear, sheet.rows);

    // Sums are appended to the sheet, so a later total also covers the rows of the earlier ones,
    // and the order of the totals matters. They are inserted first, because the move empties them.
    for (const auto& total : tabulation.totals) {
        auto sums = sum_up(sheet.rows, total);
        require(insert(tabulation, tyear, sums), total.failure_title);
        std::ranges::move(sums, std::back_inserter(sheet.rows));
    }
}

int all_or_nothing(const std::function<void()>& work) {
    const runtime::BusyPointer busy;
    // Within a compilation the rows wait for the run's own commit, so that no run leaves a table half rebuilt.
    const bool within_a_run = tran_orcl().pending();
    try {
        work();
        // A failed commit throws as well, and so is rolled back and shown like a failed insert.
        if (!within_a_run) require(tran_orcl().commit(), error_in_update);
        return 1;
    } catch (const Stop& stop) {
        // A missing right or a lost connection ends the whole compilation, whose final box tells it.
        const bool ends_the_run = tran_orcl().SQLCode == sql::denied || tran_orcl().SQLCode == sql::unavailable;
        tran_orcl().rollback();  // first, so that no lock is held while the box waits for the user
        if (stop.box && !ends_the_run) runtime::error_box(stop.box->title, stop.box->text);
        return 0;
    }
}

}  // namespace

int rebuild(const Tabulation& tabulation, const std::string& tyear) {
    return all_or_nothing([&] { rebuild_year(tabulation, tyear); });
}

// All years share one transaction: a failure in the last year also undoes the earlier ones.
int rebuild_all_years(const Tabulation& tabulation) {
    return all_or_nothing([&] {
        for (const auto& yr_cur : list("SELECT DISTINCT Ac_Year FROM Tavo2k_Master", error_in_update))
            rebuild_year(tabulation, yr_cur.front().text());
    });
}

// Both ends are included: from_to(1, 5) gives five codes.
Codes from_to(Number first, Number last) {
    Codes codes(last - first + 1);
    std::iota(codes.begin(), codes.end(), first);
    return codes;
}

std::vector<Key> keys(const Codes& first, const Codes& second, const Codes& third) {
    std::vector<Key> all;
    for (const auto a : first)
        for (const auto b : second)
            for (const auto c : third) all.push_back({a, b, c});
    return all;
}

// Category 3 gives column 2 and 9 gives column 5; 0, 6, 7 and 8 give nowhere.
Number category_column(Number category) {
    return category >= 1 && category <= 5 ? category - 1 : category == 9 ? 5 : nowhere;
}

Number Classes::of(Number figure, Number first) const {
    if (figure < lowest) return nowhere;
    // Finds the first bound not below the figure, so a bound belongs to the class it closes: with
    // bounds 5 and 10, 5 gives 1, 6 gives 2 and 11 gives 3. The bounds must ascend.
    return first + (std::ranges::lower_bound(upper_bounds, figure) - upper_bounds.begin());
}

std::optional<RowId> into_district(RowId row) {
    row.block = district;
    return row;
}

std::string listed(Number first, Number second, Number third) {
    return fmt::format("{}, {}, {}", first, second, third);
}

// "2008-09" gives 2008. Dates of birth are passed here too, and so have to begin with the year.
Number calendar_year(std::string_view tyear) {
    return sql::parse_number(tyear.substr(0, 4)).integer();
}

}  // namespace school
