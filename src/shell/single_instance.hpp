#pragma once
// A launch on website data that another Marbleck already uses leaves the user with that one.

#include <string>

#include "toolkit/error.hpp"

namespace shell {

// Ends a launch that found Marbleck already running, with status 0. When the hand-over to the running one
// failed, one line says so first.
[[noreturn]] void leave_to_running_instance(const toolkit::Result<>& handover);

// Ends a launch whose claim on its website data could not be tried, with one line naming why and status 1:
// running beside another instance on the same data would damage it.
[[noreturn]] void refuse_unclaimed_launch(const std::string& why);

// Ends a launch that waited for a quitting Marbleck to end and stopped waiting first, with one line naming
// why and status 1: the user's launch did not happen.
[[noreturn]] void give_up_on_quitting_instance(const std::string& why);

}  // namespace shell
