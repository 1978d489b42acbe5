/*
 * Decides whether a download may start. The callback asks allow_download first, so the debug
 * switch is consulted only after a refusal.
 */
#include "shell/download_policy.hpp"

#include "shell/diagnostics.hpp"
#include "shell/navigation_policy.hpp"

namespace shell {

bool allow_download(const toolkit::DownloadRequest& request,
                    std::optional<std::string_view> start_origin) noexcept {
    // Without a user action, a request that carries no page is refused; the test also guards the
    // dereference.
    return request.user_acted || (request.page && is_service_url(*request.page, start_origin));
}

bool DownloadPolicy::operator()(const toolkit::DownloadRequest& request) const {
    if (allow_download(request, start_origin_)) return true;
    if (debug_()) {
        write_diagnostic("[marbleck-desktop] refused a download that no click or key press asked for: {}",
                         request.source.href());
    }
    return false;
}

}  // namespace shell
