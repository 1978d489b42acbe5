// libFuzzer target: reading a window state file of arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "report_failure.hpp"
#include "window_state_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::abort_on_failure(
        fuzz::check_window_state_properties(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
