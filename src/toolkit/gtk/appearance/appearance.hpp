#pragma once
// The system's light or dark appearance on Linux, kept current from every source the desktop may use, and
// drawn by GTK (menu bar, dialogs) and seen by pages (prefers-color-scheme) the same way.

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "toolkit/gtk/appearance/appearance_order.hpp"
#include "toolkit/gtk/appearance/portal_color_scheme.hpp"
#include "toolkit/gtk/appearance/theme_variant.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"
#include "toolkit/types.hpp"

namespace toolkit::gtk {

class SystemAppearance {
public:
    using Listener = std::function<void(Appearance appearance)>;

    // After GTK is initialised, on the main thread. `changed` hears each change of current(), after GTK has
    // been set to draw the new appearance.
    explicit SystemAppearance(Listener changed);
    SystemAppearance(const SystemAppearance&) = delete;
    SystemAppearance& operator=(const SystemAppearance&) = delete;

    Appearance current() const noexcept { return current_; }

private:
    static void on_setting(GObject* settings, GParamSpec* property, gpointer self);
    void portal_answered(ColorScheme scheme);
    void update();

    Listener changed_;
    GtkSettings* settings_;
    const std::optional<std::string>
        gtk_theme_;  // GTK reads the variable, which does not change, for every theme
    std::optional<ColorScheme> portal_;
    ThemeVariant variant_;
    Appearance current_ = Appearance::light;
    bool updating_ = false;  // our own changes to GtkSettings notify too
    SignalConnection theme_name_;
    SignalConnection prefer_dark_;
    PortalColorScheme portal_watch_;  // last: its listener uses the members above
};

}  // namespace toolkit::gtk
