/*
 * Refills three block-level tables from the village records of centres and facilities, each with
 * one DELETE and one grouped INSERT that covers all years. The two tables of centres differ only
 * in their keys and join, while the table of facilities afterwards loses the rows whose block or
 * cluster is not listed.
 */
#include <fmt/format.h>

#include "tabulate/village/village.h"

namespace village {
namespace {

// The year belongs in the join: without it a centre would be counted once for each year in which
// its village is recorded.
constexpr auto with_its_village = "JOIN Tavo2k_Vilmaster v ON v.Ac_Year = c.Ac_Year AND v.VilCode = c.VilCode";

std::string sums(const char* columns) {
    return runtime::join(runtime::names(columns), ", ", "COALESCE(SUM({0}), 0)");
}

/// `keys` are those after the year and the block; they bear the same names in the source as in the result.
void rebuild(const char* table, const char* keys, const char* columns, const std::string& figures,
             const std::string& source) {
    execute(fmt::format("DELETE FROM {}", table));
    // The year and block are written with the alias c, so each source must give its main table
    // that name.
    execute(fmt::format("INSERT INTO {0} (Ac_Year, BlkCd, {1}, {2}) SELECT {3}, {1}, {4} FROM {5} GROUP BY {3}, {1}",
                        table, keys, columns, "c.Ac_Year, substr(c.VilCode, 1, 2)", figures, source));
}

void rebuild_centres(const char* table, const char* keys, const char* join) {
    // The order 1, 2, 9 must match GOVT, VOLTRY, NRESP, as the INSERT pairs them by position.
    const auto by_management = runtime::join({"1", "2", "9"}, ", ", "COUNT(*) FILTER (WHERE Mgt_Type = {0})");
    rebuild(table, keys, "GOVT, VOLTRY, NRESP, TOT_TCHM, TOT_TCHF, ENROL_B, ENROL_G",
            by_management + ", " + sums("Tot_TchM Tot_TchF Enrol_B Enrol_G"),
            fmt::format("Tavo2k_Vilnfe c {} WHERE Mgt_Type IN (1, 2, 9)", join));
}

}  // namespace

void f_vil_nfe() {
    rebuild_centres("Tavo2kR_VilNfe", "Nature", "");
}

void f_vil_nfebyblk() {
    rebuild_centres("Tavo2kR_VilNfebyblk", "Cl_Code, Nature", with_its_village);
}

void f_vil_ppfbyblk() {
    rebuild("Tavo2kR_Vilppf", "Cl_Code, Facil_Type", "TOTB, TOTG, TOTTCHM, TOTTCHF",
            sums("Tot_Boys Tot_Girls Tot_TchM Tot_TchF"), fmt::format("Tavo2k_Vilppf c {}", with_its_village));
    // Checked on the sums, which are far fewer than the facilities.
    execute(
        "DELETE FROM Tavo2kR_Vilppf AS r WHERE NOT EXISTS (SELECT 1 FROM Tavo2k_Block b, Tavo2k_Cluster c WHERE "
        "b.BlkCd = r.BlkCd AND c.Cl_Code = r.Cl_Code)");
}

}  // namespace village
