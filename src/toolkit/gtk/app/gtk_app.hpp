#pragma once
// The running application on GTK: the GLib main loop, the one web context, and the open windows by label.

#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/app.hpp"
#include "toolkit/backend/windows/window_registry.hpp"
#include "toolkit/builder.hpp"
#include "toolkit/gtk/appearance/appearance.hpp"
#include "toolkit/gtk/menu/app_menu.hpp"
#include "toolkit/gtk/page/spell_checking.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"

namespace toolkit::gtk {

class WebWindow;

class GtkApp final : public AppBackend, public std::enable_shared_from_this<GtkApp> {
public:
    // After GTK is initialised, on the main thread.
    GtkApp(BuilderConfig config, Context context, GObjectPtr<WebKitWebContext> web_context);

    // Builds the default application menu when the configuration asks for it; part of the build step.
    Result<> create_menu();
    // Names the application's folders of its own (website data, window state).
    const std::string& package_name() const noexcept { return context_.package_name; }
    // Null when the application has no menu.
    const AppMenu* menu() const noexcept { return menu_.get(); }
    // Called by a window whose native window has been destroyed; the last one ends the application.
    void window_destroyed(const std::string& label);
    // Called by a window that was asked to close, before its page is asked: every close request (the close
    // button, Close Window, quitting) passes here first while the window and its web view are whole, the
    // place to keep a window's final state. The last window's close request begins quitting.
    void window_close_requested(const std::string& label);
    // Called by a window whose page kept it open: a quit in progress ends there.
    void window_kept_open();
    // The quit command: closes every window, asking their pages first (see PageCloseRequest); once the last
    // one is gone the process writes its website data and exits with status 0.
    void quit();
    // For SIGTERM, SIGINT and SIGHUP: the first quits as quit() does; one that comes while a quit is under
    // way ends the event loop at once.
    void quit_on_signal();
    using AppBackend::quitting;  // true from the user's quit (or last close) on, until a page keeps a window
                                 // open
    const Context& context() const noexcept { return context_; }
    Appearance appearance() const noexcept { return appearance_.current(); }
    // A later launch on the same website data asked for this one: brings the shown windows to the front.
    // False, presenting nothing, while quitting: the launch that asked then waits for this process to end.
    bool present_shown_windows(const std::string& activation_token);
    // Keeps a closed window's native objects until the process exits. For the windows that close on the way
    // out: see web_window.cpp.
    void keep_until_exit(std::shared_ptr<const void> remains) {
        kept_until_exit_.push_back(std::move(remains));
    }

private:
    Result<> post_impl(Task task) override;
    std::optional<Window> find_window_impl(std::string_view label) override;
    Result<Window> create_window_impl(WindowDescription description) override;
    Result<> open_url_externally_impl(std::string_view url) override;
    [[noreturn]] void run_impl() override;

    void appearance_changed(Appearance now);
    // Hides AppBackend's: every change of the quitting state is also shown to later launches (see
    // mark_instance_quitting).
    void set_quitting(bool quitting);
    void close_windows_for_quit();
    // Ends the event loop; the process then exits (see run_impl). Posting is refused from now on.
    void end_event_loop();

    BuilderConfig config_;
    const Context context_;
    GObjectPtr<WebKitWebContext> web_context_;
    backend::WindowRegistry<WebWindow> windows_;
    std::atomic<bool> accepting_tasks_{true};
    SystemAppearance appearance_;
    std::unique_ptr<AppMenu> menu_;
    std::vector<std::shared_ptr<const void>> kept_until_exit_;
    // The application lives until the process exits, longer than any of its windows' views.
    SpellCheckingOnFirstInput spelling_;
};

}  // namespace toolkit::gtk
