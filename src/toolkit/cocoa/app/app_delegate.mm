#include "toolkit/cocoa/app/app_delegate.h"

#include <utility>

#include "toolkit/cocoa/app/cocoa_app.hpp"

@implementation ToolkitAppDelegate {
    std::weak_ptr<toolkit::cocoa::CocoaApp> _app;
}

- (instancetype)initWithApp:(std::weak_ptr<toolkit::cocoa::CocoaApp>)app {
    self = [super init];
    if (self != nil) _app = std::move(app);
    return self;
}

- (void)applicationDidFinishLaunching:(NSNotification*)notification {
    if (auto app = _app.lock()) app->finished_launching();
}

- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender {
    if (auto app = _app.lock()) return app->should_terminate();
    return NSTerminateNow;
}

- (void)applicationWillTerminate:(NSNotification*)notification {
    if (auto app = _app.lock()) app->will_terminate();
}

// Restorable state is only decoded securely; without this answer macOS 14 warns at every launch.
- (BOOL)applicationSupportsSecureRestorableState:(NSApplication*)app {
    return YES;
}

@end
