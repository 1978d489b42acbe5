#pragma once
// The local scheme on macOS: serves the packaged documents, and nothing else, to a web view.

#import <WebKit/WebKit.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace toolkit::cocoa {

using PackagedDocuments = std::function<std::optional<std::vector<std::uint8_t>>(std::string_view key)>;

// The scheme's name as WebKit takes it, the same as on Linux.
NSString* local_scheme_name();

}  // namespace toolkit::cocoa

// Answers each request with the packaged document whose key is the request's path, as packaged and with
// no header added; a key that is not packaged fails as a missing file. WebKit offers no public way to give a
// custom scheme security properties of its own, so the scheme keeps WebKit's defaults.
@interface ToolkitLocalSchemeHandler : NSObject <WKURLSchemeHandler>
- (instancetype)initWithDocuments:(toolkit::cocoa::PackagedDocuments)documents NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
@end
