#pragma once
// Tells a window's UserActivity of each click and key press on its web view. Only the user's own input
// reaches GTK: events that a page makes up stay inside the web process.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "toolkit/backend/user_activity/user_activity.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"
#include "toolkit/gtk/user_activity/key_press_sightings.hpp"

namespace toolkit::gtk {

class UserActivityFeed {
public:
    UserActivityFeed(WebKitWebView* view, backend::UserActivity& activity);

    // Stops listening; for a window that is being destroyed.
    void release();

private:
    static gboolean on_button_press(GtkWidget* view, GdkEventButton* event, gpointer self);
    static gboolean on_key_press(GtkWidget* view, GdkEventKey* event, gpointer self);
    static gboolean on_key_release(GtkWidget* view, GdkEventKey* event, gpointer self);
    static gboolean on_focus_out(GtkWidget* view, GdkEventFocus* event, gpointer self);

    backend::UserActivity& activity_;
    KeyPressSightings key_presses_;
    SignalConnection button_press_;
    SignalConnection key_press_;
    SignalConnection key_release_;
    SignalConnection focus_out_;
};

}  // namespace toolkit::gtk
