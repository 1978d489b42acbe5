#pragma once
// A window's state kept from one launch to the next, as on Linux: the frame it has when neither zoomed nor
// full screen, whether it was zoomed or full screen, and its page zoom. Kept in the user defaults, in the
// platform-free format of window_state.hpp, so that a damaged value is told and not used.

#import <AppKit/AppKit.h>
#import <WebKit/WebKit.h>

#include <optional>
#include <string>

#include "toolkit/backend/window_state/window_state.hpp"
#include "toolkit/window_description.hpp"

namespace toolkit::cocoa {

class WindowStateStore {
public:
    // Reads the state remembered for `remembered.name`; a damaged one is reported and read as none.
    explicit WindowStateStore(RememberedState remembered);

    // Before the window is first shown: its remembered frame, brought onto a screen that is still there, and
    // the view's page zoom (macOS 11 and later).
    void restore_frame(NSWindow* window, WKWebView* view);
    // The first time the window is on screen: zoomed or full screen again, as it was left.
    void restore_mode(NSWindow* window);
    // Takes what the window holds now and saves it: after each move, resize, change of full screen and page
    // zoom, and when the window closes; nothing while it is not on screen.
    void save(NSWindow* window, WKWebView* view);

private:
    NSString* key_ = nil;  // nil when the name cannot be one
    RememberedState names_;
    std::optional<backend::WindowState> remembered_;
    backend::WindowState state_;
    bool mode_restored_ = false;
};

}  // namespace toolkit::cocoa
