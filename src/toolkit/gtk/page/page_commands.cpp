/*
 * Maps a page action to calls on the web view and tells the caller whether it was one. Zoom is
 * read from the view, stepped and written back, so nothing is kept here between calls. Printing
 * goes through the window's print dialog instead.
 */
#include "toolkit/gtk/page/page_commands.hpp"

#include "toolkit/backend/page/page_zoom.hpp"
#include "toolkit/gtk/page/print_dialog.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"

namespace toolkit::gtk {
namespace {

void print(WebKitWebView* view, GtkWindow* window) {
    // This reference ends with the function: a dialog that opens takes its own, and if one is open
    // already the operation is dropped on return.
    auto operation = GObjectPtr<WebKitPrintOperation>::adopt(webkit_print_operation_new(view));
    open_print_dialog(operation.get(), window);
}

}  // namespace

bool perform_page_command(StandardAction action, WebKitWebView* view, GtkWindow* window) {
    switch (action) {
        case StandardAction::reload:
            webkit_web_view_reload(view);
            return true;
        case StandardAction::force_reload:
            webkit_web_view_reload_bypass_cache(view);
            return true;
        case StandardAction::back:
            // Still true with nothing to go back to: the result says the action was recognised,
            // not that the page moved.
            if (webkit_web_view_can_go_back(view)) webkit_web_view_go_back(view);
            return true;
        case StandardAction::forward:
            if (webkit_web_view_can_go_forward(view)) webkit_web_view_go_forward(view);
            return true;
        case StandardAction::zoom_in:
            webkit_web_view_set_zoom_level(view, zoomed_in(webkit_web_view_get_zoom_level(view)));
            return true;
        case StandardAction::zoom_out:
            webkit_web_view_set_zoom_level(view, zoomed_out(webkit_web_view_get_zoom_level(view)));
            return true;
        case StandardAction::actual_size:
            webkit_web_view_set_zoom_level(view, ACTUAL_PAGE_ZOOM);
            return true;
        case StandardAction::print:
            print(view, window);
            return true;
        default:
            return false;
    }
}

}  // namespace toolkit::gtk
