#pragma once
// WebKit's helper processes (network, web content, GPU) that this process started and that still run.

#include <sys/types.h>

#include <vector>

namespace toolkit::gtk {

enum class HelperKind { network, other };

struct HelperProcess {
    pid_t pid;
    HelperKind kind;
};

// Read from /proc: the children of every thread of this process whose program is one of WebKit's
// helpers, or the bubblewrap that runs a sandboxed one, and that have not ended. Other children (a browser
// the external opener started) are left out.
std::vector<HelperProcess> running_webkit_helpers();

}  // namespace toolkit::gtk
