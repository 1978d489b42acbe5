#pragma once
// The application's icon on every top-level window, at every size it is given.

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/builder.hpp"
#include "toolkit/error.hpp"

namespace toolkit::gtk {

// Makes `images` (PNG, smallest first), or the 32x32 RGBA icon when there are none, GTK's default window
// icon. On X11, GDK writes at most GDK_PROPERTY_VALUES values of _NET_WM_ICON, which leaves out a 512 px
// image; so each top-level window, once realised, gets the whole list written here, as far as the server
// takes it. Fails when an image cannot be read or is not the size it claims.
Result<> set_window_icons(std::span<const std::uint8_t> rgba32, const std::vector<IconImage>& images);

}  // namespace toolkit::gtk
