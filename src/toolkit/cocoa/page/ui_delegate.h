#pragma once
// What a page asks of the browser around it: new windows, JavaScript panels, file choosers, media capture.

#import <WebKit/WebKit.h>

#include <memory>

namespace toolkit::cocoa {
class CocoaWindow;
}

// A window.open() call reaches -webView:createWebViewWithConfiguration:... without a navigation decision
// first; it goes to the new-window callback and no web view is returned, so WebKit creates no window.
// Media capture is put to the window's media-permission callback on macOS 12 and later, where WebKit asks;
// earlier versions keep the system's own behaviour.
@interface ToolkitUIDelegate : NSObject <WKUIDelegate>
- (instancetype)initWithWindow:(std::weak_ptr<toolkit::cocoa::CocoaWindow>)window NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
@end
