#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <sys/types.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

#include "toolkit/builder.hpp"
#include "toolkit/gtk/gobject_ptr.hpp"
#include "toolkit/gtk/gtk_app.hpp"
#include "toolkit/gtk/local_scheme.hpp"
#include "toolkit/gtk/spell_checking.hpp"
#include "toolkit/gtk/web_context.hpp"

namespace toolkit {
namespace {

constexpr int icon_side = 32;
constexpr std::size_t icon_bytes = std::size_t{icon_side} * icon_side * 4;

bool on_main_thread() { return gettid() == getpid(); }

// The default icon of every window the application opens.
Result<> set_default_icon(std::span<const std::uint8_t> rgba) {
    if (rgba.empty()) return {};
    if (rgba.size() != icon_bytes) {
        return fail("the default icon must be 32x32 RGBA (" + std::to_string(icon_bytes) + " bytes), not " +
                    std::to_string(rgba.size()) + " bytes");
    }
    GBytes* bytes = g_bytes_new(rgba.data(), rgba.size());
    auto icon = gtk::GObjectPtr<GdkPixbuf>::adopt(
        gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon_side, icon_side, icon_side * 4));
    g_bytes_unref(bytes);
    gtk_window_set_default_icon(icon.get());  // GTK keeps its own reference
    return {};
}

}  // namespace

Result<App> create_app(BuilderConfig config, Context context) {
    if (!on_main_thread()) return fail("the application must be built on the process's main thread");

    // The program name and class make up every window's WM_CLASS. The name must be set before GTK starts; the
    // class after, since GTK's start-up resets it to the capitalised program name.
    g_set_prgname(context.package_name.c_str());
    if (!gtk_init_check(nullptr, nullptr)) return fail("GTK could not be initialised: no display could be opened");
    gdk_set_program_class(context.package_name.c_str());
    g_set_application_name(context.product_name.c_str());

    if (auto icon = set_default_icon(context.default_icon_rgba); !icon) return base::Unexpected<Error>{icon.error()};

    auto web_context = gtk::create_web_context(context.package_name);
    if (!web_context) return base::Unexpected<Error>{std::move(web_context).error()};
    gtk::register_local_scheme(web_context->get(), context.packaged_document);
    gtk::check_spelling(web_context->get());

    auto app = std::make_shared<gtk::GtkApp>(std::move(config), std::move(context), std::move(web_context).value());
    if (auto menu = app->create_menu(); !menu) return base::Unexpected<Error>{std::move(menu).error()};
    return App(std::move(app));
}

}  // namespace toolkit
