#pragma once
// Keeping a window on its monitor: pure arithmetic in logical points, kept apart from GDK and AppKit so it
// can be tested without a display.

#include <cstdint>
#include <optional>
#include <span>

#include "toolkit/centring.hpp"
#include "toolkit/types.hpp"

namespace toolkit {

// A rectangle in logical points: a monitor's work area (its bounds less panels and docks), or a window.
struct LogicalRect {
    std::int64_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const LogicalRect&, const LogicalRect&) = default;
};

// `wanted`, made no larger than `area` in either direction. An empty area changes nothing: there is nothing
// sensible to fit into.
Size fit_size(Size wanted, Size area);

// The origin that keeps a window of `size` at `origin` inside `area`, moved as little as it can be. A window
// larger than the area in one direction starts at the area's edge in that direction.
LogicalPoint keep_inside(LogicalPoint origin, Size size, const LogicalRect& area);

// The origin of `inner` centred on `area` with the pixel arithmetic of centred_origin at `scale`, then kept
// inside the area: a window that fits lies wholly on the area, and one that does not starts at its top-left.
LogicalPoint centred_in(const LogicalRect& area, Size inner, std::int32_t scale);

// Where a window saved at `saved` goes on the monitors there are now: onto the work area it overlaps most, or
// onto `areas[fallback]` when it overlaps none (its monitor has gone). Its size is fitted to that area, but
// never made smaller than `minimum` fitted to the same area, and its origin kept inside the area. None when
// there is no area at all, or `fallback` names none.
std::optional<LogicalRect> restore_onto(const LogicalRect& saved, std::span<const LogicalRect> areas,
                                        std::size_t fallback, std::optional<Size> minimum);

}  // namespace toolkit
