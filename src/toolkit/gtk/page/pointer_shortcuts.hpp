#pragma once
// The mouse's part of the page commands: Ctrl+wheel zooms, the back and forward buttons (8 and 9) move
// through the history. They are taken before the page sees them, as the engine takes plain wheel turns
// for scrolling.

#include <webkit2/webkit2.h>

#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

class PointerShortcuts {
public:
    PointerShortcuts(WebKitWebView* view, GtkWindow* window);

    PointerShortcuts(const PointerShortcuts&) = delete;
    PointerShortcuts& operator=(const PointerShortcuts&) = delete;

private:
    static gboolean on_scroll(GtkWidget* view, GdkEventScroll* event, gpointer self);
    static gboolean on_button(GtkWidget* view, GdkEventButton* event, gpointer self);

    WebKitWebView* view_;
    GtkWindow* window_;
    double smooth_delta_ = 0;  // a touchpad's or a smooth wheel's turn, until it makes a whole step
    SignalConnection scroll_;
    SignalConnection button_;
};

}  // namespace toolkit::gtk
