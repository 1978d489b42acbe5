#pragma once
// Where a centred window goes: pure arithmetic, kept apart from GDK so it can be tested without a display.

#include <cstdint>

#include "toolkit/types.hpp"

namespace toolkit {

// A monitor's full bounds in device pixels.
struct PixelRect {
    std::int64_t x = 0, y = 0, width = 0, height = 0;
};

// A window origin in logical points.
struct LogicalPoint {
    std::int64_t x = 0, y = 0;
    friend bool operator==(const LogicalPoint&, const LogicalPoint&) = default;
};

// The top-left corner that puts `inner` (logical points) in the middle of `monitor`. The arithmetic is done
// in pixels with each quotient truncated towards zero, and the result turned back into logical points, also
// truncated. A window larger than the monitor starts left of and above the monitor's origin. `scale` below 1
// counts as 1.
LogicalPoint centred_origin(const PixelRect& monitor, Size inner, std::int32_t scale);

}  // namespace toolkit
