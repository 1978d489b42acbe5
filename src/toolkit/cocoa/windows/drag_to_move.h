#pragma once
// Moving a frameless window by dragging its page: WKWebView ignores the page's drag regions
// (-webkit-app-region), so the window itself answers the left mouse button.

#import <AppKit/AppKit.h>

// From init until -invalidate (or its release), a left mouse-down in `window` starts a window drag and
// never reaches the window's views, so the page sees none of those presses. A Control-click, macOS's
// secondary click, is left to the page as the right button is.
@interface ToolkitDragToMove : NSObject
- (instancetype)initWithWindow:(NSWindow*)window NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
// Removes the event monitor; later calls do nothing.
- (void)invalidate;
@end
