#include "toolkit/backend/menu/menu.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace toolkit {
namespace {

MenuItem item(std::string title, StandardAction action, std::optional<Shortcut> shortcut = std::nullopt,
              std::vector<Shortcut> alternatives = {}) {
    return MenuItem{std::move(title), action, shortcut, std::move(alternatives)};
}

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

// The menus read as tables.
// clang-format off
// Both platforms' Edit menu starts with the same undo and clipboard commands.
std::vector<MenuItem> editing_items() {
    return {
        item("Undo", StandardAction::undo, primary('z')),
        item("Redo", StandardAction::redo, Shortcut{'z', true, false, false}),
        MenuItem::separator(),
        item("Cu&t", StandardAction::cut, primary('x')),
        item("&Copy", StandardAction::copy, primary('c')),
        item("&Paste", StandardAction::paste, primary('v')),
        item("Select &All", StandardAction::select_all, primary('a')),
    };
}

MenuBar macos_menu(const std::string& name) {
    MenuBar bar;
    bar.menus.push_back(Menu{name, MenuRole::application, {
        item("About " + name, StandardAction::about),
        MenuItem::separator(),
        item("Services", StandardAction::services),
        MenuItem::separator(),
        item("Hide " + name, StandardAction::hide, primary('h')),
        item("Hide Others", StandardAction::hide_others, Shortcut{'h', false, true, false}),
        MenuItem::separator(),
        item("Quit " + name, StandardAction::quit, primary('q')),
    }});
    // The system's items come first in each menu, the page commands after them.
    bar.menus.push_back(Menu{"File", MenuRole::file, {
        item("C&lose Window", StandardAction::close_window, primary('w')),
        MenuItem::separator(),
        item("Print\u2026", StandardAction::print, primary('p')),
    }});
    Menu edit{"Edit", MenuRole::edit, editing_items()};
    edit.items.insert(edit.items.end(), {
        MenuItem::separator(),
        item("Find\u2026", StandardAction::find, primary('f')),
        item("Find Next", StandardAction::find_next, primary('g')),
        item("Find Previous", StandardAction::find_previous, primary_shift('g')),
    });
    bar.menus.push_back(std::move(edit));
    bar.menus.push_back(Menu{"View", MenuRole::view, {
        item("Toggle Full Screen", StandardAction::toggle_full_screen, Shortcut{'f', false, false, true}),
        MenuItem::separator(),
        item("Reload", StandardAction::reload, primary('r')),
        item("Force Reload", StandardAction::force_reload, primary_shift('r')),
        MenuItem::separator(),
        item("Actual Size", StandardAction::actual_size, primary('0')),
        item("Zoom In", StandardAction::zoom_in, primary('+'), {primary('=')}),
        item("Zoom Out", StandardAction::zoom_out, primary('-')),
    }});
    bar.menus.push_back(Menu{"History", MenuRole::go, {
        item("Back", StandardAction::back, primary('[')),
        item("Forward", StandardAction::forward, primary(']')),
    }});
    bar.menus.push_back(Menu{"Window", MenuRole::window, {
        item("&Minimize", StandardAction::minimize, primary('m')),
        item("Zoom", StandardAction::zoom),
        MenuItem::separator(),
        item("C&lose Window", StandardAction::close_window, primary('w')),
    }});
    bar.menus.push_back(Menu{"Help", MenuRole::help, {}});
    return bar;
}

// The macOS system items (Services, Hide, Hide Others) have no counterpart here, and "Zoom" would read as
// page zoom, which View holds.
MenuBar linux_menu(const std::string& name) {
    MenuBar bar;
    bar.menus.push_back(Menu{name, MenuRole::application, {
        item("Quit " + name, StandardAction::quit, primary('q')),
    }});
    bar.menus.push_back(Menu{"File", MenuRole::file, {
        item("&Print\u2026", StandardAction::print, primary('p')),
        MenuItem::separator(),
        item("C&lose Window", StandardAction::close_window, primary('w')),
    }});
    Menu edit{"Edit", MenuRole::edit, editing_items()};
    edit.items.insert(edit.items.end(), {
        MenuItem::separator(),
        item("&Find", StandardAction::find, primary('f')),
        item("Find &Next", StandardAction::find_next, primary('g'), {bare(NamedKey::f3)}),
        item("Find Pre&vious", StandardAction::find_previous, primary_shift('g'), {with_shift(NamedKey::f3)}),
    });
    bar.menus.push_back(std::move(edit));
    bar.menus.push_back(Menu{"View", MenuRole::view, {
        item("&Reload", StandardAction::reload, primary('r'), {bare(NamedKey::f5)}),
        item("&Force Reload", StandardAction::force_reload, primary_shift('r'), {with_shift(NamedKey::f5)}),
        MenuItem::separator(),
        item("Zoom &In", StandardAction::zoom_in, primary('+'), {primary('=')}),
        item("Zoom &Out", StandardAction::zoom_out, primary('-')),
        item("&Actual Size", StandardAction::actual_size, primary('0')),
        MenuItem::separator(),
        item("Toggle Full Screen", StandardAction::toggle_full_screen, bare(NamedKey::f11)),
    }});
    bar.menus.push_back(Menu{"Go", MenuRole::go, {
        item("&Back", StandardAction::back, with_option(NamedKey::left)),
        item("&Forward", StandardAction::forward, with_option(NamedKey::right)),
    }});
    bar.menus.push_back(Menu{"Window", MenuRole::window, {
        item("&Minimize", StandardAction::minimize, primary('m')),
        item("Ma&ximize", StandardAction::zoom),
        MenuItem::separator(),
        item("C&lose Window", StandardAction::close_window, primary('w')),
    }});
    bar.menus.push_back(Menu{"Help", MenuRole::help, {
        item("About " + name, StandardAction::about),
    }});
    return bar;
}
// clang-format on

// Walks a stored title, handing each displayed character to `text` and each single "&" marker to `marked`
// with the character it marks ('\0' at the end).
template <class Text, class Marked>
void walk_title(std::string_view stored, Text text, Marked marked) {
    for (std::size_t at = 0; at < stored.size(); ++at) {
        if (stored[at] != '&') {
            text(stored[at]);
        } else if (at + 1 < stored.size() && stored[at + 1] == '&') {
            text('&');
            ++at;
        } else {
            marked(at + 1 < stored.size() ? stored[at + 1] : '\0');
        }
    }
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The letter a stored title's marker gives it (lower case), or '\0' when it has none GTK can use.
char mnemonic_of(std::string_view stored) {
    char found = '\0';
    walk_title(
        stored, [](char) {},
        [&](char next) {
            if (found == '\0' && next != '_') found = lower(next);
        });
    return found;
}

// Marks the first letter of `stored` that `taken` does not hold yet, unless the title has its marker
// already; records the title's letter in `taken`. A title of letters that are all taken stays unmarked.
void give_mnemonic(std::string& stored, std::string& taken) {
    if (const char letter = mnemonic_of(stored); letter != '\0') {
        taken += letter;
        return;
    }
    for (std::size_t at = 0; at < stored.size(); ++at) {
        // A literal "&" is stored as "&&", which is no letter.
        if (stored[at] == '&') {
            ++at;
            continue;
        }
        if (is_ascii_letter(stored[at]) && taken.find(lower(stored[at])) == std::string::npos) {
            taken += lower(stored[at]);
            stored.insert(stored.begin() + static_cast<std::ptrdiff_t>(at), '&');
            return;
        }
    }
}

// Every title of the bar and every item of each menu gets a letter of its own there, for Alt+letter and
// for the letter in an open menu. The application menu, titled after the product, goes last so that the
// fixed titles keep their first letters whatever the product is called.
void give_mnemonics(MenuBar& bar) {
    std::string bar_letters;
    for (const Menu& menu : bar.menus) {
        if (const char letter = mnemonic_of(menu.title); letter != '\0') bar_letters += letter;
    }
    for (Menu& menu : bar.menus) {
        if (menu.role != MenuRole::application) give_mnemonic(menu.title, bar_letters);
    }
    for (Menu& menu : bar.menus) {
        if (menu.role == MenuRole::application) give_mnemonic(menu.title, bar_letters);
        std::string item_letters;
        for (const MenuItem& item : menu.items) {
            if (const char letter = mnemonic_of(item.title); letter != '\0') item_letters += letter;
        }
        for (MenuItem& item : menu.items) {
            if (!item.is_separator() && mnemonic_of(item.title) == '\0')
                give_mnemonic(item.title, item_letters);
        }
    }
}

}  // namespace

bool page_cannot_take(StandardAction action) noexcept {
    return action == StandardAction::quit || action == StandardAction::close_window ||
           action == StandardAction::back || action == StandardAction::forward;
}

MenuBar default_menu(std::string_view product_name, MenuPlatform platform) {
    const std::string name(product_name);
    if (platform == MenuPlatform::macos) return macos_menu(name);
    MenuBar bar = linux_menu(name);
    give_mnemonics(bar);
    return bar;
}

std::string display_title(std::string_view stored) {
    std::string shown;
    walk_title(
        stored, [&](char c) { shown += c; }, [](char) {});
    return shown;
}

std::string underscore_mnemonic_title(std::string_view stored) {
    std::string converted;
    walk_title(
        stored,
        [&](char c) {
            if (c == '_') converted += '_';
            converted += c;
        },
        // GTK can underline neither nothing nor an underscore: such a marker is dropped.
        [&](char next) {
            if (next != '\0' && next != '_') converted += '_';
        });
    return converted;
}

}  // namespace toolkit
