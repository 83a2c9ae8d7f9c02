/*
 * Registers the three formats of the school report card, each under a plain name in English and
 * with "_Hnd" added in Hindi, then the lists of school and village tables and the status lists.
 */
#include "host/layouts/layouts.h"
#include "platform/runtime/registry.h"

void tavo_define_objects() {
    using namespace layouts;
    for (const auto& [name, format] : {std::pair<std::string, CardFormat>{"dw_rpt_schrepcrd_2k6", CardFormat::older},
                                       {"dw_rpt_schrepcrd_2009", CardFormat::all_classes_2009},
                                       {"dw_rpt_schrepcrd_2009_Ele", CardFormat::elementary_2009}}) {
        // The lambda copies the format, since the list it comes from ends with the loop.
        report::define(name, [format = format] { return school_card(format, Language::english); });
        report::define(name + "_Hnd", [format = format] { return school_card(format, Language::hindi); });
    }
    runtime::define("school_tables", define_school_tables());
    runtime::define("village_tables", define_village_tables());
    define_status_lists();
}
