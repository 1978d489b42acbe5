#pragma once
// A launch on website data that another Marbleck already uses leaves the user with that one.

#include "toolkit/error.hpp"

namespace shell {

// Ends a launch that found Marbleck already running, with status 0. When the hand-over to the running one
// failed, one line says so first.
[[noreturn]] void leave_to_running_instance(const toolkit::Result<>& handover);

}  // namespace shell
