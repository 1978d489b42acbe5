#include "toolkit/cocoa/user_activity/user_activity_monitor.h"

namespace {

constexpr NSEventMask watched_events =
    NSEventMaskLeftMouseDown | NSEventMaskRightMouseDown | NSEventMaskOtherMouseDown | NSEventMaskKeyDown;

bool is_on_view(NSEvent* event, NSView* view) {
    if (view.window == nil || event.window != view.window) return false;
    if (event.type == NSEventTypeKeyDown) {
        NSResponder* responder = view.window.firstResponder;
        return [responder isKindOfClass:[NSView class]] && [(NSView*)responder isDescendantOf:view];
    }
    const NSPoint point = [view convertPoint:event.locationInWindow fromView:nil];
    return NSPointInRect(point, view.bounds);
}

}  // namespace

@implementation ToolkitUserActivityMonitor {
    id _monitor;
}

- (instancetype)initWithView:(NSView*)view activity:(toolkit::backend::UserActivity*)activity {
    self = [super init];
    if (self != nil) {
        // Weak: the monitor is application-wide and must not keep a closed window's view alive.
        __weak NSView* weakView = view;
        NSEvent* (^note)(NSEvent*) = ^NSEvent*(NSEvent* event) {
            NSView* watched = weakView;
            // A key held down repeats its key-down; only the first press is an action.
            const bool repeat = event.type == NSEventTypeKeyDown && event.isARepeat;
            if (watched != nil && !repeat && is_on_view(event, watched)) {
                activity->note_action(toolkit::backend::UserActivity::Clock::now());
            }
            return event;
        };
        _monitor = [NSEvent addLocalMonitorForEventsMatchingMask:watched_events handler:note];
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
