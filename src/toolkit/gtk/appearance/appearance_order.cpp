#include "toolkit/gtk/appearance/appearance_order.hpp"

namespace toolkit::gtk {
namespace {

constexpr std::string_view dark_ending = "-dark";

struct Theme {
    std::string_view name;
    std::optional<std::string_view> variant;  // set only by GTK_THEME
};

// GTK reads GTK_THEME as "name[:variant]", split at the last colon; an empty value names nothing, and then
// gtk-theme-name names the theme.
Theme drawn_theme(const AppearanceSources& sources) {
    if (!sources.gtk_theme || sources.gtk_theme->empty()) return Theme{sources.theme_name, std::nullopt};
    const std::string_view value = *sources.gtk_theme;
    const auto colon = value.rfind(':');
    if (colon == std::string_view::npos) return Theme{value, std::string_view{}};
    return Theme{value.substr(0, colon), value.substr(colon + 1)};
}

// What GTK_THEME and GtkSettings ask for, in GTK's own order.
Appearance settings_appearance(const AppearanceSources& sources) {
    const Theme theme = drawn_theme(sources);
    if (theme.variant == "dark") return Appearance::dark;
    if (theme.name.ends_with(dark_ending)) return Appearance::dark;
    if (!theme.variant && sources.prefer_dark) return Appearance::dark;
    return Appearance::light;
}

}  // namespace

std::string_view drawn_theme_name(const AppearanceSources& sources) {
    return drawn_theme(sources).name;
}

std::string_view theme_family(const AppearanceSources& sources) {
    std::string_view name = drawn_theme(sources).name;
    if (name.ends_with(dark_ending)) name.remove_suffix(dark_ending.size());
    return name;
}

Appearance gtk_drawn_appearance(const AppearanceSources& sources) {
    return sources.theme_found ? settings_appearance(sources) : Appearance::light;
}

Appearance appearance_in_order(const AppearanceSources& sources) {
    if (sources.portal == ColorScheme::dark) return Appearance::dark;
    if (sources.portal == ColorScheme::light) return Appearance::light;
    return settings_appearance(sources);
}

}  // namespace toolkit::gtk
