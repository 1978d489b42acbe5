#pragma once

#include <cstdint>
#include <span>

namespace assets {

// The application icon as PNG images, rendered at build time from packaging/icons/marbleck.svg at each
// size a dock, a task switcher or a title bar asks for, smallest first. Empty where windows carry no icon
// of their own (macOS: the Dock shows the bundle's).
struct WindowIcon {
    std::uint32_t side;                 // pixels, width and height
    std::span<const std::uint8_t> png;  // the encoded image
};

std::span<const WindowIcon> window_icons() noexcept;

}  // namespace assets
