#include "toolkit/gtk/windows/drag_to_move.hpp"

#include <gtk/gtk.h>

namespace toolkit::gtk {
namespace {

// Runs before the web view's own handler, which would start a selection or a click in the page. GDK reports
// a double or triple click as one more event after the plain press that already began a move; it is
// swallowed too, so the page never sees half of a click.
gboolean on_button_press(GtkWidget* view, GdkEventButton* event, gpointer) {
    if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
    if (event->type == GDK_BUTTON_PRESS) {
        // With no window manager that moves windows (_NET_WM_MOVERESIZE), GDK moves the window itself.
        gtk_window_begin_move_drag(GTK_WINDOW(gtk_widget_get_toplevel(view)),
                                   static_cast<gint>(event->button), static_cast<gint>(event->x_root),
                                   static_cast<gint>(event->y_root), event->time);
    }
    return TRUE;
}

}  // namespace

void move_window_on_primary_drag(WebKitWebView* view) {
    g_signal_connect(view, "button-press-event", G_CALLBACK(on_button_press), nullptr);
}

}  // namespace toolkit::gtk
