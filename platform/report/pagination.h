#pragma once

#include "platform/report/definition.h"

namespace report {

/// A band on a page, standing for the rows from `first_row` up to but not including `end_row`.
struct Placement {
    const Band* band;
    int y;
    int first_row;
    int end_row;
};

using PageLayout = std::vector<Placement>;

/// Lays the bands out for groups of the given sizes, with at least one page. A group's header never ends a page, and
/// is repeated on each page that the group continues on; its last row, its trailer and the summary stay together.
std::vector<PageLayout> paginate(const Definition& definition, const std::vector<int>& group_sizes);

}  // namespace report
