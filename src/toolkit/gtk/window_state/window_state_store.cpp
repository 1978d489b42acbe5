#include "toolkit/gtk/window_state/window_state_store.hpp"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "toolkit/gtk/engine/data_folders.hpp"
#include "toolkit/gtk/windows/wayland_surface.hpp"

namespace toolkit::gtk {
namespace {

// Long enough to let a drag or a resize finish, short enough that a crash soon after loses little.
constexpr guint SAVE_DELAY_MS = 500;

std::string folder_of(const std::string& file) {
    return file.substr(0, file.rfind('/'));
}

enum class ReadOutcome { read, absent, failed };

// At most STATE_FILE_LIMIT + 1 bytes, so that the parser can tell an oversized file; only a regular file, so
// that a FIFO or a device in its place cannot block or flood the launch.
ReadOutcome read_state_file(const std::string& path, std::string& text, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ReadOutcome::absent;
        why = path + ": " + std::strerror(errno);
        return ReadOutcome::failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = path + ": not a regular file";
        return ReadOutcome::failed;
    }
    text.assign(backend::STATE_FILE_LIMIT + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = path + ": " + std::strerror(errno);
            ::close(fd);
            return ReadOutcome::failed;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    text.resize(filled);
    return ReadOutcome::read;
}

}  // namespace

std::optional<std::string> window_state_file(std::string_view folder, std::string_view name) {
    if (!is_plain_segment(folder) || !is_plain_segment(name)) return std::nullopt;
    const char* home = g_get_home_dir();
    // The same rule as for website data: the XDG folders are only used when they are absolute UTF-8 paths.
    const auto base = website_data_base(g_get_user_state_dir(), home != nullptr ? home : "", ".local/state");
    if (!base) return std::nullopt;
    std::string file = *base;
    file.append("/").append(folder).append("/window-").append(name).append(".json");
    return file;
}

WindowStateStore::WindowStateStore(std::string_view folder, RememberedState remembered)
    : file_(window_state_file(folder, remembered.name)), names_(std::move(remembered)) {
    if (!file_) return;  // reported at the first save, which cannot be made
    std::string text, why;
    switch (read_state_file(*file_, text, why)) {
        case ReadOutcome::absent:
            return;
        case ReadOutcome::failed:
            report(StateProblem::unreadable, why);
            return;
        case ReadOutcome::read:
            break;
    }
    auto parsed = backend::parse_window_state(text);
    if (!parsed) {
        report(StateProblem::damaged, *file_ + ": " + parsed.error().describe());
        return;
    }
    remembered_ = std::move(parsed).value();
    state_ = *remembered_;
}

WindowStateStore::~WindowStateStore() {
    cancel_pending_save();
}

void WindowStateStore::follow(GtkWindow* window, WebKitWebView* view) {
    window_ = window;
    view_ = view;
    positioned_ = has_window_positions(GTK_WIDGET(window));
    state_.positioned = positioned_;
    // place_window asked for the remembered maximised state, so that one is the user's still.
    maximised_choice_ = backend::MaximisedChoice(remembered_ && remembered_->maximized);
    if (remembered_) webkit_web_view_set_zoom_level(view, remembered_->zoom);
    // Where the window was placed, for a save before it is ever shown.
    take_state();
    configure_ = SignalConnection(window, "configure-event", G_CALLBACK(on_configure), this);
    window_state_ = SignalConnection(window, "window-state-event", G_CALLBACK(on_window_state), this);
    active_ = SignalConnection(window, "notify::is-active", G_CALLBACK(on_active), this);
    zoom_ = SignalConnection(view, "notify::zoom-level", G_CALLBACK(on_zoom), this);
    page_enters_full_screen_ =
        SignalConnection(view, "enter-fullscreen", G_CALLBACK(on_page_enters_full_screen), this);
    page_leaves_full_screen_ =
        SignalConnection(view, "leave-fullscreen", G_CALLBACK(on_page_leaves_full_screen), this);
    delete_ = SignalConnection(window, "delete-event", G_CALLBACK(on_delete), this);
}

gboolean WindowStateStore::on_configure(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto& memory = *static_cast<WindowStateStore*>(self);
    if (memory.restoring_) {
        // The window manager may report the full-screen or maximised size once more after the state has
        // changed, before the size it gives back: only a size of another kind, or the normal size itself,
        // ends the wait.
        gint width = 0, height = 0;
        gtk_window_get_size(memory.window_, &width, &height);
        const bool managed = width == memory.managed_width_ && height == memory.managed_height_;
        const bool normal = width == memory.state_.normal.width && height == memory.state_.normal.height;
        if (!managed || normal) memory.restoring_ = false;
    }
    memory.note_normal_size(widget);
    memory.changed();
    return FALSE;
}

gboolean WindowStateStore::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    auto& memory = *static_cast<WindowStateStore*>(self);
    const bool was_resized_by_manager = memory.state_.maximized || memory.full_screen_;
    memory.state_.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    memory.full_screen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    memory.maximised_choice_.state_changed(memory.state_.maximized);
    // The window manager reports the state first and the size it gives back after it.
    if (was_resized_by_manager && !memory.state_.maximized && !memory.full_screen_) {
        memory.restoring_ = true;
        gtk_window_get_size(memory.window_, &memory.managed_width_, &memory.managed_height_);
    }
    // A page's own full screen (requestFullscreen) is not the user's choice: the next launch keeps to what
    // the user chose last.
    if (!memory.full_screen_ || !memory.page_full_screen_) memory.state_.fullscreen = memory.full_screen_;
    memory.changed();
    return FALSE;
}

