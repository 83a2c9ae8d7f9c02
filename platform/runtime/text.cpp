/*
 * Expands compact name patterns and supplies the small text helpers around them. A list of
 * families is split at blanks, and each family is spelled out brace by brace, with split also
 * separating the choices inside a brace.
 */
#include "platform/runtime/text.h"

#include <fmt/format.h>

namespace runtime {
namespace {

Names choices_in(std::string_view brace) {
    Names choices;
    for (const auto& choice : split(brace, ',')) {
        const auto dots = choice.find("..");
        if (dots == std::string::npos) {
            choices.push_back(choice);
            continue;
        }
        // For "1..3", stoi stops at the first dot and yields 1, and the text after the dots yields
        // 3. A range that runs downwards gives nothing.
        for (int number = std::stoi(choice); number <= std::stoi(choice.substr(dots + 2)); ++number)
            choices.push_back(std::to_string(number));
    }
    return choices;
}

// Replaces the first brace and recurses on the result: "C{1..2}{B,G}" becomes "C1{B,G}", then C1B
// and C1G, before C2 is begun. Braces cannot nest, as the first closing one ends the group.
void spell_out(const std::string& family, Names& into) {
    const auto open = family.find('{');
    if (open == std::string::npos) return into.push_back(family);
    const auto close = family.find('}', open);
    for (const auto& choice : choices_in(family.substr(open + 1, close - open - 1)))
        spell_out(family.substr(0, open) + choice + family.substr(close + 1), into);
}

std::string with_letters_moved(std::string_view text, char from, char to) {
    std::string moved(text);
    // Bytes of multi-byte UTF-8 characters lie outside both letter ranges, so they pass unchanged.
    for (char& c : moved)
        if (c >= from && c < from + 26) c = static_cast<char>(c - from + to);
    return moved;
}

}  // namespace

Names names(std::string_view families) {
    Names all;
    for (const auto& family : split(families, ' '))
        if (!family.empty()) spell_out(family, all);
    return all;
}

std::string join(const Names& names, std::string_view separator, std::string_view pattern) {
    std::string joined;
    for (const auto& name : names) {
        // Compares addresses, not texts, so a repeat of the first name still gets its separator.
        if (&name != &names.front()) joined += separator;
        joined += fmt::format(fmt::runtime(pattern), name);
    }
    return joined;
}

Names split(std::string_view text, char separator) {
    Names pieces;
    // A start equal to the size is still allowed, so "a," yields "a" and an empty piece.
    for (std::size_t start = 0; !text.empty() && start <= text.size(); start += pieces.back().size() + 1)
        pieces.emplace_back(text.substr(start, text.find(separator, start) - start));
    return pieces;
}

std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string lower(std::string_view text) {
    return with_letters_moved(text, 'A', 'a');
}

std::string upper(std::string_view text) {
    return with_letters_moved(text, 'a', 'A');
}

}  // namespace runtime
