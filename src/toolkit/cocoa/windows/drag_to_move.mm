#include "toolkit/cocoa/windows/drag_to_move.h"

@implementation ToolkitDragToMove {
    id _monitor;
}

- (instancetype)initWithWindow:(NSWindow*)window {
    self = [super init];
    if (self != nil) {
        // Weak: the monitor is application-wide and must not keep a closed window alive.
        __weak NSWindow* weakWindow = window;
        NSEvent* (^startDrag)(NSEvent*) = ^NSEvent*(NSEvent* event) {
            NSWindow* target = weakWindow;
            if (target == nil || event.window != target) return event;
            if ((event.modifierFlags & NSEventModifierFlagControl) != 0) return event;
            // The window server moves the window from here on; no mouse-up may follow.
            [target performWindowDragWithEvent:event];
            return nil;
        };
        // A local monitor sees the event in -[NSApplication sendEvent:], before the window and its views do.
        _monitor = [NSEvent addLocalMonitorForEventsMatchingMask:NSEventMaskLeftMouseDown handler:startDrag];
    }
    return self;
}

- (void)dealloc {
    [self invalidate];
}

- (void)invalidate {
    if (_monitor == nil) return;
    // Removing a monitor twice over-releases it, hence the nil.
    [NSEvent removeMonitor:_monitor];
    _monitor = nil;
}

@end
