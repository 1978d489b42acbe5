#pragma once
// A window's state kept from one launch to the next: read from a file in the XDG state folder when the window
// is created, written back shortly after each change of its size, position (where the platform has one),
// maximised state (the user's, not one the window manager chose for a window too large for its screen),
// full-screen state (the user's full screen, not one a page asked for) or page zoom, and when the window
// closes or the application quits.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/backend/window_state/maximised_choice.hpp"
#include "toolkit/backend/window_state/window_state.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"
#include "toolkit/window_description.hpp"

namespace toolkit::gtk {

// Where the state named `name` lives: the XDG state folder (an absolute UTF-8 XDG_STATE_HOME, else
// ~/.local/state) under `folder`. None when there is no usable folder, or the names are not plain segments.
std::optional<std::string> window_state_file(std::string_view folder, std::string_view name);

class WindowStateStore {
public:
    // Reads the state remembered for `remembered.name`; a damaged or unreadable file is reported and read as
    // none.
    WindowStateStore(std::string_view folder, RememberedState remembered);
    ~WindowStateStore();
    WindowStateStore(const WindowStateStore&) = delete;
    WindowStateStore& operator=(const WindowStateStore&) = delete;

    // None at a first launch, and whenever what was saved cannot be used.
    const std::optional<backend::WindowState>& remembered() const noexcept { return remembered_; }

    // Gives the view its remembered zoom and from then on saves the window's changes, each a short while
    // after the last of a burst (a drag is many moves). Called once, before the window is shown.
    void follow(GtkWindow* window, WebKitWebView* view);
    // Saves what the window holds now, at once; a save that was waiting is not made again.
    void save_now();

private:
    static gboolean on_configure(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean on_window_state(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
    static gboolean on_page_enters_full_screen(WebKitWebView* view, gpointer self);
    static gboolean on_page_leaves_full_screen(WebKitWebView* view, gpointer self);
    static void on_zoom(GObject* view, GParamSpec* property, gpointer self);
    static void on_active(GObject* window, GParamSpec* property, gpointer self);
    static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);
    // Reads the window's normal position and size (unless it is maximised or full screen) and its zoom.
    void take_state();
    void note_normal_size(GtkWidget* widget);
    void changed();
    void cancel_pending_save();
    void report(StateProblem problem, const std::string& description);

    std::optional<std::string> file_;
    RememberedState names_;
    std::optional<backend::WindowState> remembered_;
    backend::WindowState state_;
    bool unsaved_reported_ = false;
    // Where the platform gives windows no position (Wayland), none is kept.
    bool positioned_ = true;
    backend::MaximisedChoice maximised_choice_{false};
    bool full_screen_ = false;       // the window's, whoever asked for it
    bool page_full_screen_ = false;  // between the page's enter and leave
    // From leaving full screen or maximised until the window manager reports the size it gives back: until
    // then GTK still reports the full-screen or maximised size, which is not the size to come back to.
    bool restoring_ = false;
    // The size the window had while full screen or maximised, read as it left that state.
    gint managed_width_ = 0;
    gint managed_height_ = 0;

    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    guint pending_save_ = 0;
    SignalConnection configure_;
    SignalConnection window_state_;
    SignalConnection active_;
    SignalConnection zoom_;
    SignalConnection page_enters_full_screen_;
    SignalConnection page_leaves_full_screen_;
    SignalConnection delete_;
};

}  // namespace toolkit::gtk
