#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace assets {

inline constexpr std::size_t DEFAULT_WINDOW_ICON_SIZE = 32 * 32 * 4;

// The 32x32 application icon as raw RGBA, 8 bits a channel, rows top to bottom.
std::span<const std::uint8_t, DEFAULT_WINDOW_ICON_SIZE> default_window_icon() noexcept;

}  // namespace assets
