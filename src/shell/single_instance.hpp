#pragma once
// A launch on website data that another Marbleck already uses leaves the user with that one.

#include "toolkit/error.hpp"

namespace shell {

// The line for a hand-over that failed; none when it worked.
void report_handover(const toolkit::Result<>& handover);

// Ends a launch that found Marbleck already running: the line when the hand-over failed, then status 0.
[[noreturn]] void leave_to_running_instance(const toolkit::Result<>& handover);

}  // namespace shell
