/*
 * Replaces one year's rows in Tavo2kR_Ger with figures added up from Tavo2kV_Ger, in a single
 * transaction.
 */
#include <fmt/format.h>

#include "shell/shell.h"

namespace shell {

int f_ger(const std::string& tyear) {
    const runtime::BusyPointer busy;
    const auto groups = runtime::names("{G,C,T,O}B {G,C,T,O}G");
    // Repeats a pattern for each group, so "C5{0}" becomes a comma-separated list of columns. The
    // INSERT and SELECT lists must keep the same order of patterns, because SQL matches them by
    // position.
    const auto each = [&](std::string_view pattern) { return runtime::join(groups, ", ", pattern); };

    // Plain sums: one missing class leaves its figure missing.
    const auto insert = fmt::format(
        "INSERT INTO Tavo2kR_Ger (BlkCd, Ac_Year, {}, {}, {}) SELECT BlkCd, Ac_Year, {}, {}, {} FROM Tavo2kV_Ger "
        "WHERE Ac_Year = $1 AND BlkCd IN (SELECT BlkCd FROM Tavo2k_Block)",
        each("PrEnr_{0}"), each("C5{0}"), each("UPrEnr_{0}"), each("C1{0} + C2{0} + C3{0} + C4{0}"), each("C5{0}"),
        each("C6{0} + C7{0} + C8{0}"));

    auto& tran = runtime::tran_orcl();
    // The first step that fails stops the chain and leads to the rollback, so the old rows
    // survive.
    if (tran.execute("DELETE FROM Tavo2kR_Ger WHERE Ac_Year = $1", {tyear}) && tran.execute(insert, {tyear}) &&
        tran.commit())
        return 1;

    // Copied before the rollback, which is another database call and could replace the text.
    const auto error = tran.SQLErrText;
    tran.rollback();
    runtime::error_box("Error in Update", error);
    return 0;
}

}  // namespace shell
