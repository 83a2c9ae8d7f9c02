#pragma once

#include "platform/desktop/window.h"
#include "platform/report/definition.h"

namespace suppvar {

enum class Layout { full, shortened };

/// The functioning schools of every block by their answer to the variable EQP1, EQP2 or EQP3.
report::Definition distribution(int variable, Layout layout);

report::Definition dw_supreports();

std::unique_ptr<desktop::Window> w_ole();

}  // namespace suppvar
