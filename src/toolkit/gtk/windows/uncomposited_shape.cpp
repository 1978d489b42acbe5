#include "toolkit/gtk/windows/uncomposited_shape.hpp"

#include <cstdint>

namespace toolkit::gtk {
namespace {

// The snapshot's pixels of more than half opacity, made opaque with their own colour (X shows the colour
// and ignores alpha); the rest cleared. Edge pixels then show the page's colour, not a darkened one.
cairo_surface_t* opaque_pixels_of(cairo_surface_t* snapshot) {
    if (cairo_surface_get_type(snapshot) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    const int width = cairo_image_surface_get_width(snapshot);
    const int height = cairo_image_surface_get_height(snapshot);
    cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    double scale_x = 1, scale_y = 1;
    cairo_surface_get_device_scale(snapshot, &scale_x, &scale_y);
    cairo_surface_set_device_scale(opaque, scale_x, scale_y);
    cairo_t* cr = cairo_create(opaque);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, snapshot, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(opaque);
    unsigned char* data = cairo_image_surface_get_data(opaque);
    const int stride = cairo_image_surface_get_stride(opaque);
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
    cairo_surface_mark_dirty(opaque);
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

UncompositedShape::~UncompositedShape() { release(); }

void UncompositedShape::release() {
    // The snapshot's callback sees the cancellation and leaves this object alone.
    if (snapshot_) g_cancellable_cancel(snapshot_.get());
    snapshot_.reset();
    realize_.disconnect();
    draw_.disconnect();
    load_changed_.disconnect();
    composited_changed_.disconnect();
    if (painted_ != nullptr) cairo_region_destroy(painted_);
    painted_ = nullptr;
    if (backdrop_ != nullptr) cairo_surface_destroy(backdrop_);
    backdrop_ = nullptr;
}

bool UncompositedShape::composited() const {
    return gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(window_))) != FALSE;
}

// Applied on realize, before GDK asks for the map, so the first frame on screen is already shaped.
void UncompositedShape::on_realize(GtkWidget*, gpointer self) { static_cast<UncompositedShape*>(self)->apply(); }

gboolean UncompositedShape::on_draw(GtkWidget*, cairo_t* cr, gpointer self) {
    auto& shape = *static_cast<UncompositedShape*>(self);
    if (shape.backdrop_ != nullptr && !shape.composited()) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, shape.backdrop_, 0, 0);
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
    webkit_web_view_get_snapshot(view_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND,
                                 snapshot_.get(), on_snapshot, this);
}

void UncompositedShape::on_snapshot(GObject* view, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    cairo_surface_t* snapshot = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        g_error_free(error);
        return;  // released, or a newer snapshot is under way
    }
    g_clear_error(&error);
    auto& shape = *static_cast<UncompositedShape*>(self);
    shape.snapshot_.reset();
    cairo_surface_t* opaque = snapshot != nullptr ? opaque_pixels_of(snapshot) : nullptr;
    if (snapshot != nullptr) cairo_surface_destroy(snapshot);
    if (opaque == nullptr) {
        // Better a window with black corners than one that never shows.
        shape.snapshot_failed_ = true;
        shape.apply();
        return;
    }
    if (shape.backdrop_ != nullptr) cairo_surface_destroy(shape.backdrop_);
    if (shape.painted_ != nullptr) cairo_region_destroy(shape.painted_);
    shape.backdrop_ = opaque;
    shape.painted_ = gdk_cairo_region_create_from_surface(opaque);
    shape.apply();
}

void UncompositedShape::apply() {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
    if (native == nullptr) return;  // realize applies it
    if (composited() || snapshot_failed_) {
        gdk_window_shape_combine_region(native, nullptr, 0, 0);
    } else if (painted_ != nullptr) {
        gdk_window_shape_combine_region(native, painted_, 0, 0);
    } else {
        cairo_region_t* nothing = cairo_region_create();
        gdk_window_shape_combine_region(native, nothing, 0, 0);
        cairo_region_destroy(nothing);
    }
    gtk_widget_queue_draw(GTK_WIDGET(window_));
}

}  // namespace toolkit::gtk
