/*
 * Settles a window's size first and its place second, because the furthest origin that still fits
 * depends on the final size. Width and height are worked out separately through the same
 * one-dimensional helpers, and no state is kept between calls. For a saved window, area_for yields
 * the index of a work area, and restore_into fits the window to such an area.
 */
#include "toolkit/backend/window_state/fitting.hpp"

#include <algorithm>

namespace toolkit {
namespace {

std::uint32_t at_most(std::uint32_t value, std::int64_t limit) {
    // Also met when a frame leaves no room: room_inside_frame then gives 0 and the size is kept
    // whole.
    if (limit <= 0) return value;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(value, limit));
}

std::int64_t keep_inside_1d(std::int64_t start, std::int64_t length, std::int64_t area_start,
                            std::int64_t area_length) {
    // Has to come before the clamp, whose upper bound would otherwise fall below its lower one,
    // which std::clamp does not allow. With an area from 0 to 1000, a length of 300 and a start of
    // 900, the clamp gives 700.
    if (length >= area_length) return area_start;
    return std::clamp(start, area_start, area_start + area_length - length);
}

std::int64_t overlap_1d(std::int64_t a, std::int64_t a_length, std::int64_t b, std::int64_t b_length) {
    return std::max<std::int64_t>(0, std::min(a + a_length, b + b_length) - std::max(a, b));
}

// Saturates rather than overflows: a saved rectangle may hold any value a file could.
std::int64_t overlap_area(const LogicalRect& a, const LogicalRect& b) {
    const std::int64_t across = overlap_1d(a.x, a.width, b.x, b.width);
    const std::int64_t down = overlap_1d(a.y, a.height, b.y, b.height);
    // The division tests for overflow without multiplying, and is reached only when `down` is not
    // 0.
    return across == 0 || down == 0 ? 0 : (across > INT64_MAX / down ? INT64_MAX : across * down);
}

Size size_of(const LogicalRect& rect) {
    const auto side = [](std::int64_t length) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(length, 0, UINT32_MAX));
    };
    return Size{side(rect.width), side(rect.height)};
}

}  // namespace

Size fit_size(Size wanted, Size area) {
    return Size{at_most(wanted.width, area.width), at_most(wanted.height, area.height)};
}

LogicalPoint keep_inside(LogicalPoint origin, Size size, const LogicalRect& area) {
    return LogicalPoint{keep_inside_1d(origin.x, size.width, area.x, area.width),
                        keep_inside_1d(origin.y, size.height, area.y, area.height)};
}

LogicalPoint centred_in(const LogicalRect& monitor, const LogicalRect& area, Size inner, std::int32_t scale) {
    const std::int64_t factor = scale < 1 ? 1 : scale;
    // centred_origin works in pixels and divides by the same factor again. At scale 2, a monitor
    // 1001 wide at 0 and a window 800 wide give (2002 - 1600) / 2 = 201 pixels, then 100 points.
    const PixelRect pixels{monitor.x * factor, monitor.y * factor, monitor.width * factor,
                           monitor.height * factor};
    return keep_inside(centred_origin(pixels, inner, scale), inner, area);
}

namespace {

Size room_inside_frame(const FrameInsets& insets, const LogicalRect& area) {
    const auto side = [](std::int64_t length) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(length, 0, UINT32_MAX));
    };
    // Insets wider than the area give a negative length, which would wrap to a huge size if cast
    // without the clamp.
    return Size{side(area.width - insets.left - insets.right),
                side(area.height - insets.top - insets.bottom)};
}

}  // namespace

Framed fit_framed(Size inner, bool resizable, LogicalPoint frame_origin, const FrameInsets& insets,
                  const LogicalRect& area) {
    const Size fitted = resizable ? fit_size(inner, room_inside_frame(insets, area)) : inner;
    // The frame's outer size is what must stay inside. With an area 1000 wide, insets of 5 and 5
    // and an inner width of 1200, the window is fitted to 990 and the frame takes all 1000.
    const Size outer{static_cast<std::uint32_t>(
                         std::clamp<std::int64_t>(fitted.width + insets.left + insets.right, 0, UINT32_MAX)),
                     static_cast<std::uint32_t>(std::clamp<std::int64_t>(
                         fitted.height + insets.top + insets.bottom, 0, UINT32_MAX))};
    return Framed{fitted, keep_inside(frame_origin, outer, area)};
}

Size fit_framed_minimum(Size minimum, const FrameInsets& insets, const LogicalRect& area) {
    return fit_size(minimum, room_inside_frame(insets, area));
}

std::optional<std::size_t> area_for(const LogicalRect& saved, std::span<const LogicalRect> areas,
                                    std::size_t fallback) {
    if (fallback >= areas.size()) return std::nullopt;
    std::size_t best = fallback;
    std::int64_t best_overlap = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const std::int64_t overlap = overlap_area(saved, areas[i]);
        // Strictly greater, so of equal overlaps the earliest area wins, and with no overlap
        // `best` stays at the fallback.
        if (overlap > best_overlap) {
            best = i;
            best_overlap = overlap;
        }
    }
    return best;
}

LogicalRect restore_into(const LogicalRect& saved, const LogicalRect& area, std::optional<Size> minimum) {
    const Size room = size_of(area);
    Size size = fit_size(size_of(saved), room);
    if (minimum) {
        // Fitted too, so that raising the size to it cannot pass the edge of a non-empty area: a
        // minimum of 900 in an area 800 wide counts as 800.
        const Size floor = fit_size(*minimum, room);
        size = Size{std::max(size.width, floor.width), std::max(size.height, floor.height)};
    }
    const LogicalPoint origin = keep_inside(LogicalPoint{saved.x, saved.y}, size, area);
    return LogicalRect{origin.x, origin.y, size.width, size.height};
}

}  // namespace toolkit
