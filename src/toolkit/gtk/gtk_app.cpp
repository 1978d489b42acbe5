#include "toolkit/gtk/gtk_app.hpp"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "toolkit/backend/partial_download.hpp"
#include "toolkit/gtk/external_opener.hpp"
#include "toolkit/gtk/web_window.hpp"
#include "toolkit/setup_hook.hpp"

namespace toolkit::gtk {
namespace {

// The default main context owns the idle source; the source owns the task until it has run, or until the
// context drops the source unrun, and frees it through the destroy notify either way.
void queue_on_main_loop(Task task) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<Task*>(data))();
            return G_SOURCE_REMOVE;
        },
        new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace

GtkApp::GtkApp(BuilderConfig config, Context context, GObjectPtr<WebKitWebContext> web_context)
    : AppBackend(config.external_opener),
      config_(std::move(config)),
      context_(std::move(context)),
      web_context_(std::move(web_context)),
      appearance_([this](Appearance now) { appearance_changed(now); }) {}

Result<> GtkApp::create_menu() {
    if (!config_.default_menu) return {};
    auto menu = AppMenu::create(default_menu(context_.product_name, MenuPlatform::linux_desktop),
                                context_.product_name, context_.version, [this] { quit(); });
    if (!menu) return base::Unexpected<Error>{std::move(menu).error()};
    menu_ = std::move(menu).value();
    return {};
}

Result<> GtkApp::post_impl(Task task) {
    if (!accepting_tasks_.load(std::memory_order_acquire)) return fail("the event loop no longer accepts tasks");
    queue_on_main_loop(std::move(task));
    return {};
}

std::optional<Window> GtkApp::find_window_impl(std::string_view label) {
    const auto found = windows_.find(label);
    if (found == windows_.end()) return std::nullopt;
    return Window(found->second);
}

Result<Window> GtkApp::create_window_impl(WindowDescription description) {
    std::string label = description.label;
    auto created = WebWindow::create(shared_from_this(), web_context_.get(), std::move(description));
    if (!created) return base::Unexpected<Error>{std::move(created).error()};
    std::shared_ptr<WebWindow> window = std::move(created).value();
    windows_.emplace(std::move(label), window);
    return Window(std::move(window));
}

Result<> GtkApp::open_url_externally_impl(std::string_view url) { return open_uri_with_default_handler(url); }

void GtkApp::window_destroyed(const std::string& label) {
    windows_.erase(label);
    if (windows_.empty()) quit();
}

void GtkApp::quit() {
    // The process leaves without closing its windows, so their remembered states are written here.
    for (const auto& [label, window] : windows_) window->save_state();
    accepting_tasks_.store(false, std::memory_order_release);
    if (gtk_main_level() > 0) gtk_main_quit();
}

void GtkApp::run_impl() {
    queue_on_main_loop([self = shared_from_this()] { run_setup_hook(self->config_.setup, AppHandle(self)); });
    gtk_main();
    // The loop has ended, so every window is gone. The process leaves with _exit: exit() would run the
    // atexit handlers and static destructors of GTK and WebKit, whose teardown of the web and network
    // processes can block on IPC with processes that are already going. WebKit's child processes end on
    // their own when their connection to this process closes; the website data they hold has been written
    // to disk by then (cookies on every change, local storage and IndexedDB before the view closed).
    // A download still running when the loop ended leaves no partial file.
    backend::remove_unfinished_downloads();
    std::fflush(nullptr);
    _exit(0);
}

void GtkApp::appearance_changed(Appearance now) {
    std::vector<std::shared_ptr<WebWindow>> windows;
    windows.reserve(windows_.size());
    for (const auto& [label, window] : windows_) windows.push_back(window);
    for (const auto& window : windows) window->raise(AppearanceChanged{now});
}

}  // namespace toolkit::gtk
