/*
 * Turns the window's choices into list queries, codes and layout names. areas and schools both
 * read the Level row for ilevel, which must be 1 to 3, and area_code cuts from the chosen area the
 * code that schools compares with.
 */
#include "reportcard/selection.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "platform/runtime/registry.h"

namespace reportcard {
namespace {

using runtime::items_of;
using runtime::trim;

struct Level {
    std::size_t code_length;
    const char* areas;
    const char* schools_area;
};

// Each code_length must match the length of what schools_area yields, or schools finds nothing: a
// block is the first 2 characters of SchCode, while a cluster is matched on the 6 characters of
// ClCode.
constexpr Level levels[] = {
    {2, "SELECT DISTINCT BlkCd, BlkName FROM Tavo2k_Block", "substr(SchCode, 1, 2)"},
    {6,
     "SELECT DISTINCT Cl_Code, Cl_Name FROM Tavo2k_Cluster "
     "WHERE Cl_Code IN (SELECT ClCode FROM Tavo2k_Master WHERE Ac_Year = $1)",
     "ClCode"},
    {5,
     "SELECT DISTINCT VilCode, VilName FROM Tavo2k_Village "
     "WHERE VilCode IN (SELECT substr(SchCode, 1, 5) FROM Tavo2k_Master WHERE Ac_Year = $1)",
     "VilCode"},
};

sql::Value pattern(const std::optional<std::string>& code) {
    return code.value_or("%");
}

}  // namespace

Items years() {
    return items_of("SELECT DISTINCT Ac_Year FROM Tavo2k_Master ORDER BY Ac_Year DESC");
}

Items managements() {
    return items_of("SELECT DISTINCT SchMgt_Id, SchMgt_Desc FROM Tavo2k_SchMgt ORDER BY SchMgt_Id");
}

Items categories() {
    return items_of("SELECT DISTINCT SchCat_Id, SchCat_Desc FROM Tavo2k_SchCat ORDER BY SchCat_Id");
}

Items languages() {
    return items_of("SELECT DISTINCT MedInstr_Desc FROM Tavo2k_MedInstr WHERE MedInstr_Desc IS NOT NULL ORDER BY 1");
}

Items areas(const Choices& choices) {
    // The block query has no $1, so it gets an empty row of parameters; the other two need the
    // year.
    auto found = items_of(levels[choices.ilevel - 1].areas, choices.ilevel == 1 ? sql::Row{} : sql::Row{choices.tyear});
    std::ranges::sort(found);
    return found;
}

Items schools(const Choices& choices) {
    return items_of(
        fmt::format("SELECT SchCode, SchName FROM Tavo2k_Master WHERE {} = $1 AND COALESCE(SchStatus, 1) = 0 "
                    "AND CAST(SchMgt AS TEXT) LIKE $2 AND CAST(SchCat AS TEXT) LIKE $3 AND Ac_Year = $4",
                    levels[choices.ilevel - 1].schools_area),
        {choices.tcode, pattern(choices.istmgt), pattern(choices.istcat), choices.tyear});
}

std::string area_code(int ilevel, std::string_view item) {
    return trim(item).substr(0, levels[ilevel - 1].code_length);
}

// Two characters are cut and trimmed again, so "3 - x" gives "3" and "12 - x" gives "12". Code 0
// gives nothing, which pattern turns into "%".
std::optional<std::string> filter_code(std::string_view item) {
    const auto code = trim(trim(item).substr(0, 2));
    return code == "0" ? std::nullopt : std::optional(code);
}

int leading_number(std::string_view item, std::size_t characters) {
    return static_cast<int>(sql::parse_number(trim(trim(item).substr(0, characters))).integer());
}

std::string school_code(std::string_view item) {
    return trim(item).substr(0, 7);
}

Items not_yet_selected(const Items& selected, const Items& offered) {
    // In sorted order, the texts that begin with a given one follow it directly.
    std::set<std::string> known(selected.begin(), selected.end());
    Items fresh;
    for (const auto& item : offered) {
        const auto text = trim(item);
        const auto next = known.lower_bound(text);
        // The empty test matters while known is still empty, when the prefix test alone would let
        // a blank text in.
        if (text.empty() || (next != known.end() && next->starts_with(text))) continue;
        // Accepted texts join known, so a repeat within offered is dropped too.
        known.insert(next, text);
        fresh.push_back(text);
    }
    return fresh;
}

std::string layout_for_selected(const Choices& choices) {
    // Years are compared as text, which works because the four-digit year leads: "2007-08" sorts
    // before "2008-09" and "2009-10" after it.
    const std::string layout = choices.tyear <= "2008-09" ? "dw_rpt_schrepcrd_2k6"
                               : choices.itclasses == 2   ? "dw_rpt_schrepcrd_2009"
                                                          : "dw_rpt_schrepcrd_2009_Ele";
    return choices.iilang == local_language ? layout + "_Hnd" : layout;
}

std::string layout_for_all(const Choices& choices, const std::string& layout_in_use) {
    if (choices.iilang == english) return "dw_rpt_schrepcrd_2k6";
    return choices.iilang == local_language ? "dw_rpt_schrepcrd_2k6_Hnd" : layout_in_use;
}

}  // namespace reportcard
