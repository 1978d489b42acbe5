/*
 * Tells the service's URLs from all others, by host or by origin, and in debug mode reports the
 * others without stopping them. origin_of writes an origin as text, while has_origin compares a
 * URL with such a text piece by piece.
 */
#include "shell/navigation_policy.hpp"

#include <array>

#include "shell/diagnostics.hpp"

namespace shell {
namespace {

constexpr std::array<std::string_view, 5> TUPLE_ORIGIN_SCHEMES = {"http", "https", "ws", "wss", "ftp"};

bool has_tuple_origin(const url::Url& address) noexcept {
    if (!address.has_host() || address.hostname().empty()) return false;
    for (const std::string_view scheme : TUPLE_ORIGIN_SCHEMES) {
        if (address.scheme() == scheme) return true;
    }
    return false;
}

// origin_of(address) == origin, without building the text.
bool has_origin(const url::Url& address, std::string_view origin) noexcept {
    // The steps follow the order in which origin_of writes the parts, so the two must change
    // together.
    if (!has_tuple_origin(address)) return false;
    const std::string_view scheme = address.scheme();
    if (origin.substr(0, scheme.size()) != scheme) return false;
    origin.remove_prefix(scheme.size());
    if (origin.substr(0, 3) != "://") return false;
    origin.remove_prefix(3);
    // What is left must equal host and port together, as in "h:8443".
    return origin == address.host();
}

}  // namespace

std::optional<std::string> origin_of(const url::Url& address) {
    if (!has_tuple_origin(address)) return std::nullopt;
    std::string origin(address.scheme());
    origin += "://";
    origin += address.host();
    return origin;
}

bool is_service_url(const url::Url& target, std::optional<std::string_view> start_origin) noexcept {
    if (!target.has_host()) return false;
    const std::string_view host = target.hostname();
    // The host list counts for https alone; http on a listed host passes only by matching
    // start_origin.
    if (target.scheme() == "https") {
        for (const std::string_view allowed : ALLOWED_HOSTS) {
            if (host == allowed) return true;
        }
    }
    return start_origin && has_origin(target, *start_origin);
}

bool NavigationPolicy::operator()(const url::Url& target) const {
    if (!debug_()) return true;
    if (!is_service_url(target, start_origin_)) {
        write_diagnostic("[marbleck-desktop] off-origin navigation: {}", target.href());
    }
    return true;
}

}  // namespace shell
