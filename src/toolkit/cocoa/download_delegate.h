#pragma once
// Downloads: a response the web view cannot show, or a link with a download attribute, saved to the user's
// Downloads folder under the name the server or the page suggests. WKDownload exists from macOS 11.3 on;
// before that, such navigations are cancelled.

#import <WebKit/WebKit.h>

namespace toolkit::cocoa {

// A file in the user's Downloads folder that does not exist yet: the last path component of `suggested`
// ("download" when that is empty or names no file), numbered "name 2.ext", "name 3.ext" ... when taken.
// nil when there is no Downloads folder.
NSURL* download_destination(NSString* suggested);

}  // namespace toolkit::cocoa

API_AVAILABLE(macos(11.3))
@interface ToolkitDownloadDelegate : NSObject <WKDownloadDelegate>
@end
