/*
 * Ends a launch that must not go on, for the three outcomes of the instance claim that run()
 * checks before it reads the start URL. Each path writes its diagnostic, flushes stdio and leaves
 * through _exit.
 */
#include "shell/single_instance.hpp"

#include <unistd.h>

#include <cstdio>

#include "shell/diagnostics.hpp"

namespace shell {

void leave_to_running_instance(const toolkit::Result<>& handover) {
    if (!handover) {
        write_diagnostic(
            "[marbleck-desktop] Marbleck is already running, and could not be asked to come to the front: {}",
            handover.error().describe());
    }
    // Nothing of this launch needs tearing down: no window, no event loop, no WebKit.
    std::fflush(nullptr);
    // _exit runs no atexit handlers or static destructors and flushes no stdio buffers, hence the
    // fflush before it.
    _exit(0);
}

void refuse_unclaimed_launch(const std::string& why) {
    write_diagnostic(
        "[marbleck-desktop] cannot tell whether Marbleck is already running on its website data, so it does "
        "not "
        "start: {}",
        why);
    std::fflush(nullptr);
    _exit(1);
}

void give_up_on_quitting_instance(const std::string& why) {
    write_diagnostic("[marbleck-desktop] Marbleck is still quitting, so this launch does not start: {}", why);
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace shell
