#pragma once
// Makes GTK draw the light or dark variant that the appearance order chose, where GTK's own settings would
// draw the other one: GTK 3 never reads the desktop portal, so a portal's answer has to be handed to it.

#include <gtk/gtk.h>

#include <string>

#include "toolkit/gtk/appearance/appearance_order.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"

namespace toolkit::gtk {

// Whether GTK finds a theme of this name: built in, or installed where GTK looks for themes.
bool gtk_has_theme(std::string_view name);

class ThemeVariant {
public:
    // `settings` must outlive this object (the default GtkSettings live for the process).
    explicit ThemeVariant(GtkSettings* settings);
    ~ThemeVariant();
    ThemeVariant(const ThemeVariant&) = delete;
    ThemeVariant& operator=(const ThemeVariant&) = delete;

    // Gives gtk-application-prefer-dark-theme back to the session's settings, so that reading GtkSettings
    // gives what the desktop says again. Emits GtkSettings' notify when it changes something.
    void release();
    // Draws `wanted`. `sources` are what the desktop says, read after release() unless the portal decides.
    void draw(Appearance wanted, const AppearanceSources& sources);

private:
    void force(Appearance wanted, std::string_view family);
    void unforce();

    GtkSettings* settings_;
    bool overriding_prefer_dark_ = false;
    // A whole theme variant above the session's theme, for what the setting cannot reach: GTK_THEME makes GTK
    // ignore gtk-application-prefer-dark-theme, and a "-dark" theme name is dark whatever that setting says.
    GObjectPtr<GtkCssProvider> forced_;
    std::string forced_key_;
};

}  // namespace toolkit::gtk
