/*
 * Reads a light or dark preference from GTK's settings, and calls back when either of the two
 * settings it reads changes. With no default GtkSettings, the read answers light and the watch
 * connects nothing, so its callback never runs. The callback is handed no value and has to read
 * again.
 */
#include "toolkit/gtk/appearance.hpp"

#include <gtk/gtk.h>

#include <string_view>

namespace toolkit::gtk {
namespace {

bool names_dark_variant(std::string_view theme) {
    // Case matters: "Foo-dark" and "Foo:dark" match, "Foo-Dark" does not.
    return theme.ends_with("-dark") || theme.ends_with(":dark");
}

}  // namespace

Appearance current_appearance() {
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr) return Appearance::light;
    gboolean prefer_dark = FALSE;
    gchar* theme = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme, nullptr);
    const bool dark = prefer_dark || (theme != nullptr && names_dark_variant(theme));
    // g_object_get returned a copy of the name, which is freed only once the test above has read
    // it.
    g_free(theme);
    return dark ? Appearance::dark : Appearance::light;
}

AppearanceWatch::AppearanceWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr) return;
    theme_name_ = SignalConnection(settings, "notify::gtk-theme-name", G_CALLBACK(on_notify), this);
    prefer_dark_ =
        SignalConnection(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(on_notify), this);
}

void AppearanceWatch::on_notify(GObject*, GParamSpec*, gpointer self) {
    auto& watch = *static_cast<AppearanceWatch*>(self);
    if (watch.changed_) watch.changed_();
}

}  // namespace toolkit::gtk
