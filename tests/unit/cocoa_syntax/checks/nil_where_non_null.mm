// Must fail the check: nil passed where Apple's declaration requires an object.
#import <AppKit/AppKit.h>

void open_nothing() {
    [NSWorkspace.sharedWorkspace openURL:nil];
}
