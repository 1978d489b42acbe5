#include "toolkit/gtk/windows/window_icons.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <string>
#include <utility>

#include "toolkit/gtk/app/freed_memory.hpp"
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

// The images up to this side are GTK's default icon list, which GDK writes at every realisation: what a title
// bar or a task list shows. The larger ones come with the whole list a moment later (below).
constexpr std::uint32_t realised_with_side = 64;

// Writing the whole list (about 2.8 MB through Xlib for a 512 px image) took about 20 ms a window on the main
// thread, at the realisation of `splash` and of `main`: before the boot window's map and while the web
// processes start, which need the main thread. Docks and task switchers ask for the large images later.
constexpr guint whole_list_delay_ms = 2000;

// The whole list, made when the windows realised within one delay are due and let go once written: the
// start's windows share one, and the 1.4 MB of values are not held for the process's life for a window that
// may never come.
struct FullIconList {
    std::vector<IconImage> images;               // constant data
    std::vector<GObjectPtr<GdkWindow>> waiting;  // realised, not written yet
    guint timer = 0;
};

void write_icon_property(GdkWindow* window, const std::vector<std::uint32_t>& values) {
    GdkDisplay* display = gdk_window_get_display(window);
    const std::vector<unsigned long> longs(values.begin(), values.end());
    gdk_x11_display_error_trap_push(display);
    XChangeProperty(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(window),
                    gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_ICON"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(longs.data()),
                    static_cast<int>(longs.size()));
    gdk_x11_display_error_trap_pop_ignored(display);
}

void write_waiting(FullIconList& list) {
    std::vector<GObjectPtr<GdkWindow>> waiting;
    waiting.swap(list.waiting);
    // Built-in images, checked when they are made; one that cannot be read leaves the windows with GTK's
    // list.
    auto icons = decode(list.images);
    if (!icons) return;
    std::vector<std::uint32_t> values;
    for (const auto& window : waiting) {
        if (gdk_window_is_destroyed(window.get())) continue;
        if (values.empty()) {
            Display* xdisplay = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window.get()));
            long limit = XExtendedMaxRequestSize(xdisplay);
            if (limit == 0) limit = XMaxRequestSize(xdisplay);
            limit = limit > request_header_values ? limit - request_header_values : 0;
            const std::size_t count = icons_within(sides_of(*icons), static_cast<std::size_t>(limit));
            values = property_values(*icons, count);
            if (values.empty()) return;
        }
        write_icon_property(window.get(), values);
    }
}

// Runs after GtkWindow's own realize, which has just written GDK's shortened list.
gboolean on_realize(GSignalInvocationHint*, guint, const GValue* parameters, gpointer data) {
    GObject* object = static_cast<GObject*>(g_value_get_object(&parameters[0]));
    if (!GTK_IS_WINDOW(object) || gtk_window_get_window_type(GTK_WINDOW(object)) != GTK_WINDOW_TOPLEVEL)
        return TRUE;
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(object));
    if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return TRUE;
    auto& list = *static_cast<FullIconList*>(data);
    list.waiting.push_back(GObjectPtr<GdkWindow>::retain(window));
    if (list.timer == 0) {
        list.timer = g_timeout_add_full(
            G_PRIORITY_LOW, whole_list_delay_ms,
            [](gpointer data) -> gboolean {
                auto& due = *static_cast<FullIconList*>(data);
                due.timer = 0;
                write_waiting(due);
                // The images and values are let go again; the start's memory was given back before them.
                return_freed_memory_when_idle();
                return G_SOURCE_REMOVE;
            },
            &list, nullptr);
    }
    return TRUE;
}

}  // namespace

Result<> set_window_icons(std::span<const std::uint8_t> rgba32, const std::vector<IconImage>& images) {
    if (images.empty() && rgba32.empty()) return {};
    // Only the images realised with every window are decoded now (decoding every size took about 6 ms
    // before the boot window could be made); the rest is read when the whole list is first written.
    std::vector<IconImage> realised_images;
    for (const IconImage& image : images) {
        if (image.side > realised_with_side && !realised_images.empty()) break;
        realised_images.push_back(image);
    }
    auto decoded = images.empty() ? from_rgba32(rgba32) : decode(realised_images);
    if (!decoded) return base::forward_error(std::move(decoded));
    const std::vector<Icon> icons = std::move(decoded).value();

    g_autoptr(GList) list = nullptr;
    for (auto icon = icons.rbegin(); icon != icons.rend(); ++icon)
        list = g_list_prepend(list, icon->pixbuf.get());
    gtk_window_set_default_icon_list(list);  // GTK keeps its own references
    if (realised_images.size() == images.size()) return {};

    // The hook is for the life of the process: every window that is ever realised needs it.
    g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, on_realize,
                               new FullIconList{.images = images, .waiting = {}, .timer = 0},
                               [](gpointer data) { delete static_cast<FullIconList*>(data); });
    return {};
}

}  // namespace toolkit::gtk
