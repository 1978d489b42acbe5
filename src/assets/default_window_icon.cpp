/*
 * Hands out a fixed-size view of the icon bytes, without copying them.
 */
#include "assets/default_window_icon.hpp"

#include "assets/built_in.hpp"

namespace assets {

std::span<const std::uint8_t, DEFAULT_WINDOW_ICON_SIZE> default_window_icon() noexcept {
    return built_in::window_icon;
}

}  // namespace assets
