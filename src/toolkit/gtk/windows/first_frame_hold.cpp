#include "toolkit/gtk/windows/first_frame_hold.hpp"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include <utility>

namespace toolkit::gtk {
namespace {

// A page whose process ends or stops answering is shown at once, as it is; this bound is only for one that
// answers and still draws nothing, and is as long as the boot screen's own.
constexpr guint LONGEST_HOLD_MS = 15000;
constexpr const char* world = "toolkit-first-frame";
constexpr int MOST_SCRIPT_RUNS = 3;
constexpr const char* owner_key = "toolkit-first-frame-hold";
// Resolves in the page's second rendering update while it is visible (a hidden page runs none): WebKit runs
// it once the first one's frame is composited, and that frame reaches the view right after.
constexpr const char* rendering_update =
    "const frame = () => new Promise(resolve => requestAnimationFrame(() => resolve())); await frame(); "
    "await frame();";

// Set directly on the X window: a shape GDK knew of would also stop GTK from drawing the window, and WebKit's
// frame is only counted once the view has drawn it.
void shape_to_nothing(GdkWindow* native, int kind, bool nothing) {
    Display* display = GDK_WINDOW_XDISPLAY(native);
    const ::Window window = GDK_WINDOW_XID(native);
    if (nothing) {
        XShapeCombineRectangles(display, window, kind, 0, 0, nullptr, 0, ShapeSet, YXBanded);
    } else {
        XShapeCombineMask(display, window, kind, 0, 0, None, ShapeSet);
    }
}

// Written directly for the same reason; a compositing manager draws nothing of a window of opacity 0, but
// its contents are kept, drawn as they come.
void set_opacity_zero(GdkWindow* native, bool zero) {
    Display* display = GDK_WINDOW_XDISPLAY(native);
    const ::Window window = GDK_WINDOW_XID(native);
    const Atom opacity =
        gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(native), "_NET_WM_WINDOW_OPACITY");
    if (zero) {
        const unsigned long none = 0;
        XChangeProperty(display, window, opacity, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&none), 1);
    } else {
        XDeleteProperty(display, window, opacity);
    }
}

}  // namespace

FirstFrameHold::FirstFrameHold(GtkWindow* window, WebKitWebView* view) : window_(window), view_(view) {}

FirstFrameHold::~FirstFrameHold() {
    release();
}

bool FirstFrameHold::available(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (!GDK_IS_X11_DISPLAY(display)) return false;
    int event_base = 0, error_base = 0;
    return XShapeQueryExtension(GDK_DISPLAY_XDISPLAY(display), &event_base, &error_base) != False;
}

void FirstFrameHold::start(std::function<void()> drawn) {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_));
    if (stage_ != Stage::idle || native == nullptr) return;
    drawn_ = std::move(drawn);
    composited_ = gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(window_))) != FALSE;
    shape_to_nothing(native, ShapeInput, true);
    // Also without a compositing manager: it says to anyone looking that the window shows nothing, and one
    // that starts meanwhile draws nothing of it either.
    set_opacity_zero(native, true);
    if (!composited_) {
        shape_to_nothing(native, ShapeBounding, true);
        // The X server keeps nothing of a window's hidden parts: when the shape goes, whatever it exposes
        // (also later, when a window manager's frame follows the new shape) is left as it was on screen
        // until GTK draws the frame there, rather than filled with the window's background first.
        XSetWindowBackgroundPixmap(GDK_WINDOW_XDISPLAY(native), GDK_WINDOW_XID(native), None);
    }
    gtk_widget_show(GTK_WIDGET(window_));

    stage_ = Stage::rendering;
    draw_ = SignalConnection(view_, "draw", G_CALLBACK(on_draw), this);
    terminated_ = SignalConnection(view_, "web-process-terminated", G_CALLBACK(on_terminated), this);
    responsive_ =
        SignalConnection(view_, "notify::is-web-process-responsive", G_CALLBACK(on_responsive), this);
    after_paint_ =
        SignalConnection(gdk_window_get_frame_clock(native), "after-paint", G_CALLBACK(on_after_paint), this);
    longest_hold_ = g_timeout_add(LONGEST_HOLD_MS, on_longest_hold, this);
    run_script();
}

