#pragma once
// The web view of one window: its configuration (website data, local scheme, document-start script) and
// its page background.

#import <WebKit/WebKit.h>

#include "toolkit/cocoa/navigation/local_scheme_handler.h"
#include "toolkit/error.hpp"
#include "toolkit/window_description.hpp"

namespace toolkit::cocoa {

// A web view for `description`, sized to `frame`, with the default persistent website data store (cookies,
// local storage, IndexedDB and the cache outlive the process, as in a browser), the local scheme served by
// `documents`, and the description's document-start script for the main frame only. A transparent
// description gets a view that paints no background of its own.
Result<WKWebView*> make_web_view(NSRect frame, const WindowDescription& description,
                                 PackagedDocuments documents);

// Makes the view paint no page background of its own, so the window's background shows wherever the page
// paints nothing. Fails on a WebKit that has no such switch.
Result<> leave_page_background_unpainted(WKWebView* view);

}  // namespace toolkit::cocoa
