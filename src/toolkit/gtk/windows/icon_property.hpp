#pragma once
// How many icon images fit in an X11 _NET_WM_ICON property: each image is its width, its height and one
// 32-bit value a pixel. No X here: the backend asks the server for its limit.

#include <cstddef>
#include <cstdint>
#include <span>

namespace toolkit::gtk {

// GDK's own cap on the values it puts in one property, whatever the server would take.
inline constexpr std::size_t GDK_PROPERTY_VALUES = 262144;

// The values that images of these sides take, in order.
std::size_t icon_property_values(std::span<const std::uint32_t> sides);

// How many of the first images fit in `limit` values: the smallest ones first, as a property lists them.
std::size_t icons_within(std::span<const std::uint32_t> sides, std::size_t limit);

}  // namespace toolkit::gtk
