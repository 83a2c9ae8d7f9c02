/*
 * Builds the village summary, a table with one row for each year and block. f_vil_summary must run
 * first: it empties the table and inserts the rows, while all other figures, its own later ones
 * included, are UPDATEs that can only reach rows already there.
 */
#include <fmt/format.h>

#include "tabulate/village/village.h"

namespace village {
namespace {

using runtime::names;

/// Sets each of the summary's `columns` to the block's sum of the `summed` column in the same position. A block that
/// has no such rows keeps null there.
void fill(const std::string& columns, const std::string& summed, const std::string& rows,
          const char* code = "VilCode") {
    // The two patterns must expand to equally many names. With too few targets at() throws; with
    // too many the UPDATE names a column that the subquery lacks.
    const auto targets = names(columns);
    auto sums = names(summed);
    for (std::size_t i = 0; i < sums.size(); ++i)
        sums[i] = fmt::format("COALESCE(SUM({}), 0) AS {}", sums[i], targets.at(i));
    execute(fmt::format(
        "UPDATE Tavo2kR_Vilsummary AS r SET {0} "
        "FROM (SELECT Ac_Year, {1} AS BlkCd, {2} FROM {3} GROUP BY Ac_Year, {1}) AS s "
        "WHERE r.Ac_Year = s.Ac_Year AND r.BlkCd = s.BlkCd",
        runtime::join(targets, ", ", "{0} = s.{0}"), fmt::format("substr({}, 1, 2)", code), runtime::join(sums), rows));
}

/// The kinds have the codes 1 to 4. Summing a 1 for each row counts them.
void fill_by_kind(const char* kinds, const char* table_and_kind, const std::string& children) {
    // Codes follow the order of the names, so in "NFE ASH EGS OTH" EGS is 3. The empty alternative
    // in the braces yields the bare name, which receives the count.
    for (int code = 1; const auto& kind : names(kinds))
        fill(kind + "{,_ENR_B,_ENR_G,_TCH_M,_TCH_F}", "1 " + children + " Tot_TchM Tot_TchF",
             fmt::format("{} = {}", table_and_kind, code++));
}

}  // namespace

void f_vil_summary() {
    execute("DELETE FROM Tavo2kR_Vilsummary");
    execute(
        "INSERT INTO Tavo2kR_Vilsummary (Ac_Year, BlkCd, VILLAGE, HABITAT, HAB_PR, HAB_UPR) "
        "SELECT Ac_Year, substr(VilCode, 1, 2), COUNT(NULLIF(VilCode, '')), "
        "  COALESCE(SUM(No_Habtn), 0), COALESCE(SUM(Hab_PR), 0), COALESCE(SUM(Hab_UPR), 0) "
        "FROM Tavo2k_Vilmaster GROUP BY Ac_Year, substr(VilCode, 1, 2)");
    // The spellings differ, so only position links them: UP_REC takes UPRI_REC, PUPHSEC_UNREC
    // takes PUPSCH_UREC.
    fill("{PR,PUP,UP,PUPSEC,PUPHSEC,UPSEC,UPHSEC,SEC,SECHSEC,HSEC}_{REC,UNREC}",
         "{PRI,PUP,UPRI,PUPSEC,PUPSCH,UPSEC,UPHSEC,SEC,SHSEC,HSEC}_{REC,UREC}", "Tavo2k_Vilinst");
    fill_by_kind("NFE ASH EGS OTH", "Tavo2k_Vilnfe WHERE Nature", "Enrol_B Enrol_G");
}

void f_vil_summary1() {
    fill_by_kind("BAL ANG IND PPA", "Tavo2k_Vilppf WHERE Facil_Type", "Tot_Boys Tot_Girls");
}

void f_vil_summary2() {
    fill("{T,G,SC,ST,O}POP_{610,1113}_{B,G}", "{Tot,GEN,SC,ST,OBC}{610,1113}{B,G}",
         "Tavo2k_Population WHERE CodeId = 2", "BvhCode");
    // B and G are written out separately so that the ages vary first, as in the source: NEC_611B,
    // NEC_1214B, then NEC_611G.
    fill("ENR_P_UNREC ENR_UP_UNREC NEC_{611,1214}B NEC_{611,1214}G DOC_{611,1214}B DOC_{611,1214}G",
         "ChRec_PR ChRc_UPR Tot_{BN,GN,DB,DG}{611,1214}", "Tavo2k_Vilhhld WHERE HHld_YN = 1");
}

}  // namespace village
