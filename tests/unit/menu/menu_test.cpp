#include "toolkit/menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using toolkit::MenuRole;
using toolkit::Shortcut;
using toolkit::StandardAction;

// One row per displayed entry: its stored title ("—" for a separator), action, shortcut and platform flag.
struct Entry {
    std::string title;
    std::optional<StandardAction> action;
    std::optional<Shortcut> shortcut;
    bool platform_only;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> entries(const toolkit::Menu& menu) {
    std::vector<Entry> out;
    for (const auto& item : menu.items) {
        out.push_back(item.is_separator() ? Entry{"—", std::nullopt, std::nullopt, false}
                                          : Entry{item.title, item.action, item.shortcut, item.platform_only});
    }
    return out;
}

void PrintTo(const Entry& entry, std::ostream* out) {
    *out << '"' << entry.title << '"' << (entry.platform_only ? " (platform)" : "");
    if (entry.shortcut) *out << " key " << entry.shortcut->key;
}

const Entry separator{"—", std::nullopt, std::nullopt, false};
Shortcut primary(char key) { return Shortcut{key}; }

TEST(DefaultMenu, MenusInOrderWithTheirRoles) {
    const auto bar = toolkit::default_menu("Marbleck");
    std::vector<std::pair<std::string, MenuRole>> menus;
    for (const auto& menu : bar.menus) menus.emplace_back(menu.title, menu.role);
    EXPECT_EQ(menus, (std::vector<std::pair<std::string, MenuRole>>{
                         {"Marbleck", MenuRole::application},
                         {"File", MenuRole::file},
                         {"Edit", MenuRole::edit},
                         {"View", MenuRole::view},
                         {"Window", MenuRole::window},
                         {"Help", MenuRole::help}}));
}

TEST(DefaultMenu, ApplicationMenuHoldsExactlyItsEightEntries) {
    const auto bar = toolkit::default_menu("Marbleck");
    EXPECT_EQ(entries(bar.menus.at(0)),
              (std::vector<Entry>{
                  {"About Marbleck", StandardAction::about, std::nullopt, false},
                  separator,
                  {"Services", StandardAction::services, std::nullopt, true},
                  separator,
                  {"Hide Marbleck", StandardAction::hide, primary('h'), true},
                  {"Hide Others", StandardAction::hide_others, Shortcut{'h', false, true, false}, true},
                  separator,
                  {"Quit Marbleck", StandardAction::quit, primary('q'), false},
              }));
}

TEST(DefaultMenu, FileEditViewWindowAndHelp) {
    const auto bar = toolkit::default_menu("Marbleck");
    EXPECT_EQ(entries(bar.menus.at(1)),
              (std::vector<Entry>{{"C&lose Window", StandardAction::close_window, primary('w'), false}}));
    EXPECT_EQ(entries(bar.menus.at(2)),
              (std::vector<Entry>{
                  {"Undo", StandardAction::undo, primary('z'), false},
                  {"Redo", StandardAction::redo, Shortcut{'z', true, false, false}, false},
                  separator,
                  {"Cu&t", StandardAction::cut, primary('x'), false},
                  {"&Copy", StandardAction::copy, primary('c'), false},
                  {"&Paste", StandardAction::paste, primary('v'), false},
                  {"Select &All", StandardAction::select_all, primary('a'), false},
              }));
    EXPECT_EQ(entries(bar.menus.at(3)),
              (std::vector<Entry>{
                  {"Toggle Full Screen", StandardAction::toggle_full_screen, Shortcut{'f', false, false, true}, false}}));
    EXPECT_EQ(entries(bar.menus.at(4)),
              (std::vector<Entry>{
                  {"&Minimize", StandardAction::minimize, primary('m'), false},
                  {"Zoom", StandardAction::zoom, std::nullopt, false},
                  separator,
                  {"C&lose Window", StandardAction::close_window, primary('w'), false},
              }));
    EXPECT_TRUE(bar.menus.at(5).items.empty());
}

TEST(DefaultMenu, MarkersOnExactlySixTitles) {
    std::vector<std::string> marked;
    for (const auto& menu : toolkit::default_menu("Marbleck").menus) {
        if (menu.title.find('&') != std::string::npos) marked.push_back(menu.title);
        for (const auto& item : menu.items) {
            if (item.title.find('&') != std::string::npos) marked.push_back(item.title);
        }
    }
    // "C&lose Window" sits in both File and Window.
    EXPECT_EQ(marked, (std::vector<std::string>{"C&lose Window", "Cu&t", "&Copy", "&Paste", "Select &All",
                                                "&Minimize", "C&lose Window"}));
}

TEST(DefaultMenu, ProductNameIsPutInAsGiven) {
    const auto bar = toolkit::default_menu("R&D && Co");
    const auto& app = bar.menus.at(0);
    EXPECT_EQ(app.title, "R&D && Co");
    EXPECT_EQ(app.items.at(0).title, "About R&D && Co");
    EXPECT_EQ(app.items.at(4).title, "Hide R&D && Co");
    EXPECT_EQ(app.items.at(7).title, "Quit R&D && Co");
}

struct TitleRule {
    const char* name;
    std::string stored;
    std::string displayed;
    std::string underscored;
};

class TitleRules : public testing::TestWithParam<TitleRule> {};

TEST_P(TitleRules, DisplayAndUnderscoreForms) {
    EXPECT_EQ(toolkit::display_title(GetParam().stored), GetParam().displayed);
    EXPECT_EQ(toolkit::underscore_mnemonic_title(GetParam().stored), GetParam().underscored);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TitleRules,
    testing::Values(
        TitleRule{"Plain", "Undo", "Undo", "Undo"},
        TitleRule{"LeadingMarker", "&Copy", "Copy", "_Copy"},
        TitleRule{"InnerMarker", "Cu&t", "Cut", "Cu_t"},
        TitleRule{"MarkerAfterSpace", "Select &All", "Select All", "Select _All"},
        TitleRule{"CloseWindow", "C&lose Window", "Close Window", "C_lose Window"},
        TitleRule{"DoubledAmpersand", "Tom && Jerry", "Tom & Jerry", "Tom & Jerry"},
        TitleRule{"NameWithSingleAmpersand", "About R&D", "About RD", "About R_D"},
        TitleRule{"NameWithBoth", "Quit R&D && Co", "Quit RD & Co", "Quit R_D & Co"},
        TitleRule{"TripleAmpersand", "A&&&B", "A&B", "A&_B"},
        TitleRule{"QuadrupleAmpersand", "A&&&&B", "A&&B", "A&&B"},
        TitleRule{"TrailingMarker", "Quit&", "Quit", "Quit"},
        TitleRule{"OnlyMarker", "&", "", ""},
        TitleRule{"Underscore", "snake_case", "snake_case", "snake__case"},
        TitleRule{"MarkerOnUnderscore", "a&_b", "a_b", "a__b"},
        TitleRule{"Empty", "", "", ""}),
    [](const testing::TestParamInfo<TitleRule>& info) { return std::string(info.param.name); });

}  // namespace
