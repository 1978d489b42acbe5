#pragma once

#include <string_view>

namespace base {

// Writes "{message}\n" to standard error in one write and aborts at once: no unwinding, no exit handlers.
[[noreturn]] void fatal(std::string_view message) noexcept;

}  // namespace base
