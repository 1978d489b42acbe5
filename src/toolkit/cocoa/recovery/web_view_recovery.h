#pragma once
// Recovery of one web view's page on macOS (see recovery_schedule.hpp for the rules): a failed
// main-frame navigation that could not reach its server is answered with the window's recovery page at the
// failed address and tried again by itself, after a growing delay or at once when the system's network path
// changes; a web content process that ends is followed by a reload of the page it had, or, when it ends again
// within a minute, by the recovery page's card. Main thread only.

#import <WebKit/WebKit.h>

#include <chrono>
#include <functional>
#include <string>

@interface ToolkitWebViewRecovery : NSObject
// `address` is the window's first address; `quitting` is true once the application is ending, when the
// end of a web content process is no crash.
- (instancetype)initWithWebView:(WKWebView*)view
                   pageTemplate:(std::string)pageTemplate
                        address:(NSURL*)address
                       quitting:(std::function<bool()>)quitting NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;

// From the navigation delegate. A navigation of the recovery page itself is never a page load.
- (BOOL)isRecoveryPage:(WKNavigation*)navigation;
- (void)navigationStarted:(WKNavigation*)navigation;
- (void)navigationCommitted:(WKNavigation*)navigation;
// A page loaded to its end: the delays of the retries start again.
- (void)navigationFinished:(WKNavigation*)navigation;
// YES when the failure is answered with the recovery page.
- (BOOL)navigationFailed:(NSError*)error;
// YES when the action is a reload of the recovery page (its Retry or Reload button): it is cancelled and
// the failed address is loaded instead, since a reload of the page would load the page again.
- (BOOL)takeReload:(WKNavigationAction*)action;
- (void)webContentProcessEnded;
// Stops the network path monitor and drops a pending retry.
- (void)invalidate;
@end
