#pragma once
// One instance of the application per website-data folder.

#include <optional>
#include <string>

#include "toolkit/builder.hpp"
#include "toolkit/error.hpp"

namespace toolkit {

// What a launch learns when it claims its website data.
struct InstanceClaim {
    // False when another process of the application already uses the same website data.
    bool first = true;
    // When not first: whether that process was asked to bring its shown windows to the front.
    Result<> handover;
    // Set when the claim could not be tried at all (the lock is not a plain file, the folder is read-only):
    // why, in one line. Then no one can tell whether another process uses the website data.
    std::optional<std::string> unavailable;
    // Set when the other process was quitting and had still not ended when this launch stopped waiting for
    // it: why, in one line. A launch that waited it out is first.
    std::optional<std::string> gave_up_waiting;
};

// Defined by the entry point of the program's backend (<backend>/entry). Main thread, once, before the build.
// The first process keeps the claim until it ends, a crash included; when it is first, a later launch's
// request reaches its event loop and brings its shown windows to the front (the hidden ones stay hidden). On
// GTK, a launch that comes while the first is quitting waits for it to end, for a bounded time, and is then
// first.
InstanceClaim claim_instance(const Context& context);

}  // namespace toolkit
