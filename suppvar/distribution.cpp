/*
 * Defines a report that counts schools by their answer to one building variable, with a row for
 * each block and totals for each answer and for the whole report. One table of counts drives the
 * SQL columns, the captions, the row fields and the sums, which keeps them in step. A list of x
 * positions draws the lines between them. The layout only shifts a few captions and drops one
 * label.
 */
#include <fmt/format.h>

#include "suppvar/suppvar.h"

namespace suppvar {
namespace {

using namespace report;

constexpr Style centred{.align = Align::centre};
constexpr Style bold_centred{.bold = true, .align = Align::centre};
constexpr Style plain_field{.background = colour::white};
constexpr Style bold_field{.bold = true, .background = colour::white};

// Describes one figure column from query to page. A new entry appears in the query, header, rows
// and totals by itself, but its dividing line must be added to grid by hand.
struct Count {
    const char* column;
    // An SQL condition, pasted unchanged into the FILTER clause; TRUE counts every school of the
    // group.
    const char* schools;
    const char* caption_name;
    // A \r starts a new line and && prints as a single ampersand.
    const char* caption;
    Rect caption_at;  ///< the fields and sums have its x and width
};

// clang-format off
constexpr Count counts[] = {
    {"schcat_1", "SchCat = 1", "pr_t", "Primary", {828, 540, 284, 57}},
    {"schcat_2", "SchCat = 2", "prwup_t", "Primary with\rupper primary", {1143, 512, 307, 113}},
    {"schcat_3", "SchCat = 3", "prwupasec_t", "Pr. with upper\rpr. && sec/H.sec", {1482, 512, 343, 113}},
    {"schcat_4", "SchCat = 4", "up_t", "Upper primary\ronly", {1852, 512, 311, 113}},
    {"schcat_5", "SchCat = 5", "upwsec_t", "Upper primary\rwith sec/H.sec", {2195, 512, 334, 113}},
    {"schcat_9", "SchCat = 9", "", "No response", {2556, 540, 284, 57}},
    {"schcat_678more9", "SchCat > 5 AND SchCat <> 9", "", "State\rdefined", {2867, 512, 275, 113}},
    {"totsch", "TRUE", "", "Total\rschools", {3173, 512, 238, 113}},
};
// clang-format on

constexpr int grid[] = {37, 814, 1125, 1463, 1834, 2177, 2538, 2849, 3155, 3420};

/// Of caption rows whose ids differ only in case, the report takes the last by id, as the report card does.
std::string query(int variable) {
    // Each piece starts with a comma because the list is placed straight after the last fixed
    // column. A school with no SchCat meets only the TRUE condition: categories 1, 1, 9 and null
    // give Primary 2, No response 1 and Total schools 4.
    std::string figures;
    for (const auto& count : counts)
        figures += fmt::format(",\n  COUNT(*) FILTER (WHERE {}) AS {}", count.schools, count.column);
    // A null $2 or $3 switches its filter off, and the CAST gives the bare parameter a type for
    // the null test. With $2 null the heading comes from the SchMgt_Id 0 row, so that row must
    // exist or the report is empty. Schools without a SchStatus are left out, since null is read
    // as 1. NULLIF puts empty and null answers in one group.
    return fmt::format(R"(SELECT SchMgt_Desc AS tavo2k_schmgt_schmgt_desc, BlkName AS tavo2k_block_blkname,
  DistName AS tavo2k_district_distname, NULLIF(Eqp{0}, '') AS tavo2k_master_eqp{0},
  Var_Lbl AS tavo2k_varsettings_var_lbl{1}
FROM Tavo2k_Master m, Tavo2k_Block b, Tavo2k_District, Tavo2k_SchMgt, Tavo2k_VarSettings v
WHERE m.Ac_Year = $1
  AND (CAST($2 AS BIGINT) IS NULL OR m.SchMgt = $2)
  AND (CAST($3 AS BIGINT) IS NULL OR m.RurUrb = $3)
  AND substr(m.SchCode, 1, 2) = b.BlkCd
  AND COALESCE(m.SchStatus, 1) = 0
  AND SchMgt_Id = COALESCE($2, 0)
  AND v.Ac_Year = $1
  AND v.Var_Id = (SELECT MAX(Var_Id) FROM Tavo2k_VarSettings w WHERE w.Ac_Year = $1 AND upper(w.Var_Id) = 'EQP{0}')
GROUP BY SchMgt_Desc, BlkName, DistName, NULLIF(Eqp{0}, ''), Var_Lbl)",
                       variable, figures);
}

// Pairs each result column with a one-line title. simplified() turns the line break into a space,
// so "Primary with\rupper primary" becomes "Primary with upper primary".
std::vector<std::pair<std::string, std::string>> headings(const std::string& answer) {
    std::vector<std::pair<std::string, std::string>> all{{answer, "Value"}, {"tavo2k_block_blkname", "Block"}};
    for (const auto& count : counts)
        all.emplace_back(count.column, QString(count.caption).replace("&&", "&").simplified().toStdString());
    return all;
}

// A null argument gives "All Areas", which agrees with the query, where null applies no filter.
Value area_caption(const Scope& scope) {
    const auto trur = scope.argument("TRur");
    return trur == 1 ? "Rural Area" : trur == 2 ? "Urban Area" : trur == 9 ? "No Response" : "All Areas";
}

Band header(Layout layout) {
    const int y = layout == Layout::full ? 540 : 528;
    Band band{
        641,
        {
            text("Table :", {106, 8, 535, 57}, bold_field).named("t_tableno"),
            text("D i s t r i b u t i o n    o f     s c h o o l s", {1185, 52, 1093, 65}, {10, true, Align::centre}),
            field("tavo2k_varsettings_var_lbl", {1381, 140, 691, 65},
                  {.bold = true, .align = Align::centre, .background = colour::white}),
            text("District :", {92, 264, 179, 57}, centred),
            field("tavo2k_district_distname", {394, 264, 1724, 57}, bold_field),
            text("Academic year:", {2835, 276, 348, 57}, centred).named("ac_year_t"),
            computed(argument("TYear"), {3196, 276, 183, 57}, bold_field),
            text("Management", {92, 356, 279, 57}),
            field("tavo2k_schmgt_schmgt_desc", {394, 356, 1724, 57}, bold_field),
            text("Rural / Urban :", {2698, 356, 316, 57}, centred),
            computed(area_caption, {3031, 356, 357, 57}, bold_field),
            text("School Category", {1747, 436, 366, 57}, centred),
            text("Blocks", {51, y, 147, 57}, centred).named("management_t"),
            text("Variable Name && Value", {293, y, 508, 57}, centred),
            rule_across(432, 42, 3420),
            rule_across(496, 814, 3155),
            rule_across(636, 42, 3420),
        }};
    for (const auto& count : counts) {
        // A copy, because the table is constant and the shortened layout places the first caption
        // lower.
        auto at = count.caption_at;
        if (&count == &counts[0] && layout == Layout::shortened) at.y = 568;
        band.add(text(count.caption, at, centred).named(count.caption_name));
    }
    // Lines strictly between 814 and 3155 start at 496, below the "School Category" heading that
    // spans them. The others run the full height from 432.
    for (const int x : grid) band.add(rule_down(x, x > 814 && x < 3155 ? 496 : 432, 640));
    return band;
}

Band group_header(const std::string& answer, int answer_x, Layout layout) {
    Band band{
        73,
        {field("tavo2k_varsettings_var_lbl", {151, 4, 691, 57}, plain_field),
         // Schools that left the answer empty are a group of their own, which a blank would not name.
         computed([answer](const Scope& scope) { return scope[answer].is_null() ? Value("Not given") : scope[answer]; },
                  {answer_x, 4, 691, 57}, plain_field)
             .named(answer),
         rule_down(37, 4, 72), rule_down(3420, 4, 72), rule_across(68, 42, 3420)}};
    // The label ends at 860 + 156 = 1016, which is why the answer starts at 1043 in the full
    // layout and further left in the others.
    if (layout == Layout::full) band.add(text("Value :", {860, 4, 156, 57}, centred));
    return band;
}

enum class Figures { of_the_row, summed };

Band table_row(int height, Object first_cell, Figures figures) {
    // Read before first_cell is moved into the band on the next line; afterwards its contents can
    // no longer be relied on.
    const int y = first_cell.shape.at.y;
    // The bottom rule follows the height: 73 puts it at 68 and 81 puts it at 76.
    Band band{height, {std::move(first_cell), rule_across(height - 5, 42, 3420)}};
    for (const int x : grid) band.add(rule_down(x, 4, height - 1));
    for (const auto& count : counts) {
        const Rect at{count.caption_at.x, y, count.caption_at.width, 57};
        band.add(figures == Figures::summed
                     ? computed(sum_of(count.column), at, {.bold = true, .align = Align::right})
                     : field(count.column, at, {.align = Align::right, .background = colour::white}));
    }
    return band;
}

}  // namespace

Definition distribution(int variable, Layout layout) {
    // Must equal the alias the query gives the answer column, since sorting, grouping and the
    // group header all use it.
    const auto answer = fmt::format("tavo2k_master_eqp{}", variable);
    const int answer_x = layout == Layout::full ? 1043 : variable == 3 ? 855 : 860;
    return {
        .title = fmt::format("Schools by building variable {}{}", variable,
                             variable == 1 && layout != Layout::full ? " (short)" : ""),
        .arguments = {{"TYear"}, {"TMgt", Parameter::Type::number}, {"TRur", Parameter::Type::number}},
        .query = query(variable),
        .sort = {{answer}, {"tavo2k_block_blkname"}},
        .group_by = answer,
        .headings = headings(answer),
        .header = header(layout),
        .group_header = group_header(answer, answer_x, layout),
        .details = {table_row(73, field("tavo2k_block_blkname", {51, 4, 755, 57}, plain_field), Figures::of_the_row)},
        .group_trailer = table_row(73, text("Total", {682, 4, 124, 57}, bold_centred), Figures::summed),
        .summary = table_row(81, text("Total of All", {215, 8, 266, 57}, bold_centred), Figures::summed),
        .footer = {1},
    };
}

}  // namespace suppvar
