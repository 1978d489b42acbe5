#include "toolkit/gtk/app/create_app.hpp"

#include <gtk/gtk.h>
#include <sys/types.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

#include "toolkit/gtk/app/gtk_app.hpp"
#include "toolkit/gtk/engine/web_context.hpp"
#include "toolkit/gtk/engine/web_process_sandbox.hpp"
#include "toolkit/gtk/navigation/local_scheme.hpp"
#include "toolkit/gtk/page/notification_permission.hpp"
#include "toolkit/gtk/windows/window_icons.hpp"

namespace toolkit {
namespace {

bool on_main_thread() {
    return gettid() == getpid();
}

}  // namespace

Result<App> gtk::create_app(BuilderConfig config, Context context) {
    if (!on_main_thread()) return fail("the application must be built on the process's main thread");
    // Started first, so that it runs while GTK starts.
    gtk::SandboxProbe sandbox = gtk::SandboxProbe::start();

    // The program name and class make up every window's WM_CLASS. The name must be set before GTK starts; the
    // class after, since GTK's start-up resets it to the capitalised program name.
    g_set_prgname(context.package_name.c_str());
    if (!gtk_init_check(nullptr, nullptr))
        return fail("GTK could not be initialised: no display could be opened");
    gdk_set_program_class(context.package_name.c_str());
    g_set_application_name(context.product_name.c_str());

    if (auto icons = gtk::set_window_icons(context.default_icon_rgba, context.window_icons); !icons) {
        return base::forward_error(std::move(icons));
    }

    auto web_context = gtk::create_web_context(context.package_name);
    if (!web_context) return base::forward_error(std::move(web_context));
    const auto unsandboxed = gtk::enable_web_process_sandbox(web_context->get(), sandbox);
    if (unsandboxed && config.unsandboxed) config.unsandboxed(*unsandboxed);
    gtk::register_local_scheme(web_context->get(), context.packaged_document);
    gtk::grant_notifications_up_front(web_context->get(), std::move(config.notifying_origins));

    auto app =
        std::make_shared<gtk::GtkApp>(std::move(config), std::move(context), std::move(web_context).value());
    if (auto menu = app->create_menu(); !menu) return base::forward_error(std::move(menu));
    return App(std::move(app));
}

}  // namespace toolkit
