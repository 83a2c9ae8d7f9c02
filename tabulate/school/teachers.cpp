/*
 * Counts teachers by management, school category and sex into three tables. teachers() writes the
 * query that the functions share, and a lambda in each places a teacher by caste, class taught,
 * qualification or age. Four of them go through profile(), whose rows are management, group and
 * sequence; three of these write to the same table and keep to their own range of GrpId. Totals
 * for groups, managements and the district are then summed from the rows in the order listed.
 */
#include <fmt/format.h>

#include "tabulate/school/frame.h"
#include "tabulate/school/tabulations.h"

namespace school {
namespace {

enum Sex { male = 1, female = 2, no_response = 9 };
// Places in Key, in the order of key_columns in profile(). f_tchbyage also has its SeqId third.
enum KeyPart { Mgt, GrpId, SeqId };

/// Each teacher's school, management, school category and sex, then `columns`.
std::string teachers(std::string_view columns) {
    return fmt::format(
        "SELECT SchCode, COALESCE(SchMgt, 9), COALESCE(SchCat, 9), COALESCE(Sex, 9), {} "
        "FROM Tavo2k_Teacher WHERE Ac_Year = $1 AND SlNo IS NOT NULL",
        columns);
}

/// Completed years on 1 September of `year`; 0 without a date of birth.
Number age_in(Number year, std::string_view dob) {
    if (dob.size() < 10) return 0;
    const Number years = year - calendar_year(dob);
    // The MM-DD part of a YYYY-MM-DD date, which sorts correctly as text.
    const auto birthday = dob.substr(5, 5);
    // For 2008, a birth on 1980-10-15 gives 28 - 1 = 27, and one on 1980-09-01 gives 28.
    if (years > 0) return years - (birthday > "09-01");
    // A birth after the year is rounded towards zero as well: 2009-05-01 against 2008 gives -1 + 1
    // = 0.
    return years + (years < 0 && birthday < "09-01");
}

/// Rows 1 to 5; the two tables number the teachers under 18 differently.
Number age_row(Number age, Number under_18) {
    static const Classes ages{{25, 35, 45, 55}};
    // Ages 18 to 25 give row 1, 26 gives row 2, 56 and over row 5. A teacher without a date of
    // birth has age 0 and so counts as under 18.
    return age < 18 ? under_18 : ages.of(age);
}

/// The place among Cat1M, Cat1F ... Cat9F and Sex9.
Number profile_column(Number tcat, Number tsex) {
    constexpr Number Sex9 = 12;
    if (tsex == no_response) return Sex9;
    const auto pair = category_column(tcat);
    // Two columns per category: a woman in category 3 has pair 2 and so column 5, Cat3F. Any other
    // code for sex is counted nowhere.
    return pair != nowhere && (tsex == male || tsex == female) ? 2 * pair + (tsex == female) : nowhere;
}

/// Codes 1 to 8 stand on rows 10 to 17.
Number second_group_row(Number code, Number row_of_9) {
    // Code 2 gives row 11. The caller picks the row of 9, and may let it share one with another
    // code.
    return code == 9 ? row_of_9 : code >= 1 && code <= 8 ? code + 9 : nowhere;
}

// own_rows has to match the groups written, the group of the total included. Too narrow, it would
// leave old rows beside the new ones; too wide, it would clear those of another function.
Tabulation profile(const char* table, std::string own_rows, const std::vector<std::pair<Number, Codes>>& groups,
                   Reading reading, std::vector<Total> totals) {
    std::vector<Key> rows;
    for (const auto mgt : managements)
        for (const auto& [grpid, seqids] : groups)
            for (const auto seqid : seqids) rows.push_back({mgt, grpid, seqid});
    return {
        .table = table,
        .key_columns = {"Mgt", "GrpId", "SeqId"},
        .figure_columns = runtime::names("Cat{1..5,9}{M,F} Sex9"),
        .own_rows = std::move(own_rows),
        .rows = rows,
        .refused_row =
            [](const RowId& row) {
                return runtime::Box{"Error in Insert Grp, Mgt, Seq",
                                    listed(row.key[GrpId], row.key[Mgt], row.key[SeqId])};
            },
        .readings = {std::move(reading)},
        .totals = std::move(totals),
    };
}

/// A group's total is row 0 of the group before it.
Total total_of_group(Number grpid, const char* failure_title) {
    // Group 2, for example, is summed into {Mgt, 1, 0}. Rows of other groups are passed over, or
    // teachers who stand in two groups would count twice.
    return {failure_title, [grpid](const RowId& row) -> std::optional<RowId> {
                if (row.key[GrpId] != grpid) return {};
                return RowId{row.block, {row.key[Mgt], grpid - 1, 0}};
            }};
}

std::optional<RowId> into_all_managements(RowId row) {
    row.key[Mgt] = 0;
    return row;
}

// The district comes first, so that the two later totals cover its rows as well as those of the
// blocks.
std::vector<Total> profile_totals(Number totalled_group, const char* failure_title) {
    return {{failure_title, into_district},
            total_of_group(totalled_group, failure_title),
            {failure_title, into_all_managements}};
}

}  // namespace

int f_tchprof(const std::string& tyear) {
    const Reading tchcaste_cur{
        "Error in Opening Teacher by Caste Cursor", teachers("COALESCE(Caste, 9), COALESCE(Category, 9)"),
        [](Tally& tally, Number tmgt, Number tcat, Number tsex, Number tcaste, Number tcategory) {
            // A teacher is counted by caste in group 2 and again by category in group 3, which is
            // why only one of them is totalled below.
            tally.add({tmgt, 2, tcaste}, profile_column(tcat, tsex));
            tally.add({tmgt, 3, second_group_row(tcategory, 18)}, profile_column(tcat, tsex));
        }};
    const std::vector<Total> totals{
        {R"(Error in Inserting Block = "00" by Grpid And SeqId)", into_district},
        total_of_group(2, "Error in Inserting Grpid = 1 And SeqId = 0"),
        {R"(Error in Inserting Block = "00" Mgt = 0 by Grpid And SeqId)", into_all_managements},
    };
    // Group 1 holds the total, so it is cleared with 2 and 3 although it is not among the groups
    // laid out here.
    return rebuild(profile("Tavo2kR_TchProf", "GrpId <= 3", {{2, {1, 2, 3, 4, 5, 6, 9}}, {3, from_to(10, 18)}},
                           tchcaste_cur, totals),
                   tyear);
}

int f_tchprof_clsqual(const std::string& tyear) {
    const Reading clstaught{"Error in Opening Teacher by classes taught Cursor",
                            teachers("COALESCE(ClsTaught, 9), COALESCE(QualAcad, 9)"),
                            [](Tally& tally, Number tmgt, Number tcat, Number tsex, Number tclass, Number tqual) {
                                tally.add({tmgt, 5, tclass}, profile_column(tcat, tsex));
                                // Codes 8 and 9 both land on row 17 in this group.
                                tally.add({tmgt, 6, second_group_row(tqual, 17)}, profile_column(tcat, tsex));
                            }};
    const auto totals = profile_totals(5, "Error in Block Level Calculation for all managements");
    return rebuild(profile("Tavo2kR_TchProf", "GrpId BETWEEN 4 AND 6", {{5, {1, 2, 3, 4, 5, 9}}, {6, from_to(10, 17)}},
                           clstaught, totals),
                   tyear);
}

int f_tchprof_byage(const std::string& tyear) {
    const Reading tchbyage{
        "Error in Opening Teacher by age Cursor", teachers("Dob"),
        [year = calendar_year(tyear)](Tally& tally, Number tmgt, Number tcat, Number tsex, std::string_view dob) {
            // Under 18 is row 9 here, and group 7 receives the total of group 8.
            tally.add({tmgt, 8, age_row(age_in(year, dob), 9)}, profile_column(tcat, tsex));
        }};
    const auto totals = profile_totals(8, error_in_update);
    return rebuild(profile("Tavo2kR_TchProf", "GrpId >= 7", {{8, {1, 2, 3, 4, 5, 9}}}, tchbyage, totals), tyear);
}

int f_tchprof_profqual(const std::string& tyear) {
    const Reading tchqual_cur{"Error in Opening Teacher by QualProf Cursor", teachers("COALESCE(QualProf, 9)"),
                              [](Tally& tally, Number tmgt, Number tcat, Number tsex, Number tqual) {
                                  // Codes 5 and 9 share row 5.
                                  tally.add({tmgt, 2, tqual == 9 ? 5 : tqual}, profile_column(tcat, tsex));
                              }};
    // In this table every row of all managements carries group 1.
    const Total all_managements{error_in_update, [](const RowId& row) {
                                    // Rows of group 2 with SeqId 1 to 5 and the totals in group 1
                                    // with SeqId 0 both move to group 1; as their SeqIds differ,
                                    // they stay apart.
                                    return RowId{row.block, {0, 1, row.key[SeqId]}};
                                }};
    // The district comes last here, and so also sums the rows of all managements.
    const std::vector<Total> totals{
        total_of_group(2, error_in_update), all_managements, {error_in_update, into_district}};
    return rebuild(profile("Tavo2kR_TchPProf", "TRUE", {{2, from_to(1, 5)}}, tchqual_cur, totals), tyear);
}

int f_tchbyage(const std::string& tyear) {
    // Rows 1 to 5 are the age classes. all_teachers is not laid out with the others for a block;
    // the first total creates it.
    enum Row { under_18 = 6, all_teachers = 7, sum_of_ages = 8, unused = 9 };
    enum Column { Tot_M = 0, Tot_NResp = 2, SC_M = 3, ST_M = 6 };  // each _F follows its _M
    const Reading schtchage_cur{"Error in Opening SchTchAge_Cur Cursor", teachers("Caste, Dob"),
                                [year = calendar_year(tyear)](Tally& tally, Number tmgt, Number tcat, Number tsex,
                                                              Number tcaste, std::string_view dob) {
                                    // Without this, a sex code such as 3 would count as male,
                                    // because the column below asks only for female.
                                    if (tsex != male && tsex != female && tsex != no_response) return;
                                    const auto ttchage = age_in(year, dob);
                                    const Key row{tmgt, tcat, age_row(ttchage, under_18)};
                                    const Number column = tsex == no_response ? Tot_NResp : Tot_M + (tsex == female);
                                    tally.add(row, column);
                                    // Adds years, not heads; a teacher without a date of birth
                                    // adds 0.
                                    tally.add({tmgt, tcat, sum_of_ages}, column, ttchage);
                                    // Counted in addition to the Tot columns: a woman of caste 3
                                    // also goes to 6 + 1 = 7, ST_F.
                                    if (tsex != no_response && (tcaste == 2 || tcaste == 3))
                                        tally.add(row, (tcaste == 2 ? SC_M : ST_M) + (tsex == female));
                                }};
    const auto into_all_teachers = [](const RowId& row) -> std::optional<RowId> {
        // Keeps the sum of ages out of a row that counts teachers.
        if (row.key[SeqId] > under_18) return {};
        return RowId{row.block, {0, row.key[1], all_teachers}};
    };
    const auto counts_into_district = [](const RowId& row) {
        // Row 7, made by the total before this one, goes to the district too, but the sums of ages
        // do not.
        return row.key[SeqId] <= all_teachers ? into_district(row) : std::nullopt;
    };
    const Tabulation tabulation{
        .table = "Tavo2kR_TchByAgeGrp",
        .key_columns = {"MgtId", "CatId", "SeqId"},
        .figure_columns = runtime::names("{Tot,SC,ST}_{M,F,NResp}"),
        .rows = keys(managements, categories, {1, 2, 3, 4, 5, under_18, sum_of_ages, unused}),
        .refused_row =
            [](const RowId& row) {
                return runtime::Box{"Error in Insert MgtId, CatId, Seq in Block : " + row.block,
                                    std::apply(listed, row.key)};
            },
        .readings = {schtchage_cur},
        .totals = {{error_in_update, into_all_teachers}, {error_in_update, counts_into_district}},
    };
    return rebuild(tabulation, tyear);
}

}  // namespace school
