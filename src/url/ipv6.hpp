#pragma once
// IPv6 hosts: the parser (with "::" compression and an embedded IPv4 tail) and the serialiser.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace url {

using Ipv6Address = std::array<std::uint16_t, 8>;

// input is the text between the brackets.
std::optional<Ipv6Address> parse_ipv6(std::string_view input) noexcept;

// The compressed lower-case form, without brackets.
void serialize_ipv6(const Ipv6Address& address, std::string& out);

}  // namespace url
