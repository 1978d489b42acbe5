#pragma once
// The media-capture answer of the main window: voice input for the service, nothing else for anyone.

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/types.hpp"
#include "url/url.hpp"

namespace shell {

// True only for the microphone alone, asked by a service URL (see is_service_url); a camera, the screen or
// any combination, and every other document, are denied.
bool grant_media_request(const url::Url& document, const toolkit::MediaRequest& what,
                         std::optional<std::string_view> start_origin) noexcept;

// Usable as the toolkit's on_media_permission callback; owns its copy of start_origin.
class MediaPermission {
public:
    explicit MediaPermission(std::optional<std::string> start_origin)
        : start_origin_(std::move(start_origin)) {}

    bool operator()(const url::Url& document, const toolkit::MediaRequest& what) const {
        return grant_media_request(document, what, start_origin_);
    }

private:
    std::optional<std::string> start_origin_;
};

}  // namespace shell
