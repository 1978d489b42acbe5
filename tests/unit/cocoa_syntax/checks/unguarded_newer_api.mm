// Must fail the check: an API from macOS 14 called outside @available.
#import <AppKit/AppKit.h>

void bring_forward() {
    [NSApp activate];
}
