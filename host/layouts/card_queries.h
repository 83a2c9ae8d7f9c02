#pragma once

#include "host/layouts/layouts.h"

/// Whatever the format, a card's row has the same names for the same figures, each ending in b or g for the sex:
///
///     gen_1b  sc_1b  st_1b  obc_1b       enrolment of class 1 by group
///     rep_1b  cwsn_1b                    its repeaters, and its children with special needs
///     inc5_1_sc_b                        incentive 1 for a group, in the classes up to 5
///     exam1_5b                           examination figure 1 of class 5
namespace layouts {

/// One row for each school that has a master row; everything else comes from the side queries.
std::string card_query(Language language);
std::vector<std::string> card_side_queries(CardFormat format);

inline int highest_class(CardFormat format) {
    return format == CardFormat::all_classes_2009 ? 12 : 8;
}

}  // namespace layouts
