/*
 * Reads variables through a replaceable lookup function and lets only valid UTF-8 through.
 */
#include "shell/environment.hpp"

#include <cstdlib>

#include "base/utf8.hpp"

namespace shell {

const Environment& process_environment() {
    static const Environment environment = [](const char* name) -> const char* { return std::getenv(name); };
    return environment;
}

std::optional<std::string_view> text_variable(const Environment& environment, const char* name) {
    const char* value = environment(name);
    if (value == nullptr) return std::nullopt;
    const std::string_view text(value);
    if (!base::is_well_formed_utf8(text)) return std::nullopt;
    // A view into the bytes the lookup returned, not a copy, so it must not outlive them.
    return text;
}

}  // namespace shell
