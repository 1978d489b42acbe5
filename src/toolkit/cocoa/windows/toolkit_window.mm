#include "toolkit/cocoa/windows/toolkit_window.h"

#include "toolkit/cocoa/menu/application_menu.hpp"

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

// AppKit offers a key equivalent to the key window's views before the menu, and the web view hands it to the
// page, which may keep it; the keys of leaving (quit, close, back, forward) go to the menu first.
- (BOOL)performKeyEquivalent:(NSEvent*)event {
    if (toolkit::cocoa::page_cannot_take_key(event) && [NSApp.mainMenu performKeyEquivalent:event])
        return YES;
    return [super performKeyEquivalent:event];
}

// NSWindow validates the items of its own actions through NSUserInterfaceValidations (it declares no
// validateMenuItem:); Close Window stays enabled on a window without a close button.
- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item {
    if (item.action == @selector(performClose:)) return YES;
    return [super validateUserInterfaceItem:item];
}

@end
