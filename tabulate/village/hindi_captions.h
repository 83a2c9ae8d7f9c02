#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace village {

struct Caption {
    std::string_view key;  ///< the column it stands beside, or a word for what it heads
    std::string_view text;
};

/// Those of the card, then some for columns that it retrieves and does not show.
const std::vector<Caption>& hindi_captions();
std::string hindi(std::string_view key);

}  // namespace village
