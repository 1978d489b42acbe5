// Must fail the check: a method AppKit does not have.
#import <AppKit/AppKit.h>

void tidy(NSWindow* window) {
    [window closeQuietly];
}
