#include "toolkit/cocoa/window_state/window_state_store.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/backend/page/page_zoom.hpp"
#include "toolkit/cocoa/support/foundation_values.hpp"

namespace toolkit::cocoa {
namespace {

// AppKit's screen coordinates grow upwards from the primary screen's bottom-left corner; the saved form
// counts from its top, as on every platform.
CGFloat primary_top() {
    NSScreen* primary = NSScreen.screens.firstObject;
    return primary != nil ? NSMaxY(primary.frame) : 0;
}

LogicalRect saved_form(NSRect content) {
    return LogicalRect{
        .x = std::llround(NSMinX(content)),
        .y = std::llround(primary_top() - NSMaxY(content)),
        .width = std::llround(NSWidth(content)),
        .height = std::llround(NSHeight(content)),
    };
}

NSRect screen_form(const LogicalRect& saved) {
    const auto height = static_cast<CGFloat>(saved.height);
    return NSMakeRect(static_cast<CGFloat>(saved.x), primary_top() - static_cast<CGFloat>(saved.y) - height,
                      static_cast<CGFloat>(saved.width), height);
}

bool is_full_screen(NSWindow* window) {
    return (window.styleMask & NSWindowStyleMaskFullScreen) != 0;
}

}  // namespace

WindowStateStore::WindowStateStore(RememberedState remembered) : names_(std::move(remembered)) {
    NSString* name = to_ns_string(names_.name);
    if (name == nil || name.length == 0) {
        if (names_.on_problem)
            names_.on_problem(StateProblem::unsaved, "the window's name is not one to keep a state under");
        return;
    }
    key_ = [@"ToolkitWindowState " stringByAppendingString:name];
    id stored = [NSUserDefaults.standardUserDefaults objectForKey:key_];
    if (stored == nil) return;
    if (![stored isKindOfClass:[NSString class]]) {
        if (names_.on_problem) names_.on_problem(StateProblem::damaged, "the saved window state is not text");
        return;
    }
    auto parsed = backend::parse_window_state(to_std_string(static_cast<NSString*>(stored)));
    if (!parsed) {
        if (names_.on_problem) names_.on_problem(StateProblem::damaged, parsed.error().describe());
        return;
    }
    remembered_ = std::move(parsed).value();
    state_ = *remembered_;
}

void WindowStateStore::restore_frame(NSWindow* window, WKWebView* view) {
    if (remembered_) {
        const NSRect frame = [window frameRectForContentRect:screen_form(remembered_->normal)];
        // A frame saved on a screen that has gone since comes back onto the primary screen.
        NSScreen* screen = NSScreen.screens.firstObject;
        for (NSScreen* candidate in NSScreen.screens) {
            if (NSIntersectsRect(candidate.visibleFrame, frame)) {
                screen = candidate;
                break;
            }
        }
        const NSRect placed = screen != nil ? [window constrainFrameRect:frame toScreen:screen] : frame;
        [window setFrame:placed display:NO];
        if (@available(macOS 11.0, *)) view.pageZoom = remembered_->zoom;
    }
    // The frame to come back to, should the window be zoomed or made full screen before it has moved.
    state_.normal = saved_form([window contentRectForFrameRect:window.frame]);
}

void WindowStateStore::restore_mode(NSWindow* window) {
    if (!remembered_ || mode_restored_ || !window.visible) return;
    mode_restored_ = true;
    if (remembered_->fullscreen) {
        [window toggleFullScreen:nil];
    } else if (remembered_->maximized && !window.zoomed) {
        [window zoom:nil];
    }
}

void WindowStateStore::save(NSWindow* window, WKWebView* view) {
    // A window not shown yet has not been zoomed or made full screen as it was left.
    if (key_ == nil || !window.visible) return;  // a missing key was told when the memory was made
    const bool full_screen = is_full_screen(window);
    // A zoomed or full-screen frame is not the one to come back to; full screen says nothing of zoom.
    if (!full_screen) {
        state_.maximized = window.zoomed;
        if (!state_.maximized) state_.normal = saved_form([window contentRectForFrameRect:window.frame]);
    }
    // WebKit shows a page's own full screen (the Fullscreen API) in a window of its own: this window's full
    // screen is always the user's.
    state_.fullscreen = full_screen;
    if (@available(macOS 11.0, *))
        state_.zoom = std::clamp<double>(view.pageZoom, MIN_PAGE_ZOOM, MAX_PAGE_ZOOM);
    NSString* text = to_ns_string(backend::format_window_state(state_));
    if (text != nil) [NSUserDefaults.standardUserDefaults setObject:text forKey:key_];
}

}  // namespace toolkit::cocoa
