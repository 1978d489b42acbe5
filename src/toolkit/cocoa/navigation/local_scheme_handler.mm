#include "toolkit/cocoa/navigation/local_scheme_handler.h"

#include <string>
#include <utility>

#include "toolkit/backend/navigation/packaged_address.hpp"
#include "toolkit/cocoa/support/foundation_values.hpp"

namespace toolkit::cocoa {

NSString* local_scheme_name() {
    return to_ns_string(local_scheme);
}

}  // namespace toolkit::cocoa

@implementation ToolkitLocalSchemeHandler {
    toolkit::cocoa::PackagedDocuments _documents;
}

- (instancetype)initWithDocuments:(toolkit::cocoa::PackagedDocuments)documents {
    self = [super init];
    if (self != nil) _documents = std::move(documents);
    return self;
}

// Answered in full here, on the main thread: the packaged documents are small and decoded in memory.
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)task {
    NSURL* address = task.request.URL;
    const auto parsed = toolkit::cocoa::parse_address(address);
    const std::string key = toolkit::packaged_key(parsed ? parsed->pathname() : std::string_view());

    std::optional<std::vector<std::uint8_t>> document;
    if (_documents) document = _documents(key);
    if (!document) {
        NSString* reason =
            [NSString stringWithFormat:@"%@ is not a packaged document", toolkit::cocoa::to_ns_string(key)];
        [task didFailWithError:[NSError errorWithDomain:NSURLErrorDomain
                                                   code:NSURLErrorFileDoesNotExist
                                               userInfo:@{NSLocalizedDescriptionKey : reason}]];
        return;
    }

    NSString* type = toolkit::cocoa::to_ns_string(toolkit::mime_type_for(key));
    NSURLResponse* response = [[NSURLResponse alloc] initWithURL:address
                                                        MIMEType:type
                                           expectedContentLength:static_cast<NSInteger>(document->size())
                                                textEncodingName:nil];
    [task didReceiveResponse:response];
    [task didReceiveData:[NSData dataWithBytes:document->data() length:document->size()]];
    [task didFinish];
}

// Every task is finished inside -webView:startURLSchemeTask:, so none is left running to stop.
- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)task {
}

@end
