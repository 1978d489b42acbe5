/*
 * Merges the portal's answer, GTK_THEME and GtkSettings into one current appearance. Setting
 * notifications and portal answers both end in update(), which gathers the sources, picks the
 * appearance, has the theme variant draw it, and calls the listener only when the value differs
 * from the last one. The portal's last answer is kept, so a later setting change is still weighed
 * against it.
 */
#include "toolkit/gtk/appearance/appearance.hpp"

#include <cstdlib>
#include <utility>

namespace toolkit::gtk {
namespace {

std::optional<std::string> gtk_theme_variable() {
    const char* value = std::getenv("GTK_THEME");
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

SystemAppearance::SystemAppearance(Listener changed)
    : settings_(gtk_settings_get_default()),
      gtk_theme_(gtk_theme_variable()),
      variant_(settings_),
      portal_watch_([this](ColorScheme scheme) { portal_answered(scheme); }) {
    if (settings_ != nullptr) {
        theme_name_ = SignalConnection(settings_, "notify::gtk-theme-name", G_CALLBACK(on_setting), this);
        prefer_dark_ = SignalConnection(settings_, "notify::gtk-application-prefer-dark-theme",
                                        G_CALLBACK(on_setting), this);
        update();  // the first appearance, told to nobody
    }
    changed_ = std::move(changed);
}

void SystemAppearance::on_setting(GObject*, GParamSpec*, gpointer self) {
    static_cast<SystemAppearance*>(self)->update();
}

void SystemAppearance::portal_answered(ColorScheme scheme) {
    portal_ = scheme;
    update();
}

void SystemAppearance::update() {
    // Releasing or drawing below can change a watched setting, whose notification re-enters here
    // before the outer call is done; the flag turns that nested call away.
    if (settings_ == nullptr || updating_) return;
    updating_ = true;
    AppearanceSources sources;
    sources.portal = portal_;
    if (gtk_theme_) sources.gtk_theme = *gtk_theme_;
    // Unless the portal decides, the settings are read as the desktop gives them, without our override.
    const bool portal_decides = portal_ == ColorScheme::dark || portal_ == ColorScheme::light;
    // Has to come before the read: after the portal goes from dark to no preference, the setting
    // would otherwise read back our own TRUE and stay dark.
    if (!portal_decides) variant_.release();
    gboolean prefer_dark = FALSE;
    g_autofree gchar* theme_name = nullptr;
    g_object_get(settings_, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme_name,
                 nullptr);
    const std::string theme(theme_name != nullptr ? theme_name : "");
    // The sources hold only views, so the string has to outlive draw().
    sources.theme_name = theme;
    sources.prefer_dark = prefer_dark != FALSE;
    sources.theme_found = gtk_has_theme(drawn_theme_name(sources));

    const Appearance now = appearance_in_order(sources);
    variant_.draw(now, sources);
    updating_ = false;
    if (now == current_) return;
    // Stored before the call, so a listener that asks current() gets the new value.
    current_ = now;
    if (changed_) changed_(now);
}

}  // namespace toolkit::gtk
