#pragma once
// The debug switch, MARBLECK_DESKTOP_DEBUG: read once, on first use, then fixed for the process.

#include "shell/environment.hpp"

namespace shell {

inline constexpr const char* DEBUG_VARIABLE = "MARBLECK_DESKTOP_DEBUG";

// Any thread. The first call reads the variable; concurrent first callers wait for that one read.
bool debug_enabled() noexcept;

// The reading behind debug_enabled(), for tests: off when the variable is absent, not UTF-8,
// empty or exactly "0"; on for every other value, untrimmed and case-sensitive.
bool read_debug_switch(const Environment& environment);

}  // namespace shell
