/*
 * Gathers school indicators per block and category from four queries that add to the same tally.
 * The order of the readings does not matter, since no column is filled by two of them.
 * f_selindicator() hands them to rebuild(), together with a total that sums the categories of a
 * block into a row with Cat 0.
 */
#include <fmt/format.h>

#include "tabulate/school/frame.h"
#include "tabulate/school/tabulations.h"

namespace school {
namespace {

// TOTENR6_11 and TOTPOP are always 0.
constexpr auto figure_names =
    "TOTSCH TOTWDAYS SCHM20YR SCHL10YR TotClass CLSMAJREP TOTTCH SCH1TCH "
    "TOTENR TOTENR6_11 TOTPOP TOTREPPRI TOTREPUPRI TOTSEC SchNInspect";

// clang-format off
enum Figure {
    // The values serve as column numbers and have to follow figure_names word for word; a name
    // inserted in one list alone would shift figures into the wrong columns.
    TOTSCH, TOTWDAYS, SCHM20YR, SCHL10YR, TotClass, CLSMAJREP, TOTTCH, SCH1TCH,
    TOTENR, TOTENR6_11, TOTPOP, TOTREPPRI, TOTREPUPRI, TOTSEC, SchNInspect
};
// clang-format on

Reading schmstr_cur(const std::string& tyear) {
    // A school without a year of establishment is neither young nor old.
    return {error_in_update,
            fmt::format("SELECT SchCode, COALESCE(SchCat, 9), WorkDays, ClRooms, ClMajor, NoInspect, "
                        "COALESCE({} - YearEstd, 15) FROM Tavo2k_Master WHERE Ac_Year = $1",
                        calendar_year(tyear)),
            [](Tally& tally, Number tcat, Number days, Number rooms, Number major, Number inspections, Number age) {
                tally.add({tcat}, TOTSCH);
                tally.add({tcat}, TOTWDAYS, days);
                tally.add({tcat}, TotClass, rooms);
                tally.add({tcat}, CLSMAJREP, major);
                // A null NoInspect arrives as 0, so such a school counts as not inspected.
                tally.add({tcat}, SchNInspect, inspections == 0);
                // Ages 10 to 20 count in neither of these two columns, and 15 stands in for a
                // missing year for that reason.
                tally.add({tcat}, SCHL10YR, age < 10);
                tally.add({tcat}, SCHM20YR, age > 20);
            }};
}

// A school without teachers yields no group and adds nothing to either column.
Reading tch_cur() {
    return {error_in_update,
            "SELECT SchCode, COALESCE(SchCat, 9), COUNT(SlNo) FROM Tavo2k_Teacher WHERE Ac_Year = $1 "
            "GROUP BY SchCode, COALESCE(SchCat, 9)",
            [](Tally& tally, Number tcat, Number teachers) {
                tally.add({tcat}, TOTTCH, teachers);
                tally.add({tcat}, SCH1TCH, teachers == 1);
            }};
}

Reading enr_cur() {
    // SchCat is taken as the view gives it. A null arrives as 0, which has no row, and the
    // school's pupils are left out.
    return {error_in_update, "SELECT SchCode, SchCat, C1_8Tot, PrSec, UPrSec FROM Tavo2kV_ClsEnr WHERE Ac_Year = $1",
            [](Tally& tally, Number tcat, Number pupils, Number primary_sections, Number upper_sections) {
                tally.add({tcat}, TOTENR, pupils);
                tally.add({tcat}, TOTSEC, primary_sections + upper_sections);
            }};
}

/// Boys only.
Reading rep_cur() {
    // One null would make the whole sum null, hence the COALESCE around each column.
    const auto sum = [](const char* columns) {
        return runtime::join(runtime::names(columns), " + ", "COALESCE({0}, 0)");
    };
    return {error_in_update,
            fmt::format("SELECT SchCode, SchCat, {}, {} FROM Tavo2kV_EnrolAge2 WHERE Ac_Year = $1",
                        sum("C{1..5}_Rep_B"), sum("C{6..8}_Rep_B")),
            [](Tally& tally, Number tcat, Number primary, Number upper_primary) {
                tally.add({tcat}, TOTREPPRI, primary);
                tally.add({tcat}, TOTREPUPRI, upper_primary);
            }};
}

}  // namespace

int f_selindicator(const std::string& tyear) {
    const Total all_categories{error_in_update, [](const RowId& row) { return RowId{row.block, {0}}; }};
    const Tabulation tabulation{
        .table = "Tavo2kR_SelIndicator",
        .key_columns = {"Cat"},
        .figure_columns = runtime::names(figure_names),
        .rows = keys(categories),
        .readings = {schmstr_cur(tyear), tch_cur(), enr_cur(), rep_cur()},
        .totals = {all_categories},
    };
    return rebuild(tabulation, tyear);
}

}  // namespace school
