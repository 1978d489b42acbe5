#pragma once
// Reading the shell's environment variables as text.

#include <functional>
#include <optional>
#include <string_view>

namespace shell {

// Looks a variable up by name: its value's bytes, or null when it is absent. The process's own
// environment in the shell; a table in tests.
using Environment = std::function<const char*(const char* name)>;

const Environment& process_environment();

// The value of the variable when it is present and valid UTF-8; otherwise nothing, as if it were unset.
std::optional<std::string_view> text_variable(const Environment& environment, const char* name);

}  // namespace shell
