#pragma once

#include "platform/desktop/menu.h"
#include "platform/report/report.h"

namespace host {

/// Defines the windows and the help file that lie around the six libraries.
void define_windows();

std::unique_ptr<desktop::Window> w_splash();
std::unique_ptr<desktop::Window> w_frame();
std::unique_ptr<desktop::Window> w_about();
std::unique_ptr<desktop::Window> w_devteam();
void show_help(const std::optional<std::string>& keyword);

std::unique_ptr<desktop::Window> w_report_opt_preview();
std::unique_ptr<desktop::Window> w_village_repopt();
std::unique_ptr<desktop::Window> w_report();
std::unique_ptr<desktop::Window> w_popup();
std::unique_ptr<desktop::Window> w_psr_viewer();
std::vector<desktop::MenuItem> m_viewer();

/// Shows a retrieved report in `w_report`.
void show_report(std::shared_ptr<report::Report> retrieved, const std::string& name);

/// One of the shell's images, by its entry name.
QPixmap picture(const char* entry);
inline constexpr auto icon_entry = R"(c:\tavo2001\rererovu\reporter\labels.ico)";

}  // namespace host
