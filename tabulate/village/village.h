#pragma once

#include "platform/report/definition.h"
#include "platform/runtime/registry.h"

namespace village {

/// These six rebuild the village tables for all years. They show nothing and never commit: the caller asks the
/// transaction for its first failure, and then commits or rolls back.
void f_vil_nfe();
void f_vil_nfebyblk();
void f_vil_ppfbyblk();
void f_vil_summary();
/// These two only fill in the rows that `f_vil_summary` has made.
void f_vil_summary1();
void f_vil_summary2();

/// Their one way to the database. It does not wait a second time for a lock that has not cleared.
inline void execute(const std::string& statement) {
    if (!runtime::tran_orcl().hopeless()) runtime::tran_orcl().execute(statement);
}

report::Definition dw_rpt_schrepcrdhindi();
report::Definition dw_hindi();

}  // namespace village
