#pragma once
// Clipboard reads after a click or key press: for the service's pages, and for nobody else.

#include <optional>
#include <string>

#include "shell/navigation_policy.hpp"
#include "url/url.hpp"

namespace shell {

// Usable as the toolkit's on_clipboard_read callback: true for a service URL (see is_service_url). Owns its
// copy of start_origin.
class ClipboardPermission {
public:
    explicit ClipboardPermission(std::optional<std::string> start_origin)
        : start_origin_(std::move(start_origin)) {}

    bool operator()(const url::Url& document) const { return is_service_url(document, start_origin_); }

private:
    std::optional<std::string> start_origin_;
};

}  // namespace shell
