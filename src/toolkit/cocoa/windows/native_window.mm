#include "toolkit/cocoa/windows/native_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "toolkit/backend/window_state/fitting.hpp"
#include "toolkit/cocoa/support/foundation_values.hpp"
#include "toolkit/cocoa/windows/toolkit_window.h"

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

std::int64_t rounded(CGFloat points) {
    return static_cast<std::int64_t>(std::llround(points));
}

// Puts the content in the middle of the primary screen's full bounds, computed in pixels as on every
// platform, and keeps the window with its title bar within the screen's work area (its visibleFrame: less the
// menu bar and the Dock); a resizable window's size and minimum are first fitted to what the title bar leaves
// of that area. NSScreen.screens[0] is the primary screen (the one with the menu bar); AppKit's screen
// coordinates start at its bottom-left corner and grow upwards, so they are turned around for the shared
// top-left arithmetic and back.
void place_on_primary_screen(NSWindow* window, const WindowDescription& description) {
    NSArray<NSScreen*>* screens = NSScreen.screens;
    if (screens.count == 0) return;  // no display: AppKit's own placement stands
    NSScreen* primary = screens[0];
    const NSRect bounds = primary.frame;
    const NSRect visible = primary.visibleFrame;
    // macOS backing scale factors are whole numbers (1 or 2).
    const auto scale =
        std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(primary.backingScaleFactor)));

    const LogicalRect monitor{rounded(NSMinX(bounds)), 0, rounded(NSWidth(bounds)),
                              rounded(NSHeight(bounds))};
    const LogicalRect area{rounded(NSMinX(visible)), rounded(NSMaxY(bounds) - NSMaxY(visible)),
                           rounded(NSWidth(visible)), rounded(NSHeight(visible))};
    // What the title bar and borders add round the content, from AppKit's own frame for a probe content.
    const NSRect probe = [window frameRectForContentRect:NSMakeRect(0, 0, 100, 100)];
    const FrameInsets insets{rounded(-NSMinX(probe)), rounded(NSMaxX(probe) - 100),
                             rounded(NSMaxY(probe) - 100), rounded(-NSMinY(probe))};

    const Size inner = fit_framed(description.inner_size, description.resizable, {}, insets, area).inner;
    if (description.resizable && description.min_inner_size) {
        const Size minimum = fit_framed_minimum(*description.min_inner_size, insets, area);
        window.contentMinSize = NSMakeSize(minimum.width, minimum.height);
    }
    const LogicalPoint centred = centred_in(monitor, area, inner, scale);
    const LogicalPoint frame_origin =
        fit_framed(inner, false, {centred.x - insets.left, centred.y - insets.top}, insets, area)
            .frame_origin;
    const LogicalPoint top_left{frame_origin.x + insets.left, frame_origin.y + insets.top};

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
    if (description.centred) place_on_primary_screen(window, description);
    return window;
}

}  // namespace toolkit::cocoa
