#pragma once
// Notes on a DropGuard what is dropped on a web view. WebKitGTK reads a drag's data while the pointer moves
// over the view and uses it at the drop; the addresses are taken from the same data, and handed to the guard
// only when the drop happens. Both handlers run before WebKit's own and leave the drop to WebKit.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "toolkit/backend/navigation/drop_guard.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

class DropWatch {
public:
    DropWatch(WebKitWebView* view, backend::DropGuard& guard);
    DropWatch(const DropWatch&) = delete;
    DropWatch& operator=(const DropWatch&) = delete;

    void release();

private:
    static void on_data_received(GtkWidget* view, GdkDragContext* context, gint x, gint y,
                                 GtkSelectionData* data, guint info, guint time, gpointer self);
    static gboolean on_drop(GtkWidget* view, GdkDragContext* context, gint x, gint y, guint time,
                            gpointer self);

    backend::DropGuard& guard_;
    // Held, so that a later drag cannot come with the same address.
    GObjectPtr<GdkDragContext> offered_by_;
    std::vector<std::string> offered_;
    SignalConnection data_received_;
    SignalConnection drop_;
};

}  // namespace toolkit::gtk
