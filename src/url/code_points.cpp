/*
 * Scans for a byte outside ASCII; an empty string counts as ASCII.
 */
#include "url/code_points.hpp"

namespace url {

bool is_ascii(std::string_view s) noexcept {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace url
