#pragma once
// The application's menu bar on macOS, built from the platform-free default menu.

#import <AppKit/AppKit.h>

#include "toolkit/builder.hpp"
#include "toolkit/error.hpp"

namespace toolkit::cocoa {

// Installs the default menu bar as the main menu: titles as displayed ("&" markers removed, "&&" shown as
// "&"), key equivalents with Command and the shortcut's extra modifiers, AppKit's standard actions sent
// along the responder chain (the page commands to the key window's delegate, the item's tag naming the
// command), the Services menu as the system's, the Window menu as the windows menu and
// the Help menu as the help menu. The titles that name the application use the name the system reports
// for it (the bundle's display name). Returns the target of the About item, which the caller keeps alive
// (a menu item holds its target weakly).
Result<id> install_application_menu(const Context& context);

// Whether `event` is the shortcut of an item that the page cannot take (Quit, Close Window, Back, Forward):
// a window sends such a key to the menu before its web view, which would offer it to the page first.
bool page_cannot_take_key(NSEvent* event);

}  // namespace toolkit::cocoa
