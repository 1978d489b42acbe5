/*
 * Checks the default menus of both platforms and the rules for the titles stored in them. The
 * menus are rendered to text and compared with a golden file, and further tests hold them to rules
 * that the golden alone would not explain, such as one action for a key and one letter for a
 * title. Stored titles mark their letter with an ampersand; the last table shows how they turn
 * into displayed titles and into the underscore form. The tests share no state, since each builds
 * the menus it looks at.
 */
#include "toolkit/backend/menu/menu.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using toolkit::MenuRole;
using toolkit::Shortcut;
using toolkit::StandardAction;

using toolkit::MenuPlatform;
using toolkit::NamedKey;

// Names for the rendering, one a line.
// clang-format off
const char* action_name(StandardAction action) {
    // With no default case, a compiler that warns about unhandled enumerators points here when an
    // action is added. The "?" below is left for values outside the enumeration.
    switch (action) {
        case StandardAction::about: return "about";
        case StandardAction::services: return "services";
        case StandardAction::hide: return "hide";
        case StandardAction::hide_others: return "hide_others";
        case StandardAction::quit: return "quit";
        case StandardAction::close_window: return "close_window";
        case StandardAction::undo: return "undo";
        case StandardAction::redo: return "redo";
        case StandardAction::cut: return "cut";
        case StandardAction::copy: return "copy";
        case StandardAction::paste: return "paste";
        case StandardAction::select_all: return "select_all";
        case StandardAction::toggle_full_screen: return "toggle_full_screen";
        case StandardAction::minimize: return "minimize";
        case StandardAction::zoom: return "zoom";
        case StandardAction::print: return "print";
        case StandardAction::find: return "find";
        case StandardAction::find_next: return "find_next";
        case StandardAction::find_previous: return "find_previous";
        case StandardAction::reload: return "reload";
        case StandardAction::force_reload: return "force_reload";
        case StandardAction::zoom_in: return "zoom_in";
        case StandardAction::zoom_out: return "zoom_out";
        case StandardAction::actual_size: return "actual_size";
        case StandardAction::back: return "back";
        case StandardAction::forward: return "forward";
    }
    return "?";
}

const char* role_name(MenuRole role) {
    // Leaves out the default case for the same reason as action_name.
    switch (role) {
        case MenuRole::application: return "application";
        case MenuRole::file: return "file";
        case MenuRole::edit: return "edit";
        case MenuRole::view: return "view";
        case MenuRole::go: return "go";
        case MenuRole::window: return "window";
        case MenuRole::help: return "help";
    }
    return "?";
}

// Modifiers come in a fixed order, so equal shortcuts give equal text: primary and shift with the
// key z read "Primary+Shift+z". The key field is used only when no named key is set.
std::string key_text(const Shortcut& shortcut) {
    std::string text;
    if (shortcut.primary) text += "Primary+";
    if (shortcut.control) text += "Control+";
    if (shortcut.option) text += "Option+";
    if (shortcut.shift) text += "Shift+";
    switch (shortcut.named) {
        case NamedKey::none: return text + shortcut.key;
        case NamedKey::f3: return text + "F3";
        case NamedKey::f5: return text + "F5";
        case NamedKey::f11: return text + "F11";
        case NamedKey::left: return text + "Left";
        case NamedKey::right: return text + "Right";
    }
    return text + "?";
}

// clang-format on

// The whole bar as text: a line per menu (stored title and role), then one per item (stored title, action,
// the key it shows, and after "or" the further keys), "----" for a separator.
std::string rendering(const toolkit::MenuBar& bar) {
    std::string text;
    for (const auto& menu : bar.menus) {
        text += menu.title + " [" + role_name(menu.role) + "]\n";
        for (const auto& item : menu.items) {
            // A separator has to be dealt with before the line below that dereferences the item's
            // action.
            if (item.is_separator()) {
                text += "    ----\n";
                continue;
            }
            // Titles are written as stored, so a moved ampersand changes the rendering too. An
            // item "&Copy" with the action copy and the primary key with c reads "&Copy = copy
            // Primary+c" after the indent.
            text += "    " + item.title + " = " + action_name(*item.action);
            if (item.shortcut) text += " " + key_text(*item.shortcut);
            for (const auto& alternative : item.alternatives) text += " or " + key_text(alternative);
            text += "\n";
        }
    }
    return text;
}

