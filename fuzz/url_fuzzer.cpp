// libFuzzer target: the URL parser over arbitrary bytes, optionally with a base (see UrlCase).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "report_failure.hpp"
#include "url_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::abort_on_failure(
        fuzz::check_url_properties(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
