#include "toolkit/cocoa/support/foundation_values.hpp"

namespace toolkit::cocoa {

NSString* to_ns_string(std::string_view text) {
    return [[NSString alloc] initWithBytes:text.data() length:text.size() encoding:NSUTF8StringEncoding];
}

std::string to_std_string(NSString* text) {
    if (text == nil) return {};
    const char* bytes = text.UTF8String;
    return bytes != nullptr ? std::string(bytes) : std::string();
}

std::optional<url::Url> parse_address(NSURL* address) {
    NSString* text = address.absoluteString;
    if (text == nil) return std::nullopt;
    auto parsed = url::parse(to_std_string(text));
    if (!parsed) return std::nullopt;
    return std::move(parsed).value();
}

NSURL* address_for(std::string_view href) {
    NSString* text = to_ns_string(href);
    if (text == nil) return nil;
    if (NSURL* address = [NSURL URLWithString:text]) return address;
    // RFC 3986's unreserved and reserved characters, and "%" so that existing escapes stay as they are.
    static NSCharacterSet* const kept = [NSCharacterSet
        characterSetWithCharactersInString:@"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                           @"-._~:/?#[]@!$&'()*+,;=%"];
    NSString* escaped = [text stringByAddingPercentEncodingWithAllowedCharacters:kept];
    return escaped != nil ? [NSURL URLWithString:escaped] : nil;
}

}  // namespace toolkit::cocoa
