#pragma once

#include "host/layouts/card_words.h"
#include "host/layouts/house_style.h"

/// The building blocks of a page of the school report card.
namespace layouts::card {

using namespace report;

inline constexpr int right = Paper().body_width() - left;
inline constexpr int line = 76;
inline constexpr Style caption_style{.colour = dark_grey};

/// A caption with its answer beside it.
struct Item {
    std::string caption;
    Formula value;
    CodeTable codes = {};
    Format format = Format::general;
};

/// Figures under headings that span two or three columns: boys, girls, and perhaps both.
struct Grid {
    struct Span {
        std::string heading;
        bool with_both = false;
    };
    struct Row {
        std::string caption;
        /// Is given the number of the span, and "b", "g" or "{b,g}".
        std::function<Formula(int span, const std::string& sex)> figure;
        bool bold = false;
        Format format = Format::thousands;
    };

    std::vector<Span> spans;
    std::vector<Row> rows;
};

/// Fills a page from top to bottom.
class Sheet {
public:
    explicit Sheet(Language language) : language_(language) {}

    std::string say(std::string_view english) const { return in_language(language_, english); }

    /// A section whose objects may all be hidden names them, so that its heading goes with them.
    void section(const std::string& title, const Names& objects = {}) {
        band_.height += line / 3;
        auto ground = text("", {left, band_.height, right - left, line}, {.background = pale_blue});
        auto heading =
            text(title, inside(left, band_.height, right - left, line), {.points = 9, .bold = true, .colour = navy});
        ground.heads = heading.heads = objects;
        band_.add(std::move(ground));
        band_.add(std::move(heading));
        band_.height += line + 6;
    }

    /// `lines` is the height of a row, for answers that may be long.
    void items(int across, const std::vector<Item>& items, int lines = 1) {
        std::vector<std::pair<Object, Object>> pairs;
        for (const auto& item : items)
            pairs.emplace_back(text(say(item.caption), {}),
                               computed(item.value, {}).coded(item.codes).formatted(item.format));
        place(across, std::move(pairs), 600, lines);
    }

    /// Gives each caption and answer its place and its style.
    void place(int across, std::vector<std::pair<Object, Object>> pairs, int caption_width = 600, int lines = 1) {
        const int width = (right - left) / across;
        const int height = lines * line;
        for (int number = 0; auto& [caption, answer] : pairs) {
            const int x = left + number % across * width;
            const int y = band_.height + number++ / across * height;
            caption.shape = {false, inside(x, y, caption_width, height), caption_style};
            answer.shape = {false, inside(x + caption_width, y, width - caption_width, height), {.bold = across > 1}};
            band_.add(std::move(caption));
            band_.add(std::move(answer));
        }
        band_.height += (static_cast<int>(pairs.size()) + across - 1) / across * height;
    }

    /// Texts that explain the answers rather than give them, set apart from them under a rule of their own.
    void legend(const std::string& title, std::vector<std::pair<std::string, Object>> entries, int lines = 1) {
        constexpr Style small{.points = 7, .colour = dark_grey};
        band_.height += line / 3;
        band_.add(rule_across(band_.height, left, right));
        band_.add(text(title, inside(left, band_.height, right - left, line), {.points = 7, .bold = true}));
        band_.height += line;
        for (auto& [caption, entry] : entries) {
            band_.add(text(caption, inside(left, band_.height, 600, lines * line), small));
            entry.shape = {false, inside(left + 600, band_.height, right - left - 600, lines * line), small};
            band_.add(std::move(entry));
            band_.height += lines * line;
        }
    }

    void grid(const Grid& grid) {
        constexpr int caption_width = 560;
        int columns = 0;
        for (const auto& span : grid.spans) columns += span.with_both ? 3 : 2;
        const int cell = (right - left - caption_width) / columns;
        const int top = band_.height + 6;
        const int bottom = top + (2 + static_cast<int>(grid.rows.size())) * line;

        int x = right - columns * cell;
        for (int number = 0; const auto& span : grid.spans) {
            band_.add(rule_down(x, top, bottom));
            band_.add(text(span.heading, inside(x, top, (span.with_both ? 3 : 2) * cell, line),
                           {.bold = true, .align = Align::centre}));
            grid_column(grid, number, "Boys", "b", {std::exchange(x, x + cell), top + line, cell, line});
            grid_column(grid, number, "Girls", "g", {std::exchange(x, x + cell), top + line, cell, line});
            if (span.with_both)
                grid_column(grid, number, "Both", "{b,g}", {std::exchange(x, x + cell), top + line, cell, line});
            ++number;
        }
        for (int y = top + 2 * line; const auto& row : grid.rows) {
            band_.add(text(row.caption, inside(left, y, caption_width, line), {.bold = row.bold}));
            if (row.bold || &row == &grid.rows.front()) band_.add(rule_across(y, left, right));
            y += line;
        }
        for (const int y : {top, bottom}) band_.add(rule_across(y, left, right));
        for (const int edge : {left, right}) band_.add(rule_down(edge, top, bottom));
        band_.height = bottom + 6;
    }

    Band finish(std::string name) && {
        band_.name = std::move(name);
        band_.starts_page = true;
        return std::move(band_);
    }

private:
    void grid_column(const Grid& grid, int span, const char* heading, const std::string& sex, Rect cell) {
        auto at = inside(cell.x, cell.y, cell.width, cell.height);
        band_.add(text(say(heading), at, {.align = Align::right, .colour = dark_grey}));
        for (const auto& row : grid.rows) {
            at.y += line;
            band_.add(
                computed(row.figure(span, sex), at, {.bold = row.bold, .align = Align::right}).formatted(row.format));
        }
    }

    Language language_;
    Band band_;
};

}  // namespace layouts::card
