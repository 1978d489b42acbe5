/*
 * Maps each parse error to two fixed texts, a readable message and a short identifier. Both
 * functions return views of string literals, so the results stay valid for the whole run of the
 * program and nothing is allocated. The two switches are independent of each other, so a new
 * enumerator needs a case in both.
 */
#include "url/parse_error.hpp"

namespace url {

std::string_view describe(ParseError error) noexcept {
    switch (error) {
        case ParseError::empty_host:
            return "empty host";
        case ParseError::invalid_international_domain_name:
            return "invalid international domain name";
        case ParseError::invalid_port_number:
            return "invalid port number";
        case ParseError::invalid_ipv4_address:
            return "invalid IPv4 address";
        case ParseError::invalid_ipv6_address:
            return "invalid IPv6 address";
        case ParseError::invalid_domain_character:
            return "invalid domain character";
        case ParseError::relative_url_without_base:
            return "relative URL without a base";
        case ParseError::relative_url_with_opaque_base:
            return "relative URL with a cannot-be-a-base base";
        case ParseError::url_too_long:
            return "URLs more than 4 GB are not supported";
    }
    // Reached only by a value that is no listed enumerator, such as one made by a cast. Leaving
    // out a default label lets compilers warn about a forgotten case.
    return "unknown URL parse error";
}

std::string_view debug_name(ParseError error) noexcept {
    switch (error) {
        case ParseError::empty_host:
            return "EmptyHost";
        case ParseError::invalid_international_domain_name:
            // This text does not follow the enumerator's name, so the names cannot be generated
            // from the enumerators.
            return "IdnaError";
        case ParseError::invalid_port_number:
            return "InvalidPortNumber";
        case ParseError::invalid_ipv4_address:
            return "InvalidIpv4Address";
        case ParseError::invalid_ipv6_address:
            return "InvalidIpv6Address";
        case ParseError::invalid_domain_character:
            return "InvalidDomainCharacter";
        case ParseError::relative_url_without_base:
            return "RelativeUrlWithoutBase";
        case ParseError::relative_url_with_opaque_base:
            return "RelativeUrlWithOpaqueBase";
        case ParseError::url_too_long:
            return "UrlTooLong";
    }
    return "Unknown";
}

}  // namespace url
