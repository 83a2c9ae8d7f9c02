#include "platform/report/pagination.h"

#include <numeric>
#include <optional>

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
        const bool overflows = y_ + band.height + room_below > bottom_ && !band.objects.empty();
        if (!page_is_blank_ && (band.starts_page || overflows)) start_page(next_row_);
        pages_.back().push_back({&band, y_, first_row, end_row});
        y_ += band.height;
        page_is_blank_ = false;
    }

    /// A group's header stays with its first row, and its last row with its trailer and, after the last group, with
    /// the summary, so that no page holds totals alone. The header comes again on each page that the group runs on to.
    void place_group(int first_row, int end_row, bool is_last) {
        const auto& details = definition_.details;
        const int closing = shown_height(definition_.group_trailer) + (is_last ? shown_height(definition_.summary) : 0);
        // What must stand on the same page as the given detail band of the given row.
        const auto following = [&](int row, std::size_t band) {
            return band + 1 == details.size() && row + 1 == end_row ? closing : 0;
        };

        next_row_ = first_row;
        place(definition_.group_header, first_row, end_row,
              details.empty() ? 0 : shown_height(details.front()) + following(first_row, 0));
        group_ = {first_row, end_row};
        for (int row = first_row; row < end_row; ++row) {
            next_row_ = row;
            for (std::size_t band = 0; band < details.size(); ++band)
                place(details[band], row, row + 1, following(row, band));
        }
        place(definition_.group_trailer, first_row, end_row);
        group_.reset();
    }

    std::vector<PageLayout> finish() && { return std::move(pages_); }

private:
    static int shown_height(const Band& band) { return band.visible ? band.height : 0; }

    void start_page(int row) {
        const int end_row = std::min(row + 1, rows_);
        pages_.push_back({{&definition_.header, 0, row, end_row}, {&definition_.footer, bottom_, row, end_row}});
        y_ = definition_.header.height;
        if (group_ && definition_.group_header.visible) {
            pages_.back().push_back({&definition_.group_header, y_, group_->first, group_->second});
            y_ += definition_.group_header.height;
        }
        page_is_blank_ = true;
    }

    const Definition& definition_;
    int rows_;
    int bottom_;
    int y_ = 0;
    int next_row_ = 0;
    bool page_is_blank_ = true;
    std::optional<std::pair<int, int>> group_;  ///< the rows of the group being placed, once its header is
    std::vector<PageLayout> pages_;
};

}  // namespace

std::vector<PageLayout> paginate(const Definition& definition, const std::vector<int>& group_sizes) {
    const int rows = std::accumulate(group_sizes.begin(), group_sizes.end(), 0);
    Paginator paginator(definition, rows);
    for (int first_row = 0; const int size : group_sizes) {
        paginator.place_group(first_row, first_row + size, first_row + size == rows);
        first_row += size;
    }
    if (rows > 0) paginator.place(definition.summary, 0, rows);
    return std::move(paginator).finish();
}

}  // namespace report
