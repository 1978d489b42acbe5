#include "toolkit/gtk/user_activity/user_activity_feed.hpp"

namespace toolkit::gtk {

UserActivityFeed::UserActivityFeed(WebKitWebView* view, backend::UserActivity& activity)
    : activity_(activity),
      button_press_(view, "button-press-event", G_CALLBACK(on_button_press), this),
      key_press_(view, "key-press-event", G_CALLBACK(on_key_press), this),
      key_release_(view, "key-release-event", G_CALLBACK(on_key_release), this),
      focus_out_(view, "focus-out-event", G_CALLBACK(on_focus_out), this) {}

void UserActivityFeed::release() {
    button_press_.disconnect();
    key_press_.disconnect();
    key_release_.disconnect();
    focus_out_.disconnect();
}

gboolean UserActivityFeed::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
    // A double click arrives as a press, then a second press and a GDK_2BUTTON_PRESS: one action each press.
    if (event->type == GDK_BUTTON_PRESS) {
        static_cast<UserActivityFeed*>(self)->activity_.note_action(backend::UserActivity::Clock::now());
    }
    return FALSE;
}

// GDK marks no auto-repeat: on X11 a held key repeats its press with no release between (GDK asks for
// detectable auto-repeat).
gboolean UserActivityFeed::on_key_press(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto& feed = *static_cast<UserActivityFeed*>(self);
    if (!feed.key_presses_.first_sight(event->time, event->hardware_keycode)) return FALSE;
    feed.activity_.note_key_press(event->hardware_keycode, backend::UserActivity::Clock::now());
    return FALSE;
}

gboolean UserActivityFeed::on_key_release(GtkWidget*, GdkEventKey* event, gpointer self) {
    static_cast<UserActivityFeed*>(self)->activity_.note_key_release(event->hardware_keycode);
    return FALSE;
}

gboolean UserActivityFeed::on_focus_out(GtkWidget*, GdkEventFocus*, gpointer self) {
    static_cast<UserActivityFeed*>(self)->activity_.forget_held_keys();
    return FALSE;
}

}  // namespace toolkit::gtk
