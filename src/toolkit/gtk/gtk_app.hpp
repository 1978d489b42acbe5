#pragma once
// The running application on GTK: the GLib main loop, the one web context, and the open windows by label.

#include <webkit2/webkit2.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "toolkit/app.hpp"
#include "toolkit/builder.hpp"
#include "toolkit/gtk/appearance.hpp"
#include "toolkit/gtk/gobject_ptr.hpp"
#include "toolkit/gtk/menu_bar.hpp"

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
    // Ends the event loop; the process then exits with status 0. Posting is refused from now on.
    void quit();
    // True from the start of quit() on.
    bool quitting() const noexcept { return !accepting_tasks_.load(std::memory_order_acquire); }
    const Context& context() const noexcept { return context_; }
    Appearance appearance() const noexcept { return appearance_.current(); }

private:
    Result<> post_impl(Task task) override;
    std::optional<Window> find_window_impl(std::string_view label) override;
    Result<Window> create_window_impl(WindowDescription description) override;
    Result<> open_url_externally_impl(std::string_view url) override;
    [[noreturn]] void run_impl() override;

    void appearance_changed(Appearance now);

    BuilderConfig config_;
    const Context context_;
    GObjectPtr<WebKitWebContext> web_context_;
    std::map<std::string, std::shared_ptr<WebWindow>, std::less<>> windows_;  // open windows, hidden ones too
    std::atomic<bool> accepting_tasks_{true};
    SystemAppearance appearance_;
    std::unique_ptr<AppMenu> menu_;
};

}  // namespace toolkit::gtk
