#pragma once
// Tells a window's UserActivity of each click and key press in that window. Only the user's own input
// reaches AppKit's event queue: events that a page makes up stay inside the web content process.

#import <AppKit/AppKit.h>

#include "toolkit/backend/user_activity.hpp"

@interface ToolkitActivityMonitor : NSObject
// `activity` must outlive the monitor, or its -invalidate.
- (instancetype)initWithWindow:(NSWindow*)window
                      activity:(toolkit::backend::UserActivity*)activity NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
// Stops listening; for a window that closes.
- (void)invalidate;
@end
