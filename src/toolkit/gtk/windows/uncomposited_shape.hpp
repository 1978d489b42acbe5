#pragma once
// A transparent window on a screen that composites nothing. X shows a clear pixel there as black, so the
// window is shaped to what its page paints: nothing until the page has loaded (the desktop shows, as
// under a compositor before the first frame), then the page's own pixels of more than half opacity,
// painted as the window's backdrop, so that no pixel inside the shape is ever shown unpainted.
// The backdrop is a snapshot, whose text is smoothed a shade differently from the view's own drawing,
// which comes later: so until the view has drawn the page, the window shows only a pixel or two of it,
// painted a shade off, and takes the page's whole shape once the screen shows the view's drawing there.
// Compositing that starts or stops later is followed.

#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>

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
    static gboolean on_view_drawn(GtkWidget* view, cairo_t* cr, gpointer self);
    static gboolean check_view_drawn(gpointer self);

    bool composited() const;
    void take_snapshot();
    bool view_draws_the_page() const;
    void show_the_whole_page();
    void cancel_view_check();
    void apply();

    GtkWindow* window_;
    WebKitWebView* view_;
    bool loaded_ = false;
    bool snapshot_failed_ = false;
    CairoSurfacePtr backdrop_;           // the page's opaque pixels, once a snapshot came back
    CairoRegionPtr painted_;             // where the backdrop has pixels
    cairo_rectangle_int_t peephole_{};   // a pixel or two of painted_, shown until the view draws the page
    std::uint32_t peephole_colour_ = 0;  // the backdrop's ARGB there
    bool view_drawn_ = false;            // the view itself has drawn the page, at the peephole
    guint view_check_ = 0;               // an idle check of the view's drawing, once it drew
    GObjectPtr<GCancellable> snapshot_;  // the snapshot under way, if any
    SignalConnection realize_;
    SignalConnection draw_;
    SignalConnection view_draw_;
    SignalConnection load_changed_;
    SignalConnection composited_changed_;
};

}  // namespace toolkit::gtk
