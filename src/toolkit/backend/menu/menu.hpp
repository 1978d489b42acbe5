#pragma once
// The application menu as data, defined once for every platform; each backend builds its native menu from it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// The standard commands a menu item sends; the backend carries them out on the key window and its web view.
enum class StandardAction : std::uint8_t {
    about,
    services,
    hide,
    hide_others,
    quit,
    close_window,
    undo,
    redo,
    cut,
    copy,
    paste,
    select_all,
    toggle_full_screen,
    minimize,
    zoom,
    // The page commands.
    print,
    find,
    find_next,
    find_previous,
    reload,
    force_reload,
    zoom_in,
    zoom_out,
    actual_size,
    back,
    forward,
};

// Keys without a character of their own.
enum class NamedKey : std::uint8_t { none, f3, f5, f11, left, right };

// A key, by default with the platform's primary modifier (Command on macOS, Control elsewhere), and any
// extra modifiers.
struct Shortcut {
    char key = 0;  // lower-case letter, digit or symbol; '\0' with a named key
    bool shift = false;
    bool option = false;   // Option on macOS, Alt elsewhere
    bool control = false;  // Control in addition to Command: a macOS convention
    bool primary = true;   // false for a key pressed without the primary modifier (F5, Alt+Left)
    NamedKey named = NamedKey::none;
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

struct MenuItem {
    std::string title;                     // may hold "&" mnemonic markers; empty for a separator
    std::optional<StandardAction> action;  // none for a separator
    std::optional<Shortcut> shortcut;      // the one the item shows
    std::vector<Shortcut> alternatives;    // further keys that do the same, shown nowhere

    bool is_separator() const noexcept { return !action.has_value(); }
    static MenuItem separator() { return MenuItem{}; }
};

// Fixed identifiers that tell a backend which menu is which.
enum class MenuRole : std::uint8_t { application, file, edit, view, go, window, help };

struct Menu {
    std::string title;  // may hold "&" mnemonic markers
    MenuRole role;
    std::vector<MenuItem> items;
};

struct MenuBar {
    std::vector<Menu> menus;  // left to right
};

// Whose conventions a menu bar follows.
enum class MenuPlatform : std::uint8_t { macos, linux_desktop };

// The default menu bar, titled for `product_name`. On macOS: the application, File, Edit, View, History,
// Window and Help menus with the system's standard items, and after them the page commands (print,
// find, reload, zoom, history) with the keys Mac users know. On Linux the application menu holds only
// Quit, About is in Help, a Go menu holds the history, and File, Edit and View gain the page commands
// (print, find, reload, zoom) with the keys Linux users know; there every title has a letter of its own,
// within the bar and within its menu, for Alt+letter.
MenuBar default_menu(std::string_view product_name, MenuPlatform platform);

// Whether the shortcuts of `action` skip the page and go straight to the menu: Quit and Close Window, so
// that no page can keep the user in, and Back and Forward, whose keys an engine may take for itself (GTK's
// Alt+arrows) whether or not the page handles them. Every other shortcut is offered to the page first, so
// that an editor's own undo or find keeps its keys.
bool page_cannot_take(StandardAction action) noexcept;

// A stored title as displayed: every single "&" is removed and "&&" becomes "&".
std::string display_title(std::string_view stored);

// A stored title in the underscore mnemonic form (GTK's use_underline): "&" marks become "_",
// "&&" becomes "&", and a literal "_" is doubled so it stays visible.
std::string underscore_mnemonic_title(std::string_view stored);

}  // namespace toolkit
