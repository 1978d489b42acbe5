#pragma once
// Tells a window's UserActivity of each click and key press on its web view. Only the user's own input passes
// through NSApplication: events that a page makes up stay inside the web content process.

#import <AppKit/AppKit.h>

#include "toolkit/backend/user_activity/user_activity.hpp"

// From init until -invalidate (or its release), a mouse-button press on `view`, or a key press while `view`
// (or a view inside it) is the first responder of its window, is noted on `activity`, which must outlive the
// monitor's invalidation. The events go on to the view unchanged.
@interface ToolkitUserActivityMonitor : NSObject
- (instancetype)initWithView:(NSView*)view
                    activity:(toolkit::backend::UserActivity*)activity NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
// Removes the event monitor; later calls do nothing.
- (void)invalidate;
@end
