#include "toolkit/cocoa/toolkit_window.h"

@implementation ToolkitWindow

- (BOOL)canBecomeKeyWindow {
    return YES;
}

- (BOOL)canBecomeMainWindow {
    return YES;
}

- (void)performClose:(id)sender {
    if ((self.styleMask & NSWindowStyleMaskClosable) != 0) {
        [super performClose:sender];
        return;
    }
    id<NSWindowDelegate> delegate = self.delegate;
    if ([delegate respondsToSelector:@selector(windowShouldClose:)] && ![delegate windowShouldClose:self])
        return;
    [self close];
}

// NSWindow validates the items of its own actions through NSUserInterfaceValidations (it declares no
// validateMenuItem:); Close Window stays enabled on a window without a close button.
- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item {
    if (item.action == @selector(performClose:)) return YES;
    return [super validateUserInterfaceItem:item];
}

@end
