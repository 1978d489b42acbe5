#pragma once
// The menu's commands on a page: reload, history, page zoom, print and find. Zoom, print and find need
// macOS 11; before it their items are disabled.

#import <WebKit/WebKit.h>

#include <optional>

#include "toolkit/backend/menu/menu.hpp"

NS_ASSUME_NONNULL_BEGIN

namespace toolkit::cocoa {

bool is_page_command(StandardAction action) noexcept;
// The page command a menu item's tag names; none for any other tag.
std::optional<StandardAction> page_command_of(NSInteger tag) noexcept;

// Whether `action` can be carried out on `view` now: history that exists, a zoom that is not at its end
// already, and the system's support.
bool can_perform_page_command(StandardAction action, WKWebView* view);

// Carries out `action` on `view`; what cannot be done now does nothing. `find` is the window's
// ToolkitPageFind (macOS 11 and later; nil before). Zoom sets the view's pageZoom, in the steps of
// toolkit/backend/page/page_zoom.hpp.
void perform_page_command(StandardAction action, WKWebView* view, id _Nullable find);

}  // namespace toolkit::cocoa

NS_ASSUME_NONNULL_END
