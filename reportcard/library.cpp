/*
 * Registers the window, the caption function and the report definitions under the string names
 * that stand for them at run time.
 */
#include "reportcard/captions.h"
#include "reportcard/rcprint.h"

void tavo_define_objects() {
    using namespace reportcard;
    desktop::define_window("w_printall_report", w_printall_report);
    runtime::define_function("f_caption_card", f_caption_card);
    report::define("dw_drc2010", dw_drc2010);
    // code_list needs two arguments, so a lambda without parameters wraps each call; BldStatus
    // completes the table name Tavo2k_BldStatus.
    report::define("ddw_tavo2k_bldstatus", [] { return code_list("BldStatus", "Building Status"); });
    report::define("ddw_tavo2k_bndrywall", [] { return code_list("BndryWall", "Type of Boundary Wall"); });
    report::define("ddw_tavo2k_tchcaste", [] { return code_list("TchCaste", "Teacher Caste"); });
    report::define("ddw_tavo2k_water", [] { return code_list("Water", "Source of Drinking Water"); });
    report::define("ddw_medinstr", ddw_medinstr);
}
