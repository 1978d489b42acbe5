/*
 * Builds the default menu bar as plain data and converts stored titles into the forms shown on
 * screen. A stored title marks its mnemonic with a single "&" and writes a literal ampersand as
 * "&&". Both conversions leave that reading to walk_title and differ only in what they do with
 * each character and marker, so a change to the marker rules belongs there. Nothing here keeps
 * state between calls.
 */
#include "toolkit/menu.hpp"

#include <utility>

namespace toolkit {
namespace {

MenuItem item(std::string title, StandardAction action, std::optional<Shortcut> shortcut = std::nullopt) {
    return MenuItem{std::move(title), action, shortcut, false};
}

MenuItem platform_item(std::string title, StandardAction action, std::optional<Shortcut> shortcut = std::nullopt) {
    return MenuItem{std::move(title), action, shortcut, true};
}

Shortcut primary(char key) { return Shortcut{key}; }

// Walks a stored title, handing each displayed character to `text` and each single "&" marker to `marked`
// with the character it marks ('\0' at the end).
template <class Text, class Marked>
void walk_title(std::string_view stored, Text text, Marked marked) {
    for (std::size_t at = 0; at < stored.size(); ++at) {
        if (stored[at] != '&') {
            text(stored[at]);
        } else if (at + 1 < stored.size() && stored[at + 1] == '&') {
            text('&');
            // Steps over the second ampersand, so that it is not read as a marker of its own:
            // "&&&x" gives a literal "&", then a marker for x.
            ++at;
        } else {
            // The marked character is not consumed; the next pass hands it to `text`, so "Cu&t"
            // gives C, u, the marker for t, then t.
            marked(at + 1 < stored.size() ? stored[at + 1] : '\0');
        }
    }
}

}  // namespace

MenuBar default_menu(std::string_view product_name) {
    const std::string name(product_name);
    MenuBar bar;
    // The flags after a Shortcut's key are shift, option and control, in that order: Hide Others
    // adds Option to the primary modifier.
    bar.menus.push_back(Menu{name, MenuRole::application, {
        item("About " + name, StandardAction::about),
        MenuItem::separator(),
        platform_item("Services", StandardAction::services),
        MenuItem::separator(),
        platform_item("Hide " + name, StandardAction::hide, primary('h')),
        platform_item("Hide Others", StandardAction::hide_others, Shortcut{'h', false, true, false}),
        MenuItem::separator(),
        item("Quit " + name, StandardAction::quit, primary('q')),
    }});
    bar.menus.push_back(Menu{"File", MenuRole::file, {
        item("C&lose Window", StandardAction::close_window, primary('w')),
    }});
    bar.menus.push_back(Menu{"Edit", MenuRole::edit, {
        item("Undo", StandardAction::undo, primary('z')),
        item("Redo", StandardAction::redo, Shortcut{'z', true, false, false}),
        MenuItem::separator(),
        item("Cu&t", StandardAction::cut, primary('x')),
        item("&Copy", StandardAction::copy, primary('c')),
        item("&Paste", StandardAction::paste, primary('v')),
        item("Select &All", StandardAction::select_all, primary('a')),
    }});
    bar.menus.push_back(Menu{"View", MenuRole::view, {
        item("Toggle Full Screen", StandardAction::toggle_full_screen, Shortcut{'f', false, false, true}),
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

std::string display_title(std::string_view stored) {
    std::string shown;
    walk_title(stored, [&](char c) { shown += c; }, [](char) {});
    return shown;
}

std::string underscore_mnemonic_title(std::string_view stored) {
    std::string converted;
    // The marker callback runs before the marked character's own, so the underscore lands in front
    // of it: "Cu&t" becomes "Cu_t", while "a_b" becomes "a__b".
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
