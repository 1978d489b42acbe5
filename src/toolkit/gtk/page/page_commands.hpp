#pragma once
// The menu's commands on a page: reload, history, zoom and print.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "toolkit/backend/menu/menu.hpp"

namespace toolkit::gtk {

// Carries out `action` on `view`, shown in `window`; false for an action that is not a page command.
// History moves that cannot be made do nothing. Zoom changes the view's "zoom-level" property.
bool perform_page_command(StandardAction action, WebKitWebView* view, GtkWindow* window);

}  // namespace toolkit::gtk
