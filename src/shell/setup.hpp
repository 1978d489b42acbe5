#pragma once

#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "toolkit/app.hpp"
#include "toolkit/builder.hpp"
#include "url/url.hpp"

namespace shell {

// Starts the boot timer for the app on a thread of its own; the error is the operating system's refusal.
using BootTimerStart = std::function<std::error_code(toolkit::AppHandle app)>;

// The setup hook: owns start_url and start_origin until it runs, then creates `splash` and the hidden
// `main`, paints main's first background, attaches the appearance follower and starts the boot timer.
// A window that cannot be created is the hook's error; a refused timer thread is a fatal report.
toolkit::SetupHook setup_hook(url::Url start_url, std::optional<std::string> start_origin);

// The same hook with the timer's start supplied by the caller.
toolkit::SetupHook setup_hook(url::Url start_url, std::optional<std::string> start_origin,
                              BootTimerStart start_timer);

}  // namespace shell
