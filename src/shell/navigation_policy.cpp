#include "shell/navigation_policy.hpp"

#include "shell/diagnostics.hpp"

namespace shell {

bool is_service_url(const url::Url& target, std::optional<std::string_view> start_host) noexcept {
    if (!target.has_host()) return false;
    const std::string_view host = target.hostname();
    if (target.scheme() == "https") {
        for (const std::string_view allowed : ALLOWED_HOSTS) {
            if (host == allowed) return true;
        }
    }
    return start_host && host == *start_host;
}

bool NavigationPolicy::operator()(const url::Url& target) const {
    if (!debug_()) return true;
    if (!is_service_url(target, start_host_)) {
        write_diagnostic("[marbleck-desktop] off-origin navigation: {}", target.href());
    }
    return true;
}

}  // namespace shell
