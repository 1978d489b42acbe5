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

- (BOOL)validateMenuItem:(NSMenuItem*)item {
    if (item.action == @selector(performClose:)) return YES;
    return [super validateMenuItem:item];
}

@end
