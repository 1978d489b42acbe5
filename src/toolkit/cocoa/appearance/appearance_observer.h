#pragma once
// A window's light or dark appearance, read from AppKit and watched by key-value observing.

#import <AppKit/AppKit.h>

#include <functional>
#include <optional>

#include "toolkit/types.hpp"

namespace toolkit::cocoa {

// Light for Aqua and its variants, dark for Dark Aqua and its variants; none for an appearance that is
// neither (AppKit found no match).
std::optional<Appearance> appearance_of(NSAppearance* appearance);

}  // namespace toolkit::cocoa

// Calls `changed` on the main thread each time the window's effective appearance turns from light to dark
// or back; changes within one of them (accent colour, contrast) are not reported.
@interface ToolkitAppearanceObserver : NSObject
- (instancetype)initWithWindow:(NSWindow*)window
                      onChange:(std::function<void(toolkit::Appearance)>)changed NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
// Stops observing and drops the callback; also done when the observer is released.
- (void)invalidate;
@end
