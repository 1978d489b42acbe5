#pragma once
// One instance per website-data folder on GTK: the lock decides, and the session bus carries a later
// launch's request to the first, which then brings its shown windows to the front.

#include <functional>
#include <string>

#include "toolkit/instance.hpp"

namespace toolkit::gtk {

// toolkit::claim_instance on GTK (see entry.cpp). On GTK, a launch that comes while the first is quitting
// waits for it to end, for a bounded time, and is then first.
InstanceClaim claim_instance(const Context& context);

// Who answers a later launch's request, on the main thread: given the launch's activation token (its
// XDG_ACTIVATION_TOKEN, else its DESKTOP_STARTUP_ID; empty when it had neither, or one that is not a
// token); false when it presents nothing because this process is quitting, and the launch is then told so.
// Until one is set, requests are answered and do nothing.
void set_instance_presenter(std::function<bool(const std::string& activation_token)> presenter);

// Main thread, whenever this process starts or stops quitting. Later launches learn it from the lock and
// wait for this process to end, a launch without a session bus too.
void mark_instance_quitting(bool quitting);

}  // namespace toolkit::gtk
