#pragma once
// Makes GTK follow the desktop portal's colour scheme. GTK 3 reads only its own settings (XSETTINGS), so a
// portal that prefers dark turns on gtk-application-prefer-dark-theme; any other answer gives that setting
// back to XSETTINGS. Everything that reads the appearance from GtkSettings (windows, the pages'
// prefers-color-scheme) then follows both sources.

#include <gtk/gtk.h>

#include "toolkit/gtk/portal_color_scheme.hpp"

namespace toolkit::gtk {

class PortalAppearance {
public:
    // `settings` must outlive this object (the default GtkSettings live for the process).
    explicit PortalAppearance(GtkSettings* settings);
    PortalAppearance(const PortalAppearance&) = delete;
    PortalAppearance& operator=(const PortalAppearance&) = delete;

private:
    void apply(ColorScheme scheme);

    GtkSettings* settings_;
    bool overriding_ = false;
    PortalColorScheme portal_;  // last: its listener uses the members above
};

}  // namespace toolkit::gtk
