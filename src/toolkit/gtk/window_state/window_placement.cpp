#include "toolkit/gtk/window_state/window_placement.hpp"

#include <algorithm>
#include <vector>

#include "toolkit/backend/window_state/fitting.hpp"
#include "toolkit/gtk/windows/wayland_surface.hpp"

namespace toolkit::gtk {
namespace {

gint clamp_to_gint(std::uint32_t value) {
    return value > G_MAXINT ? G_MAXINT : static_cast<gint>(value);
}

// The primary monitor, or the first one when the display names none as primary.
GdkMonitor* primary_monitor(GdkDisplay* display) {
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    return monitor != nullptr ? monitor : gdk_display_get_monitor(display, 0);
}

// In logical points: the monitor less the panels and docks that the window manager reserves (its whole
// bounds when nothing is reserved, or no window manager runs).
LogicalRect work_area(GdkMonitor* monitor) {
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return LogicalRect{area.x, area.y, area.width, area.height};
}

Size room_of(const LogicalRect& area) {
    return Size{static_cast<std::uint32_t>(std::max<std::int64_t>(area.width, 0)),
                static_cast<std::uint32_t>(std::max<std::int64_t>(area.height, 0))};
}

struct Placement {
    Size inner;
    std::optional<Size> minimum;
    LogicalPoint origin;
};

std::optional<Placement> centred_on_primary(GtkWindow* window, const WindowDescription& description) {
    GdkMonitor* monitor = primary_monitor(gtk_widget_get_display(GTK_WIDGET(window)));
    if (monitor == nullptr) return std::nullopt;
    const LogicalRect area = work_area(monitor);
    const Size room = room_of(area);
    Placement placement{description.inner_size, description.min_inner_size, {}};
    if (description.resizable) {
        placement.inner = fit_size(description.inner_size, room);
        if (placement.minimum) placement.minimum = fit_size(*placement.minimum, room);
    }
    GdkRectangle bounds;
    gdk_monitor_get_geometry(monitor, &bounds);  // in logical points
    const LogicalRect whole{bounds.x, bounds.y, bounds.width, bounds.height};
    placement.origin = centred_in(whole, area, placement.inner, gdk_monitor_get_scale_factor(monitor));
    return placement;
}

std::optional<Placement> where_it_was(GtkWindow* window, const WindowDescription& description,
                                      const backend::WindowState& remembered) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkMonitor* primary = primary_monitor(display);
    std::vector<LogicalRect> areas;
    std::size_t fallback = 0;
    for (int i = 0, count = gdk_display_get_n_monitors(display); i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (monitor == primary) fallback = areas.size();
        areas.push_back(work_area(monitor));
    }
    // A state kept without a position (on Wayland) overlaps no monitor, so it goes back to the primary one,
    // centred where windows can be placed.
    const auto index = area_for(remembered.positioned ? remembered.normal : LogicalRect{}, areas, fallback);
    if (!index) return std::nullopt;
    const LogicalRect& area = areas[*index];
    LogicalRect saved = remembered.normal;
    if (!remembered.positioned) {
        GdkRectangle bounds;
        gdk_monitor_get_geometry(primary, &bounds);
        const Size size = fit_size(room_of(saved), room_of(area));
        const LogicalPoint centred = centred_in(LogicalRect{bounds.x, bounds.y, bounds.width, bounds.height},
                                                area, size, gdk_monitor_get_scale_factor(primary));
        saved.x = centred.x;
        saved.y = centred.y;
    }
    const LogicalRect rect = restore_into(saved, area, description.min_inner_size);
    std::optional<Size> minimum = description.min_inner_size;
    if (minimum) minimum = fit_size(*minimum, room_of(area));
    return Placement{room_of(rect), minimum, LogicalPoint{rect.x, rect.y}};
}

// What the first map needs to know of the placement.
struct FrameFit {
    bool resizable = true;
    std::optional<Size> minimum;
    gulong handler = 0;
};

FrameInsets insets_of(GdkWindow* native) {
    GdkRectangle frame;
    gdk_window_get_frame_extents(native, &frame);
    gint x = 0, y = 0;
    gdk_window_get_origin(native, &x, &y);
    const gint width = gdk_window_get_width(native), height = gdk_window_get_height(native);
    return FrameInsets{x - frame.x, frame.x + frame.width - (x + width), y - frame.y,
                       frame.y + frame.height - (y + height)};
}

// The window manager's frame is known only once the window is mapped in it (_NET_FRAME_EXTENTS): a window
// that fitted the work area may then reach past it by the frame's title bar and borders.
gboolean on_first_map(GtkWidget* widget, GdkEvent*, gpointer data) {
    const FrameFit fit = *static_cast<FrameFit*>(data);
    g_signal_handler_disconnect(widget, fit.handler);  // frees `data`

    GdkWindow* native = gtk_widget_get_window(widget);
    if (native == nullptr ||
        (gdk_window_get_state(native) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) != 0) {
        return FALSE;
    }
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gtk_widget_get_display(widget), native);
    if (monitor == nullptr) return FALSE;
    const LogicalRect area = work_area(monitor);
    const FrameInsets insets = insets_of(native);
    GdkRectangle frame;
    gdk_window_get_frame_extents(native, &frame);
    GtkWindow* window = GTK_WINDOW(widget);
    gint width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    const Size inner{static_cast<std::uint32_t>(std::max(width, 0)),
                     static_cast<std::uint32_t>(std::max(height, 0))};
    const LogicalPoint origin{frame.x, frame.y};

