#include "toolkit/backend/navigation/engine_schemes.hpp"

#include <array>
#include <string_view>

#include "toolkit/backend/navigation/packaged_address.hpp"

namespace toolkit::backend {
namespace {

// The schemes that WebKit loads on both platforms without an embedder's handler. A javascript: link runs in
// the page rather than navigating; it stays the engine's.
constexpr std::array<std::string_view, 7> ENGINE_SCHEMES = {"http", "https", "file",      "data",
                                                            "blob", "about", "javascript"};

}  // namespace

bool engine_shows(const url::Url& target) noexcept {
    const std::string_view scheme = target.scheme();
    if (scheme == local_scheme) return true;
    for (const std::string_view shown : ENGINE_SCHEMES) {
        if (scheme == shown) return true;
    }
    return false;
}

}  // namespace toolkit::backend
