/*
 * Registers the village functions and reports under the names by which they are found at run time;
 * they are passed, not called, so registration rebuilds no table and builds no report.
 */
#include "platform/runtime/registry.h"
#include "tabulate/village/village.h"

void tavo_define_objects() {
    using namespace village;
    runtime::define_function("f_vil_nfe", f_vil_nfe);
    runtime::define_function("f_vil_nfebyblk", f_vil_nfebyblk);
    runtime::define_function("f_vil_ppfbyblk", f_vil_ppfbyblk);
    runtime::define_function("f_vil_summary", f_vil_summary);
    runtime::define_function("f_vil_summary1", f_vil_summary1);
    runtime::define_function("f_vil_summary2", f_vil_summary2);
    report::define("dw_rpt_schrepcrdhindi", dw_rpt_schrepcrdhindi);
    report::define("dw_hindi", dw_hindi);
}
