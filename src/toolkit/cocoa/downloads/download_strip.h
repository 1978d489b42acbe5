#pragma once
// The downloads of one window as rows in a strip below its web view, as on Linux: each shows its name and
// progress while it runs, with Cancel, then Open and Show in Folder once it is saved (through NSWorkspace,
// which answers at once and selects the file in its folder), or that it failed and why. A finished row can be
// removed, and Clear removes every finished row. The strip appears with the window's first row, newest first,
// goes with its last, and is never taller than about three rows: beyond them it scrolls, so downloads never
// take the page's room.

#import <AppKit/AppKit.h>
#import <WebKit/WebKit.h>

NS_ASSUME_NONNULL_BEGIN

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
// A new row at the top of the strip. `cancel`, for a download that runs, is called when the user cancels
// it; the row has gone by then. A row shown as saved or failed can no longer be cancelled.
- (ToolkitDownloadRow*)addRowNamed:(NSString*)name cancel:(nullable void (^)(void))cancel;
@end

NS_ASSUME_NONNULL_END
