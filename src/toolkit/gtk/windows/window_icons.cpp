#include "toolkit/gtk/windows/window_icons.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <string>
#include <utility>

#include "toolkit/gtk/support/gobject_ptr.hpp"
#include "toolkit/gtk/windows/icon_property.hpp"

namespace toolkit::gtk {
namespace {

constexpr int rgba32_side = 32;
constexpr std::size_t rgba32_bytes = std::size_t{rgba32_side} * rgba32_side * 4;

// Room for the request's own header, as GDK leaves it.
constexpr long request_header_values = 100;

struct Icon {
    std::uint32_t side;
    GObjectPtr<GdkPixbuf> pixbuf;
};

Result<std::vector<Icon>> decode(const std::vector<IconImage>& images) {
    std::vector<Icon> icons;
    for (const IconImage& image : images) {
        const std::string what = "the " + std::to_string(image.side) + " px window icon";
        auto loader = GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
        g_autoptr(GError) error = nullptr;
        if (!loader || !gdk_pixbuf_loader_write(loader.get(), image.png.data(), image.png.size(), &error) ||
            !gdk_pixbuf_loader_close(loader.get(), &error)) {
            std::string description = what + " is not a readable PNG image";
            if (error != nullptr) description += std::string(": ") + error->message;
            return fail(std::move(description));
        }
        GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
        if (pixbuf == nullptr || gdk_pixbuf_get_width(pixbuf) != static_cast<int>(image.side) ||
            gdk_pixbuf_get_height(pixbuf) != static_cast<int>(image.side)) {
            return fail(what + " is not " + std::to_string(image.side) + " px square");
        }
        icons.push_back(Icon{image.side, GObjectPtr<GdkPixbuf>::retain(pixbuf)});
    }
    return icons;
}

Result<std::vector<Icon>> from_rgba32(std::span<const std::uint8_t> rgba) {
    if (rgba.size() != rgba32_bytes) {
        return fail("the default icon must be 32x32 RGBA (" + std::to_string(rgba32_bytes) + " bytes), not " +
                    std::to_string(rgba.size()) + " bytes");
    }
    g_autoptr(GBytes) bytes = g_bytes_new(rgba.data(), rgba.size());
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, rgba32_side, rgba32_side, rgba32_side * 4));
    std::vector<Icon> icons;
    icons.push_back(Icon{rgba32_side, std::move(pixbuf)});
    return icons;
}

std::vector<std::uint32_t> sides_of(const std::vector<Icon>& icons) {
    std::vector<std::uint32_t> sides;
    for (const Icon& icon : icons) sides.push_back(icon.side);
    return sides;
}

// _NET_WM_ICON: per image its width, its height, then its pixels as non-premultiplied ARGB, rows from the
// top. Every value fits 32 bits; Xlib's longs are made only for the moment of writing.
std::vector<std::uint32_t> property_values(const std::vector<Icon>& icons, std::size_t count) {
    std::vector<std::uint32_t> values;
    values.reserve(icon_property_values(sides_of(icons)));
    for (std::size_t i = 0; i < count; ++i) {
        GdkPixbuf* pixbuf = icons[i].pixbuf.get();
        const int side = static_cast<int>(icons[i].side);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
        const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
        values.push_back(static_cast<std::uint32_t>(side));
        values.push_back(static_cast<std::uint32_t>(side));
        for (int y = 0; y < side; ++y) {
            const guint8* row = pixels + std::ptrdiff_t{y} * stride;
            for (int x = 0; x < side; ++x) {
                const guint8* p = row + std::ptrdiff_t{x} * channels;
                const std::uint32_t a = alpha ? p[3] : 0xFF;
                values.push_back(a << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                                 static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
            }
        }
    }
    return values;
}

// The whole list, made at a realisation from the images and let go once the main loop is idle again: the
// windows realised together at start share one, and the 1.4 MB of values are not held for the process's
// life for a window that may never come.
struct FullIconList {
    std::vector<IconImage> images;      // constant data
    std::vector<Icon> icons;            // decoded, until the values are made
    std::vector<std::uint32_t> values;  // as the server's limit allows
    bool release_queued = false;
};

void release_when_idle(FullIconList& list) {
    if (list.release_queued) return;
    list.release_queued = true;
    g_idle_add(
        [](gpointer data) -> gboolean {
            auto& idle = *static_cast<FullIconList*>(data);
            std::vector<std::uint32_t>().swap(idle.values);
            idle.release_queued = false;
            return G_SOURCE_REMOVE;
        },
        &list);
}

void write_icon_property(GdkWindow* window, FullIconList& list) {
    GdkDisplay* display = gdk_window_get_display(window);
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    if (list.values.empty()) {
        if (list.icons.empty()) {
            // Read once already at start, so this decoding does not fail.
            auto decoded = decode(list.images);
            if (!decoded) return;
            list.icons = std::move(decoded).value();
        }
        long limit = XExtendedMaxRequestSize(xdisplay);
        if (limit == 0) limit = XMaxRequestSize(xdisplay);
        limit = limit > request_header_values ? limit - request_header_values : 0;
        const std::size_t count = icons_within(sides_of(list.icons), static_cast<std::size_t>(limit));
        list.values = property_values(list.icons, count);
        // The values are all a window needs; the decoded images (GDK keeps its own of the small ones)
        // would only hold their memory.
        list.icons.clear();
        release_when_idle(list);
    }
    if (list.values.empty()) return;
    const std::vector<unsigned long> longs(list.values.begin(), list.values.end());
    gdk_x11_display_error_trap_push(display);
    XChangeProperty(xdisplay, GDK_WINDOW_XID(window),
                    gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_ICON"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(longs.data()),
                    static_cast<int>(longs.size()));
    gdk_x11_display_error_trap_pop_ignored(display);
}

// Runs after GtkWindow's own realize, which has just written GDK's shortened list.
gboolean on_realize(GSignalInvocationHint*, guint, const GValue* parameters, gpointer data) {
    GObject* object = static_cast<GObject*>(g_value_get_object(&parameters[0]));
    if (!GTK_IS_WINDOW(object) || gtk_window_get_window_type(GTK_WINDOW(object)) != GTK_WINDOW_TOPLEVEL)
        return TRUE;
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(object));
    if (window != nullptr && GDK_IS_X11_WINDOW(window))
        write_icon_property(window, *static_cast<FullIconList*>(data));
    return TRUE;
}

}  // namespace

Result<> set_window_icons(std::span<const std::uint8_t> rgba32, const std::vector<IconImage>& images) {
    if (images.empty() && rgba32.empty()) return {};
    auto decoded = images.empty() ? from_rgba32(rgba32) : decode(images);
    if (!decoded) return base::forward_error(std::move(decoded));
    std::vector<Icon> icons = std::move(decoded).value();

    const std::size_t gdk_takes = icons_within(sides_of(icons), GDK_PROPERTY_VALUES);
    g_autoptr(GList) list = nullptr;
    for (std::size_t i = gdk_takes; i-- > 0;) list = g_list_prepend(list, icons[i].pixbuf.get());
    gtk_window_set_default_icon_list(list);  // GTK keeps its own references
    if (gdk_takes == icons.size()) return {};

    // The hook is for the life of the process: every window that is ever realised needs it.
    g_signal_add_emission_hook(
        g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, on_realize,
        new FullIconList{.images = images, .icons = std::move(icons), .values = {}, .release_queued = false},
        [](gpointer data) { delete static_cast<FullIconList*>(data); });
    return {};
}

}  // namespace toolkit::gtk
