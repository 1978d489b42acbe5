#include "toolkit/gtk/page/page_printing.hpp"

#include "toolkit/gtk/page/print_dialog.hpp"

namespace toolkit::gtk {

PagePrinting::PagePrinting(WebKitWebView* view, GtkWindow* window, backend::UserActivity& activity)
    : window_(window), activity_(activity), print_(view, "print", G_CALLBACK(on_print), this) {}

void PagePrinting::release() {
    print_.disconnect();
}

gboolean PagePrinting::on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
    auto& self = *static_cast<PagePrinting*>(data);
    // The action's one hand-off: a click that printed opens nothing else, and printing again needs another.
    // A dialog that is up already stays the only one.
    if (!has_print_dialog(self.window_) && self.activity_.may_hand_off(backend::UserActivity::Clock::now())) {
        self.activity_.spend_handoff();
        open_print_dialog(operation, self.window_);
    }
    return TRUE;  // WebKit's own dialog never opens
}

}  // namespace toolkit::gtk
