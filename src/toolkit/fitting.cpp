#include "toolkit/fitting.hpp"

#include <algorithm>

namespace toolkit {
namespace {

std::uint32_t at_most(std::uint32_t value, std::int64_t limit) {
    if (limit <= 0) return value;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(value, limit));
}

std::int64_t keep_inside_1d(std::int64_t start, std::int64_t length, std::int64_t area_start,
                            std::int64_t area_length) {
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

LogicalPoint centred_in(const LogicalRect& area, Size inner, std::int32_t scale) {
    const std::int64_t factor = scale < 1 ? 1 : scale;
    const PixelRect pixels{area.x * factor, area.y * factor, area.width * factor, area.height * factor};
    return keep_inside(centred_origin(pixels, inner, scale), inner, area);
}

std::optional<LogicalRect> restore_onto(const LogicalRect& saved, std::span<const LogicalRect> areas,
                                        std::size_t fallback, std::optional<Size> minimum) {
    if (fallback >= areas.size()) return std::nullopt;
    const LogicalRect* best = &areas[fallback];
    std::int64_t best_overlap = 0;
    for (const LogicalRect& area : areas) {
        const std::int64_t overlap = overlap_area(saved, area);
        if (overlap > best_overlap) {
            best = &area;
            best_overlap = overlap;
        }
    }
    const Size room = size_of(*best);
    Size size = fit_size(size_of(saved), room);
    if (minimum) {
        const Size floor = fit_size(*minimum, room);
        size = Size{std::max(size.width, floor.width), std::max(size.height, floor.height)};
    }
    const LogicalPoint origin = keep_inside(LogicalPoint{saved.x, saved.y}, size, *best);
    return LogicalRect{origin.x, origin.y, size.width, size.height};
}

}  // namespace toolkit
