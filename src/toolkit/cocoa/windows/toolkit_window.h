#pragma once
// The NSWindow of every toolkit window, framed or frameless.

#import <AppKit/AppKit.h>

// AppKit refuses key and main status to a borderless window, and -performClose: beeps on a window without a
// close button. A frameless window here still takes focus when it is shown and revealed, and still closes
// from the menu's Close Window command. The menu's keys of leaving reach it before the page.
@interface ToolkitWindow : NSWindow
@end
