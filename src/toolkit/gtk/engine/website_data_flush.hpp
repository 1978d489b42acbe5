#pragma once
// The last step of quitting on GTK, after every window is gone: WebKit writes website data to disk.
//
// Found here (WebKitGTK 2.50): WebKit's network process holds local storage in an open SQLite transaction
// that it commits about 500 ms after a write, when the storage area closes, or when its connection to this
// process closes; cookies are flushed at that close too. It then exits with status 0. Leaving the process
// while the network process still runs loses that commit whenever the network process is slow, and the next
// launch can open the database before the commit. So the web views go first (their pages get pagehide and
// their web processes end once the pages are closed), then the web context, whose release closes the
// network process's connection; the process leaves once the network process has ended.

#include <webkit2/webkit2.h>

#include <chrono>

#include "toolkit/gtk/support/gobject_ptr.hpp"

namespace toolkit::gtk {

inline constexpr std::chrono::seconds WEBSITE_DATA_FLUSH_LIMIT{5};

// Runs the main context until WebKit's helper processes have ended, releasing `context` once the web
// content processes are gone, and returns at the latest after `limit`.
void finish_writing_website_data(GObjectPtr<WebKitWebContext> context,
                                 std::chrono::milliseconds limit = WEBSITE_DATA_FLUSH_LIMIT);

}  // namespace toolkit::gtk
