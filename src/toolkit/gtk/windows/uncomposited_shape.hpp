#pragma once
// A transparent window on a screen that composites nothing. X shows a clear pixel there as black, so the
// window is shaped to what its page paints: nothing until the page has loaded (the desktop shows, as
// under a compositor before the first frame), then the page's own pixels of more than half opacity,
// painted as the window's backdrop, so that no pixel inside the shape is ever shown unpainted.
// Compositing that starts or stops later is followed.

#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "toolkit/gtk/support/cairo_ptr.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

class UncompositedShape {
public:
    // Call before the window is realised.
    UncompositedShape(GtkWindow* window, WebKitWebView* view);
    ~UncompositedShape();
    UncompositedShape(const UncompositedShape&) = delete;
    UncompositedShape& operator=(const UncompositedShape&) = delete;

    // Stops following the window, which is being destroyed.
    void release();

private:
    static void on_realize(GtkWidget* widget, gpointer self);
    static gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void on_composited_changed(GdkScreen* screen, gpointer self);
    static void on_snapshot(GObject* view, GAsyncResult* result, gpointer self);

    bool composited() const;
    void take_snapshot();
    void apply();

    GtkWindow* window_;
    WebKitWebView* view_;
    bool loaded_ = false;
    bool snapshot_failed_ = false;
    CairoSurfacePtr backdrop_;           // the page's opaque pixels, once a snapshot came back
    CairoRegionPtr painted_;             // where the backdrop has pixels
    GObjectPtr<GCancellable> snapshot_;  // the snapshot under way, if any
    SignalConnection realize_;
    SignalConnection draw_;
    SignalConnection load_changed_;
    SignalConnection composited_changed_;
};

}  // namespace toolkit::gtk
