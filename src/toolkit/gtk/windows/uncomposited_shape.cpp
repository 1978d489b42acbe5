#include "toolkit/gtk/windows/uncomposited_shape.hpp"

#include <cstdint>
#include <utility>

namespace toolkit::gtk {
namespace {

// The snapshot's pixels of more than half opacity, made opaque with their own colour (X shows the colour
// and ignores alpha); the rest cleared. Edge pixels then show the page's colour, not a darkened one.
CairoSurfacePtr opaque_pixels_of(cairo_surface_t* snapshot) {
    if (cairo_surface_get_type(snapshot) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    const int width = cairo_image_surface_get_width(snapshot);
    const int height = cairo_image_surface_get_height(snapshot);
    CairoSurfacePtr opaque(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    double scale_x = 1, scale_y = 1;
    cairo_surface_get_device_scale(snapshot, &scale_x, &scale_y);
    cairo_surface_set_device_scale(opaque.get(), scale_x, scale_y);
    {
        // Gone before the pixels are read.
        const CairoContextPtr cr(cairo_create(opaque.get()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.get(), snapshot, 0, 0);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(opaque.get());
    unsigned char* data = cairo_image_surface_get_data(opaque.get());
    const int stride = cairo_image_surface_get_stride(opaque.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            const std::uint32_t alpha = pixel >> 24;
            if (alpha < 128) {
                row[x] = 0;
                continue;
            }
            auto channel = [&](int shift) { return (((pixel >> shift) & 0xFFu) * 255u + alpha / 2) / alpha; };
            row[x] = 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
    cairo_surface_mark_dirty(opaque.get());
    return opaque;
}

// One pixel of the surface, at a point in its own (unscaled) units.
std::uint32_t pixel_at(cairo_surface_t* surface, int x, int y) {
    double scale_x = 1, scale_y = 1;
    cairo_surface_get_device_scale(surface, &scale_x, &scale_y);
    const int column = static_cast<int>(x * scale_x);
    const int row = static_cast<int>(y * scale_y);
    if (column < 0 || row < 0 || column >= cairo_image_surface_get_width(surface) ||
        row >= cairo_image_surface_get_height(surface)) {
        return 0;
    }
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride)[column];
}

// Where the window shows the page until the view has drawn it: one column of the middle row (two rows
// when the height is even), where the backdrop is opaque and its neighbours have its colour, so that the
// view's own drawing gives it exactly (text smoothing differs only at edges). The rows are the middle
// ones because, in a window shaped to a lone pixel, the view drew none above or below them (as if the
// clip were flipped vertically): these rows are their own mirror image.
cairo_rectangle_int_t peephole_of(cairo_surface_t* backdrop, int width, int height) {
    const int top = (height - 1) / 2;
    const int rows = height % 2 == 0 ? 2 : 1;
    const std::uint32_t middle = pixel_at(backdrop, width / 2, top);
    auto flat = [&](int x) {
        const std::uint32_t colour = pixel_at(backdrop, x, top);
        if (colour >> 24 != 0xFFu) return false;
        for (int dy = -1; dy <= rows; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (pixel_at(backdrop, x + dx, top + dy) != colour) return false;
            }
        }
        return true;
    };
    for (int offset = 0; offset < width / 2; ++offset) {
        for (const int x : {width / 2 - offset, width / 2 + offset}) {
            if (flat(x)) return {.x = x, .y = top, .width = 1, .height = rows};
        }
    }
    // No flat pixel: the middle one, if the page paints it; else none, and the snapshot shows at once.
    if (middle >> 24 != 0xFFu) return {};
    return {.x = width / 2, .y = top, .width = 1, .height = rows};
}

// The backdrop's colour, a shade off in blue: what the window paints at the peephole, and what it shows
// there until the view draws over it.
std::uint32_t off_by_a_shade(std::uint32_t colour) {
    return (colour & 0xFFu) >= 0x80u ? colour - 4u : colour + 4u;
}

// Within a level in each channel: the view's drawing of a flat pixel is the snapshot's.
bool nearly(std::uint32_t colour, std::uint32_t other) {
    for (const int shift : {0, 8, 16}) {
        const int a = static_cast<int>((colour >> shift) & 0xFFu);
        const int b = static_cast<int>((other >> shift) & 0xFFu);
        if (a - b > 1 || b - a > 1) return false;
    }
    return true;
}

}  // namespace

UncompositedShape::UncompositedShape(GtkWindow* window, WebKitWebView* view) : window_(window), view_(view) {
    realize_ = SignalConnection(window, "realize", G_CALLBACK(on_realize), this);
    draw_ = SignalConnection(window, "draw", G_CALLBACK(on_draw), this);
    view_draw_ = SignalConnection(view, "draw", G_CALLBACK(on_view_drawn), this);
    load_changed_ = SignalConnection(view, "load-changed", G_CALLBACK(on_load_changed), this);
    composited_changed_ = SignalConnection(gtk_widget_get_screen(GTK_WIDGET(window)), "composited-changed",
                                           G_CALLBACK(on_composited_changed), this);
}

UncompositedShape::~UncompositedShape() {
    release();
}

void UncompositedShape::release() {
    // The snapshot's callback sees the cancellation and leaves this object alone.
    if (snapshot_) g_cancellable_cancel(snapshot_.get());
    snapshot_.reset();
    cancel_view_check();
    realize_.disconnect();
    draw_.disconnect();
    view_draw_.disconnect();
    load_changed_.disconnect();
    composited_changed_.disconnect();
    painted_.reset();
    backdrop_.reset();
}

bool UncompositedShape::composited() const {
    return gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(window_))) != FALSE;
}

// Applied on realize, before GDK asks for the map, so the first frame on screen is already shaped.
void UncompositedShape::on_realize(GtkWidget*, gpointer self) {
    static_cast<UncompositedShape*>(self)->apply();
}

gboolean UncompositedShape::on_draw(GtkWidget*, cairo_t* cr, gpointer self) {
    auto& shape = *static_cast<UncompositedShape*>(self);
    if (shape.backdrop_ != nullptr && !shape.composited()) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, shape.backdrop_.get(), 0, 0);
        cairo_paint(cr);
        if (!shape.view_drawn_) {
            const std::uint32_t mark = off_by_a_shade(shape.peephole_colour_);
            cairo_set_source_rgb(cr, ((mark >> 16) & 0xFFu) / 255.0, ((mark >> 8) & 0xFFu) / 255.0,
                                 (mark & 0xFFu) / 255.0);
            cairo_rectangle(cr, shape.peephole_.x, shape.peephole_.y, shape.peephole_.width,
                            shape.peephole_.height);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    return FALSE;  // the web view draws over it
}

void UncompositedShape::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto& shape = *static_cast<UncompositedShape*>(self);
    shape.loaded_ = true;
    if (!shape.composited()) shape.take_snapshot();
}

void UncompositedShape::on_composited_changed(GdkScreen*, gpointer self) {
    auto& shape = *static_cast<UncompositedShape*>(self);
    if (!shape.composited() && shape.loaded_ && shape.backdrop_ == nullptr) shape.take_snapshot();
    shape.apply();
}

void UncompositedShape::take_snapshot() {
    if (snapshot_) g_cancellable_cancel(snapshot_.get());
    snapshot_ = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    snapshot_failed_ = false;
    webkit_web_view_get_snapshot(view_, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                                 WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND, snapshot_.get(), on_snapshot,
                                 this);
}

void UncompositedShape::on_snapshot(GObject* view, GAsyncResult* result, gpointer self) {
    g_autoptr(GError) error = nullptr;
    CairoSurfacePtr snapshot(webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error));
    if (error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        return;  // released, or a newer snapshot is under way
    }
    auto& shape = *static_cast<UncompositedShape*>(self);
    shape.snapshot_.reset();
    CairoSurfacePtr opaque = snapshot ? opaque_pixels_of(snapshot.get()) : nullptr;
    snapshot.reset();
    if (!opaque) {
        // Better a window with black corners than one that never shows.
        shape.snapshot_failed_ = true;
        shape.apply();
        return;
    }
    shape.backdrop_ = std::move(opaque);
    shape.painted_.reset(gdk_cairo_region_create_from_surface(shape.backdrop_.get()));
    shape.peephole_ =
        peephole_of(shape.backdrop_.get(), gtk_widget_get_allocated_width(GTK_WIDGET(shape.view_)),
                    gtk_widget_get_allocated_height(GTK_WIDGET(shape.view_)));
    shape.peephole_colour_ = pixel_at(shape.backdrop_.get(), shape.peephole_.x, shape.peephole_.y);
    shape.cancel_view_check();
    // The window shows nothing yet, so its pixels cannot be read: the view's next drawing is awaited,
    // which the peephole brings about. As under a compositor, the card shows once WebKit draws it.
    // Without a pixel to read, the snapshot is shown at once.
    shape.view_drawn_ = shape.peephole_.width == 0;
    shape.apply();
}

