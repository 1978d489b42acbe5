#pragma once
// Find in the page of one window (macOS 11 and later, through WKWebView's own search): Find asks for the
// text in a sheet on the window, Find Next and Find Previous go on with the text asked last. A text that
// is not in the page beeps, as in every Mac application.

#import <WebKit/WebKit.h>

NS_ASSUME_NONNULL_BEGIN

API_AVAILABLE(macos(11.0))
@interface ToolkitPageFind : NSObject
- (instancetype)initWithWebView:(WKWebView*)webView NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
// Asks for the text to find, unless the window shows a sheet already, and finds it forwards.
- (void)ask;
// With no text asked yet, as -ask.
- (void)findNext;
- (void)findPrevious;
@end

NS_ASSUME_NONNULL_END
