#pragma once
// The descriptions of the shell's two windows (their labels: window_labels.hpp).

#include <optional>
#include <string>

#include "toolkit/app.hpp"
#include "toolkit/window_description.hpp"
#include "url/url.hpp"

namespace shell {

// The boot window: small, frameless, transparent, centred, shown at once with the packaged boot document.
toolkit::WindowDescription splash_window();

// The service's window, created hidden while it loads start_url, with the marker script at document
// start and its callbacks: the navigation policy (its own copy of start_origin), the new-window hand-off
// (its own handle to app), the reveal on a finished page load, and the media-capture answer (another
// copy of start_origin).
toolkit::WindowDescription main_window(url::Url start_url, std::string marker_script,
                                       std::optional<std::string> start_origin, toolkit::AppHandle app);

}  // namespace shell
