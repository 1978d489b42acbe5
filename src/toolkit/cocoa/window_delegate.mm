#include "toolkit/cocoa/window_delegate.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "toolkit/cocoa/cocoa_window.hpp"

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
    if (auto window = _window.lock()) window->deliver(toolkit::Resized{inner_size_of(native)});
}

- (void)windowDidBecomeKey:(NSNotification*)notification {
    if (auto window = _window.lock()) window->deliver(toolkit::FocusChanged{true});
}

- (void)windowDidResignKey:(NSNotification*)notification {
    if (auto window = _window.lock()) window->deliver(toolkit::FocusChanged{false});
}

- (void)windowWillClose:(NSNotification*)notification {
    if (auto window = _window.lock()) window->native_window_closing();
}

@end
