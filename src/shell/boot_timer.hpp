#pragma once

#include <chrono>
#include <system_error>

#include "toolkit/app.hpp"

namespace shell {

inline constexpr std::chrono::seconds BOOT_TIMEOUT{15};

// The boot timer's thread body: sleeps the whole timeout, resuming after signals for the time that
// remains, then posts one task that reveals `main`. A refused post is dropped without a word.
void boot_timer(toolkit::AppHandle app, std::chrono::nanoseconds timeout = BOOT_TIMEOUT);

// Starts boot_timer on a detached thread with the default stack size. The error is the operating
// system's refusal to start the thread.
std::error_code start_boot_timer(toolkit::AppHandle app, std::chrono::nanoseconds timeout = BOOT_TIMEOUT);

}  // namespace shell
