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

// An "https" URL on one of ALLOWED_HOSTS, or a URL of any scheme on start_host. Whole-host byte
// equality: the parser has already lower-cased and ASCII-encoded domains. Allocates nothing.
bool is_service_url(const url::Url& target, std::optional<std::string_view> start_host) noexcept;

// Usable as the toolkit's on_navigation callback; owns its copy of start_host.
class NavigationPolicy {
public:
    using DebugSwitch = bool (*)() noexcept;

    // The debug switch is a parameter only so that tests can set it; the shell uses debug_enabled.
    explicit NavigationPolicy(std::optional<std::string> start_host, DebugSwitch debug = &debug_enabled)
        : start_host_(std::move(start_host)), debug_(debug) {}

    // Always true. With the switch off the URL is not looked at.
    bool operator()(const url::Url& target) const;

private:
    std::optional<std::string> start_host_;
    DebugSwitch debug_;
};

}  // namespace shell
