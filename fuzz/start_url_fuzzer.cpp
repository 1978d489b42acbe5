// libFuzzer target: start URL resolution and the service-URL test over arbitrary bytes (see
// StartUrlCase).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "report_failure.hpp"
#include "start_url_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::abort_on_failure(
        fuzz::check_start_url_properties(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
