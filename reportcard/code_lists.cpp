/*
 * Builds report definitions that list the rows of one lookup table having VISIBLE_YN = 0, with a
 * code column and a description column. The public builders differ in the select list they pass to
 * two_columns, which supplies the rest.
 */
#include <fmt/format.h>

#include "reportcard/rcprint.h"

namespace reportcard {
namespace {

using namespace report;

Definition two_columns(const std::string& lookup, const std::string& heading, const std::string& columns) {
    constexpr Rect code{37, 4, 200, 57};
    constexpr Rect description{260, 4, 2000, 57};
    const auto name = runtime::lower(lookup);
    return {
        .title = heading,
        .query = fmt::format("SELECT {} FROM Tavo2k_{} WHERE VISIBLE_YN = 0", columns, lookup),
        .header = {73,
                   {text("Code", code, {.bold = true}).named("pnchcd_t"),
                    text(heading, description, {.bold = true}).named("pnchname_t")}},
        .details = {{65, {field(name + "_id", code), field(name + "_desc", description)}}},
    };
}

}  // namespace

// A null description is replaced by an empty string, since joining null with || would give null
// and lose the code as well: code 3 then reads "3 - ".
Definition code_list(const std::string& lookup, const std::string& heading) {
    return two_columns(lookup, heading,
                       fmt::format("{0}_Id, {0}_Id || ' - ' || COALESCE({0}_Desc, '') AS {0}_Desc", lookup));
}

Definition ddw_medinstr() {
    return two_columns("MedInstr", "Medium of Instruction", "MedInstr_Desc, MedInstr_Id");
}

}  // namespace reportcard
