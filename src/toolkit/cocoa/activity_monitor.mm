#include "toolkit/cocoa/activity_monitor.h"

@implementation ToolkitActivityMonitor {
    __weak NSWindow* _window;
    toolkit::backend::UserActivity* _activity;
    id _monitor;
}

- (instancetype)initWithWindow:(NSWindow*)window activity:(toolkit::backend::UserActivity*)activity {
    self = [super init];
    if (self != nil) {
        _window = window;
        _activity = activity;
        __weak ToolkitActivityMonitor* weak_self = self;
        const NSEventMask presses = NSEventMaskLeftMouseDown | NSEventMaskRightMouseDown |
                                    NSEventMaskOtherMouseDown | NSEventMaskKeyDown;
        _monitor = [NSEvent addLocalMonitorForEventsMatchingMask:presses
                                                         handler:^NSEvent*(NSEvent* event) {
                                                           [weak_self noteEvent:event];
                                                           return event;
                                                         }];
    }
    return self;
}

- (void)noteEvent:(NSEvent*)event {
    if (_activity == nullptr || event.window == nil || event.window != _window) return;
    // A key held down repeats; it is still one press.
    if (event.type == NSEventTypeKeyDown && event.ARepeat) return;
    _activity->note_action(toolkit::backend::UserActivity::Clock::now());
}

- (void)invalidate {
    if (_monitor != nil) [NSEvent removeMonitor:_monitor];
    _monitor = nil;
    _activity = nullptr;
}

@end
