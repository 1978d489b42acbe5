#include "toolkit/gtk/page/pointer_shortcuts.hpp"

#include <algorithm>
#include <cmath>

#include "toolkit/gtk/page/page_commands.hpp"

namespace toolkit::gtk {
namespace {

constexpr guint BACK_BUTTON = 8;
constexpr guint FORWARD_BUTTON = 9;
// More steps than lie between the smallest and the largest zoom: a longer turn changes nothing more.
constexpr double MAX_STEPS = 30;

}  // namespace

PointerShortcuts::PointerShortcuts(WebKitWebView* view, GtkWindow* window) : view_(view), window_(window) {
    // Connected before the web view's own handlers, which pass every event to the page.
    scroll_ = SignalConnection(view, "scroll-event", G_CALLBACK(on_scroll), this);
    button_ = SignalConnection(view, "button-press-event", G_CALLBACK(on_button), this);
}

gboolean PointerShortcuts::on_scroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    auto& self = *static_cast<PointerShortcuts*>(data);
    if ((event->state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) return FALSE;
    int steps = 0;  // up and away from the user zooms in
    switch (event->direction) {
        case GDK_SCROLL_UP:
            steps = 1;
            break;
        case GDK_SCROLL_DOWN:
            steps = -1;
            break;
        case GDK_SCROLL_SMOOTH:
            if (!std::isfinite(event->delta_y)) return TRUE;
            self.smooth_delta_ = std::clamp(self.smooth_delta_ - event->delta_y, -MAX_STEPS, MAX_STEPS);
            steps = static_cast<int>(std::trunc(self.smooth_delta_));
            self.smooth_delta_ -= steps;
            break;
        default:
            return TRUE;  // sideways: nothing to zoom, and nothing the page should scroll either
    }
    for (; steps > 0; --steps) perform_page_command(StandardAction::zoom_in, self.view_, self.window_);
    for (; steps < 0; ++steps) perform_page_command(StandardAction::zoom_out, self.view_, self.window_);
    return TRUE;
}

gboolean PointerShortcuts::on_button(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto& self = *static_cast<PointerShortcuts*>(data);
    if (event->type != GDK_BUTTON_PRESS) return FALSE;
    if (event->button == BACK_BUTTON)
        return perform_page_command(StandardAction::back, self.view_, self.window_);
    if (event->button == FORWARD_BUTTON) {
        return perform_page_command(StandardAction::forward, self.view_, self.window_);
    }
    return FALSE;
}

}  // namespace toolkit::gtk
