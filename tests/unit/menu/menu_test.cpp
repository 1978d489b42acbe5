#include "toolkit/menu.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

using toolkit::MenuRole;
using toolkit::Shortcut;
using toolkit::StandardAction;

using toolkit::MenuPlatform;
using toolkit::NamedKey;

// One row per displayed entry: its stored title ("—" for a separator), action, shown shortcut and the
// further keys that do the same.
struct Entry {
    std::string title;
    std::optional<StandardAction> action;
    std::optional<Shortcut> shortcut;
    std::vector<Shortcut> alternatives = {};
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> entries(const toolkit::Menu& menu) {
    std::vector<Entry> out;
    for (const auto& item : menu.items) {
        out.push_back(item.is_separator() ? Entry{"—", std::nullopt, std::nullopt}
                                          : Entry{item.title, item.action, item.shortcut, item.alternatives});
    }
    return out;
}

void PrintTo(const Shortcut& shortcut, std::ostream* out) {
    *out << (shortcut.primary ? "primary+" : "") << (shortcut.shift ? "shift+" : "")
         << (shortcut.option ? "option+" : "") << (shortcut.control ? "control+" : "");
    if (shortcut.named != NamedKey::none) {
        *out << "named " << static_cast<int>(shortcut.named);
    } else {
        *out << shortcut.key;
    }
}

void PrintTo(const Entry& entry, std::ostream* out) {
    *out << '"' << entry.title << '"';
    if (entry.shortcut) {
        *out << " key ";
        PrintTo(*entry.shortcut, out);
    }
    for (const auto& alternative : entry.alternatives) {
        *out << " or ";
        PrintTo(alternative, out);
    }
}

const Entry separator{"—", std::nullopt, std::nullopt};
Shortcut primary(char key) {
    return Shortcut{key};
}
Shortcut primary_shift(char key) {
    return Shortcut{key, true};
}
Shortcut bare(NamedKey key) {
    return Shortcut{'\0', false, false, false, false, key};
}
Shortcut with_shift(NamedKey key) {
    return Shortcut{'\0', true, false, false, false, key};
}
Shortcut with_option(NamedKey key) {
    return Shortcut{'\0', false, true, false, false, key};
}

std::vector<std::pair<std::string, MenuRole>> menus_of(const toolkit::MenuBar& bar) {
    std::vector<std::pair<std::string, MenuRole>> menus;
    for (const auto& menu : bar.menus) menus.emplace_back(menu.title, menu.role);
    return menus;
}

TEST(DefaultMenu, MenusInOrderWithTheirRoles) {
    const auto bar = toolkit::default_menu("Marbleck", MenuPlatform::macos);
    EXPECT_EQ(menus_of(bar),
              (std::vector<std::pair<std::string, MenuRole>>{{"Marbleck", MenuRole::application},
                                                             {"File", MenuRole::file},
                                                             {"Edit", MenuRole::edit},
                                                             {"View", MenuRole::view},
                                                             {"History", MenuRole::go},
                                                             {"Window", MenuRole::window},
                                                             {"Help", MenuRole::help}}));
}

TEST(DefaultMenu, ApplicationMenuHoldsExactlyItsEightEntries) {
    const auto bar = toolkit::default_menu("Marbleck", MenuPlatform::macos);
    EXPECT_EQ(entries(bar.menus.at(0)),
              (std::vector<Entry>{
                  {"About Marbleck", StandardAction::about, std::nullopt},
                  separator,
                  {"Services", StandardAction::services, std::nullopt},
                  separator,
                  {"Hide Marbleck", StandardAction::hide, primary('h')},
                  {"Hide Others", StandardAction::hide_others, Shortcut{'h', false, true, false}},
                  separator,
                  {"Quit Marbleck", StandardAction::quit, primary('q')},
              }));
}

// The system's entries stay first and as they are; the page commands follow them.
TEST(DefaultMenu, FileEditViewHistoryWindowAndHelp) {
    const auto bar = toolkit::default_menu("Marbleck", MenuPlatform::macos);
    EXPECT_EQ(entries(bar.menus.at(1)), (std::vector<Entry>{
                                            {"C&lose Window", StandardAction::close_window, primary('w')},
                                            separator,
                                            {"Print\u2026", StandardAction::print, primary('p')},
                                        }));
    EXPECT_EQ(entries(bar.menus.at(2)),
              (std::vector<Entry>{
                  {"Undo", StandardAction::undo, primary('z')},
                  {"Redo", StandardAction::redo, Shortcut{'z', true, false, false}},
                  separator,
                  {"Cu&t", StandardAction::cut, primary('x')},
                  {"&Copy", StandardAction::copy, primary('c')},
                  {"&Paste", StandardAction::paste, primary('v')},
                  {"Select &All", StandardAction::select_all, primary('a')},
                  separator,
                  {"Find\u2026", StandardAction::find, primary('f')},
                  {"Find Next", StandardAction::find_next, primary('g')},
                  {"Find Previous", StandardAction::find_previous, primary_shift('g')},
              }));
    EXPECT_EQ(
        entries(bar.menus.at(3)),
        (std::vector<Entry>{
            {"Toggle Full Screen", StandardAction::toggle_full_screen, Shortcut{'f', false, false, true}},
            separator,
            {"Reload", StandardAction::reload, primary('r')},
            {"Force Reload", StandardAction::force_reload, primary_shift('r')},
            separator,
            {"Actual Size", StandardAction::actual_size, primary('0')},
            {"Zoom In", StandardAction::zoom_in, primary('+'), {primary('=')}},
            {"Zoom Out", StandardAction::zoom_out, primary('-')},
        }));
    EXPECT_EQ(entries(bar.menus.at(4)), (std::vector<Entry>{
                                            {"Back", StandardAction::back, primary('[')},
                                            {"Forward", StandardAction::forward, primary(']')},
                                        }));
    EXPECT_EQ(entries(bar.menus.at(5)), (std::vector<Entry>{
                                            {"&Minimize", StandardAction::minimize, primary('m')},
                                            {"Zoom", StandardAction::zoom, std::nullopt},
                                            separator,
                                            {"C&lose Window", StandardAction::close_window, primary('w')},
                                        }));
    EXPECT_TRUE(bar.menus.at(6).items.empty());
}

// Both platforms keep the same keys from the page.
TEST(DefaultMenu, OnlyLeavingKeysSkipThePage) {
    std::set<StandardAction> skipping;
    for (const auto platform : {MenuPlatform::macos, MenuPlatform::linux_desktop}) {
        for (const auto& menu : toolkit::default_menu("Marbleck", platform).menus) {
            for (const auto& item : menu.items) {
                if (!item.is_separator() && toolkit::page_cannot_take(*item.action))
                    skipping.insert(*item.action);
            }
        }
    }
    EXPECT_EQ(skipping, (std::set<StandardAction>{StandardAction::quit, StandardAction::close_window,
                                                  StandardAction::back, StandardAction::forward}));
}

TEST(DefaultMenu, MarkersOnExactlySixTitles) {
    std::vector<std::string> marked;
    for (const auto& menu : toolkit::default_menu("Marbleck", MenuPlatform::macos).menus) {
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
    const auto bar = toolkit::default_menu("R&D && Co", MenuPlatform::macos);
    const auto& app = bar.menus.at(0);
    EXPECT_EQ(app.title, "R&D && Co");
    EXPECT_EQ(app.items.at(0).title, "About R&D && Co");
    EXPECT_EQ(app.items.at(4).title, "Hide R&D && Co");
    EXPECT_EQ(app.items.at(7).title, "Quit R&D && Co");
}

TEST(LinuxMenu, MenusInOrderWithTheirRoles) {
    const auto bar = toolkit::default_menu("Marbleck", MenuPlatform::linux_desktop);
    EXPECT_EQ(menus_of(bar),
              (std::vector<std::pair<std::string, MenuRole>>{{"&Marbleck", MenuRole::application},
                                                             {"&File", MenuRole::file},
                                                             {"&Edit", MenuRole::edit},
                                                             {"&View", MenuRole::view},
                                                             {"&Go", MenuRole::go},
                                                             {"&Window", MenuRole::window},
                                                             {"&Help", MenuRole::help}}));
}

TEST(LinuxMenu, ApplicationFileAndHelp) {
    const auto bar = toolkit::default_menu("Marbleck", MenuPlatform::linux_desktop);
    // No macOS system items; About moves to Help, so that Help opens onto something.
    EXPECT_EQ(entries(bar.menus.at(0)),
              (std::vector<Entry>{{"&Quit Marbleck", StandardAction::quit, primary('q')}}));
    EXPECT_EQ(entries(bar.menus.at(1)), (std::vector<Entry>{
                                            {"&Print\u2026", StandardAction::print, primary('p')},
                                            separator,
                                            {"C&lose Window", StandardAction::close_window, primary('w')},
                                        }));
    EXPECT_EQ(entries(bar.menus.at(6)),
              (std::vector<Entry>{{"&About Marbleck", StandardAction::about, std::nullopt}}));
}

TEST(LinuxMenu, EditEndsWithFind) {
    const auto bar = toolkit::default_menu("Marbleck", MenuPlatform::linux_desktop);
    EXPECT_EQ(
        entries(bar.menus.at(2)),
        (std::vector<Entry>{
            {"&Undo", StandardAction::undo, primary('z')},
            {"&Redo", StandardAction::redo, Shortcut{'z', true, false, false}},
            separator,
            {"Cu&t", StandardAction::cut, primary('x')},
            {"&Copy", StandardAction::copy, primary('c')},
            {"&Paste", StandardAction::paste, primary('v')},
            {"Select &All", StandardAction::select_all, primary('a')},
            separator,
            {"&Find", StandardAction::find, primary('f')},
            {"Find &Next", StandardAction::find_next, primary('g'), {bare(NamedKey::f3)}},
            {"Find Pre&vious", StandardAction::find_previous, primary_shift('g'), {with_shift(NamedKey::f3)}},
        }));
}

TEST(LinuxMenu, ViewGoAndWindow) {
    const auto bar = toolkit::default_menu("Marbleck", MenuPlatform::linux_desktop);
    EXPECT_EQ(
        entries(bar.menus.at(3)),
        (std::vector<Entry>{
            {"&Reload", StandardAction::reload, primary('r'), {bare(NamedKey::f5)}},
            {"&Force Reload", StandardAction::force_reload, primary_shift('r'), {with_shift(NamedKey::f5)}},
            separator,
            {"Zoom &In", StandardAction::zoom_in, primary('+'), {primary('=')}},
            {"Zoom &Out", StandardAction::zoom_out, primary('-')},
            {"&Actual Size", StandardAction::actual_size, primary('0')},
            separator,
            {"&Toggle Full Screen", StandardAction::toggle_full_screen, bare(NamedKey::f11)},
        }));
    EXPECT_EQ(entries(bar.menus.at(4)),
              (std::vector<Entry>{
                  {"&Back", StandardAction::back, with_option(NamedKey::left)},
                  {"&Forward", StandardAction::forward, with_option(NamedKey::right)},
              }));
    // "Zoom" would read as page zoom here.
    EXPECT_EQ(entries(bar.menus.at(5)), (std::vector<Entry>{
                                            {"&Minimize", StandardAction::minimize, primary('m')},
                                            {"Ma&ximize", StandardAction::zoom, std::nullopt},
                                            separator,
                                            {"C&lose Window", StandardAction::close_window, primary('w')},
                                        }));
}

TEST(LinuxMenu, NoKeyDoesTwoThings) {
    std::vector<std::pair<Shortcut, StandardAction>> seen;
    for (const auto& menu : toolkit::default_menu("Marbleck", MenuPlatform::linux_desktop).menus) {
        for (const auto& item : menu.items) {
            std::vector<Shortcut> keys = item.alternatives;
            if (item.shortcut) keys.push_back(*item.shortcut);
            for (const auto& key : keys) {
                for (const auto& [other, action] : seen) {
                    if (other == key) {
                        EXPECT_EQ(action, *item.action) << item.title;
                    }
                }
                seen.emplace_back(key, *item.action);
            }
        }
    }
}

TEST(LinuxMenu, ProductNameIsPutInAsGiven) {
    const auto bar = toolkit::default_menu("R&D && Co", MenuPlatform::linux_desktop);
    EXPECT_EQ(bar.menus.at(0).title, "R&D && Co");
    EXPECT_EQ(bar.menus.at(0).items.at(0).title, "Quit R&D && Co");
    EXPECT_EQ(bar.menus.at(6).items.at(0).title, "About R&D && Co");
}

// Alt+letter opens a menu of the bar, and a letter picks an item in an open menu: each letter once.
TEST(LinuxMenu, EveryTitleHasALetterOfItsOwn) {
    for (const char* product : {"Marbleck", "Files", "Wave", "R&D && Co", "\xC3\x89" "clair"}) {
        SCOPED_TRACE(product);
        const auto bar = toolkit::default_menu(product, MenuPlatform::linux_desktop);
        const auto letter_of = [](const std::string& stored) {
            // The underscore form marks the letter with a single "_".
            const std::string underscored = toolkit::underscore_mnemonic_title(stored);
            for (std::size_t at = 0; at + 1 < underscored.size(); ++at) {
                if (underscored[at] == '_' && underscored[at + 1] != '_')
                    return static_cast<char>(std::tolower(static_cast<unsigned char>(underscored[at + 1])));
                if (underscored[at] == '_') ++at;
            }
            return '\0';
        };
        std::set<char> bar_letters;
        for (const auto& menu : bar.menus) {
            const char letter = letter_of(menu.title);
            EXPECT_NE(letter, '\0') << menu.title;
            EXPECT_TRUE(bar_letters.insert(letter).second) << menu.title;
            std::set<char> item_letters;
            for (const auto& item : menu.items) {
                if (item.is_separator()) continue;
                const char item_letter = letter_of(item.title);
                EXPECT_NE(item_letter, '\0') << item.title;
                EXPECT_TRUE(item_letters.insert(item_letter).second) << item.title;
            }
        }
        // The fixed titles keep their first letters whatever the product is called.
        EXPECT_EQ(bar.menus.at(1).title, "&File");
        EXPECT_EQ(bar.menus.at(5).title, "&Window");
    }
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
