#pragma once

#include "platform/sql/transaction.h"

/// A made-up district, in the place of what the data-entry side would write.
namespace sample {

struct Size {
    int schools = 600;
    int blocks = 6;
    int years = 4;
    std::uint64_t seed = 1;
};

/// A block has room for 999 villages of three schools.
inline constexpr int most_schools_in_a_block = 2997;

/// Fills every input table, in the same way for the same size and seed. The caller commits. Throws when it fails.
void write_district(sql::Transaction& tran, const Size& size);

}  // namespace sample
