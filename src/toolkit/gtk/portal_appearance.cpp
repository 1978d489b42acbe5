/*
 * Sets or resets one GtkSettings property on each portal report, remembering in a flag whether the
 * override is ours.
 */
#include "toolkit/gtk/portal_appearance.hpp"

namespace toolkit::gtk {

namespace {
constexpr const char* prefer_dark = "gtk-application-prefer-dark-theme";
}

PortalAppearance::PortalAppearance(GtkSettings* settings)
    : settings_(settings), portal_([this](ColorScheme scheme) { apply(scheme); }) {}

void PortalAppearance::apply(ColorScheme scheme) {
    if (scheme == ColorScheme::dark) {
        g_object_set(settings_, prefer_dark, TRUE, nullptr);
        overriding_ = true;
    } else if (overriding_) {
        // Writing FALSE here would still override XSETTINGS; a reset lifts the override.
        gtk_settings_reset_property(settings_, prefer_dark);
        overriding_ = false;
    }
}

}  // namespace toolkit::gtk
