/*
 * Describes a single report over Tavo2k_Supreports as one data structure: its query, its grouping,
 * the table that takes its updates and the fields of each band.
 */
#include "suppvar/suppvar.h"

namespace suppvar {

report::Definition dw_supreports() {
    using namespace report;
    // The same list builds the SELECT and names the columns to update, so a column added here
    // reaches both. The braces are shorthand: rep_from{1,2} stands for rep_from1 and rep_from2.
    const auto columns = runtime::names(
        "rep_{code,cat,title,desc} rep_statement{1..5} rep_from{1,2} rep_where{1..3} rep_{group,having,order}");
    // Used by the group header alone, which shows these texts for the numbers in rep_cat.
    const CodeTable categories{
        {1, "School Particulars Variables"},        {2, "Building, Equipment and Facilities Variables"},
        {3, "Teacher Related Variables"},           {4, "Enrolment by Caste Variables"},
        {5, "Incentives for Enrolment of Primary"}, {6, "Incentives for Enrolment of Upper Primary"},
    };
    return {
        .title = "Stored supplementary reports",
        .query = "SELECT " + runtime::join(columns) + " FROM Tavo2k_Supreports",
        .group_by = "rep_cat",
        .update = {"TAVO2K_SUPREPORTS", {"rep_code", "rep_cat"}, columns},
        .headings = {{"rep_cat", "Category"}, {"rep_code", "Code"}, {"rep_title", "Title"}},
        .header = {1},
        .group_header =
            {65, {field("rep_cat", {28, 4, 1322, 57}, {.bold = true, .colour = colour::maroon}).coded(categories)}},
        .details = {{69, {field("rep_code", {28, 4, 142, 57}), field("rep_title", {183, 4, 1742, 57})}}},
        .group_trailer = {1},
        .summary = {1},
        .footer = {1},
    };
}

}  // namespace suppvar
