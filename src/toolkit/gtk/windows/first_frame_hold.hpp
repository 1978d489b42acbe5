#pragma once
// WebKit paints a page only into a mapped window, and its first frame comes some 100 ms after the map: a
// window created hidden would show an empty frame that long when it is first shown. On X11 such a window is
// mapped out of sight instead (at opacity 0 where a compositing manager runs, else shaped to nothing; clicks
// go through it either way), until the page has rendered while visible and the web view has drawn that frame;
// then it is made visible where it is, with that frame. (Unmapping it would cost the frame: WebKit draws
// again from nothing after a new map.) Without a compositing manager the window keeps no X background from
// then until its background is next set, so that an exposure shows what was there until GTK draws.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "toolkit/gtk/support/gobject_ptr.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

class FirstFrameHold {
public:
    // For a realised, unmapped `window` holding `view`.
    FirstFrameHold(GtkWindow* window, WebKitWebView* view);
    ~FirstFrameHold();
    FirstFrameHold(const FirstFrameHold&) = delete;
    FirstFrameHold& operator=(const FirstFrameHold&) = delete;

    // Whether the window can be held at all: an X11 window with the shape extension.
    static bool available(GtkWindow* window);
    // Maps the window out of sight and calls `drawn` once the view has drawn the page's first frame, the
    // window then made visible; at once when the page's web process ends or stops answering, and after
    // LONGEST_HOLD_MS at the latest. Once only.
    void start(std::function<void()> drawn);
    // Stops watching, for a window being destroyed; `drawn` is not called.
    void release();

private:
    static void on_rendered(GObject* view, GAsyncResult* result, gpointer self);
    static void on_invalidated(GdkWindow* window, cairo_region_t* region);
    static gboolean on_draw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static void on_after_paint(GdkFrameClock* clock, gpointer self);
    static void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
    static void on_responsive(GObject* view, GParamSpec* property, gpointer self);
    static gboolean on_longest_hold(gpointer self);
    void run_script();
    void finish();

    // The steps after the map, in order: the page ran its second rendering update while visible, WebKit then
    // asked for its view to be drawn (it has the frame), GTK drew the view, and that paint went to the X
    // server.
    enum class Stage { idle, rendering, rendered, invalidated, drawn, done };
    Stage stage_ = Stage::idle;
    bool composited_ = false;  // held at opacity 0, else shaped to nothing
    GtkWindow* window_;
    WebKitWebView* view_;
    std::function<void()> drawn_;
    GObjectPtr<GCancellable> script_;
    int script_runs_ = 0;
    GdkWindow* view_window_ = nullptr;  // the view's own window, while its invalidations are watched
    guint longest_hold_ = 0;
    SignalConnection draw_;
    SignalConnection terminated_;
    SignalConnection responsive_;
    SignalConnection after_paint_;
};

}  // namespace toolkit::gtk
