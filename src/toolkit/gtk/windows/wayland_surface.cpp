#include "toolkit/gtk/windows/wayland_surface.hpp"

#include <gdk/gdkwayland.h>

#include <utility>

namespace toolkit::gtk {
namespace {

// Before the window is first mapped, which is when GTK makes its toplevel and sends its title.
void on_realize(GtkWidget* widget, gpointer) {
    GdkWindow* native = gtk_widget_get_window(widget);
    if (native == nullptr || !GDK_IS_WAYLAND_WINDOW(native)) return;
    gdk_wayland_window_announce_csd(native);
    gdk_window_set_title(native, "");
}

// GTK 3 makes each toplevel with the program name as its app_id, and takes another only once the toplevel
// exists: right after the map, before the surface's first content is committed and the compositor shows it.
void on_map(GtkWidget* widget, gpointer data) {
    GdkWindow* native = gtk_widget_get_window(widget);
    if (native == nullptr || !GDK_IS_WAYLAND_WINDOW(native)) return;
    gdk_wayland_window_set_application_id(native, static_cast<const std::string*>(data)->c_str());
}

}  // namespace

bool has_window_positions(GtkWidget* widget) {
    return !GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(widget));
}

void use_application_id(GtkWindow* window, std::string application_id) {
    if (has_window_positions(GTK_WIDGET(window)) || application_id.empty()) return;
    g_signal_connect_data(
        window, "map", G_CALLBACK(on_map), new std::string(std::move(application_id)),
        [](gpointer data, GClosure*) { delete static_cast<std::string*>(data); }, G_CONNECT_AFTER);
}

void prepare_undecorated_wayland_surface(GtkWindow* window) {
    if (has_window_positions(GTK_WIDGET(window))) return;
    g_signal_connect_after(window, "realize", G_CALLBACK(on_realize), nullptr);
}

}  // namespace toolkit::gtk
