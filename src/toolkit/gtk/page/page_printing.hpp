#pragma once
// A page's own window.print(), from any of its frames: a print dialog only for a click or key press of the
// user's, one per action, so that a page printing in a loop cannot keep the window behind dialogs.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "toolkit/backend/user_activity/user_activity.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

class PagePrinting {
public:
    // `window` shows `view`; both outlive this object, or release() is called first.
    PagePrinting(WebKitWebView* view, GtkWindow* window, backend::UserActivity& activity);

    // Stops answering the page; for a window that is being destroyed.
    void release();

private:
    static gboolean on_print(WebKitWebView* view, WebKitPrintOperation* operation, gpointer self);

    GtkWindow* window_;
    backend::UserActivity& activity_;
    SignalConnection print_;
};

}  // namespace toolkit::gtk
