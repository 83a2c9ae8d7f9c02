/*
 * Rebuilds three yearly result tables about schools: counts by size of enrolment and by working
 * days, counts by category, and enrolment by category. Each function pairs its queries with
 * callbacks that turn a row's category and figure into additions to a Tally, then hands these to
 * rebuild_all_years with the layout of the table. The queries take the year as $1 and turn a null
 * category into 9.
 */
#include <fmt/format.h>

#include "tabulate/school/frame.h"
#include "tabulate/school/tabulations.h"

namespace school {

int f_schbyenr() {
    // Six bounds make seven classes, so enrolment fills positions 0 to 6 and working days start at
    // 7. Bounds, DaysCat0 and the figure names have to change together.
    static const Classes enrolment{{20, 60, 100, 140, 220, 300}};
    static const Classes working_days{{125, 150, 175, 200, 225, 250}};
    constexpr Number Cat0 = 0;
    constexpr Number DaysCat0 = 7;
    const Reading schbyenr_cur{
        error_in_update,
        "SELECT SchCode, COALESCE(SchCat, 9), COALESCE(C1_8Tot, -1) FROM Tavo2kV_ClsEnr WHERE Ac_Year = "
        "$1",
        [](Tally& tally, Number tcat, Number tenr) { tally.add({tcat}, enrolment.of(tenr, Cat0)); }};
    const Reading schbyday_cur{
        error_in_update, "SELECT SchCode, COALESCE(SchCat, 9), WorkDays FROM Tavo2k_Master WHERE Ac_Year = $1",
        [](Tally& tally, Number tcat, Number totschdays) { tally.add({tcat}, working_days.of(totschdays, DaysCat0)); }};
    return rebuild_all_years({
        .table = "Tavo2kR_SchByEnr",
        .key_columns = {"SchCat"},
        .figure_columns = runtime::names("Cat{0..6} DaysCat{0..6}"),
        .rows = keys(categories),
        .refused_row =
            [](const RowId& row) {
                return runtime::Box{fmt::format("Error in Inserting Year, Block, Cat{}, {}", row.block, row.key[0])};
            },
        .readings = {schbyenr_cur, schbyday_cur},
    });
}

int f_schbycat() {
    constexpr Number NInsCat1 = 6;
    const Reading tschcat_cur{"Error in Opening TSChCat Cursor",
                              "SELECT SchCode, COALESCE(SchCat, 9), NoInspect FROM Tavo2k_Master WHERE Ac_Year = $1",
                              [](Tally& tally, Number tcat, Number inspections) {
                                  const auto column = category_column(tcat);
                                  // Without this, NInsCat1 + nowhere would be taken for a
                                  // position.
                                  if (column == nowhere) return;
                                  tally.add({}, column);
                                  // The amount is the comparison itself, 1 or 0, so an uninspected
                                  // school counts in both halves: category 1 at positions 0 and 6.
                                  tally.add({}, NInsCat1 + column, inspections == 0);
                              }};
    return rebuild_all_years({
        .table = "Tavo2kR_SchByCat",
        .figure_columns = runtime::names("{Cat,NInsCat}{1..5,9}"),
        .rows = keys(),
        .refused_row = [](const RowId&) { return runtime::Box{"Error in Declaring TSChCat Cursor"}; },
        .readings = {tschcat_cur},
    });
}

int f_enrbycat() {
    // Adds up 64 columns, each made 0 when null, since one null would void the whole sum.
    const Reading enr_cur{
        "Error in Opening Enrolment Cursor",
        fmt::format("SELECT SchCode, COALESCE(SchCat, 9), {} FROM Tavo2k_EnrCentXam WHERE Ac_Year = $1",
                    runtime::join(runtime::names("C{1..8}{G,C,T,O}{B,G}"), " + ", "COALESCE({0}, 0)")),
        [](Tally& tally, Number tcat, Number tstud) { tally.add({}, category_column(tcat), tstud); }};
    return rebuild_all_years({
        .table = "Tavo2kR_EnrByCat",
        .figure_columns = runtime::names("Cat{1..5,9}"),
        .rows = keys(),
        .refused_row = [](const RowId&) { return runtime::Box{"Error in Declaring Enrolment Cursor"}; },
        .readings = {enr_cur},
    });
}

}  // namespace school
