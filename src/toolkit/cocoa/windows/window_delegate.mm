#include "toolkit/cocoa/windows/window_delegate.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "toolkit/cocoa/page/page_commands.hpp"
#include "toolkit/cocoa/windows/cocoa_window.hpp"

namespace {

toolkit::Size inner_size_of(NSWindow* window) {
    const NSSize size = [window contentRectForFrameRect:window.frame].size;
    return toolkit::Size{static_cast<std::uint32_t>(std::lround(size.width)),
                         static_cast<std::uint32_t>(std::lround(size.height))};
}

}  // namespace

@implementation ToolkitWindowDelegate {
    std::weak_ptr<toolkit::cocoa::CocoaWindow> _window;
}

- (instancetype)initWithWindow:(std::weak_ptr<toolkit::cocoa::CocoaWindow>)window {
    self = [super init];
    if (self != nil) _window = std::move(window);
    return self;
}

- (void)windowDidResize:(NSNotification*)notification {
    NSWindow* native = notification.object;
    auto window = _window.lock();
    if (!window) return;
    window->state_changed();
    window->deliver(toolkit::Resized{inner_size_of(native)});
}

- (void)windowDidMove:(NSNotification*)notification {
    if (auto window = _window.lock()) window->state_changed();
}

- (void)windowDidEnterFullScreen:(NSNotification*)notification {
    if (auto window = _window.lock()) window->state_changed();
}

- (void)windowDidExitFullScreen:(NSNotification*)notification {
    if (auto window = _window.lock()) window->state_changed();
}

// The page commands of the menu (see application_menu.hpp), which reach the window's delegate along the
// responder chain.
- (void)performPageCommand:(id)sender {
    if (![sender isKindOfClass:[NSMenuItem class]]) return;
    const auto action = toolkit::cocoa::page_command_of(static_cast<NSMenuItem*>(sender).tag);
    auto window = _window.lock();
    if (action && window) window->perform_page_command(*action);
}

- (BOOL)validateMenuItem:(NSMenuItem*)item {
    if (item.action != @selector(performPageCommand:)) return YES;
    const auto action = toolkit::cocoa::page_command_of(item.tag);
    auto window = _window.lock();
    return action && window && window->can_perform_page_command(*action);
}

@end
