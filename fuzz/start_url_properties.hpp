#pragma once
// What must hold for the start URL and the service-URL test, whatever bytes MARBLECK_DESKTOP_URL
// and a navigation target hold. Shared by the start URL fuzzer and the unit test that replays
// the kept corpus.

#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// One fuzz input: a leading NUL means the variable is unset and the rest is the navigation
// target; otherwise the bytes before the first NUL are the variable's value (an environment
// value cannot hold a NUL) and those after it the target. No NUL at all: no target.
struct StartUrlCase {
    std::optional<std::string> value;
    std::optional<std::string_view> target;
};

StartUrlCase split_start_url_case(std::string_view bytes);

// The first property broken, as one line, or none:
// - resolve_start_url asks for MARBLECK_DESKTOP_URL alone and gives the parsed value when the value
//   is UTF-8 and parses, else DEFAULT_START_URL; it writes exactly the fallback line when a UTF-8
//   value does not parse and nothing otherwise; start_host is the hostname exactly when there is
//   a host; the start URL is a sound record and is a service URL exactly when it has a host.
// - for a target that parses, with start_host and without: is_service_url is true exactly for an
//   "https" URL on ALLOWED_HOSTS or a URL on start_host, and the navigation policy allows it,
//   writing the off-origin line (in debug mode only) exactly when it is not a service URL.
std::optional<std::string> check_start_url_properties(std::string_view bytes);

}  // namespace fuzz
