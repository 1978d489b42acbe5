/*
 * On a Wayland display, hooks a window's realize signal to set its surface's application id and,
 * when it is undecorated, to announce client-side decorations and empty its title.
 */
#include "toolkit/gtk/wayland_surface.hpp"

#include <gdk/gdkwayland.h>

#include <utility>

namespace toolkit::gtk {
namespace {

struct SurfaceNeeds {
    bool decorated = true;
    std::string application_id;
};

// Before the window is first mapped, which is when GTK makes its toplevel and sends the app_id and title.
void on_realize(GtkWidget* widget, gpointer data) {
    const auto& needs = *static_cast<const SurfaceNeeds*>(data);
    GdkWindow* native = gtk_widget_get_window(widget);
    if (native == nullptr || !GDK_IS_WAYLAND_WINDOW(native)) return;
    // An empty id leaves GDK's own choice of app_id in place.
    if (!needs.application_id.empty()) gdk_wayland_window_set_application_id(native, needs.application_id.c_str());
    if (!needs.decorated) {
        gdk_wayland_window_announce_csd(native);
        gdk_window_set_title(native, "");
    }
}

}  // namespace

bool has_window_positions(GtkWidget* widget) {
    return !GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(widget));
}

// Call it before the window is realised, or the handler misses that realize.
void prepare_wayland_surface(GtkWindow* window, bool decorated, std::string application_id) {
    if (has_window_positions(GTK_WIDGET(window))) return;
    // The closure owns the SurfaceNeeds, freeing it when the handler is disconnected or the window
    // finalised.
    g_signal_connect_data(
        window, "realize", G_CALLBACK(on_realize), new SurfaceNeeds{decorated, std::move(application_id)},
        [](gpointer data, GClosure*) { delete static_cast<SurfaceNeeds*>(data); }, G_CONNECT_AFTER);
}

}  // namespace toolkit::gtk
