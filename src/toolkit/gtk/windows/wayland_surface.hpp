#pragma once
// What a window needs on a Wayland display that GTK 3 does not do by itself. Nothing on X11.

#include <gtk/gtk.h>

#include <string>

namespace toolkit::gtk {

// Wayland lets a client neither set nor read a window's position.
bool has_window_positions(GtkWidget* widget);

// On Wayland, the window's surface gets `application_id` as its app_id, the installed desktop file's name
// without ".desktop", by which compositors find the application's name and icon. (On X11 the same file is
// found through WM_CLASS, which stays the program name.)
void use_application_id(GtkWindow* window, std::string application_id);

// For a window without decorations, once it is realised, on Wayland: it tells the compositor that it draws
// its own frame, which is none (GTK 3 otherwise leaves the frame to a compositor that offers to draw one, and
// KWin and sway then put a title bar on it), and it carries no title: nothing shows it, and KWin would
// number the application's other window "<2>" for good while both carried the same one.
void prepare_undecorated_wayland_surface(GtkWindow* window);

}  // namespace toolkit::gtk
