#include "shell/handoff_schemes.hpp"

#include <array>
#include <string_view>

namespace shell {
namespace {

// The parser has lower-cased the scheme, so the comparison is exact.
constexpr std::array<std::string_view, 4> HANDOFF_SCHEMES = {"http", "https", "mailto", "tel"};

}  // namespace

bool is_handoff_scheme(const url::Url& target) noexcept {
    for (const std::string_view scheme : HANDOFF_SCHEMES) {
        if (target.scheme() == scheme) return true;
    }
    return false;
}

}  // namespace shell
