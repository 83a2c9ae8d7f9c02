#pragma once

#include "platform/report/page.h"

namespace desktop {

/// Lets the user choose where printing goes from now on: one of the system's printers, or a PDF file.
void printer_setup();

/// Prints the documents as one job. False when the user backs out; throws when the job is not taken.
bool print(const std::vector<const report::Document*>& documents);

}  // namespace desktop
