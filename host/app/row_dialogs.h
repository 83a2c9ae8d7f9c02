#pragma once

#include "platform/report/report.h"

class QWidget;

namespace host {

/// Each asks the user, and unless they cancel, changes which rows the report shows or their order.
void ask_sort(QWidget& parent, report::Report& shown);
void ask_filter(QWidget& parent, report::Report& shown);

}  // namespace host
