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

}  // namespace

UncompositedShape::UncompositedShape(GtkWindow* window, WebKitWebView* view) : window_(window), view_(view) {
    realize_ = SignalConnection(window, "realize", G_CALLBACK(on_realize), this);
    draw_ = SignalConnection(window, "draw", G_CALLBACK(on_draw), this);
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
    realize_.disconnect();
    draw_.disconnect();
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
    shape.apply();
}

void UncompositedShape::apply() {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
    if (native == nullptr) return;  // realize applies it
    if (composited() || snapshot_failed_) {
        gdk_window_shape_combine_region(native, nullptr, 0, 0);
    } else if (painted_ != nullptr) {
        gdk_window_shape_combine_region(native, painted_.get(), 0, 0);
    } else {
        const CairoRegionPtr nothing(cairo_region_create());
        gdk_window_shape_combine_region(native, nothing.get(), 0, 0);
    }
    gtk_widget_queue_draw(GTK_WIDGET(window_));
}

}  // namespace toolkit::gtk
