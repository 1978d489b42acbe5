/*
 * Grants a media request only when both the devices asked for and the asking document qualify.
 */
#include "shell/media_permission.hpp"

#include "shell/navigation_policy.hpp"

namespace shell {

bool grant_media_request(const url::Url& document, const toolkit::MediaRequest& what,
                         std::optional<std::string_view> start_origin) noexcept {
    // A request that adds camera or screen is denied whole, not granted in part.
    const bool microphone_alone = what.microphone && !what.camera && !what.screen;
    return microphone_alone && is_service_url(document, start_origin);
}

}  // namespace shell
