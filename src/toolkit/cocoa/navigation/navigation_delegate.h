#pragma once
// Navigation decisions and page-load reports of one web view.

#import <WebKit/WebKit.h>

#include <memory>

namespace toolkit::cocoa {
class CocoaWindow;
}

// Each navigation goes to the window's navigation callback, except one that asks for a new window (a link or
// form aimed at a new window, or a link clicked with Command or Shift held, or with the middle button): that
// goes to the new-window callback and is cancelled, as is a navigation to an address that WebKit cannot show
// (mailto:, tel:, another program's scheme). WebKit's load of an address dropped on the view is cancelled.
// A download goes to the window, which refuses it or saves it (see download_delegate.h).
// The main frame's commit is reported as started and its finished load as finished. A failed navigation,
// provisional or committed, reports nothing; WKWebView shows no error page of its own, and a window with a
// recovery page shows that page instead (see web_view_recovery.h), whose own navigation reports nothing
// either. A web content process that ends goes to the window's recovery.
@interface ToolkitNavigationDelegate : NSObject <WKNavigationDelegate>
- (instancetype)initWithWindow:(std::weak_ptr<toolkit::cocoa::CocoaWindow>)window NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
@end
