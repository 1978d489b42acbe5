#pragma once
// The downloads of one window as rows in a strip below its web view: each shows its name and progress while
// it runs, then Open and Show in Folder once it is saved (through NSWorkspace, which answers at once and selects
// the file in its folder), or that it failed. The strip appears with the
// window's first download and is never taller than about three rows: beyond them it scrolls.

#import <AppKit/AppKit.h>
#import <WebKit/WebKit.h>

@interface ToolkitDownloadRow : NSObject
- (instancetype)init NS_UNAVAILABLE;
// `fraction` of the whole, 0 to 1.
- (void)showProgress:(double)fraction;
// Saved at `path`: the row names the file as saved and offers Open and Show in Folder.
- (void)showSaved:(NSString*)path;
- (void)showFailed:(NSString*)why;
@end

@interface ToolkitDownloadStrip : NSObject
- (instancetype)initWithWindow:(NSWindow*)window webView:(WKWebView*)webView NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
// A new row at the bottom of the strip.
- (ToolkitDownloadRow*)addRowNamed:(NSString*)name;
@end
