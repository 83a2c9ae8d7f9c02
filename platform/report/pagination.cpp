#include "platform/report/pagination.h"

#include <numeric>

namespace report {
namespace {

class Paginator {
public:
    Paginator(const Definition& definition, int rows)
        : definition_(definition), rows_(rows), bottom_(definition.paper.body_height() - definition.footer.height) {
        start_page(0);
    }

    /// `room_below` is kept free on the same page for what must follow the band.
    void place(const Band& band, int first_row, int end_row, int room_below = 0) {
        if (!band.visible || band.height == 0) return;
        const bool page_is_blank = y_ == definition_.header.height;
        const bool overflows = y_ + band.height + room_below > bottom_ && !band.objects.empty();
        if (!page_is_blank && (band.starts_page || overflows)) start_page(next_row_);
        pages_.back().push_back({&band, y_, first_row, end_row});
        y_ += band.height;
    }

    void place_group(int first_row, int end_row) {
        next_row_ = first_row;
        const auto& details = definition_.details;
        place(definition_.group_header, first_row, end_row, details.empty() ? 0 : details.front().height);
        for (int row = first_row; row < end_row; ++row) {
            next_row_ = row;
            for (const auto& band : details) place(band, row, row + 1);
        }
        place(definition_.group_trailer, first_row, end_row);
    }

    std::vector<PageLayout> finish() && { return std::move(pages_); }

private:
    void start_page(int row) {
        const int end_row = std::min(row + 1, rows_);
        pages_.push_back({{&definition_.header, 0, row, end_row}, {&definition_.footer, bottom_, row, end_row}});
        y_ = definition_.header.height;
    }

    const Definition& definition_;
    int rows_;
    int bottom_;
    int y_ = 0;
    int next_row_ = 0;
    std::vector<PageLayout> pages_;
};

}  // namespace

std::vector<PageLayout> paginate(const Definition& definition, const std::vector<int>& group_sizes) {
    const int rows = std::accumulate(group_sizes.begin(), group_sizes.end(), 0);
    Paginator paginator(definition, rows);
    for (int first_row = 0; const int size : group_sizes) {
        paginator.place_group(first_row, first_row + size);
        first_row += size;
    }
    if (rows > 0) paginator.place(definition.summary, 0, rows);
    return std::move(paginator).finish();
}

}  // namespace report