    const Framed framed = fit_framed(inner, fit.resizable, origin, insets, area);
    if (framed.inner != inner) {
        if (fit.minimum) {
            const Size minimum = fit_framed_minimum(*fit.minimum, insets, area);
            GdkGeometry hints{};
            hints.min_width = clamp_to_gint(minimum.width);
            hints.min_height = clamp_to_gint(minimum.height);
            gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
        }
        gtk_window_resize(window, clamp_to_gint(framed.inner.width), clamp_to_gint(framed.inner.height));
    }
    if (framed.frame_origin != origin) {
        gtk_window_move(window, static_cast<gint>(framed.frame_origin.x),
                        static_cast<gint>(framed.frame_origin.y));
    }
    return FALSE;
}

void fit_frame_when_mapped(GtkWindow* window, bool resizable, std::optional<Size> minimum) {
    auto* fit = new FrameFit{resizable, minimum, 0};
    fit->handler = g_signal_connect_data(
        window, "map-event", G_CALLBACK(on_first_map), fit,
        [](gpointer data, GClosure*) { delete static_cast<FrameFit*>(data); }, static_cast<GConnectFlags>(0));
}

}  // namespace

void place_window(GtkWindow* window, GtkBox* box, const WindowDescription& description,
                  const std::optional<backend::WindowState>& remembered) {
    std::optional<Placement> placement;
    if (remembered && description.resizable) placement = where_it_was(window, description, *remembered);
    if (!placement && description.centred) placement = centred_on_primary(window, description);
    const Size inner = placement ? placement->inner : description.inner_size;
    const std::optional<Size> minimum = placement ? placement->minimum : description.min_inner_size;

    const gint width = clamp_to_gint(inner.width);
    const gint height = clamp_to_gint(inner.height);
    gtk_window_set_default_size(window, width, height);
    gtk_window_set_resizable(window, description.resizable);
    // GTK sizes a window that cannot be resized to its content's request and ignores the default size.
    if (!description.resizable) gtk_widget_set_size_request(GTK_WIDGET(box), width, height);
    if (minimum) {
        GdkGeometry hints{};
        hints.min_width = clamp_to_gint(minimum->width);
        hints.min_height = clamp_to_gint(minimum->height);
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    // Wayland has no positions for a client to set, and no frame extents or work area to fit to: GTK gives
    // the whole monitor as the work area, so the size is fitted to that and the compositor does the rest.
    const bool positions = has_window_positions(GTK_WIDGET(window));
    if (placement && positions)
        gtk_window_move(window, static_cast<gint>(placement->origin.x),
                        static_cast<gint>(placement->origin.y));
    if (positions) fit_frame_when_mapped(window, description.resizable, minimum);
    if (remembered && placement && remembered->maximized) gtk_window_maximize(window);
    if (remembered && placement && remembered->fullscreen) gtk_window_fullscreen(window);
}

}  // namespace toolkit::gtk
