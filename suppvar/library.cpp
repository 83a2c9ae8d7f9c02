/*
 * Registers the reports, the media window and its stored state by name.
 */
#include <QResource>

#include "platform/desktop/ole_control.h"
#include "suppvar/suppvar.h"

void tavo_define_objects() {
    using namespace suppvar;
    // Each report is registered as a function, so its definition is built on request. Variable 1
    // comes in both layouts, 2 and 3 only in the shortened one.
    report::define("dw_rpt_schwith_bldvar1_d_2k6", [] { return distribution(1, Layout::full); });
    report::define("dw_rpt_schwith_bldvar1_num_d_2k6", [] { return distribution(1, Layout::shortened); });
    report::define("dw_rpt_schwith_bldvar2_d_2k6", [] { return distribution(2, Layout::shortened); });
    report::define("dw_rpt_schwith_bldvar3_d_2k6", [] { return distribution(3, Layout::shortened); });
    report::define("dw_supreports", dw_supreports);
    desktop::define_window("w_ole", w_ole);
    // The resource is read once, during registration.
    runtime::define("w_ole.bin",
                    desktop::LibraryEntry{QResource(":/tavo2sup/w_ole.bin").uncompressedData().toStdString()});
}