void FirstFrameHold::run_script() {
    script_ = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    webkit_web_view_call_async_javascript_function(view_, rendering_update, -1, nullptr, world, nullptr,
                                                   script_.get(), on_rendered, this);
}

void FirstFrameHold::release() {
    // The script's callback sees the cancellation and leaves this object alone.
    if (script_) g_cancellable_cancel(script_.get());
    script_.reset();
    if (view_window_ != nullptr) {
        gdk_window_set_invalidate_handler(view_window_, nullptr);
        g_object_set_data(G_OBJECT(view_window_), owner_key, nullptr);
        view_window_ = nullptr;
    }
    if (longest_hold_ != 0) g_source_remove(longest_hold_);
    longest_hold_ = 0;
    draw_.disconnect();
    terminated_.disconnect();
    responsive_.disconnect();
    after_paint_.disconnect();
    drawn_ = nullptr;
}

void FirstFrameHold::on_rendered(GObject* view, GAsyncResult* result, gpointer self) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(JSCValue) value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    auto& hold = *static_cast<FirstFrameHold*>(self);
    hold.script_.reset();
    if (hold.stage_ != Stage::rendering) return;
    if (error != nullptr) {
        // The document was replaced meanwhile: the next one is asked, a few times, and then the longest hold
        // applies.
        if (++hold.script_runs_ < MOST_SCRIPT_RUNS) hold.run_script();
        return;
    }
    // By that second update WebKit has composited the first one's frame, which reaches the view next: WebKit
    // then invalidates the view's window.
    GdkWindow* view_window = gtk_widget_get_window(GTK_WIDGET(hold.view_));
    if (view_window == nullptr) return;
    hold.stage_ = Stage::rendered;
    hold.view_window_ = view_window;
    g_object_set_data(G_OBJECT(view_window), owner_key, &hold);
    gdk_window_set_invalidate_handler(view_window, on_invalidated);
}

void FirstFrameHold::on_invalidated(GdkWindow* window, cairo_region_t*) {
    auto* hold = static_cast<FirstFrameHold*>(g_object_get_data(G_OBJECT(window), owner_key));
    if (hold != nullptr && hold->stage_ == Stage::rendered) hold->stage_ = Stage::invalidated;
}

gboolean FirstFrameHold::on_draw(GtkWidget*, cairo_t*, gpointer self) {
    auto& hold = *static_cast<FirstFrameHold*>(self);
    if (hold.stage_ == Stage::invalidated) hold.stage_ = Stage::drawn;
    return FALSE;
}

void FirstFrameHold::on_after_paint(GdkFrameClock*, gpointer self) {
    auto& hold = *static_cast<FirstFrameHold*>(self);
    if (hold.stage_ == Stage::drawn) hold.finish();
}

void FirstFrameHold::on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
    static_cast<FirstFrameHold*>(self)->finish();
}

void FirstFrameHold::on_responsive(GObject* view, GParamSpec*, gpointer self) {
    if (!webkit_web_view_get_is_web_process_responsive(WEBKIT_WEB_VIEW(view))) {
        static_cast<FirstFrameHold*>(self)->finish();
    }
}

gboolean FirstFrameHold::on_longest_hold(gpointer self) {
    auto& hold = *static_cast<FirstFrameHold*>(self);
    hold.longest_hold_ = 0;
    hold.finish();
    return G_SOURCE_REMOVE;
}

void FirstFrameHold::finish() {
    stage_ = Stage::done;
    auto drawn = std::move(drawn_);
    release();
    if (GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_))) {
        Display* display = GDK_WINDOW_XDISPLAY(native);
        set_opacity_zero(native, false);
        if (!composited_) {
            // Drawn again at once, not at the server's exposure: where no window manager frames the window,
            // its pixels are on screen from here.
            shape_to_nothing(native, ShapeBounding, false);
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gdk_window_invalidate_rect(native, nullptr, TRUE);
            gdk_window_process_updates(native, TRUE);
            G_GNUC_END_IGNORE_DEPRECATIONS
        }
        shape_to_nothing(native, ShapeInput, false);
        XFlush(display);
    }
    if (drawn) drawn();
}

}  // namespace toolkit::gtk
