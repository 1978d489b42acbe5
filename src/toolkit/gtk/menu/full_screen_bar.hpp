#pragma once
// Hides a window's menu bar while the window is full screen, whether the user asked for it (F11) or the
// page did, and shows it again when the window leaves full screen.

#include <gtk/gtk.h>

#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

class FullScreenBar {
public:
    // `bar` belongs to `window` and must outlive this object.
    FullScreenBar(GtkWindow* window, GtkWidget* bar);

    FullScreenBar(const FullScreenBar&) = delete;
    FullScreenBar& operator=(const FullScreenBar&) = delete;

private:
    static gboolean on_state(GtkWidget* window, GdkEventWindowState* event, gpointer self);

    GtkWidget* bar_;
    SignalConnection state_;
};

}  // namespace toolkit::gtk
