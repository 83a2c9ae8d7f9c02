/*
 * Turns a ResultTable, or a query with its columns, into a report definition that has a ruled
 * layout and the SQL to fill it. result_report and list_report first complete the captions of the
 * keys, because both the layout and the query decide by them which columns exist. ruled_table then
 * places headings, cells and rules, and the query is written to deliver columns of the same names.
 * The note comes last, since it enlarges the footer that ruled_table has made.
 */
#include "host/layouts/table.h"

#include <algorithm>
#include <stdexcept>

#include "host/layouts/house_style.h"

namespace layouts {
namespace {

using namespace report;

constexpr int line = 66;
constexpr int table_top = 250;
constexpr int heading_height = 180;
constexpr int narrowest_figure = 250;
// A caption from the district's own tables may be 75 characters long: two lines of 7 points take it in this width.
constexpr int narrowest_caption = 1000;
constexpr int two_lines = 88;

// Doubles each single quote, as SQL requires inside a literal: Girls' toilet becomes 'Girls''
// toilet'.
std::string quoted(const std::string& text) {
    std::string sql = "'";
    for (const char c : text) sql.append(c == '\'' ? 2 : 1, c);
    return sql + "'";
}

/// The caption beside the code, so that an export says as much as the page.
std::string caption_of(const Key& key) {
    // A caption already given wins, and a key without codes keeps an empty one, which means that
    // the column itself is shown.
    if (!key.caption.empty() || key.codes.empty()) return key.caption;
    // Null is tested first: it equals no code, and joining it to 'Code ' in the ELSE branch would
    // give null rather than a caption.
    auto caption = fmt::format("CASE WHEN t.{} IS NULL THEN 'Not given'", key.column);
    for (const auto& [code, text] : key.codes)
        caption += fmt::format(" WHEN t.{} = {} THEN {}", key.column, code, quoted(text));
    return caption + fmt::format(" ELSE 'Code ' || t.{} END", key.column);
}

std::string shown_column(const Key& key) {
    return key.caption.empty() ? key.column : key.caption_column;
}

// Places heading and cell at the same x and draws only the left rule of the column; ruled_table
// closes the table on the right. The cell's alignment and name are read before it is moved into
// the details.
void add_column(Definition& definition, const std::string& heading, Object cell, int x, int width, int row) {
    const Style style{.bold = true, .align = cell.shape.style.align, .wraps = true};
    definition.header.add(text(heading, inside(x, table_top + 4, width, heading_height - 8), style));
    definition.header.add(rule_down(x, table_top, table_top + heading_height));
    definition.headings.emplace_back(cell.name, heading);
    cell.shape.at = inside(x, 0, width, row);
    definition.details.front().add(std::move(cell));
    definition.details.front().add(rule_down(x, 0, row));
}

Definition ruled_table(const std::string& title, std::vector<Key> keys, const Figures& figures) {
    // Our own codes have short captions; only those from the district's tables need the room.
    const auto from_district = [](const Key& key) { return !key.caption.empty() && key.codes.empty(); };
    // One key captioned from the district's tables makes the rows of the whole table two lines
    // high.
    const int row = std::ranges::any_of(keys, from_district) ? two_lines : line;
    int key_width = 0;
    for (auto& key : keys) {
        // Raises only the narrow ones, for example 640 to 1000. This comes before the sum, so that
        // the figures share what is really left.
        if (from_district(key)) key.width = std::max(key.width, narrowest_caption);
        key_width += key.width;
    }
    const int count = static_cast<int>(figures.size());

    Definition definition{
        .title = title, .header = {table_top + heading_height}, .details = {{row}}, .footer = {line + 10}};
    // The choice is made on the width of default paper, and must precede the next line, because
    // the body width depends on the orientation.
    definition.paper.landscape = key_width + count * narrowest_figure > Paper().body_width() - 2 * left;
    const int room = definition.paper.body_width() - 2 * left;
    // The figures share the remaining width equally, up to 700 each: with 2400 left, six get 400,
    // while three would get 800 and are held to 700. A list has no figures, and the test avoids
    // dividing by zero.
    const int figure_width = count > 0 ? std::min((room - key_width) / count, 700) : 0;
    const int right = left + key_width + count * figure_width;

    definition.header.add(text(title, {left, 0, room, 110}, {.points = 13, .bold = true, .colour = navy}));
    definition.header.add(text("", {left, table_top, right - left, heading_height}, {.background = pale_blue}));
    int x = left;
    for (const auto& key : keys) {
        // A coded key shows its caption, but sorts and filters by its code.
        auto cell = key.codes.empty() ? field(shown_column(key), {})
                                      : computed(column(shown_column(key)), {}).named(key.column).coded(key.codes);
        // std::exchange hands over the present left edge and moves x on to the next column in one
        // step.
        add_column(definition, key.heading, std::move(cell), std::exchange(x, x + key.width), key.width, row);
    }
    for (const auto& figure : figures)
        add_column(definition, figure.heading,
                   field(figure.column, {}, {.align = Align::right}).formatted(Format::thousands),
                   std::exchange(x, x + figure_width), figure_width, row);

    definition.header.add(rule_down(right, table_top, table_top + heading_height));
    for (const int y : {table_top, table_top + heading_height}) definition.header.add(rule_across(y, left, right));
    definition.details.front().add(rule_down(right, 0, row));
    definition.details.front().add(rule_across(row, left, right));
    definition.footer.add(page_number("Page", {left + room - 400, 10, 400, line}));
    return definition;
}

/// At the foot of each page, in two lines, so that a long note wraps rather than shrinks.
void add_note(Definition& definition, const std::string& note) {
    // The note leaves 420 on the right for the page number, which is 400 wide. The footer grows
    // from 76 to 142, just what two lines of 66 starting at 10 need.
    const int room = definition.paper.body_width() - 2 * left;
    definition.footer.height += line;
    definition.footer.add(
        text(note, {left, 10, room - 420, 2 * line}, {.points = 7, .wraps = true, .colour = dark_grey}));
}

std::string query_of(const ResultTable& table) {
    const bool one_year = table.years == Years::one;
    // The block is the second argument after the year, or the first where there is no year. A null
    // block counts as '00', the district.
    const auto block = fmt::format("COALESCE({}, '00')", one_year ? "$2" : "$1");
    Names groups{"Ac_Year"};
    // The block's name falls back in steps: its name in Tavo2k_Block, then the code itself, then
    // "All blocks", because NULLIF turns '00' into null.
    Names columns{"(SELECT MIN(DistName) FROM Tavo2k_District) AS distname", block + " AS blkcd",
                  fmt::format("COALESCE((SELECT BlkName FROM Tavo2k_Block WHERE BlkCd = {0}), NULLIF({0}, '00'), 'All "
                              "blocks') AS blkname",
                              block),
                  "Ac_Year"};
    for (const auto& key : table.keys) {
        // The year is already selected and grouped for every table, so a year key adds at most its
        // caption.
        if (key.column == "ac_year") {
            if (!key.caption.empty()) columns.push_back(key.caption + " AS " + shown_column(key));
            continue;
        }
        // Captions are not grouped themselves, so a caption may refer only to key columns or the
        // year.
        groups.push_back("t." + key.column);
        columns.push_back("t." + key.column);
        if (!key.caption.empty()) columns.push_back(key.caption + " AS " + shown_column(key));
    }
    for (const auto& figure : table.figures)
        columns.push_back(fmt::format("SUM({}) AS {}", figure.expression, figure.column));

    // A stored district has rows under '00', which are matched like any block. Otherwise asking
    // for '00' makes the IN true for each row and the blocks are summed, while a real block code
    // matches only its own rows. Summing a table that also stores '00' rows would count twice.
    const auto blocks = table.district == DistrictRows::stored ? "t.BlkCd = " + block : block + " IN ('00', t.BlkCd)";
    // The row condition is inserted without parentheses, so one that uses OR must bring its own.
    // Sorting follows the keys in their given order, by code and not by caption.
    return fmt::format("SELECT {}\nFROM {} t\nWHERE {}{} AND {}\nGROUP BY {}\nORDER BY {}",
                       runtime::join(columns, ",\n  "), table.source, one_year ? "Ac_Year = $1 AND " : "", blocks,
                       table.rows, runtime::join(groups), runtime::join(groups, ", ", "{0} NULLS LAST"));
}

}  // namespace

Figures figures(std::string_view columns, const Names& headings) {
    Figures paired;
    // Too few headings throw std::out_of_range; surplus ones are ignored without a sign.
    for (const auto& column : runtime::names(columns)) paired.push_back({column, headings.at(paired.size())});
    return paired;
}

CodeTable counting_from(int first, const Names& captions) {
    CodeTable codes;
    for (const auto& caption : captions) codes[first++] = caption;
    return codes;
}

std::string caption_in(const std::string& lookup, const std::string& code) {
    // A code without a description falls through to 'Code ' and its number. If the code is null
    // that text is null as well, which leads to 'Not given'.
    return fmt::format("COALESCE((SELECT {0}_Desc FROM Tavo2k_{0} WHERE {0}_Id = {1}), 'Code ' || ({1}), 'Not given')",
                       lookup, code);
}

Key looked_up(const std::string& column, const std::string& caption_column, const std::string& heading,
              const std::string& lookup, const std::string& code) {
    // Without an expression of its own the code is the key column. One such as "t.seqid - 9"
    // changes only the lookup, not the column that is grouped and sorted.
    return {.column = column,
            .heading = heading,
            .caption = caption_in(lookup, code.empty() ? "t." + column : code),
            .caption_column = caption_column};
}

Definition result_report(ResultTable table) {
    for (auto& key : table.keys) {
        key.caption = caption_of(key);
        // Without a name the query would end in "AS " with nothing after it, so the mistake is
        // reported here with the title of the table.
        if (!key.caption.empty() && key.caption_column.empty())
            throw std::logic_error(fmt::format("{}: the caption of {} has no column", table.title, key.column));
    }
    auto definition = ruled_table(table.title, table.keys, table.figures);
    definition.query = query_of(table);
    definition.arguments = {{"TBlk"}};
    // Put in front so that the arguments line up with the query: $1 is the year and $2 the block.
    if (table.years == Years::one) definition.arguments.insert(definition.arguments.begin(), {"TYear"});

    const int room = definition.paper.body_width() - 2 * left;
    // Captures only the years setting, by value, since the local table is gone when the heading is
    // worked out. TYear is read only where it is an argument.
    const auto subject = [years = table.years](const Scope& row) {
        auto words = fmt::format("District: {}      Block: {}", row["distname"].text(), row["blkname"].text());
        return Value(years == Years::one ? words + "      Academic year: " + row.argument("TYear").text() : words);
    };
    definition.header.add(computed(subject, {left, 130, room, 80}, {.points = 9}));
    add_note(definition, table.note);
    return definition;
}

Names define_result_reports(const std::vector<std::pair<std::string, ResultTable>>& tables) {
    Names names;
    for (const auto& [name, table] : tables) {
        // The function holds its own copy of the table, so it does not depend on the caller's
        // vector.
        define(name, [table = table] { return result_report(table); });
        names.push_back(name);
    }
    return names;
}

Definition list_report(const std::string& title, const std::string& rows, const std::string& order,
                       std::vector<Key> columns, const std::string& note) {
    Names selected;
    for (auto& key : columns) {
        selected.push_back("t." + key.column);
        key.caption = caption_of(key);
        if (!key.caption.empty()) selected.push_back(key.caption + " AS " + shown_column(key));
    }
    // With no figures, the width of the table is that of its keys.
    auto definition = ruled_table(title, columns, {});
    definition.query = fmt::format("SELECT {}\nFROM ({}) t\nORDER BY {}", runtime::join(selected, ", "), rows, order);
    if (!note.empty()) add_note(definition, note);
    return definition;
}

}  // namespace layouts
