#pragma once
// IPv4 hosts: the "ends in a number" check, the parser of all number forms and the serialiser.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace url {

// True when the last label (ignoring one empty trailing label) is all digits or a valid IPv4 number,
// which makes the host an IPv4 address or nothing.
bool ends_in_a_number(std::string_view host) noexcept;

// Dotted forms with one to four parts, each decimal, octal ("0" prefix) or hexadecimal ("0x" prefix).
std::optional<std::uint32_t> parse_ipv4(std::string_view host) noexcept;

void serialize_ipv4(std::uint32_t address, std::string& out);

}  // namespace url
