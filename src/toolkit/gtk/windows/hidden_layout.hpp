#pragma once
// A window created hidden still has its page laid out at the size it will be shown at: without an
// allocation the engine lays the page out in a 0x0 viewport, and the first frames after the window maps are
// blank while it lays it out again at the real size.

#include <gtk/gtk.h>

namespace toolkit::gtk {

// Realises `window` unmapped and allocates it so that its content gets the size it will be shown at.
void lay_out_while_hidden(GtkWindow* window);

}  // namespace toolkit::gtk
