/*
 * Follows the window's state events, hiding the bar when full screen begins and showing it when it
 * ends.
 */
#include "toolkit/gtk/menu/full_screen_bar.hpp"

namespace toolkit::gtk {

FullScreenBar::FullScreenBar(GtkWindow* window, GtkWidget* bar) : bar_(bar) {
    state_ = SignalConnection(window, "window-state-event", G_CALLBACK(on_state), this);
}

gboolean FullScreenBar::on_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    // Other changes, such as maximizing, leave the bar as it is.
    if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) != 0) {
        auto& self = *static_cast<FullScreenBar*>(data);
        gtk_widget_set_visible(self.bar_, (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) == 0);
    }
    return FALSE;  // GTK keeps its own record of the state
}

}  // namespace toolkit::gtk
