#pragma once

#include "platform/desktop/menu.h"

namespace shell {

std::unique_ptr<desktop::Application> app_tavo2k_reporter();

/// Moves a window to the middle of a screen more than 480 pixels high.
void f_center_screen(desktop::Window& win_name);

/// Rebuilds one year of Tavo2kR_Ger. Returns 1 when committed, 0 after showing an error.
int f_ger(const std::string& tyear);

std::vector<desktop::MenuItem> m_stdist();
std::vector<desktop::MenuItem> m_result();
std::vector<desktop::MenuItem> m_sql();
std::vector<desktop::MenuItem> m_report_sel();

}  // namespace shell
