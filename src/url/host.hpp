#pragma once
// The host parser: domains, IPv4 and IPv6 addresses and opaque hosts, each appended in serialised form.

#include <string>
#include <string_view>

#include "base/expected.hpp"
#include "url/parse_error.hpp"

namespace url {

// Parses input as a host and appends its serialisation to out (nothing is appended on failure).
// is_opaque: the URL's scheme is not special, so a host that is no IPv6 address stays opaque.
[[nodiscard]] base::Expected<void, ParseError> parse_host(std::string_view input, bool is_opaque,
                                                          std::string& out);

}  // namespace url
