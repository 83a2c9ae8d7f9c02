/*
 * Turns a definition and its rows into numbered pages of marks. Rows enter through retrieve or
 * set_rows; choose_rows then filters and sorts indexes into table_, and lay_out cuts those into
 * groups and pages. A new filter or sort starts again at choose_rows, a detail band's visibility
 * at lay_out. Marks are made only when page is called, each object reading its values through a
 * BandScope for the placement it stands in. Placements and headed_ point into definition_, so its
 * bands and objects must keep their addresses.
 */
#include "platform/report/report.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/runtime/registry.h"

namespace report {
namespace {

using runtime::lower;

std::string without_separators(std::string text) {
    std::erase(text, ',');
    return text;
}

/// A number may be typed as the page prints it, with its commas.
Value comparable(const std::string& text) {
    // Only the number loses its commas: "1,234" becomes 1234, while "Smith, J" is no number and
    // stays whole as "smith, j".
    const auto number = sql::parse_number(without_separators(text));
    return number.is_null() ? Value(lower(text)) : number;
}

/// What to compare with what: the value as the page shows it, in its field's format, with the value as the user typed
/// it. The user knows a coded column only by its captions, which rank as their codes do.
std::pair<Value, Value> sides(const Value& stored, const Object* field, const Filter& filter) {
    static const Object plain;
    const auto& codes = (field ? *field : plain).codes;
    const auto shown = (field ? *field : plain).shows(stored);
    if (filter.comparison == Filter::Comparison::contains) {
        // A figure holds the digits typed with its separators or without them, as it equals a number typed either way.
        if (stored.is_number() && !(stored.is_integer() && codes.contains(stored.integer())))
            return {without_separators(shown), without_separators(lower(filter.value))};
        return {lower(shown), lower(filter.value)};
    }
    // With the captions 1 "Open" and 2 "Closed", the filter "at least closed" becomes stored >= 2.
    // A text that matches no caption goes on to be compared with what the page shows.
    for (const auto& [code, caption] : codes)
        if (lower(caption) == lower(filter.value)) return {stored, code};

    const auto wanted = comparable(filter.value);
    // Without this the filter would quietly let no row through. Coded columns are exempt since
    // they show captions, and an empty value is exempt too.
    if (stored.is_number() && codes.empty() && !wanted.is_number() && !filter.value.empty())
        throw runtime::Error(fmt::format("The column holds numbers, and \"{}\" is not one.", filter.value));
    return {comparable(shown), wanted};
}

// Decides for one row. When the stored value is null, or one side is text and the other is not,
// order has no meaning: only equal and not_equal can still be true, and every other comparison
// fails.
bool passes(const Value& stored, const Object* field, const Filter& filter) {
    using enum Filter::Comparison;
    const auto [value, wanted] = sides(stored, field, filter);
    // A text is neither more nor less than a number.
    if (stored.is_null() || value.is_text() != wanted.is_text())
        return filter.comparison == equal ? value == wanted : filter.comparison == not_equal && value != wanted;
    switch (filter.comparison) {
        case equal: return value == wanted;
        case not_equal: return value != wanted;
        case less: return value < wanted;
        case at_most: return value <= wanted;
        case greater: return value > wanted;
        case at_least: return value >= wanted;
        // Both sides are texts here, since sides returns lowered texts for this comparison.
        case contains: return value.text().find(wanted.text()) != std::string::npos;
    }
    return false;
}

/// Says on the page that rows are missing from it, and from its totals.
Mark filter_note(const Filter& filter, const Definition& definition) {
    // The note uses the heading the user knows, and falls back on the column's own name when the
    // definition gives none.
    auto heading = filter.column;
    for (const auto& [column, known_as] : definition.headings)
        if (column == filter.column) heading = known_as;
    // The sign is picked by the enumerator's position, so Filter::signs must keep the order of
    // Comparison: greater is 4, and signs[4] is ">".
    return {
        {.at = {37, definition.paper.body_height(), definition.paper.body_width() - 37, 57}, .style = {.bold = true}},
        fmt::format("Only the rows where {} {} {}", heading, Filter::signs[static_cast<int>(filter.comparison)],
                    filter.value)};
}

}  // namespace

// What an object sees of the report while it is drawn. It keeps references to the report and to
// the placement, so it must not outlive either; page makes a fresh one for each placement.
class Report::BandScope final : public Scope {
public:
    BandScope(const Report& report, const Placement& placement, int page)
        : report_(report), placement_(placement), page_(page) {}

