#include "toolkit/cocoa/appearance/appearance_observer.h"

#include <utility>

namespace toolkit::cocoa {

std::optional<Appearance> appearance_of(NSAppearance* appearance) {
    NSAppearanceName match =
        [appearance bestMatchFromAppearancesWithNames:@[ NSAppearanceNameAqua, NSAppearanceNameDarkAqua ]];
    if ([match isEqualToString:NSAppearanceNameDarkAqua]) return Appearance::dark;
    if ([match isEqualToString:NSAppearanceNameAqua]) return Appearance::light;
    return std::nullopt;
}

}  // namespace toolkit::cocoa

namespace {

NSString* const observed_key = @"effectiveAppearance";
// Tells our observations apart from any a superclass makes.
char observation_context;

}  // namespace

@implementation ToolkitAppearanceObserver {
    // Strong: the observation must be removed from the window it was added to, before the window goes.
    NSWindow* _window;
    std::function<void(toolkit::Appearance)> _changed;
    std::optional<toolkit::Appearance> _last;
    BOOL _observing;
}

- (instancetype)initWithWindow:(NSWindow*)window onChange:(std::function<void(toolkit::Appearance)>)changed {
    self = [super init];
    if (self != nil) {
        _window = window;
        _changed = std::move(changed);
        _last = toolkit::cocoa::appearance_of(window.effectiveAppearance);
        [window addObserver:self forKeyPath:observed_key options:0 context:&observation_context];
        _observing = YES;
    }
    return self;
}

- (void)dealloc {
    [self invalidate];
}

- (void)invalidate {
    if (_observing) {
        [_window removeObserver:self forKeyPath:observed_key context:&observation_context];
        _observing = NO;
    }
    _changed = nullptr;
}

- (void)observeValueForKeyPath:(NSString*)keyPath
                      ofObject:(id)object
                        change:(NSDictionary<NSKeyValueChangeKey, id>*)change
                       context:(void*)context {
    if (context != &observation_context) {
        [super observeValueForKeyPath:keyPath ofObject:object change:change context:context];
        return;
    }
    // AppKit reports appearance changes on the main thread; a report from elsewhere is carried there.
    if (![NSThread isMainThread]) {
        __weak ToolkitAppearanceObserver* weakSelf = self;
        dispatch_async(dispatch_get_main_queue(), ^{
          [weakSelf reportIfChanged];
        });
        return;
    }
    [self reportIfChanged];
}

- (void)reportIfChanged {
    if (!_observing) return;
    const std::optional<toolkit::Appearance> now = toolkit::cocoa::appearance_of(_window.effectiveAppearance);
    if (!now || now == _last) return;
    _last = now;
    // A copy, so a listener that ends the observation does not destroy the callback it runs in.
    const std::function<void(toolkit::Appearance)> changed = _changed;
    if (changed) changed(*now);
}

@end
