#pragma once

#include "platform/desktop/window.h"

namespace compile {

std::unique_ptr<desktop::Window> w_compile();
/// Hands the chosen segment's name back in the Message object.
std::unique_ptr<desktop::Window> w_rollback();

/// The segments that may be chosen.
inline const std::string offered_segments =
    "SELECT Segment_Name FROM Dba_Rollback_Segs WHERE Segment_Name NOT IN ('SYSTEM', 'RB_TEMP')";

}  // namespace compile
