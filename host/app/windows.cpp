/*
 * Registers windows, a menu and the help function under the names by which they are looked up at
 * run time, and fetches images by entry name.
 */
#include "host/app/windows.h"

namespace host {

// Has to run before one of these windows is opened by name. The strings must match those given to
// desktop::open() and find_window().
void define_windows() {
    desktop::define_window("w_splash", w_splash);
    desktop::define_window("w_frame", w_frame);
    desktop::define_window("w_about", w_about);
    desktop::define_window("w_devteam", w_devteam);
    desktop::define_window("w_report_opt_preview", w_report_opt_preview);
    desktop::define_window("w_village_repopt", w_village_repopt);
    desktop::define_window("w_report", w_report);
    desktop::define_window("w_popup", w_popup);
    desktop::define_window("w_psr_viewer", w_psr_viewer);
    desktop::define_menu("m_viewer", m_viewer);
    // The path of the help file is itself the name of the function.
    runtime::define_function(R"(\Tavo2001\RereRovu\Reporter\Reporter.Hlp)", show_help);
}

QPixmap picture(const char* entry) {
    return {runtime::require<desktop::Picture>(entry, "image").resource};
}

}  // namespace host
