#pragma once
// Moving a frameless window by dragging its page: WebKitGTK ignores the page's drag regions
// (-webkit-app-region), so the window itself answers the primary button.

#include <webkit2/webkit2.h>

namespace toolkit::gtk {

// From now on a primary-button press on `view` starts a move of the view's top-level window, and the page
// sees none of the primary button's presses.
void move_window_on_primary_drag(WebKitWebView* view);

}  // namespace toolkit::gtk
