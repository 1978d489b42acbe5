/*
 * Notes a user action for button and key presses on a web view, stamped with the clock's time as
 * the handler runs rather than the event's own time.
 */
#include "toolkit/gtk/user_activity_feed.hpp"

namespace toolkit::gtk {

UserActivityFeed::UserActivityFeed(WebKitWebView* view, backend::UserActivity& activity)
    : activity_(activity),
      button_press_(view, "button-press-event", G_CALLBACK(on_button_press), this),
      key_press_(view, "key-press-event", G_CALLBACK(on_key_press), this) {}

void UserActivityFeed::release() {
    button_press_.disconnect();
    key_press_.disconnect();
}

gboolean UserActivityFeed::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
    // A double click arrives as a press, then a second press and a GDK_2BUTTON_PRESS: one action each press.
    if (event->type == GDK_BUTTON_PRESS) {
        static_cast<UserActivityFeed*>(self)->activity_.note_action(backend::UserActivity::Clock::now());
    }
    // FALSE lets the event go on to the view, so the page still gets the click.
    return FALSE;
}

gboolean UserActivityFeed::on_key_press(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto& feed = *static_cast<UserActivityFeed*>(self);
    // The same time and keycode as the last press noted mark a repeat delivery: key 38 at time
    // 5000, delivered twice running, counts once.
    if (event->time == feed.last_key_time_ && event->hardware_keycode == feed.last_key_code_) return FALSE;
    feed.last_key_time_ = event->time;
    feed.last_key_code_ = event->hardware_keycode;
    feed.activity_.note_action(backend::UserActivity::Clock::now());
    return FALSE;
}

}  // namespace toolkit::gtk
