#pragma once

#include <optional>

#include "platform/runtime/text.h"

/// The lists of the report-card window. An item is a line of text that begins with its code.
/// A query that fails throws.
namespace reportcard {

using Items = runtime::Names;

/// What the user has chosen.
struct Choices {
    std::string tyear;
    int ilevel = 0;  ///< 1 block, 2 cluster, 3 village
    std::string tcode;
    std::optional<std::string> istmgt = "";  ///< nothing stands for all
    std::optional<std::string> istcat = "";
    int iilang = 0;
    int itclasses = 0;  ///< 1 for classes 1 to 8, 2 for classes 1 to 12
};

inline constexpr int english = 19;
inline constexpr int local_language = 4;

Items years();
Items managements();
Items categories();
Items languages();
Items areas(const Choices& choices);
/// The functioning schools of the area that pass the filters.
Items schools(const Choices& choices);

/// Codes are cut from an item by position.
std::string area_code(int ilevel, std::string_view item);
std::optional<std::string> filter_code(std::string_view item);
int leading_number(std::string_view item, std::size_t characters);
std::string school_code(std::string_view item);

/// Those of `offered`, trimmed, with which no item of `selected` begins.
Items not_yet_selected(const Items& selected, const Items& offered);

std::string layout_for_selected(const Choices& choices);
/// Printing all listed schools goes by the language alone, and has no layout of its own for a third one.
std::string layout_for_all(const Choices& choices, const std::string& layout_in_use);

}  // namespace reportcard
