#pragma once
// Between the seam's C++ values and Foundation's: texts and addresses.

#import <Foundation/Foundation.h>

#include <optional>
#include <string>
#include <string_view>

#include "url/url.hpp"

namespace toolkit::cocoa {

// nil when `text` is not valid UTF-8.
NSString* to_ns_string(std::string_view text);
// The UTF-8 bytes of `text`; empty for nil.
std::string to_std_string(NSString* text);

// The address WebKit reports, as the seam's URL record; none when it does not parse (or is nil).
std::optional<url::Url> parse_address(NSURL* address);
// An NSURL for a serialised URL. Before macOS 14, NSURL rejects characters that the URL Standard leaves
// as they are (such as "{" or "|" in a query); those are percent-encoded first. nil when even that fails.
NSURL* address_for(std::string_view href);

}  // namespace toolkit::cocoa
