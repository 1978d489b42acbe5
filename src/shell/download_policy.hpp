#pragma once
// Which downloads the main window lets a page start: one the user asked for with a click or key press, or
// one that a page of the service starts. A page elsewhere cannot save files on its own.

#include <optional>
#include <string>
#include <string_view>

#include "shell/debug_switch.hpp"
#include "toolkit/window_description.hpp"

namespace shell {

// True after a user action, or when the main frame's document is a service URL (see is_service_url).
bool allow_download(const toolkit::DownloadRequest& request,
                    std::optional<std::string_view> start_origin) noexcept;

// Usable as the toolkit's on_download callback; owns its copy of start_origin. With the debug switch on, each
// refused download gets one line naming what it would have saved.
class DownloadPolicy {
public:
    using DebugSwitch = bool (*)() noexcept;

    // The debug switch is a parameter only so that tests can set it; the shell uses debug_enabled.
    explicit DownloadPolicy(std::optional<std::string> start_origin, DebugSwitch debug = &debug_enabled)
        : start_origin_(std::move(start_origin)), debug_(debug) {}

    bool operator()(const toolkit::DownloadRequest& request) const;

private:
    std::optional<std::string> start_origin_;
    DebugSwitch debug_;
};

}  // namespace shell
