#include "toolkit/gtk/page_commands.hpp"

#include "toolkit/gtk/gobject_ptr.hpp"
#include "toolkit/page_zoom.hpp"

namespace toolkit::gtk {
namespace {

struct PrintRequest {
    GObjectPtr<WebKitWebView> view;
    GObjectPtr<GtkWindow> window;
};

// The print dialog runs a main loop of its own until it is closed: it is opened once the key press or menu
// activation that asked for it is over.
gboolean run_print_dialog(gpointer data) {
    const auto& request = *static_cast<const PrintRequest*>(data);
    if (!gtk_widget_get_realized(GTK_WIDGET(request.window.get())))
        return G_SOURCE_REMOVE;  // closed meanwhile
    WebKitPrintOperation* operation = webkit_print_operation_new(request.view.get());
    if (webkit_print_operation_run_dialog(operation, request.window.get()) ==
        WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
        // Printing goes on after the dialog; the operation is let go once it is done.
        g_signal_connect(operation, "finished",
                         G_CALLBACK(+[](WebKitPrintOperation* done, gpointer) { g_object_unref(done); }),
                         nullptr);
    } else {
        g_object_unref(operation);
    }
    return G_SOURCE_REMOVE;
}

void print(WebKitWebView* view, GtkWindow* window) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE, run_print_dialog,
        new PrintRequest{GObjectPtr<WebKitWebView>::retain(view), GObjectPtr<GtkWindow>::retain(window)},
        [](gpointer data) { delete static_cast<PrintRequest*>(data); });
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
