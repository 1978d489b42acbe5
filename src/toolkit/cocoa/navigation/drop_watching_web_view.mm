#include "toolkit/cocoa/navigation/drop_watching_web_view.h"

#include <utility>

#include "toolkit/cocoa/support/foundation_values.hpp"

@implementation ToolkitDropWatchingWebView {
    std::function<void(const std::vector<std::string>&)> _dropHandler;
}

- (void)setDropHandler:(std::function<void(const std::vector<std::string>& addresses)>)handler {
    _dropHandler = std::move(handler);
}

- (BOOL)performDragOperation:(id<NSDraggingInfo>)sender {
    if (_dropHandler) {
        std::vector<std::string> addresses;
        NSArray<NSURL*>* urls = [sender.draggingPasteboard readObjectsForClasses:@[ [NSURL class] ]
                                                                         options:nil];
        for (NSURL* url in urls) {
            // WebKit loads a dropped file by its path; Finder may put a file reference URL on the pasteboard.
            NSURL* address = url.isFileURL && url.filePathURL != nil ? url.filePathURL : url;
            addresses.push_back(toolkit::cocoa::to_std_string(address.absoluteString));
        }
        const auto handler = _dropHandler;
        handler(addresses);
    }
    return [super performDragOperation:sender];
}

@end
