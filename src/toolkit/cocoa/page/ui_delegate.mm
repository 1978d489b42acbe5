#include "toolkit/cocoa/page/ui_delegate.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "toolkit/cocoa/page/page_panels.h"
#include "toolkit/cocoa/windows/cocoa_window.hpp"

namespace {

std::optional<std::int32_t> feature(NSNumber* value) {
    if (value == nil) return std::nullopt;
    return static_cast<std::int32_t>(value.intValue);
}

toolkit::WindowFeatures features_of(WKWindowFeatures* features) {
    toolkit::WindowFeatures asked;
    asked.x = feature(features.x);
    asked.y = feature(features.y);
    asked.width = feature(features.width);
    asked.height = feature(features.height);
    return asked;
}

}  // namespace

@implementation ToolkitUIDelegate {
    std::weak_ptr<toolkit::cocoa::CocoaWindow> _window;
}

- (instancetype)initWithWindow:(std::weak_ptr<toolkit::cocoa::CocoaWindow>)window {
    self = [super init];
    if (self != nil) _window = std::move(window);
    return self;
}

- (WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)action
                    windowFeatures:(WKWindowFeatures*)windowFeatures {
    if (auto window = _window.lock())
        window->request_new_window(action.request.URL, features_of(windowFeatures));
    return nil;
}

- (void)webView:(WKWebView*)webView
    runJavaScriptAlertPanelWithMessage:(NSString*)message
                      initiatedByFrame:(WKFrameInfo*)frame
                     completionHandler:(void (^)(void))completionHandler {
    toolkit::cocoa::show_alert(webView.window, message, completionHandler);
}

- (void)webView:(WKWebView*)webView
    runJavaScriptConfirmPanelWithMessage:(NSString*)message
                        initiatedByFrame:(WKFrameInfo*)frame
                       completionHandler:(void (^)(BOOL result))completionHandler {
    toolkit::cocoa::show_confirm(webView.window, message, completionHandler);
}

- (void)webView:(WKWebView*)webView
    runJavaScriptTextInputPanelWithPrompt:(NSString*)prompt
                              defaultText:(NSString*)defaultText
                         initiatedByFrame:(WKFrameInfo*)frame
                        completionHandler:(void (^)(NSString* result))completionHandler {
    toolkit::cocoa::show_prompt(webView.window, prompt, defaultText, completionHandler);
}

- (void)webView:(WKWebView*)webView
    runOpenPanelWithParameters:(WKOpenPanelParameters*)parameters
              initiatedByFrame:(WKFrameInfo*)frame
             completionHandler:(void (^)(NSArray<NSURL*>* URLs))completionHandler {
    toolkit::cocoa::show_open_panel(webView.window, parameters, completionHandler);
}

// The callback judges the document of the frame that asks, not the main frame's: a frame of another origin
// gets here when the main document delegated capture to it, and is still not the service.
- (void)webView:(WKWebView*)webView
    requestMediaCapturePermissionForOrigin:(WKSecurityOrigin*)origin
                          initiatedByFrame:(WKFrameInfo*)frame
                                      type:(WKMediaCaptureType)type
                           decisionHandler:(void (^)(WKPermissionDecision decision))decisionHandler
    API_AVAILABLE(macos(12.0)) {
    toolkit::MediaRequest what;
    switch (type) {
        case WKMediaCaptureTypeCamera:
            what.camera = true;
            break;
        case WKMediaCaptureTypeMicrophone:
            what.microphone = true;
            break;
        case WKMediaCaptureTypeCameraAndMicrophone:
            what.camera = true;
            what.microphone = true;
            break;
    }
    auto window = _window.lock();
    const bool granted = window && window->allow_media_capture(frame.request.URL, what);
    decisionHandler(granted ? WKPermissionDecisionGrant : WKPermissionDecisionDeny);
}

@end
