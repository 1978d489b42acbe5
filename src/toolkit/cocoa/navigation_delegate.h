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
// Downloads are saved (see download_delegate.h).
// The main frame's commit is reported as started and its finished load as finished. A failed navigation,
// provisional or committed, reports nothing; WKWebView then shows no error page of its own, so there is no
// later load to filter out.
@interface ToolkitNavigationDelegate : NSObject <WKNavigationDelegate>
- (instancetype)initWithWindow:(std::weak_ptr<toolkit::cocoa::CocoaWindow>)window NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
@end
