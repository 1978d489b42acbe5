#pragma once

#include <cstdint>
#include <string_view>

namespace url {

enum class ParseError : std::uint8_t {
    empty_host,
    invalid_international_domain_name,
    invalid_port_number,
    invalid_ipv4_address,
    invalid_ipv6_address,
    invalid_domain_character,
    relative_url_without_base,
    relative_url_with_opaque_base,
    url_too_long,
};

// The one-line text, e.g. "empty host".
std::string_view describe(ParseError error) noexcept;
// The kind's name as a programmer would write it, e.g. "EmptyHost"; used in fatal reports.
std::string_view debug_name(ParseError error) noexcept;

}  // namespace url
