#pragma once
// The application's menu bar on macOS, built from the platform-free default menu.

#import <AppKit/AppKit.h>

#include "toolkit/builder.hpp"
#include "toolkit/error.hpp"

namespace toolkit::cocoa {

// Installs the default menu bar as the main menu: titles as displayed ("&" markers removed, "&&" shown as
// "&"), key equivalents with Command and the shortcut's extra modifiers, AppKit's standard actions sent
// along the responder chain, the Services menu as the system's, the Window menu as the windows menu and
// the Help menu as the help menu. The titles that name the application use the name the system reports
// for it (the bundle's display name). Returns the target of the About item, which the caller keeps alive
// (a menu item holds its target weakly).
Result<id> install_application_menu(const Context& context);

}  // namespace toolkit::cocoa
