#include "shell/debug_switch.hpp"

namespace shell {

bool read_debug_switch(const Environment& environment) {
    const auto value = text_variable(environment, DEBUG_VARIABLE);
    return value && !value->empty() && *value != "0";
}

bool debug_enabled() noexcept {
    // A function-local static: initialised exactly once, thread-safe, then a plain read.
    static const bool enabled = read_debug_switch(process_environment());
    return enabled;
}

}  // namespace shell
