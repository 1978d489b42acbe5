#include "toolkit/gtk/app/gtk_app.hpp"

#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "toolkit/backend/app/setup_hook.hpp"
#include "toolkit/backend/downloads/partial_download.hpp"
#include "toolkit/gtk/app/freed_memory.hpp"
#include "toolkit/gtk/app/quit_signals.hpp"
#include "toolkit/gtk/downloads/downloads.hpp"
#include "toolkit/gtk/engine/website_data_flush.hpp"
#include "toolkit/gtk/navigation/external_opener.hpp"
#include "toolkit/gtk/page/spell_checking.hpp"
#include "toolkit/gtk/single_instance/instance_handover.hpp"
#include "toolkit/gtk/windows/web_window.hpp"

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
      appearance_([this](Appearance now) { appearance_changed(now); }),
      spelling_(web_context_.get()) {}

Result<> GtkApp::create_menu() {
    if (!config_.default_menu) return {};
    auto menu = AppMenu::create(default_menu(context_.product_name, MenuPlatform::linux_desktop),
                                context_.product_name, context_.version, [this] { quit(); });
    if (!menu) return base::forward_error(std::move(menu));
    menu_ = std::move(menu).value();
    return {};
}

Result<> GtkApp::post_impl(Task task) {
    if (!accepting_tasks_.load(std::memory_order_acquire))
        return fail("the event loop no longer accepts tasks");
    queue_on_main_loop(std::move(task));
    return {};
}

std::optional<Window> GtkApp::find_window_impl(std::string_view label) {
    return windows_.find(label);
}

Result<Window> GtkApp::create_window_impl(WindowDescription description) {
    std::string label = description.label;
    auto created = WebWindow::create(shared_from_this(), web_context_.get(), std::move(description));
    if (!created) return base::forward_error(std::move(created));
    std::shared_ptr<WebWindow> window = std::move(created).value();
    spelling_.watch(window->web_view());
    windows_.add(std::move(label), window);
    return Window(std::move(window));
}

Result<> GtkApp::open_url_externally_impl(std::string_view url) {
    return open_uri_with_default_handler(url);
}

void GtkApp::window_destroyed(const std::string& label) {
    switch (windows_.remove(label, quitting()).next) {
        case backend::AfterClose::end_run:
            end_event_loop();
            break;
        case backend::AfterClose::close_the_rest:
            close_windows_for_quit();
            break;
        case backend::AfterClose::keep_running:
            break;
    }
}

void GtkApp::window_close_requested(const std::string& label) {
    if (windows_.is_last(label)) set_quitting(true);
}

void GtkApp::window_kept_open() {
    set_quitting(false);
}

void GtkApp::set_quitting(bool quitting) {
    AppBackend::set_quitting(quitting);
    mark_instance_quitting(quitting);
}

void GtkApp::quit() {
    if (quitting()) return;
    set_quitting(true);
    close_windows_for_quit();
}

void GtkApp::quit_on_signal() {
    if (!quitting()) {
        quit();
    } else {
        end_event_loop();
    }
}

// The pages are asked first; the application's own documents close once no page is left to ask, so that a
// page that keeps the application open keeps it as it was.
void GtkApp::close_windows_for_quit() {
    std::vector<std::shared_ptr<WebWindow>> pages, documents;
    for (const auto& window : windows_.windows()) {
        (window->asks_page_before_closing() ? pages : documents).push_back(window);
    }
    for (const auto& window : pages.empty() ? documents : pages) (void)Window(window).close();
}

void GtkApp::end_event_loop() {
    set_quitting(true);
    accepting_tasks_.store(false, std::memory_order_release);
    if (gtk_main_level() > 0) gtk_main_quit();
}

bool GtkApp::present_shown_windows(const std::string& activation_token) {
    if (quitting()) return false;
    bool token_used = false;
    for (const auto& window : windows_.windows()) {
        GtkWindow* native = window->native_window();
        if (native == nullptr || !gtk_widget_get_visible(GTK_WIDGET(native))) continue;
        if (!activation_token.empty()) {
            GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(native));
            if (GDK_IS_WAYLAND_DISPLAY(display)) {
                // GTK 3 activates with the display's startup id when it has one, and otherwise makes its own
                // token without an input serial, which compositors refuse. A token is good for one window.
                if (!token_used)
                    gdk_wayland_display_set_startup_notification_id(display, activation_token.c_str());
                token_used = true;
            } else {
                gtk_window_set_startup_id(native, activation_token.c_str());
            }
        }
        gtk_window_present_with_time(native, GDK_CURRENT_TIME);
    }
    return true;
}

void GtkApp::run_impl() {
    set_instance_presenter([weak = weak_from_this()](const std::string& activation_token) {
        const auto app = weak.lock();
        return app && app->present_shown_windows(activation_token);
    });
    quit_on_signals([weak = weak_from_this()] {
        if (auto app = weak.lock()) app->quit_on_signal();
    });
    queue_on_main_loop([self = shared_from_this()] { run_setup_hook(self->config_.setup, AppHandle(self)); });
    // After the setup hook, which has made the windows and released the icon list made for them.
    return_freed_memory_when_idle();
    sweep_stale_downloads_when_idle();
    gtk_main();
    // The loop has ended, so every window is gone; WebKit still has website data to write (see
    // website_data_flush.hpp), and is given at most WEBSITE_DATA_FLUSH_LIMIT for it. A download still
    // running when the loop ended leaves no partial file.
    finish_writing_website_data(std::move(web_context_));
    backend::remove_unfinished_downloads();
    // Then _exit: exit() would run the atexit handlers and static destructors of GTK and WebKit, whose
    // teardown can block on IPC with helper processes that are already gone, or that did not end in time.
    std::fflush(nullptr);
    _exit(0);
}

void GtkApp::appearance_changed(Appearance now) {
    for (const auto& window : windows_.windows()) window->raise(AppearanceChanged{now});
}

}  // namespace toolkit::gtk
