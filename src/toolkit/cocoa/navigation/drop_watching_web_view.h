#pragma once
// A web view that tells its owner what is dropped on it, before WebKit handles the drop. When the page does
// not take a drop, WebKit loads the dropped address in place of the page; knowing the addresses, the
// navigation delegate refuses that load (see drop_guard.hpp), and the page keeps its DOM drop
// events.

#import <WebKit/WebKit.h>

#include <functional>
#include <string>
#include <vector>

@interface ToolkitDropWatchingWebView : WKWebView
// Called with the dropped URLs' texts (files as file: URLs) for each drop; may be empty.
- (void)setDropHandler:(std::function<void(const std::vector<std::string>& addresses)>)handler;
@end
