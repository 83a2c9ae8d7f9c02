#pragma once

#include "platform/desktop/window.h"
#include "platform/report/definition.h"

namespace reportcard {

/// Prints when the Message object's string parameter is "P", and saves when it is "S".
std::unique_ptr<desktop::Window> w_printall_report();

report::Definition dw_drc2010();

/// The visible codes of the lookup table Tavo2k_<lookup>.
report::Definition code_list(const std::string& lookup, const std::string& heading);
report::Definition ddw_medinstr();

}  // namespace reportcard
