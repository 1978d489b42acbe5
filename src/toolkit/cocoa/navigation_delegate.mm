#include "toolkit/cocoa/navigation_delegate.h"

#include <utility>

#include "toolkit/cocoa/cocoa_window.hpp"
#include "toolkit/cocoa/download_delegate.h"

namespace {

// A browser opens these in a new window, so they are new-window requests here too.
bool asks_for_new_window(WKNavigationAction* action) {
    if (action.targetFrame == nil) return true;
    if (action.navigationType != WKNavigationTypeLinkActivated) return false;
    const NSEventModifierFlags held = action.modifierFlags;
    const bool modified = (held & (NSEventModifierFlagCommand | NSEventModifierFlagShift)) != 0;
    // WebKit reports the button as a mask, as NSEvent.pressedMouseButtons does: 1 primary, 2 secondary, 4 middle.
    return modified || action.buttonNumber == 1 << 2;
}

}  // namespace

@implementation ToolkitNavigationDelegate {
    std::weak_ptr<toolkit::cocoa::CocoaWindow> _window;
    // A ToolkitDownloadDelegate on macOS 11.3 and later; WKDownload holds its delegate weakly.
    id _downloads;
}

- (instancetype)initWithWindow:(std::weak_ptr<toolkit::cocoa::CocoaWindow>)window {
    self = [super init];
    if (self != nil) {
        _window = std::move(window);
        if (@available(macOS 11.3, *)) _downloads = [[ToolkitDownloadDelegate alloc] init];
    }
    return self;
}

- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)action
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler {
    if (@available(macOS 11.3, *)) {
        if (action.shouldPerformDownload) {
            decisionHandler(WKNavigationActionPolicyDownload);
            return;
        }
    }
    auto window = _window.lock();
    if (!window) {
        decisionHandler(WKNavigationActionPolicyCancel);
        return;
    }
    // Cancelled here, a new-window request never comes back as -webView:createWebViewWithConfiguration:...,
    // so it reaches the new-window callback once.
    if (asks_for_new_window(action)) {
        window->request_new_window(action.request.URL, toolkit::WindowFeatures{});
        decisionHandler(WKNavigationActionPolicyCancel);
        return;
    }
    // Only the web view knows what was dropped on it; WebKit's load of it is an ordinary navigation.
    if (action.navigationType == WKNavigationTypeOther && window->is_drop_navigation(action.request.URL)) {
        decisionHandler(WKNavigationActionPolicyCancel);
        return;
    }
    // WebKit cannot show a mail or telephone link; it goes to the new-window callback and the page stays.
    if (window->hand_off_navigation(action.request.URL)) {
        decisionHandler(WKNavigationActionPolicyCancel);
        return;
    }
    const bool allowed = window->allow_navigation(action.request.URL);
    decisionHandler(allowed ? WKNavigationActionPolicyAllow : WKNavigationActionPolicyCancel);
}

- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)response
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler {
    if (response.canShowMIMEType) {
        decisionHandler(WKNavigationResponsePolicyAllow);
        return;
    }
    if (@available(macOS 11.3, *)) {
        decisionHandler(WKNavigationResponsePolicyDownload);
        return;
    }
    decisionHandler(WKNavigationResponsePolicyCancel);
}

- (void)webView:(WKWebView*)webView
     navigationAction:(WKNavigationAction*)action
    didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3)) {
    download.delegate = _downloads;
}

- (void)webView:(WKWebView*)webView
    navigationResponse:(WKNavigationResponse*)response
     didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3)) {
    download.delegate = _downloads;
}

- (void)webView:(WKWebView*)webView didCommitNavigation:(WKNavigation*)navigation {
    if (auto window = _window.lock()) window->report_page_load(toolkit::PageLoad::started, webView.URL);
}

- (void)webView:(WKWebView*)webView didFinishNavigation:(WKNavigation*)navigation {
    if (auto window = _window.lock()) window->report_page_load(toolkit::PageLoad::finished, webView.URL);
}

@end
