#pragma once
// Which appearance the desktop asks for on Linux, from the sources it may be told in, first source first.
// No GTK here: the backend reads the sources and hands them in.

#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/types.hpp"

namespace toolkit::gtk {

// The desktop portal's values of org.freedesktop.appearance color-scheme: 0 no preference, 1 prefer dark,
// 2 prefer light.
enum class ColorScheme : std::uint8_t { no_preference, dark, light };

struct AppearanceSources {
    std::optional<ColorScheme> portal;          // none before the portal answers, or without a portal
    std::optional<std::string_view> gtk_theme;  // the GTK_THEME variable, "name" or "name:variant"
    std::string_view theme_name;                // GtkSettings' gtk-theme-name
    bool prefer_dark = false;                   // GtkSettings' gtk-application-prefer-dark-theme
    // Whether GTK has the theme it is told to draw; without it, GTK draws its default theme, light.
    bool theme_found = true;
};

// The portal's dark or light; else a GTK_THEME with the "dark" variant; else a theme name ending in
// "-dark" (GTK_THEME's name when it names one, since GTK then ignores gtk-theme-name); else
// gtk-application-prefer-dark-theme, which GTK also ignores while GTK_THEME names a theme.
Appearance appearance_in_order(const AppearanceSources& sources);

// The name of the theme GTK is told to draw: GTK_THEME's name when it names one, else gtk-theme-name.
std::string_view drawn_theme_name(const AppearanceSources& sources);

// The theme that GTK draws, without a "-dark" ending: the family whose light or dark variant is wanted.
std::string_view theme_family(const AppearanceSources& sources);

// The variant GTK itself draws for these sources: the same order without the portal, which GTK 3 never reads.
Appearance gtk_drawn_appearance(const AppearanceSources& sources);

}  // namespace toolkit::gtk
