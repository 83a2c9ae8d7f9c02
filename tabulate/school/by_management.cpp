/*
 * Counts schools, and in report 3 their classrooms, by management and category into one shared
 * table, where RepId keeps the seven reports apart. Each function pairs a query with a lambda that
 * turns one school into additions to the tally, wraps both with report() and hands the result to
 * rebuild(), which does the database work. Reports 4 to 7 sort schools by a single figure and so
 * go through schools_by_class().
 */
#include <fmt/format.h>

#include "tabulate/school/frame.h"
#include "tabulate/school/tabulations.h"

// Reports 1, 2, 3 and 7 count a school without a management or category under 9. Reports 4, 5 and 6 take the codes as
// they are stored, and so leave it out. Reports 1 and 2 go by BlkCd, the others by the school's code.

namespace school {
namespace {

// A report has one RepId, so its rows are the managements times the SeqIds. Clearing has to stop
// at this RepId and spare the district, because other reports and the district's totals live in
// the same table.
Tabulation report(Number repid, const Codes& seqids, Reading reading, const Codes& mgtids = managements) {
    return {
        .table = "Tavo2kR_RepByMgtCat",
        .key_columns = {"MgtId", "RepId", "SeqId"},
        .figure_columns = runtime::names("Cat{1..5,9}"),
        .own_rows = fmt::format("RepId = {} AND BlkCd <> '{}'", repid, district),  // the district's are totals
        .rows = keys(mgtids, {repid}, seqids),
        .refused_row = [repid](const RowId& row) -> runtime::Box {
            if (repid == 1) return {"Error in Insert Blk & Seq"};
            return {"Error in Insert MgtId, RepId, Seq", repid == 2 ? "" : listed(row.key[0], repid, row.key[2])};
        },
        .readings = {std::move(reading)},
    };
}

/// `select` gives each school's code, management, category and the figure to be classed.
Tabulation schools_by_class(Number repid, const Classes& classes, const char* failure_title, std::string select) {
    // A figure that classes.of() places nowhere gives a key part of -1, which the tally drops
    // along with the school.
    const auto count = [=](Tally& tally, Number tmgt, Number tcat, Number figure) {
        tally.add({tmgt, repid, classes.of(figure)}, category_column(tcat));
    };
    // One row more than there are bounds, for the open class above the last.
    return report(repid, from_to(1, std::ssize(classes.upper_bounds) + 1), {failure_title, std::move(select), count});
}

}  // namespace

int f_schbymgt(const std::string& tyear) {
    const Reading schmgt_cur{"Error in Opening SchBld Cursor",
                             "SELECT BlkCd, COALESCE(SchMgt, 9), COALESCE(SchCat, 9) FROM Tavo2k_Master WHERE Ac_Year "
                             "= $1 AND length(BlkCd) <= 2",
                             [](Tally& tally, Number tmgt, Number tcat) {
                                 // Management is the SeqId here and MgtId stays 0, which is why
                                 // the rows below are built with {0} in place of the managements.
                                 tally.add({0, 1, tmgt}, category_column(tcat));
                             }};
    return rebuild(report(1, managements, schmgt_cur, {0}), tyear);
}

int f_schbybuilding(const std::string& tyear) {
    const Reading schbld_cur{
        "Error in Opening SchBld Cursor",
        "SELECT BlkCd, COALESCE(SchMgt, 9), COALESCE(SchCat, 9), BldPucca, BldPPucca, BldKuccha, BldTent, BldStatus "
        "FROM Tavo2k_Master WHERE Ac_Year = $1 AND length(BlkCd) <= 2",
        [](Tally& tally, Number tmgt, Number tcat, Number pucca, Number partly_pucca, Number kuccha, Number tent,
           Number status) {
            const std::pair<Number, bool> kinds[] = {{1, pucca > 0}, {2, partly_pucca > 0}, {3, kuccha > 0},
                                                     {4, tent > 0},  {5, status == 5},      {9, status == 9}};
            // The flag is added as 1 or 0, so a school with both pucca and kuccha buildings counts
            // in rows 1 and 3.
            for (const auto& [seqid, has] : kinds) tally.add({tmgt, 2, seqid}, category_column(tcat), has);
        }};
    return rebuild(report(2, {1, 2, 3, 4, 5, 9}, schbld_cur), tyear);
}

int f_schbycndclass(const std::string& tyear) {
    const Reading schcls_cur{
        "Error in Opening SchCls_Cur Cursor",
        "SELECT SchCode, COALESCE(SchMgt, 9), COALESCE(SchCat, 9), ClGood, ClMinor, ClMajor, ClRooms "
        "FROM Tavo2k_Master WHERE Ac_Year = $1",
        [](Tally& tally, Number tmgt, Number tcat, Number tgood, Number tminor, Number tmajor, Number trooms) {
            // Adds numbers of rooms, not of schools. ClRooms goes to row 5, and row 4 is written
            // with zeros.
            for (const auto& [seqid, rooms] : {std::pair{1, tgood}, {2, tminor}, {3, tmajor}, {5, trooms}})
                tally.add({tmgt, 3, seqid}, category_column(tcat), rooms);
        }};
    return rebuild(report(3, from_to(1, 5), schcls_cur), tyear);
}

int f_schbyw_days(const std::string& tyear) {
    // Bounds are inclusive: 125 days fall in class 1, 126 in class 2 and 251 in class 7. With
    // INT64_MIN as the lowest figure, a negative number lands in class 1 instead of being dropped.
    const Classes working_days{{125, 150, 175, 200, 225, 250}, INT64_MIN};
    const auto schcls_cur = "SELECT SchCode, SchMgt, SchCat, WorkDays FROM Tavo2k_Master WHERE Ac_Year = $1";
    return rebuild(schools_by_class(4, working_days, "Error in Opening SchBld Cursor", schcls_cur), tyear);
}

int f_schbyclrooms(const std::string& tyear) {
    // No room is class 1, one room class 2, 4 to 6 rooms class 5, and 16 or more class 8.
    const Classes classrooms{{0, 1, 2, 3, 6, 10, 15}};
    const auto schcls_cur = "SELECT SchCode, SchMgt, SchCat, ClRooms FROM Tavo2k_Master WHERE Ac_Year = $1";
    return rebuild(schools_by_class(5, classrooms, "Error in Opening SchCls Cursor", schcls_cur), tyear);
}

int f_schbytchrs(const std::string& tyear) {
    // Eleven bounds make twelve classes: no teacher is class 1, ten are class 11, more are class
    // 12.
    const Classes teachers{from_to(0, 10)};
    // In this report alone, code 0 counts as 9.
    const auto schbytch_cur =
        "SELECT SchCode, CASE SchMgt WHEN 0 THEN 9 ELSE SchMgt END, "
        "  CASE SchCat WHEN 0 THEN 9 ELSE SchCat END, "
        "  (SELECT COUNT(SlNo) FROM Tavo2k_Teacher t WHERE t.Ac_Year = m.Ac_Year AND t.SchCode = m.SchCode) "
        "FROM Tavo2k_Master m WHERE Ac_Year = $1";
    return rebuild(schools_by_class(6, teachers, "Error in Opening SchTch Cursor", schbytch_cur), tyear);
}

int f_schbysizemgt(const std::string& tyear) {
    // 20 pupils are class 2, 21 are class 3, over 300 class 8. The inner join below leaves out a
    // school without a row in Tavo2kV_ClsEnr.
    const Classes enrolment{{0, 20, 60, 100, 140, 220, 300}};
    const auto schenr_cur =
        "SELECT m.SchCode, COALESCE(m.SchMgt, 9), COALESCE(m.SchCat, 9), e.C1_8Tot FROM Tavo2k_Master m "
        "JOIN Tavo2kV_ClsEnr e ON e.Ac_Year = m.Ac_Year AND e.SchCode = m.SchCode WHERE m.Ac_Year = $1";
    return rebuild(schools_by_class(7, enrolment, "Error in Opening SchEnr_Cur Cursor", schenr_cur), tyear);
}

}  // namespace school
