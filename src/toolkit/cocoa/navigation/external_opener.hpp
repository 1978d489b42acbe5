#pragma once
// The external-opener facility on macOS: the system's open command, which hands a URL to the default
// handler for its scheme.

#include <string_view>

#include "toolkit/error.hpp"

namespace toolkit::cocoa {

// Runs "/usr/bin/open -- <url>" with its standard streams on /dev/null and waits for it to exit. The URL is
// the command's only operand, passed as one argument: no shell sees it. Fails when open cannot be started
// or exits unsuccessfully.
Result<> open_with_default_handler(std::string_view url);

}  // namespace toolkit::cocoa
