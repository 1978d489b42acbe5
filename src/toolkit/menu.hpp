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
};

// A key with the platform's primary modifier (Command on macOS, Control elsewhere) and any extra ones.
struct Shortcut {
    char key = 0;          // lower-case letter
    bool shift = false;
    bool option = false;   // Option on macOS, Alt elsewhere
    bool control = false;  // Control in addition to Command: a macOS convention
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

struct MenuItem {
    std::string title;  // may hold "&" mnemonic markers; empty for a separator
    std::optional<StandardAction> action;  // none for a separator
    std::optional<Shortcut> shortcut;
    bool platform_only = false;  // a macOS system item (Services, Hide, Hide Others) that other platforms leave out

    bool is_separator() const noexcept { return !action.has_value(); }
    static MenuItem separator() { return MenuItem{}; }
};

// Fixed identifiers that tell a backend which menu is which.
enum class MenuRole : std::uint8_t { application, file, edit, view, window, help };

struct Menu {
    std::string title;  // may hold "&" mnemonic markers
    MenuRole role;
    std::vector<MenuItem> items;
};

struct MenuBar {
    std::vector<Menu> menus;  // left to right
};

// The default menu bar: application, File, Edit, View, Window and Help menus, titled for `product_name`.
MenuBar default_menu(std::string_view product_name);

// A stored title as displayed: every single "&" is removed and "&&" becomes "&".
std::string display_title(std::string_view stored);

// A stored title in the underscore mnemonic form (GTK's use_underline): "&" marks become "_",
// "&&" becomes "&", and a literal "_" is doubled so it stays visible.
std::string underscore_mnemonic_title(std::string_view stored);

}  // namespace toolkit
