#pragma once

#include <unordered_map>

#include "platform/report/pagination.h"
#include "platform/report/retrieval.h"

namespace report {

struct Filter {
    enum class Comparison { equal, not_equal, less, at_most, greater, at_least, contains };
    static constexpr const char* signs[] = {"=", "<>", "<", "<=", ">", ">=", "contains"};

    std::string column;
    Comparison comparison;
    /// As the user typed it. A coded column answers to its captions.
    std::string value;
};

/// A definition with its rows. It has no pages until it has been given rows, be it none.
/// Whatever names a missing object or column throws.
class Report final : public Document {
public:
    explicit Report(Definition definition);
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const Definition& definition() const { return definition_; }
    const Arguments& arguments() const { return arguments_; }

    /// Returns the number of rows. When it throws, the earlier rows stay.
    int retrieve(sql::Transaction& tran, Arguments arguments);
    /// For rows that come from no query.
    void set_rows(Table table);

    const Names& columns() const { return columns_; }
    /// These two see the rows that pass the filter, in sorted order.
    int row_count() const { return static_cast<int>(shown_rows_.size()); }
    const sql::Row& row(int number) const { return table_.rows[shown_rows_.at(number)]; }
    const Value& value(int row_number, const std::string& column) const { return row(row_number)[index_of(column)]; }

    void set_sort(std::vector<SortKey> keys);
    void set_filter(std::optional<Filter> filter);
    const std::optional<Filter>& filter() const { return filter_; }

    const Object& object(std::string_view name) const;
    void set_text(std::string_view object_name, std::string text);
    /// Takes the name of an object or of a detail band.
    void set_visible(std::string_view name, bool visible);

    Paper paper() const override { return definition_.paper; }
    int page_count() const override { return static_cast<int>(pages_.size()); }
    Page page(int number) const override;
    int page_of_row(int row_number) const;
    /// The first row that the page shows in a detail band, or -1 when it shows none.
    int first_row_of_page(int page_number) const;

private:
    class BandScope;

    std::vector<const Band*> bands() const;
    const Object* find_object(std::string_view name) const;
    bool is_shown(const Object& object) const;
    std::size_t index_of(const std::string& column) const;
    void choose_rows();
    void lay_out();

    Definition definition_;
    Arguments arguments_;
    std::tm retrieved_at_{};
    Table table_;
    Names columns_;
    std::unordered_map<std::string, std::size_t> column_index_;
    std::optional<Filter> filter_;
    std::vector<std::size_t> shown_rows_;
    std::vector<PageLayout> pages_;
    /// For each page, its number among the pages that begin with the same row, and how many those are.
    std::vector<std::pair<int, int>> pages_of_row_;
    /// For each heading, the objects that it stands over.
    std::unordered_map<const Object*, std::vector<const Object*>> headed_;
};

}  // namespace report