void WindowStateStore::on_active(GObject* window, GParamSpec*, gpointer self) {
    static_cast<WindowStateStore*>(self)->note_normal_size(GTK_WIDGET(window));
}

// GNOME on Wayland configures a window too large for its screen once at its normal size and then maximises
// it, before giving it the focus: only a window with the focus counts as seen by the user.
void WindowStateStore::note_normal_size(GtkWidget* widget) {
    if (gtk_widget_get_mapped(widget) && gtk_window_is_active(GTK_WINDOW(widget)) && !state_.maximized &&
        !full_screen_)
        maximised_choice_.seen_at_normal_size();
}

// WebKit's own handlers, which run after these, make the window full screen and bring it back.
gboolean WindowStateStore::on_page_enters_full_screen(WebKitWebView*, gpointer self) {
    static_cast<WindowStateStore*>(self)->page_full_screen_ = true;
    return FALSE;
}

gboolean WindowStateStore::on_page_leaves_full_screen(WebKitWebView*, gpointer self) {
    static_cast<WindowStateStore*>(self)->page_full_screen_ = false;
    return FALSE;
}

void WindowStateStore::on_zoom(GObject*, GParamSpec*, gpointer self) {
    static_cast<WindowStateStore*>(self)->changed();
}

void WindowStateStore::changed() {
    cancel_pending_save();
    pending_save_ = g_timeout_add(
        SAVE_DELAY_MS,
        [](gpointer self) -> gboolean {
            auto& memory = *static_cast<WindowStateStore*>(self);
            memory.pending_save_ = 0;
            memory.save_now();
            return G_SOURCE_REMOVE;
        },
        this);
}

void WindowStateStore::cancel_pending_save() {
    if (pending_save_ != 0) g_source_remove(std::exchange(pending_save_, 0));
}

void WindowStateStore::take_state() {
    // The window manager reports a maximised window's state and its new size in either order; read when
    // things have settled, and only while the window has its normal size, the position and size are the
    // ones to come back to.
    if (!state_.maximized && !full_screen_ && !restoring_) {
        gint x = 0, y = 0, width = 0, height = 0;
        if (positioned_) gtk_window_get_position(window_, &x, &y);
        gtk_window_get_size(window_, &width, &height);
        if (width > 0 && height > 0) state_.normal = LogicalRect{x, y, width, height};
    }
    state_.zoom = std::clamp(webkit_web_view_get_zoom_level(view_), MIN_PAGE_ZOOM, MAX_PAGE_ZOOM);
}

gboolean WindowStateStore::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<WindowStateStore*>(self)->take_state();
    return FALSE;
}

void WindowStateStore::save_now() {
    cancel_pending_save();
    // A window on its way out has been hidden already, and GTK has forgotten where it was: its last state
    // was taken when it was asked to close.
    if (window_ != nullptr && gtk_widget_get_visible(GTK_WIDGET(window_))) take_state();
    if (!file_) {
        report(StateProblem::unsaved,
               "no folder for it: the XDG state folder and the home folder give no absolute UTF-8 path");
        return;
    }
    backend::WindowState kept = state_;
    kept.maximized = maximised_choice_.remembered();
    const std::string text = backend::format_window_state(kept);
    const std::string folder = folder_of(*file_);
    g_autoptr(GError) error = nullptr;
    // CONSISTENT: a temporary file beside it, flushed and renamed over the old one, so a reader sees the old
    // state or the new one and never a part.
    const bool saved = g_mkdir_with_parents(folder.c_str(), 0700) == 0 &&
                       g_file_set_contents_full(file_->c_str(), text.data(), static_cast<gssize>(text.size()),
                                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error);
    if (saved) {
        unsaved_reported_ = false;
        return;
    }
    std::string why = error != nullptr ? std::string(error->message) : folder + ": " + std::strerror(errno);
    report(StateProblem::unsaved, why);
}

void WindowStateStore::report(StateProblem problem, const std::string& description) {
    // A folder that cannot be written stays so: one line until a save succeeds again.
    if (problem == StateProblem::unsaved) {
        if (unsaved_reported_) return;
        unsaved_reported_ = true;
    }
    if (names_.on_problem) names_.on_problem(problem, description);
}

}  // namespace toolkit::gtk
