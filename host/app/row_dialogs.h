#pragma once

#include "platform/report/report.h"

class QWidget;

namespace host {

/// Each asks the user, and changes which rows the report shows or their order. False when nothing has changed.
bool ask_sort(QWidget& parent, report::Report& shown);
bool ask_filter(QWidget& parent, report::Report& shown);

}  // namespace host
