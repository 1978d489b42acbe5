#include "toolkit/backend/window_state/centring.hpp"

namespace toolkit {

LogicalPoint centred_origin(const PixelRect& monitor, Size inner, std::int32_t scale) {
    const std::int64_t factor = scale < 1 ? 1 : scale;
    // C++ integer division truncates towards zero, which is the rounding wanted for both steps.
    const std::int64_t left = monitor.x + (monitor.width - std::int64_t{inner.width} * factor) / 2;
    const std::int64_t top = monitor.y + (monitor.height - std::int64_t{inner.height} * factor) / 2;
    return LogicalPoint{left / factor, top / factor};
}

}  // namespace toolkit
