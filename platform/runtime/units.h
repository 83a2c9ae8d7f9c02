#pragma once

#include <compare>

/// Windows and reports are laid out in units that are finer than a pixel and not square.
namespace runtime {

/// At 96 pixels to the inch.
inline constexpr double pixels_per_unit_across = 7.0 / 32;
inline constexpr double pixels_per_unit_down = 1.0 / 4;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    auto operator<=>(const Rect&) const = default;
};

/// 24 bits, red in the low byte.
using Colour = int;

namespace colour {
inline constexpr Colour black = 0;
inline constexpr Colour maroon = 128;
inline constexpr Colour red = 255;
inline constexpr Colour yellow = 65535;
inline constexpr Colour grey = 12632256;
inline constexpr Colour blue = 16711680;
inline constexpr Colour white = 16777215;
/// No colour of its own: whatever is usual, or lies behind.
inline constexpr Colour none = -1;
}  // namespace colour

enum class Align { left, centre, right };

}  // namespace runtime
