#pragma once
// Desktop notifications for the service's pages, granted before any page loads; every other page is denied.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/debug_switch.hpp"
#include "url/url.hpp"

namespace shell {

// The origins whose documents may notify: "https://" and each of ALLOWED_HOSTS, then start_origin when it
// is not one of those. The same documents as is_service_url, except an allowed host on a port other than
// 443: a granted origin is scheme, host and port, and the engine cannot be given a host on any port.
std::vector<std::string> notifying_origins(std::optional<std::string_view> start_origin);

// Usable as the toolkit's on_notifications_denied callback: with the debug switch on, one line per denial.
class NotificationsDenied {
public:
    using DebugSwitch = bool (*)() noexcept;

    // The debug switch is a parameter only so that tests can set it; the shell uses debug_enabled.
    explicit NotificationsDenied(DebugSwitch debug = &debug_enabled) : debug_(debug) {}

    void operator()(const url::Url& document) const;

private:
    DebugSwitch debug_;
};

}  // namespace shell
