#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runtime {

using Names = std::vector<std::string>;

/// Spells out families of names, the last brace running fastest:
/// "Id C{1..2}{B,G}" gives Id, C1B, C1G, C2B, C2G.
Names names(std::string_view families);

/// Puts each name in the place of every "{0}" of `pattern`, and joins the results.
std::string join(const Names& names, std::string_view separator = ", ", std::string_view pattern = "{0}");

/// The pieces between the separators; none for an empty text.
Names split(std::string_view text, char separator);

/// These three touch only ASCII blanks and letters; every other byte stays.
std::string trim(std::string_view text);
std::string lower(std::string_view text);
std::string upper(std::string_view text);

}  // namespace runtime
