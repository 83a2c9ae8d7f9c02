#pragma once

#include "platform/runtime/registry.h"

namespace host {

/// Loads the six libraries and the report layouts. Throws when one is missing.
inline void load_libraries() {
    for (const auto* name : {"tavo2rep", "tavocomp", "tavo2rfn", "vilrfn", "rcprint", "tavo2sup", "tavolayouts"})
        runtime::load_library(name);
}

}  // namespace host
