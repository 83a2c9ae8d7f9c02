#pragma once

#include <string>
#include <vector>

#include "platform/runtime/units.h"

namespace report {

using runtime::Align;
using runtime::Rect;
namespace colour = runtime::colour;

struct Style {
    int points = 8;
    bool bold = false;
    Align align = Align::left;
    bool wraps = false;  ///< breaks between words; otherwise only at a carriage return
    runtime::Colour colour = colour::black;
    runtime::Colour background = colour::none;

    auto operator<=>(const Style&) const = default;
};

/// A text in its box, or a rule from the box's top left to its bottom right corner.
struct Shape {
    bool is_rule = false;
    Rect at;
    Style style;

    auto operator<=>(const Shape&) const = default;
};

/// One finished piece of a page, placed from the page's margins.
struct Mark {
    Shape shape;
    std::string text;

    bool operator==(const Mark&) const = default;
};

using Page = std::vector<Mark>;

/// A4, in layout units.
struct Paper {
    bool landscape = false;

    static constexpr int side_margin = 100;
    static constexpr int top_margin = 140;
    constexpr int width() const { return landscape ? 5132 : 3628; }
    constexpr int height() const { return landscape ? 3176 : 4492; }
    constexpr int body_width() const { return width() - 2 * side_margin; }
    constexpr int body_height() const { return height() - 2 * top_margin; }
};

/// Anything that has pages. A page is put together only when it is asked for; the first is 0.
class Document {
public:
    virtual ~Document() = default;
    virtual Paper paper() const = 0;
    virtual int page_count() const = 0;
    virtual Page page(int number) const = 0;
};

}  // namespace report
