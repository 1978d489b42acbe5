/*
 * Makes GTK draw the wanted light or dark variant through two overrides: the prefer-dark setting
 * and, where that is not enough, a theme stylesheet added to the default screen. draw() writes the
 * setting only when the portal decides, then works out what GTK would draw unaided and adds or
 * removes the stylesheet to match. release() undoes the setting alone; the stylesheet stays until
 * a later draw() or the destructor.
 */
#include "toolkit/gtk/appearance/theme_variant.hpp"

#include <string>

namespace toolkit::gtk {
namespace {

constexpr const char* prefer_dark = "gtk-application-prefer-dark-theme";

// GtkSettings puts the session's theme at the settings' priority (not at THEME's): just above it, and below
// what an application or the user adds (a window's own background).
constexpr guint forced_priority = GTK_STYLE_PROVIDER_PRIORITY_SETTINGS + 1;

bool decides(const AppearanceSources& sources) {
    return sources.portal == ColorScheme::dark || sources.portal == ColorScheme::light;
}

bool is_file(const std::string& path) {
    return g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR);
}

// A theme folder holds gtk-3.0/gtk.css, or gtk-3.N/gtk.css for an even N up to GTK's own minor version.
bool folder_has_theme(const std::string& folder) {
    // An odd minor is rounded down: 23 starts at gtk-3.22, 24 at gtk-3.24, and both end at
    // gtk-3.0.
    for (int minor = GTK_MINOR_VERSION - GTK_MINOR_VERSION % 2; minor >= 0; minor -= 2) {
        if (is_file(folder + "/gtk-3." + std::to_string(minor) + "/gtk.css")) return true;
    }
    return false;
}

}  // namespace

bool gtk_has_theme(std::string_view name) {
    // An empty name or one with a slash would make the paths below point at something other than
    // one theme's folder.
    if (name.empty() || name.find('/') != std::string_view::npos) return false;
    const std::string theme(name);
    const std::string resource = "/org/gtk/libgtk/theme/" + theme + "/gtk.css";
    if (g_resources_get_info(resource.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr))
        return true;
    if (folder_has_theme(std::string(g_get_user_data_dir()) + "/themes/" + theme)) return true;
    if (folder_has_theme(std::string(g_get_home_dir()) + "/.themes/" + theme)) return true;
    for (const gchar* const* data = g_get_system_data_dirs(); *data != nullptr; ++data) {
        if (folder_has_theme(std::string(*data) + "/themes/" + theme)) return true;
    }
    return false;
}

ThemeVariant::ThemeVariant(GtkSettings* settings) : settings_(settings) {}

ThemeVariant::~ThemeVariant() {
    unforce();
}

void ThemeVariant::release() {
    if (!overriding_prefer_dark_) return;
    overriding_prefer_dark_ = false;
    // A reset, unlike writing FALSE, lets the setting follow the desktop's value again.
    gtk_settings_reset_property(settings_, prefer_dark);
}

void ThemeVariant::draw(Appearance wanted, const AppearanceSources& sources) {
    AppearanceSources drawn = sources;
    if (decides(sources)) {
        // The setting also tells WebKit which prefers-color-scheme its pages see.
        const gboolean dark = wanted == Appearance::dark;
        gboolean now = FALSE;
        g_object_get(settings_, prefer_dark, &now, nullptr);
        // The first write happens even when the value already matches: it makes the value the
        // application's own, which a later change by the desktop does not replace.
        if (!overriding_prefer_dark_ || now != dark) g_object_set(settings_, prefer_dark, dark, nullptr);
        overriding_prefer_dark_ = true;
        drawn.prefer_dark = dark;
    }
    // With GTK_THEME "Foo-dark" and a portal that prefers light, GTK draws dark whatever the
    // setting says, so the light variant of "Foo" is forced.
    if (gtk_drawn_appearance(drawn) == wanted) {
        unforce();
    } else {
        force(wanted, theme_family(sources));
    }
}

void ThemeVariant::force(Appearance wanted, std::string_view family) {
    const char* variant = wanted == Appearance::dark ? "dark" : nullptr;
    std::string key(family);
    if (variant != nullptr) key += ":dark";
    // Repeated updates with the same outcome leave the stylesheet in place. The key keeps the
    // family asked for, even when Adwaita stands in for it.
    if (forced_ && key == forced_key_) return;
    unforce();
    const std::string name(gtk_has_theme(family) ? family : "Adwaita");
    GtkCssProvider* provider = gtk_css_provider_get_named(name.c_str(), variant);  // GTK's own, cached
    // The old stylesheet is already removed and forced_ is empty here, so the next draw() that
    // needs one tries again.
    if (provider == nullptr) return;
    forced_ = GObjectPtr<GtkCssProvider>::retain(provider);
    forced_key_ = std::move(key);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              forced_priority);
}

void ThemeVariant::unforce() {
    if (!forced_) return;
    // Without a screen there is nothing to detach from, but the reference and key are still
    // dropped.
    if (GdkScreen* screen = gdk_screen_get_default()) {
        gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(forced_.get()));
    }
    forced_.reset();
    forced_key_.clear();
}

}  // namespace toolkit::gtk
