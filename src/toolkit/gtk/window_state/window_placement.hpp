#pragma once
// A new window's size, minimum and position, kept within the work area of the monitor it opens on.

#include <gtk/gtk.h>

#include <optional>

#include "toolkit/backend/window_state/window_state.hpp"
#include "toolkit/window_description.hpp"

namespace toolkit::gtk {

// Before the window is shown. A centred window opens on the primary monitor; a remembered resizable one, on
// the monitor that holds most of it (the primary when that monitor has gone), at its remembered size and
// place, maximised or full screen again when it was. A resizable window's size and minimum are fitted to the
// work area; a window that cannot be resized keeps its size, and its position keeps its top-left on the area.
// On Wayland only the sizes are set: the compositor places every window, and the work area GTK gives there is
// the whole monitor.
void place_window(GtkWindow* window, GtkBox* box, const WindowDescription& description,
                  const std::optional<backend::WindowState>& remembered);

}  // namespace toolkit::gtk
