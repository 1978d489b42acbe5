#include "toolkit/gtk/appearance/appearance_order.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace toolkit::gtk {
namespace {

constexpr Appearance light = Appearance::light;
constexpr Appearance dark = Appearance::dark;
constexpr std::optional<ColorScheme> no_portal = std::nullopt;
constexpr std::optional<std::string_view> unset = std::nullopt;

struct Row {
    const char* name;
    AppearanceSources sources;
    Appearance chosen;     // what the shell and its pages follow
    Appearance gtk_draws;  // what GTK's own settings make it draw
    std::string_view family;
};

const Row rows[] = {
    {"nothing says dark", {no_portal, unset, "Adwaita", false}, light, light, "Adwaita"},
    {"no theme at all", {no_portal, unset, "", false}, light, light, ""},

    // The portal comes first, against every other source.
    {"portal dark over a light theme", {ColorScheme::dark, unset, "Adwaita", false}, dark, light, "Adwaita"},
    {"portal light over prefer-dark", {ColorScheme::light, unset, "Adwaita", true}, light, dark, "Adwaita"},
    {"portal light over a dark theme name",
     {ColorScheme::light, unset, "Adwaita-dark", false},
     light,
     dark,
     "Adwaita"},
    {"portal light over GTK_THEME dark",
     {ColorScheme::light, "Adwaita:dark", "Adwaita", false},
     light,
     dark,
     "Adwaita"},
    {"portal dark over GTK_THEME light",
     {ColorScheme::dark, "Adwaita", "Adwaita", false},
     dark,
     light,
     "Adwaita"},
    {"portal without preference falls through",
     {ColorScheme::no_preference, "Adwaita:dark", "Adwaita", false},
     dark,
     dark,
     "Adwaita"},
    {"portal without preference, light",
     {ColorScheme::no_preference, unset, "Adwaita", false},
     light,
     light,
     "Adwaita"},

    // Then GTK_THEME's variant, which GTK prefers to its settings.
    {"GTK_THEME dark variant", {no_portal, "Adwaita:dark", "Adwaita", false}, dark, dark, "Adwaita"},
    {"GTK_THEME light variant over a dark theme name",
     {no_portal, "Adwaita:light", "Adwaita-dark", true},
     light,
     light,
     "Adwaita"},
    {"GTK_THEME without a variant ignores prefer-dark",
     {no_portal, "Adwaita", "Adwaita", true},
     light,
     light,
     "Adwaita"},
    {"GTK_THEME names a -dark theme", {no_portal, "Adwaita-dark", "Adwaita", false}, dark, dark, "Adwaita"},
    {"GTK_THEME split at its last colon",
     {no_portal, "My:Theme:dark", "Adwaita", false},
     dark,
     dark,
     "My:Theme"},
    {"GTK_THEME variant is case-sensitive",
     {no_portal, "Adwaita:Dark", "Adwaita", false},
     light,
     light,
     "Adwaita"},
    {"GTK_THEME empty names nothing", {no_portal, "", "Adwaita-dark", false}, dark, dark, "Adwaita"},
    {"GTK_THEME only a colon", {no_portal, ":dark", "Adwaita", false}, dark, dark, ""},

    // Then the theme name, then prefer-dark.
    {"theme name ending -dark", {no_portal, unset, "Adwaita-dark", false}, dark, dark, "Adwaita"},
    {"-dark only at the end", {no_portal, unset, "Adwaita-darker", false}, light, light, "Adwaita-darker"},
    {"a name that is only -dark", {no_portal, unset, "-dark", false}, dark, dark, ""},
    {"prefer-dark with a light theme", {no_portal, unset, "Adwaita", true}, dark, dark, "Adwaita"},
    {"prefer-dark with a dark theme", {no_portal, unset, "Adwaita-dark", true}, dark, dark, "Adwaita"},

    // A theme GTK cannot find is still the desktop's choice, but GTK draws its default light theme instead.
    {"missing -dark theme", {no_portal, unset, "Adwaita-dark", false, false}, dark, light, "Adwaita"},
    {"missing theme with prefer-dark", {no_portal, unset, "Nowhere", true, false}, dark, light, "Nowhere"},
    {"missing GTK_THEME with dark variant",
     {no_portal, "Nowhere:dark", "Adwaita", false, false},
     dark,
     light,
     "Nowhere"},
    {"portal dark, missing theme",
     {ColorScheme::dark, unset, "Nowhere", false, false},
     dark,
     light,
     "Nowhere"},
};

TEST(AppearanceOrder, EveryRow) {
    for (const Row& row : rows) {
        EXPECT_EQ(appearance_in_order(row.sources), row.chosen) << row.name;
        EXPECT_EQ(gtk_drawn_appearance(row.sources), row.gtk_draws) << row.name;
        EXPECT_EQ(theme_family(row.sources), row.family) << row.name;
    }
}

}  // namespace
}  // namespace toolkit::gtk