// Gives an empty string when the file cannot be opened, which the test below checks for.
std::string golden() {
    std::ifstream file(MENU_GOLDEN);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The one place that spells the default menus out: a change to them is a change to default_menu.golden.
TEST(DefaultMenu, BothPlatformsRenderAsTheGolden) {
    const std::string rendered =
        "macOS:\n" + rendering(toolkit::default_menu("Marbleck", MenuPlatform::macos)) + "\nLinux:\n" +
        rendering(toolkit::default_menu("Marbleck", MenuPlatform::linux_desktop));
    // Comes first so that an unreadable file is reported as such and not as a difference in the
    // menus.
    ASSERT_FALSE(golden().empty()) << "cannot read " << MENU_GOLDEN;
    // On a mismatch the whole rendering is printed, in the form the golden file has to hold.
    EXPECT_EQ(rendered, golden()) << "the menus now render as:\n" << rendered;
}

// Both platforms keep the same keys from the page.
TEST(DefaultMenu, OnlyLeavingKeysSkipThePage) {
    // page_cannot_take is asked about the action alone, without the platform, so the actions of
    // both menus go into one set and repeats fall together.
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

class BothPlatforms : public testing::TestWithParam<MenuPlatform> {};

// Each menu opens onto something, except macOS's Help, which the system fills; a separator only ever stands
// between two items.
TEST_P(BothPlatforms, EveryMenuHasItemsAndSeparatorsStandBetweenThem) {
    for (const auto& menu : toolkit::default_menu("Marbleck", GetParam()).menus) {
        SCOPED_TRACE(menu.title);
        // The empty Help menu has to be passed over here, since the checks below need at least one
        // item.
        if (GetParam() == MenuPlatform::macos && menu.role == MenuRole::help) {
            EXPECT_TRUE(menu.items.empty());
            continue;
        }
        // An assertion and not an expectation, because front and back on an empty vector are
        // undefined.
        ASSERT_FALSE(menu.items.empty());
        EXPECT_FALSE(menu.items.front().is_separator());
        EXPECT_FALSE(menu.items.back().is_separator());
        // Starts at 1 so that each item is compared with the one before it. As neither end is a
        // separator, having no two in a row is enough to put an item on both sides of each.
        for (std::size_t at = 1; at < menu.items.size(); ++at) {
            EXPECT_FALSE(menu.items[at - 1].is_separator() && menu.items[at].is_separator()) << at;
        }
    }
}

TEST_P(BothPlatforms, EachRoleOnceAndQuitAboutAndCloseWindowReachable) {
    std::set<MenuRole> roles;
    std::set<StandardAction> actions;
    for (const auto& menu : toolkit::default_menu("Marbleck", GetParam()).menus) {
        // insert reports false in second when the role is already in the set, so a repeated role
        // fails at the menu that repeats it.
        EXPECT_TRUE(roles.insert(menu.role).second) << menu.title;
        for (const auto& item : menu.items) {
            // Items without an action, such as separators, add nothing to the set.
            if (item.action) actions.insert(*item.action);
        }
    }
    for (StandardAction needed : {StandardAction::quit, StandardAction::about, StandardAction::close_window,
                                  StandardAction::copy, StandardAction::paste}) {
        EXPECT_TRUE(actions.contains(needed)) << action_name(needed);
    }
}

// A key may turn up more than once as long as it stands for the same action each time; only a
// second action for it is a failure.
TEST_P(BothPlatforms, NoKeyDoesTwoThings) {
    std::vector<std::pair<Shortcut, StandardAction>> seen;
    for (const auto& menu : toolkit::default_menu("Marbleck", GetParam()).menus) {
        for (const auto& item : menu.items) {
            // Main and further keys are checked alike, so an alternative cannot clash with another
            // item's main shortcut either.
            std::vector<Shortcut> keys = item.alternatives;
            if (item.shortcut) keys.push_back(*item.shortcut);
            for (const auto& key : keys) {
                // A plain search needs only equality from Shortcut, with no ordering or hash, and
                // the menus are short.
                for (const auto& [other, action] : seen) {
                    if (other == key) {
                        EXPECT_EQ(action, *item.action) << item.title << " takes " << key_text(key);
                    }
                }
                seen.emplace_back(key, *item.action);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, BothPlatforms,
                         testing::Values(MenuPlatform::macos, MenuPlatform::linux_desktop),
                         [](const auto& info) {
                             return std::string(info.param == MenuPlatform::macos ? "macos" : "linux");
                         });

// The name is taken as a title already in stored form, so its ampersands are not doubled again:
// "R&D && Co" does not become "R&&D &&&& Co". The caller has to double those meant to be seen.
TEST(DefaultMenu, ProductNameIsPutInAsGiven) {
    const auto bar = toolkit::default_menu("R&D && Co", MenuPlatform::macos);
    // The positions count separators as well, so adding or moving one shifts these indexes. at
    // throws on a menu that is too short, which fails the test instead of reading past the end.
    const auto& app = bar.menus.at(0);
    EXPECT_EQ(app.title, "R&D && Co");
    EXPECT_EQ(app.items.at(0).title, "About R&D && Co");
    EXPECT_EQ(app.items.at(4).title, "Hide R&D && Co");
    EXPECT_EQ(app.items.at(7).title, "Quit R&D && Co");
}

// Here the quit item is the first of the product's own menu, and the about item opens the seventh
// menu of the bar.
TEST(LinuxMenu, ProductNameIsPutInAsGiven) {
    const auto bar = toolkit::default_menu("R&D && Co", MenuPlatform::linux_desktop);
    EXPECT_EQ(bar.menus.at(0).title, "R&D && Co");
    EXPECT_EQ(bar.menus.at(0).items.at(0).title, "Quit R&D && Co");
    EXPECT_EQ(bar.menus.at(6).items.at(0).title, "About R&D && Co");
}

// Alt+letter opens a menu of the bar, and a letter picks an item in an open menu: each letter once.
TEST(LinuxMenu, EveryTitleHasALetterOfItsOwn) {
    // "Files" and "Wave" begin like the fixed File and Window menus, so the product has to give
    // way to them. The last name begins with a letter outside ASCII, and its literal is split
    // because the c after \x89 would be read as one more hex digit.
    for (const char* product : {"Marbleck", "Files", "Wave", "R&D && Co",
                                "\xC3\x89"
                                "clair"}) {
        SCOPED_TRACE(product);
        const auto bar = toolkit::default_menu(product, MenuPlatform::linux_desktop);
        const auto letter_of = [](const std::string& stored) {
            // The underscore form marks the letter with a single "_".
            const std::string underscored = toolkit::underscore_mnemonic_title(stored);
            // Stopping one short of the end keeps the look at the next character in range; an
            // underscore at the very end marks nothing.
            for (std::size_t at = 0; at + 1 < underscored.size(); ++at) {
                // Lower case makes F and f count as one letter. The cast is needed because tolower
                // is undefined for negative values, which the bytes of a non-ASCII name can be.
                if (underscored[at] == '_' && underscored[at + 1] != '_')
                    return static_cast<char>(std::tolower(static_cast<unsigned char>(underscored[at + 1])));
                // A doubled underscore stands for a literal one, so both are stepped over:
                // "snake__case" has no letter, while "_Copy" gives c.
                if (underscored[at] == '_') ++at;
            }
            return '\0';
        };
        std::set<char> bar_letters;
        for (const auto& menu : bar.menus) {
            const char letter = letter_of(menu.title);
            EXPECT_NE(letter, '\0') << menu.title;
            EXPECT_TRUE(bar_letters.insert(letter).second) << menu.title;
            // Starts afresh for each menu, since an item's letter has to be unique only among the
            // items open with it.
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

// One stored title with the two texts it has to give: displayed has no markers, and underscored
// marks the letter with "_" and doubles literal underscores.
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

// Ampersands pair up from the left: in "A&&&B" the first two make a literal one and the third
// marks B, giving "A&B" and "A&_B". A marker with nothing after it vanishes, so "Quit&" reads
// "Quit". A marker before an underscore is dropped, and "a&_b" becomes "a__b", a literal
// underscore with no letter marked.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleRules,
    testing::Values(TitleRule{"Plain", "Undo", "Undo", "Undo"},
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
                    TitleRule{"MarkerOnUnderscore", "a&_b", "a_b", "a__b"}, TitleRule{"Empty", "", "", ""}),
    [](const testing::TestParamInfo<TitleRule>& info) { return std::string(info.param.name); });

}  // namespace
