// Must fail the check: NSWindow validates through NSUserInterfaceValidations and declares no
// validateMenuItem:, so a subclass cannot call it on super.
#import <AppKit/AppKit.h>

BOOL enabled(NSWindow* window, NSMenuItem* item) {
    return [window validateMenuItem:item];
}
