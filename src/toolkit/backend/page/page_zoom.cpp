#include "toolkit/backend/page/page_zoom.hpp"

#include <algorithm>
#include <cmath>

namespace toolkit {
namespace {

constexpr double STEPS_PER_LEVEL = 10.0;  // a step is a tenth of the actual size
// A level within this of a step counts as that step: 1.1 is not exactly a tenth of 11.
constexpr double ON_STEP = 1e-6;

double clamped(double steps) {
    return std::clamp(steps / STEPS_PER_LEVEL, MIN_PAGE_ZOOM, MAX_PAGE_ZOOM);
}

}  // namespace

double zoomed_in(double level) noexcept {
    if (!std::isfinite(level)) return ACTUAL_PAGE_ZOOM;
    return clamped(std::floor(level * STEPS_PER_LEVEL + ON_STEP) + 1);
}

double zoomed_out(double level) noexcept {
    if (!std::isfinite(level)) return ACTUAL_PAGE_ZOOM;
    return clamped(std::ceil(level * STEPS_PER_LEVEL - ON_STEP) - 1);
}

}  // namespace toolkit
