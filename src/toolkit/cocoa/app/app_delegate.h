#pragma once
// NSApplication's delegate: launching finished, and termination begun.

#import <AppKit/AppKit.h>

#include <memory>

namespace toolkit::cocoa {
class CocoaApp;
}

// -applicationShouldTerminateAfterLastWindowClosed: is left unimplemented (AppKit's answer is no): the
// application counts its own windows (see CocoaApp::window_closed).
@interface ToolkitAppDelegate : NSObject <NSApplicationDelegate>
- (instancetype)initWithApp:(std::weak_ptr<toolkit::cocoa::CocoaApp>)app NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
@end
