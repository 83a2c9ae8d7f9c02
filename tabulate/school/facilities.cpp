/*
 * Fills two result tables by school management and category: how many schools have each of 14
 * facilities, and how many classrooms of each condition stand in schools of each age group. Both
 * functions take one path: a query, a lambda that adds each school to the tally, and rebuild(),
 * which writes the rows.
 */
#include <fmt/format.h>

#include "tabulate/school/frame.h"
#include "tabulate/school/tabulations.h"

namespace school {

int f_schbyequip(const std::string& tyear) {
    // In the order of SeqId. "No response" counts for the boundary wall and for water.
    const runtime::Names facilities{
        "BookBank = 1",   "PGround = 1",    "NumBBoard > 0",  "NumAlmirah > 0", "NumBox > 0",
        "NumBkInLib > 0", "ElectricYN = 1", "BoundWall <> 5", "Water <> 5",     "ToiletC = 1",
        "ToiletG = 1",    "MedCheck = 1",   "RampsYn = 1",    "TotComp > 0",
    };
    // Each school comes back with one string of 14 letters, one per facility in the order of the
    // list. A null field makes its condition null, so CASE falls to ELSE and gives 'N'.
    const Reading schools{error_in_update,
                          fmt::format("SELECT SchCode, COALESCE(SchMgt, 9), COALESCE(SchCat, 9), {} "
                                      "FROM Tavo2k_Master WHERE Ac_Year = $1",
                                      runtime::join(facilities, " || ", "CASE WHEN {0} THEN 'Y' ELSE 'N' END")),
                          [](Tally& tally, Number tmgt, Number tcat, std::string_view answers) {
                              // The position in the string is the SeqId: a 'Y' as third letter
                              // adds 1 to row 3.
                              for (Number seqid = 1; const char has : answers)
                                  tally.add({tmgt, seqid++}, category_column(tcat), has == 'Y');
                          }};
    // The rows grow with the list of facilities, but the sheet in frame.cpp takes key values up to
    // 19 only.
    const Tabulation tabulation{
        .table = "Tavo2kR_SchByEquip",
        .key_columns = {"Mgt", "SeqId"},
        .figure_columns = runtime::names("Cat{1..5,9}"),
        .rows = keys(managements, from_to(1, std::ssize(facilities))),
        .refused_row =
            [](const RowId& row) {
                return runtime::Box{fmt::format("Error in Opening Inserting Sequence at{}", row.key[1])};
            },
        .readings = {schools},
    };
    return rebuild(tabulation, tyear);
}

int f_clroombyageofsch(const std::string& tyear) {
    static const Classes ages{{5, 10, 15, 20, 25, 30, 35, 40}};
    constexpr Number any_other_age = 10;
    const Reading schage_cur{
        "Error in Opening SchAge_Cur Cursor",
        fmt::format("SELECT SchCode, COALESCE(SchMgt, 9), COALESCE(SchCat, 9), COALESCE({} - YearEstd, -1), "
                    "ClGood, ClMinor, ClMajor, ClRooms FROM Tavo2k_Master WHERE Ac_Year = $1",
                    calendar_year(tyear)),
        [](Tally& tally, Number tmgt, Number tcat, Number tschage, Number tclgood, Number tclminor, Number tclmajor,
           Number tcltotal) {
            // Ages 0 to 5 give row 1, 6 gives row 2, 41 and over row 9. A missing year, read as
            // -1, and a year later than that of tyear both go to row 10.
            const Key row{tmgt, tcat, tschage < 0 ? any_other_age : ages.of(tschage)};
            for (Number column = 0; const auto rooms : {tclgood, tclminor, tclmajor, tcltotal})
                tally.add(row, column++, rooms);
        }};
    const Tabulation tabulation{
        .table = "Tavo2kR_CndClsByAgeSch",
        .key_columns = {"MgtId", "CatId", "SeqId"},
        .figure_columns = {"ClGood", "ClMinor", "ClMajor", "ClTotal"},
        .rows = keys(managements, categories, from_to(1, any_other_age)),
        .refused_row =
            [](const RowId& row) {
                // As a question, this box lets the user go on without the refused row, except when
                // it is the last of a block, {9, 9, 10}: then the rebuild stops even after Yes.
                return runtime::Box{.title = "Error in Inserting Block : " + row.block, .is_question = true};
            },
        .last_row_missing = "Error in Declaring SchAge_Cur Cursor",
        .readings = {schage_cur},
    };
    return rebuild(tabulation, tyear);
}

}  // namespace school
