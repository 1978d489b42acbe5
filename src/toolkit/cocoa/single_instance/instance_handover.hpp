#pragma once
// One instance per website-data folder on macOS: the lock decides (see instance_lock.hpp);
// a later launch activates the first through the system (NSRunningApplication, by the lock holder's process
// id) and asks it, by a distributed notification, to bring its shown windows to the front.

#include <functional>

#include "toolkit/instance.hpp"

namespace toolkit::cocoa {

// toolkit::claim_instance on macOS (see entry.mm).
InstanceClaim claim_instance(const Context& context);

// Who answers a later launch's request, on the main thread. Until one is set, requests do nothing.
void set_instance_presenter(std::function<void()> presenter);

}  // namespace toolkit::cocoa
