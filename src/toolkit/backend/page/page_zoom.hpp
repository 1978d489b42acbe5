#pragma once
// Page zoom levels: steps of 10% from 30% to 300%, a level of 1.0 being the page's actual size.

namespace toolkit {

inline constexpr double MIN_PAGE_ZOOM = 0.3;
inline constexpr double MAX_PAGE_ZOOM = 3.0;
inline constexpr double ACTUAL_PAGE_ZOOM = 1.0;

// The next step above `level`, at most MAX_PAGE_ZOOM. A level between steps (one restored from an earlier
// launch, or set by other means) goes to the nearest step in that direction; a level that is not a finite
// number goes to the actual size.
double zoomed_in(double level) noexcept;

// The next step below `level`, at least MIN_PAGE_ZOOM; otherwise as zoomed_in.
double zoomed_out(double level) noexcept;

}  // namespace toolkit
