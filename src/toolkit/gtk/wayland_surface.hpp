#pragma once
// What a window needs on a Wayland display that GTK 3 does not do by itself. Nothing on X11.

#include <gtk/gtk.h>

#include <string>

namespace toolkit::gtk {

// Wayland lets a client neither set nor read a window's position.
bool has_window_positions(GtkWidget* widget);

// Once the window is realised, on Wayland: its surface's app_id is `application_id`, the name of the
// installed desktop file (without ".desktop"), by which compositors find its name and icon; an undecorated
// window asks to draw its own frame, which is none (GTK 3 otherwise lets a compositor that offers to draw
// frames, as KWin and sway do, put a title bar on it) and carries no title, which nothing shows and which
// would make KWin number the application's other window as a second one of the same name.
void prepare_wayland_surface(GtkWindow* window, bool decorated, std::string application_id);

}  // namespace toolkit::gtk
