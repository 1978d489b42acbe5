#pragma once
// The application's icon on every top-level window, at every size it is given.

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/builder.hpp"
#include "toolkit/error.hpp"

namespace toolkit::gtk {

// Makes the images (PNG, smallest first) up to 64 px, or the 32x32 RGBA icon when there are none, GTK's
// default window icon, which GDK writes at each realisation. On X11 each top-level window also gets the whole
// list in _NET_WM_ICON, as far as the server takes it (GDK alone would write at most GDK_PROPERTY_VALUES
// values, which leaves out a 512 px image), about two seconds after its realisation. Fails when an image
// given to GTK cannot be read or is not the size it claims; when a larger one cannot be read, the windows
// keep GTK's list.
Result<> set_window_icons(std::span<const std::uint8_t> rgba32, const std::vector<IconImage>& images);

}  // namespace toolkit::gtk
