#pragma once
// The native window's events, turned into the toolkit's window events.

#import <AppKit/AppKit.h>

#include <memory>

namespace toolkit::cocoa {
class CocoaWindow;
}

// Resizes, moves, full screen, focus changes and the close, and the menu's page commands. A close is never
// vetoed here: the toolkit's close and the user's both end the window.
@interface ToolkitWindowDelegate : NSObject <NSWindowDelegate, NSMenuItemValidation>
- (void)performPageCommand:(id)sender;
- (instancetype)initWithWindow:(std::weak_ptr<toolkit::cocoa::CocoaWindow>)window NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
@end
