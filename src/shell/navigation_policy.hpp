#pragma once
// The navigation callback of the main window: allows every navigation and, in debug mode,
// reports each one that leaves the service.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shell/debug_switch.hpp"
#include "url/url.hpp"

namespace shell {

// The service's own hosts; the first is the host of DEFAULT_START_URL.
inline constexpr std::array<std::string_view, 6> ALLOWED_HOSTS{
    "app.marbleck.com",  "www.marbleck.com",  "api.marbleck.com",
    "auth.marbleck.com", "docs.marbleck.com", "status.marbleck.com",
};

// The serialised origin of `address`, "scheme://host" with ":port" when the port is not the scheme's
// default (the parser drops a default port), for the schemes whose origin is scheme, host and port (http,
// https, ws, wss, ftp); none for every other address, whose origin is opaque (file, data, about, blob, the
// app's own scheme).
std::optional<std::string> origin_of(const url::Url& address);

// An "https" URL on one of ALLOWED_HOSTS, or a URL whose origin is start_origin (origin_of the start URL):
// the same scheme, host and port. Whole-host byte equality: the parser has already lower-cased and
// ASCII-encoded domains. Allocates nothing.
bool is_service_url(const url::Url& target, std::optional<std::string_view> start_origin) noexcept;

// Usable as the toolkit's on_navigation callback; owns its copy of start_origin.
class NavigationPolicy {
public:
    using DebugSwitch = bool (*)() noexcept;

    // The debug switch is a parameter only so that tests can set it; the shell uses debug_enabled.
    explicit NavigationPolicy(std::optional<std::string> start_origin, DebugSwitch debug = &debug_enabled)
        : start_origin_(std::move(start_origin)), debug_(debug) {}

    // Always true. With the switch off the URL is not looked at.
    bool operator()(const url::Url& target) const;

private:
    std::optional<std::string> start_origin_;
    DebugSwitch debug_;
};

}  // namespace shell
