#pragma once

#include <fmt/format.h>

#include "platform/report/definition.h"

/// What the cards and the tables have in common.
namespace layouts {

inline constexpr int left = 8;
inline constexpr int padding = 16;
inline constexpr runtime::Colour navy = 0x683A1C;
inline constexpr runtime::Colour pale_blue = 0xF7EBE1;
inline constexpr runtime::Colour dark_grey = 0x505050;

/// The part of a cell that its text may take.
constexpr report::Rect inside(int x, int y, int width, int height) {
    return {x + padding, y, width - 2 * padding, height};
}

/// `of_row` numbers the pages of each row, as of each school's card, on their own.
inline report::Object page_number(const std::string& word, report::Rect at, bool of_row = false) {
    const auto number = [word, of_row](const report::Scope& scope) {
        return report::Value(fmt::format("{} {} / {}", word, of_row ? scope.page_number_of_row() : scope.page_number(),
                                         of_row ? scope.page_count_of_row() : scope.page_count()));
    };
    return report::computed(number, at, {.points = 7, .align = report::Align::right, .colour = dark_grey});
}

}  // namespace layouts
