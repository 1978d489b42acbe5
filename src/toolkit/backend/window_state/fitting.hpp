#pragma once
// Keeping a window on its monitor: pure arithmetic in logical points, kept apart from GDK and AppKit so it
// can be tested without a display.

#include <cstdint>
#include <optional>
#include <span>

#include "toolkit/backend/window_state/centring.hpp"
#include "toolkit/types.hpp"

namespace toolkit {

// A rectangle in logical points: a monitor's work area (its bounds less panels and docks), or a window.
struct LogicalRect {
    std::int64_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const LogicalRect&, const LogicalRect&) = default;
};

// How far a window manager's frame (title bar, borders) reaches past the window it surrounds, on each side.
struct FrameInsets {
    std::int64_t left = 0, right = 0, top = 0, bottom = 0;
};

// `wanted`, made no larger than `area` in either direction. An empty area changes nothing: there is nothing
// sensible to fit into.
Size fit_size(Size wanted, Size area);

// The origin that keeps a window of `size` at `origin` inside `area`, moved as little as it can be. A window
// larger than the area in one direction starts at the area's edge in that direction.
LogicalPoint keep_inside(LogicalPoint origin, Size size, const LogicalRect& area);

// The origin of `inner` centred on `monitor` (its whole bounds) with the pixel arithmetic of centred_origin
// at `scale`, then kept inside `area`, the monitor's work area: wherever the centred window lies within the
// work area the result is exactly centred_origin's, and a window that does not fit starts at the area's
// top-left.
LogicalPoint centred_in(const LogicalRect& monitor, const LogicalRect& area, Size inner, std::int32_t scale);

// A framed window on `area`: its inner size fitted so that the frame fits too (unless it cannot be resized),
// and the frame's origin kept inside the area. `frame_origin` is where the frame's top-left corner is now.
struct Framed {
    Size inner;
    LogicalPoint frame_origin;
    friend bool operator==(const Framed&, const Framed&) = default;
};
Framed fit_framed(Size inner, bool resizable, LogicalPoint frame_origin, const FrameInsets& insets,
                  const LogicalRect& area);
// The minimum inner size of such a window: fitted the same way, so that the window may be as small as that.
Size fit_framed_minimum(Size minimum, const FrameInsets& insets, const LogicalRect& area);

// Which of the work areas there are now a window saved at `saved` goes back to: the one it overlaps most, or
// `areas[fallback]` (the primary monitor's) when it overlaps none because its monitor has gone. None when
// `fallback` names no area.
std::optional<std::size_t> area_for(const LogicalRect& saved, std::span<const LogicalRect> areas,
                                    std::size_t fallback);

// A window saved at `saved`, put back on `area`: its size fitted to the area but never below `minimum` fitted
// to the same area, its origin kept inside the area.
LogicalRect restore_into(const LogicalRect& saved, const LogicalRect& area, std::optional<Size> minimum);

}  // namespace toolkit
