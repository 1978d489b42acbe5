/*
 * Builds the list of origins granted notifications from the host allowlist and the optional start
 * origin, and logs a denied page's address when the debug switch is on.
 */
#include "shell/notification_permission.hpp"

#include <algorithm>

#include "shell/diagnostics.hpp"
#include "shell/navigation_policy.hpp"

namespace shell {

std::vector<std::string> notifying_origins(std::optional<std::string_view> start_origin) {
    std::vector<std::string> origins;
    origins.reserve(ALLOWED_HOSTS.size() + 1);
    for (const std::string_view host : ALLOWED_HOSTS) origins.push_back("https://" + std::string(host));
    // Compared as exact text with the entries just built, so an already allowed start origin is
    // not listed twice.
    if (start_origin && std::find(origins.begin(), origins.end(), *start_origin) == origins.end()) {
        origins.emplace_back(*start_origin);
    }
    return origins;
}

void NotificationsDenied::operator()(const url::Url& document) const {
    if (debug_())
        write_diagnostic("[marbleck-desktop] denied notifications to a page in: {}", document.href());
}

}  // namespace shell
