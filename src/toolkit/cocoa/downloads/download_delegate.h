#pragma once
// The downloads of one window, saved by the toolkit's own rules (see partial_download.hpp): into the user's
// Downloads folder, under a clean name that takes the next free "name (1).ext" when taken, through a hidden
// partial file that only becomes the saved file when WebKit reports every byte. WKDownload exists from
// macOS 11.3 on; before that, the window shows a download it allows as failed (see
// CocoaWindow::refuse_download_on_old_system).

#import <WebKit/WebKit.h>

#include "toolkit/cocoa/downloads/download_strip.h"

API_AVAILABLE(macos(11.3))
@interface ToolkitDownloadDelegate : NSObject <WKDownloadDelegate>
- (instancetype)initWithStrip:(ToolkitDownloadStrip*)strip NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
// Takes a download that the window allowed: this object becomes its delegate, saves it and shows it.
- (void)adopt:(WKDownload*)download;
// Cancels every download that still runs and removes its partial file; for a window that closes.
- (void)cancelAll;
@end
