#include "toolkit/cocoa/navigation/navigation_delegate.h"

#include <utility>

#include "toolkit/cocoa/downloads/download_delegate.h"
#include "toolkit/cocoa/recovery/web_view_recovery.h"
#include "toolkit/cocoa/windows/cocoa_window.hpp"

namespace {

// A browser opens these in a new window, so they are new-window requests here too.
bool asks_for_new_window(WKNavigationAction* action) {
    if (action.targetFrame == nil) return true;
    if (action.navigationType != WKNavigationTypeLinkActivated) return false;
    const NSEventModifierFlags held = action.modifierFlags;
    const bool modified = (held & (NSEventModifierFlagCommand | NSEventModifierFlagShift)) != 0;
    // WebKit reports the button as a mask, as NSEvent.pressedMouseButtons does: 1 primary, 2 secondary, 4
    // middle.
    return modified || action.buttonNumber == 1 << 2;
}

// A response that asks to be saved rather than shown, whatever its type.
bool is_attachment(NSURLResponse* response) {
    if (![response isKindOfClass:[NSHTTPURLResponse class]]) return false;
    NSString* disposition =
        [static_cast<NSHTTPURLResponse*>(response) valueForHTTPHeaderField:@"Content-Disposition"];
    if (disposition == nil) return false;
    NSString* trimmed = [disposition stringByTrimmingCharactersInSet:NSCharacterSet.whitespaceCharacterSet];
    return [trimmed.lowercaseString hasPrefix:@"attachment"];
}

// WebKit's Cocoa API does not say which frame got the user's click. A frame's own script (an iframe setting
// its location over and over) may not spend it: from a frame other than the main one, only a link that was
// activated may.
bool may_use_click(WKNavigationAction* action) {
    return action.sourceFrame.isMainFrame || action.navigationType == WKNavigationTypeLinkActivated;
}

}  // namespace

@implementation ToolkitNavigationDelegate {
    std::weak_ptr<toolkit::cocoa::CocoaWindow> _window;
}

- (instancetype)initWithWindow:(std::weak_ptr<toolkit::cocoa::CocoaWindow>)window {
    self = [super init];
    if (self != nil) _window = std::move(window);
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
    if ([window->recovery() takeReload:action]) {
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
    if (window->hand_off_navigation(action.request.URL, may_use_click(action))) {
        decisionHandler(WKNavigationActionPolicyCancel);
        return;
    }
    const bool allowed = window->allow_navigation(action.request.URL);
    decisionHandler(allowed ? WKNavigationActionPolicyAllow : WKNavigationActionPolicyCancel);
}

- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)response
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler {
    const bool attachment = is_attachment(response.response);
    if (response.canShowMIMEType && !attachment) {
        decisionHandler(WKNavigationResponsePolicyAllow);
        return;
    }
    if (@available(macOS 11.3, *)) {
        decisionHandler(WKNavigationResponsePolicyDownload);
        return;
    }
    decisionHandler(WKNavigationResponsePolicyCancel);
    if (auto window = _window.lock())
        window->refuse_download_on_old_system(response.response, response.forMainFrame);
}

- (void)webView:(WKWebView*)webView
     navigationAction:(WKNavigationAction*)action
    didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3)) {
    [self takeDownload:download mayUseClick:may_use_click(action)];
}

- (void)webView:(WKWebView*)webView
    navigationResponse:(WKNavigationResponse*)response
     didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3)) {
    // A response tells only whether it is the main frame's.
    [self takeDownload:download mayUseClick:response.forMainFrame];
}

// A download the window refuses is cancelled before it has a destination, so nothing reaches the disk. It is
// judged by the document that started it, which the request's Referer names (WebKit tells the frame only
// from macOS 15.2); without one, no document is judged. A click counts only `mayUseClick`.
- (void)takeDownload:(WKDownload*)download mayUseClick:(BOOL)mayUseClick API_AVAILABLE(macos(11.3)) {
    auto window = _window.lock();
    NSString* referer = [download.originalRequest valueForHTTPHeaderField:@"Referer"];
    NSURL* initiator = referer != nil ? [NSURL URLWithString:referer] : nil;
    if (!window || !window->allow_download(download.originalRequest.URL, initiator, mayUseClick)) {
        [download cancel:nil];
        return;
    }
    [static_cast<ToolkitDownloadDelegate*>(window->downloads()) adopt:download];
}

- (void)webView:(WKWebView*)webView didStartProvisionalNavigation:(WKNavigation*)navigation {
    if (auto window = _window.lock()) [window->recovery() navigationStarted:navigation];
}

- (void)webView:(WKWebView*)webView didCommitNavigation:(WKNavigation*)navigation {
    auto window = _window.lock();
    if (!window || [window->recovery() isRecoveryPage:navigation]) return;
    [window->recovery() navigationCommitted:navigation];
    window->report_page_load(toolkit::PageLoad::started, webView.URL);
}

- (void)webView:(WKWebView*)webView didFinishNavigation:(WKNavigation*)navigation {
    auto window = _window.lock();
    if (!window || [window->recovery() isRecoveryPage:navigation]) return;
    [window->recovery() navigationFinished:navigation];
    window->report_page_load(toolkit::PageLoad::finished, webView.URL);
}

- (void)webView:(WKWebView*)webView
    didFailProvisionalNavigation:(WKNavigation*)navigation
                       withError:(NSError*)error {
    if (auto window = _window.lock()) (void)[window->recovery() navigationFailed:error];
}

- (void)webView:(WKWebView*)webView didFailNavigation:(WKNavigation*)navigation withError:(NSError*)error {
    if (auto window = _window.lock()) (void)[window->recovery() navigationFailed:error];
}

- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView {
    if (auto window = _window.lock()) [window->recovery() webContentProcessEnded];
}

@end
