// The macOS backend's application: NSApplication with its delegate, and the application menu.

#include "toolkit/cocoa/app/create_app.hpp"

#import <AppKit/AppKit.h>

#include <memory>
#include <utility>

#include "toolkit/cocoa/app/app_delegate.h"
#include "toolkit/cocoa/app/cocoa_app.hpp"
#include "toolkit/cocoa/menu/application_menu.hpp"

namespace toolkit {

Result<App> cocoa::create_app(BuilderConfig config, Context context) {
    // AppKit runs its event loop, and creates its windows, on the main thread only.
    if (![NSThread isMainThread]) return fail("the application can only be built on the main thread");
    @autoreleasepool {
        NSApplication* application = [NSApplication sharedApplication];
        // A bundle says so in its Info.plist; a program run outside one (from the build tree) would otherwise
        // get no Dock icon, no menu bar and no key windows.
        [application setActivationPolicy:NSApplicationActivationPolicyRegular];

        const bool with_menu = config.default_menu;
        auto app = std::make_shared<cocoa::CocoaApp>(std::move(config), std::move(context));
        ToolkitAppDelegate* delegate = [[ToolkitAppDelegate alloc] initWithApp:app];
        application.delegate = delegate;
        app->keep(delegate);

        if (with_menu) {
            auto menu = cocoa::install_application_menu(app->context());
            if (!menu) return base::forward_error(std::move(menu));
            app->keep(*menu);
        }
        return App(std::move(app));
    }
}

}  // namespace toolkit
