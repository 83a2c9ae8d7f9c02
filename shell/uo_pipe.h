#pragma once

#include <cstdint>

#include "platform/runtime/user.h"

namespace shell {

/// A data pipeline that names no definition. Its constructor and destructor events have no code.
struct uo_pipe {
    std::int32_t start_time = 0;
    std::int32_t end_time = 0;

    long pipestart() const { return runtime::message().ReturnValue; }
    long pipemeter() const { return runtime::message().ReturnValue; }
};

}  // namespace shell
