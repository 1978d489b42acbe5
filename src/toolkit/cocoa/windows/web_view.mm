#include "toolkit/cocoa/windows/web_view.hpp"

#include <utility>

#include "toolkit/cocoa/navigation/drop_watching_web_view.h"
#include "toolkit/cocoa/support/foundation_values.hpp"

namespace toolkit::cocoa {

Result<WKWebView*> make_web_view(NSRect frame, const WindowDescription& description,
                                 PackagedDocuments documents) {
    WKWebViewConfiguration* configuration = [[WKWebViewConfiguration alloc] init];
    configuration.websiteDataStore = [WKWebsiteDataStore defaultDataStore];
    // A page may go full screen, as on Linux; WebKit leaves the Fullscreen API off unless asked.
    if (@available(macOS 12.3, *)) configuration.preferences.elementFullscreenEnabled = YES;
    [configuration
        setURLSchemeHandler:[[ToolkitLocalSchemeHandler alloc] initWithDocuments:std::move(documents)]
               forURLScheme:local_scheme_name()];

    if (description.document_start_script) {
        NSString* source = to_ns_string(*description.document_start_script);
        if (source == nil) return fail("the document-start script is not valid UTF-8");
        WKUserScript* script = [[WKUserScript alloc] initWithSource:source
                                                      injectionTime:WKUserScriptInjectionTimeAtDocumentStart
                                                   forMainFrameOnly:YES];
        [configuration.userContentController addUserScript:script];
    }

    WKWebView* view = [[ToolkitDropWatchingWebView alloc] initWithFrame:frame configuration:configuration];
    view.autoresizingMask = NSViewWidthSizable | NSViewHeightSizable;
    if (description.transparent) {
        if (auto unpainted = leave_page_background_unpainted(view); !unpainted) {
            return base::forward_error(std::move(unpainted));
        }
    }
    return view;
}

// No public WKWebView API on macOS turns off the white page background that WebKit paints under a
// document (underPageBackgroundColor, macOS 12, only colours the area around the page). WKWebView answers
// to the "drawsBackground" key; it is asked first whether it does, so a WebKit without it gives an error
// rather than an exception.
Result<> leave_page_background_unpainted(WKWebView* view) {
    const bool answers = [view respondsToSelector:NSSelectorFromString(@"setDrawsBackground:")] ||
                         [view respondsToSelector:NSSelectorFromString(@"_setDrawsBackground:")];
    if (!answers) return fail("this WebKit cannot leave the page background unpainted");
    [view setValue:@NO forKey:@"drawsBackground"];
    return {};
}

}  // namespace toolkit::cocoa
