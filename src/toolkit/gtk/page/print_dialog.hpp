#pragma once
// The print dialog of a window: at most one at a time, and never modal. WebKit's own dialog runs a main loop
// of its own with a grab, and while it is up the window ignores its close button and the menu's accelerators.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace toolkit::gtk {

// Shows the dialog for `operation` over `window`, or brings forward the one already open there (then
// `operation` is let go). Printing starts when the user confirms; closing the window closes the dialog.
void open_print_dialog(WebKitPrintOperation* operation, GtkWindow* window);

// Whether `window` has its print dialog open.
bool has_print_dialog(GtkWindow* window);

}  // namespace toolkit::gtk