// The view draws once WebKit hands it a frame, and on every expose; each time, until it has drawn the
// page, the view is asked once the drawing is done.
gboolean UncompositedShape::on_view_drawn(GtkWidget*, cairo_t*, gpointer self) {
    auto& shape = *static_cast<UncompositedShape*>(self);
    if (shape.painted_ != nullptr && !shape.view_drawn_ && shape.view_check_ == 0) {
        shape.view_check_ = g_idle_add(check_view_drawn, &shape);
    }
    return FALSE;
}

gboolean UncompositedShape::check_view_drawn(gpointer self) {
    auto& shape = *static_cast<UncompositedShape*>(self);
    shape.view_check_ = 0;
    if (shape.view_draws_the_page()) shape.show_the_whole_page();
    return G_SOURCE_REMOVE;
}

// The window's pixel at the peephole, read back from the screen: the shade off the backdrop that the
// window painted there until the view has drawn the page over it.
bool UncompositedShape::view_draws_the_page() const {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
    if (native == nullptr || painted_ == nullptr || peephole_.width == 0 ||
        !gtk_widget_get_mapped(GTK_WIDGET(window_))) {
        return false;
    }
    const GObjectPtr<GdkPixbuf> shown =
        GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_get_from_window(native, peephole_.x, peephole_.y, 1, 1));
    if (!shown) return false;
    const guchar* rgb = gdk_pixbuf_read_pixels(shown.get());
    const std::uint32_t colour = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    // Anything else there is the screen before the window's first paint there.
    return nearly(colour, peephole_colour_);
}

void UncompositedShape::show_the_whole_page() {
    cancel_view_check();
    view_drawn_ = true;
    apply();
}

void UncompositedShape::cancel_view_check() {
    if (view_check_ != 0) g_source_remove(view_check_);
    view_check_ = 0;
}

void UncompositedShape::apply() {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
    if (native == nullptr) return;  // realize applies it
    if (composited() || snapshot_failed_) {
        gdk_window_shape_combine_region(native, nullptr, 0, 0);
    } else if (painted_ != nullptr && view_drawn_) {
        gdk_window_shape_combine_region(native, painted_.get(), 0, 0);
    } else if (painted_ != nullptr) {
        // Where the view's drawing is read back, a shade off the page until it is drawn.
        const CairoRegionPtr peephole(cairo_region_create_rectangle(&peephole_));
        gdk_window_shape_combine_region(native, peephole.get(), 0, 0);
    } else {
        const CairoRegionPtr nothing(cairo_region_create());
        gdk_window_shape_combine_region(native, nothing.get(), 0, 0);
    }
    gtk_widget_queue_draw(GTK_WIDGET(window_));
}

}  // namespace toolkit::gtk
