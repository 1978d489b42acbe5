#pragma once
// The external-opener facility on Linux: the user's default handler for a URL's scheme, through GIO.

#include <string_view>

#include "toolkit/error.hpp"

namespace toolkit::gtk {

// Synchronous: returns once GIO has started the handler or failed to. The URL reaches the handler as one
// argument, unchanged; no shell and no command line is built from it. The handler itself may still be
// starting up when this returns.
Result<> open_uri_with_default_handler(std::string_view url);

}  // namespace toolkit::gtk