    Value operator[](const std::string& column) const override {
        // The placement covers the shown rows from first_row up to, but not including, end_row. A
        // band over several rows takes its value from the first of them.
        if (placement_.first_row < placement_.end_row) return report_.value(placement_.first_row, column);
        // A heading still says what the report is about when the filter lets no row through.
        const auto& rows = report_.table_.rows;
        // This reads table_ directly, past the filter and the sort. With no rows at all the answer
        // is null, and the column's name is not even looked up.
        return rows.empty() ? Value() : rows.front()[report_.index_of(column)];
    }

    Value sum(const std::string& column) const override {
        std::int64_t total = 0;
        for (int row = placement_.first_row; row < placement_.end_row; ++row)
            total += report_.value(row, column).integer();
        return total;
    }

    Value argument(const std::string& name) const override {
        const auto& parameters = report_.definition_.arguments;
        // Arguments stand in the order of the definition's parameters, so a parameter's position
        // is also its argument's. An argument that is a list of codes makes std::get throw.
        const auto found = std::ranges::find(parameters, name, &Parameter::name);
        return std::get<Value>(report_.arguments_.at(found - parameters.begin()));
    }

    int page_number() const override { return page_ + 1; }
    int page_count() const override { return report_.page_count(); }
    int page_number_of_row() const override { return report_.pages_of_row_.at(page_).first; }
    int page_count_of_row() const override { return report_.pages_of_row_.at(page_).second; }
    std::tm retrieved_at() const override { return report_.retrieved_at_; }

private:
    const Report& report_;
    const Placement& placement_;
    int page_;
};

// Links each heading to the objects it stands over, by address, for is_shown. A heading that names
// an object the definition lacks stops the construction.
Report::Report(Definition definition) : definition_(std::move(definition)) {
    for (const auto* band : bands())
        for (const auto& heading : band->objects)
            for (const auto& name : heading.heads) headed_[&heading].push_back(&object(name));
}

int Report::retrieve(sql::Transaction& tran, Arguments arguments) {
    // The query reads the arguments before they are moved into arguments_, and nothing in the
    // report changes until it has succeeded.
    auto table = report::retrieve(tran, definition_, arguments);
    arguments_ = std::move(arguments);
    set_rows(std::move(table));
    return row_count();
}

void Report::set_rows(Table table) {
    const auto now = std::time(nullptr);
    localtime_r(&now, &retrieved_at_);
    table_ = std::move(table);
    column_index_.clear();
    // emplace keeps the first of two columns with the same name. Since index_of looks names up in
    // lower case, the table must bring them in lower case.
    for (std::size_t index = 0; const auto& name : table_.columns) column_index_.emplace(name, index++);
    const auto own = definition_.columns_of_its_own;
    // Only the first columns_of_its_own names are listed by columns(); zero, or a number not below
    // the width, lists them all. The others can still be read by name.
    columns_.assign(table_.columns.begin(),
                    own > 0 && own < table_.columns.size() ? table_.columns.begin() + own : table_.columns.end());
    choose_rows();
}

void Report::set_sort(std::vector<SortKey> keys) {
    definition_.sort = std::move(keys);
    choose_rows();
}

void Report::set_filter(std::optional<Filter> filter) {
    // After the swap the parameter holds the earlier filter, ready to be put back. choose_rows
    // replaces shown_rows_ only after testing and sorting, so when a test throws, the old filter
    // again matches the old rows.
    std::swap(filter_, filter);
    try {
        choose_rows();
    } catch (const runtime::Error&) {
        std::swap(filter_, filter);
        throw;
    }
}

const Object& Report::object(std::string_view name) const {
    if (const auto* found = find_object(name)) return *found;
    throw runtime::Error(fmt::format("The report has no object named \"{}\".", name));
}

void Report::set_text(std::string_view object_name, std::string text) {
    // The cast is sound because definition_ itself is not const. No new layout is made: page reads
    // the text when it draws.
    const_cast<Object&>(object(object_name)).text = std::move(text);
}

void Report::set_visible(std::string_view name, bool visible) {
    const auto band = std::ranges::find(definition_.details, name, &Band::name);
    if (band == definition_.details.end()) {
        const_cast<Object&>(object(name)).visible = visible;
        return;
    }
    band->visible = visible;
    // Hiding a detail band changes the layout, so pages are made anew, unless no rows were ever
    // given. Hiding an object only leaves its mark out when the page is drawn.
    if (!pages_.empty()) lay_out();
}

Page Report::page(int number) const {
    Page marks;
    for (const auto& placement : pages_.at(number)) {
        const BandScope scope(*this, placement, number);
        for (const auto& object : placement.band->objects) {
            if (!is_shown(object)) continue;
            Mark mark{object.shape, object.shown(scope)};
            // Objects are placed relative to their band, so the band's place on the page is added
            // to the copy in the mark, never to the definition.
            mark.shape.at.y += placement.y;
            marks.push_back(std::move(mark));
        }
    }
    if (filter_) marks.push_back(filter_note(*filter_, definition_));
    return marks;
}

int Report::page_of_row(int row_number) const {
    // Only the first detail band is looked for, and bands are told apart by address. A row that it
    // does not show gives page 0.
    const auto holds_the_row = [&](const Placement& placement) {
        return !definition_.details.empty() && placement.band == &definition_.details.front() &&
               placement.first_row == row_number;
    };
    for (int number = 0; number < page_count(); ++number)
        if (std::ranges::any_of(pages_[number], holds_the_row)) return number;
    return 0;
}

int Report::first_row_of_page(int page_number) const {
    for (const auto& placement : pages_.at(page_number))
        for (const auto& detail : definition_.details)
            if (placement.band == &detail) return placement.first_row;
    return -1;
}

std::vector<const Band*> Report::bands() const {
    std::vector bands{&definition_.header, &definition_.group_header, &definition_.group_trailer, &definition_.summary,
                      &definition_.footer};
    for (const auto& band : definition_.details) bands.push_back(&band);
    return bands;
}

const Object* Report::find_object(std::string_view name) const {
    const auto wanted = lower(name);
    for (const auto* band : bands())
        for (const auto& object : band->objects)
            if (lower(object.name) == wanted) return &object;
    return nullptr;
}

bool Report::is_shown(const Object& object) const {
    // A heading's own flag comes first; if that is on, it still disappears once all the objects
    // under it are hidden.
    if (!object.visible || object.heads.empty()) return object.visible;
    return std::ranges::any_of(headed_.at(&object), &Object::visible);
}

std::size_t Report::index_of(const std::string& column) const {
    const auto found = column_index_.find(lower(column));
    if (found == column_index_.end()) throw runtime::Error(fmt::format("The report has no column \"{}\".", column));
    return found->second;
}

void Report::choose_rows() {
    // The field is the object that bears the column's name; its format and captions decide how
    // values compare. Without one, plain values are compared.
    const auto* filtered_field = filter_ ? find_object(filter_->column) : nullptr;
    std::vector<std::size_t> chosen;
    for (std::size_t row = 0; row < table_.rows.size(); ++row)
        if (!filter_ || passes(table_.rows[row][index_of(filter_->column)], filtered_field, *filter_))
            chosen.push_back(row);

    // A stable sort by each key, from the last to the first, leaves the rows in the order of all of them.
    for (auto key = definition_.sort.rbegin(); key != definition_.sort.rend(); ++key) {
        const auto column = index_of(key->column);
        std::ranges::stable_sort(chosen, [&](std::size_t a, std::size_t b) {
            // Swapping the sides, not negating the result, keeps equal rows in their earlier order
            // when descending too.
            if (key->descending) std::swap(a, b);
            return table_.rows[a][column] < table_.rows[b][column];
        });
    }
    shown_rows_ = std::move(chosen);
    lay_out();
}

void Report::lay_out() {
    const auto& key = definition_.group_by;
    std::vector<int> group_sizes;
    for (int row = 0; row < row_count(); ++row) {
        // A new group starts where the key differs from the row above, so equal keys that are not
        // adjacent make separate groups. Without a key all rows form one group, and without rows
        // there is none.
        if (row == 0 || (!key.empty() && value(row, key) != value(row - 1, key))) group_sizes.push_back(0);
        ++group_sizes.back();
    }
    pages_ = paginate(definition_, group_sizes);

    // A row's pages follow one another.
    pages_of_row_.assign(pages_.size(), {1, 1});
    // Pages that begin with rows 0, 0, 0, 1 are numbered 1, 2, 3, 1 going forward. The backward
    // pass then carries each run's last number to its start, giving the counts 3, 3, 3, 1.
    for (std::size_t page = 1; page < pages_.size(); ++page)
        if (pages_[page].front().first_row == pages_[page - 1].front().first_row)
            pages_of_row_[page].first = pages_of_row_[page - 1].first + 1;
    for (auto page = std::ssize(pages_) - 1; page >= 0; --page)
        pages_of_row_[page].second = page + 1 < std::ssize(pages_) && pages_of_row_[page + 1].first > 1
                                         ? pages_of_row_[page + 1].second
                                         : pages_of_row_[page].first;
}

}  // namespace report
