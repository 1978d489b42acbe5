#include "toolkit/cocoa/window_frame.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "toolkit/cocoa/foundation_values.hpp"
#include "toolkit/cocoa/toolkit_window.h"
#include "toolkit/centring.hpp"

namespace toolkit::cocoa {
namespace {

NSWindowStyleMask style_for(const WindowDescription& description) {
    NSWindowStyleMask style =
        description.decorations
            ? (NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable)
            : NSWindowStyleMaskBorderless;
    if (description.resizable) style |= NSWindowStyleMaskResizable;
    return style;
}

std::int64_t to_pixels(CGFloat points, std::int32_t scale) {
    return static_cast<std::int64_t>(std::llround(points * scale));
}

// Puts the requested content size in the middle of the primary screen's full bounds, computed in pixels as
// on every platform. NSScreen.screens[0] is the primary screen (the one with the menu bar); AppKit's screen
// coordinates start at its bottom-left corner and grow upwards, so the top-left result is turned around.
void centre_on_primary_screen(NSWindow* window, Size inner) {
    NSArray<NSScreen*>* screens = NSScreen.screens;
    if (screens.count == 0) return;  // no display: AppKit's own placement stands
    NSScreen* primary = screens[0];
    const NSRect bounds = primary.frame;
    // macOS backing scale factors are whole numbers (1 or 2).
    const auto scale =
        std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(primary.backingScaleFactor)));

    const PixelRect monitor{to_pixels(NSMinX(bounds), scale), 0, to_pixels(NSWidth(bounds), scale),
                                 to_pixels(NSHeight(bounds), scale)};
    const LogicalPoint top_left = centred_origin(monitor, inner, scale);

    const CGFloat bottom = NSMaxY(bounds) - static_cast<CGFloat>(top_left.y) - inner.height;
    const NSRect content = NSMakeRect(static_cast<CGFloat>(top_left.x), bottom, inner.width, inner.height);
    [window setFrame:[window frameRectForContentRect:content] display:NO];
}

}  // namespace

NSWindow* make_native_window(const WindowDescription& description) {
    const NSRect content = NSMakeRect(0, 0, description.inner_size.width, description.inner_size.height);
    ToolkitWindow* window = [[ToolkitWindow alloc] initWithContentRect:content
                                                             styleMask:style_for(description)
                                                               backing:NSBackingStoreBuffered
                                                                 defer:NO];
    // Owned by ARC through the toolkit's window; AppKit's own release on close would free it a second time.
    window.releasedWhenClosed = NO;
    NSString* title = to_ns_string(description.title);
    window.title = title != nil ? title : @"";
    window.hasShadow = YES;
    if (description.min_inner_size) {
        window.contentMinSize =
            NSMakeSize(description.min_inner_size->width, description.min_inner_size->height);
    }
    if (description.transparent) {
        window.opaque = NO;
        window.backgroundColor = NSColor.clearColor;
    }
    if (description.centred) centre_on_primary_screen(window, description.inner_size);
    return window;
}

}  // namespace toolkit::cocoa
