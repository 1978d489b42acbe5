/*
 * Reads the bytes as a window state, then tests what came back. A refused input passes as long as
 * the refusal carries a reason. An accepted one has its values checked against their limits and is
 * then written and read once more, so the writer is tested only with states already known to be in
 * range.
 */
#include "window_state_properties.hpp"

#include "toolkit/backend/window_state/window_state.hpp"

namespace fuzz {

using namespace toolkit::backend;

std::optional<std::string> check_window_state_properties(std::string_view bytes) {
    const auto read = parse_window_state(bytes);
    if (!read) {
        if (read.error().describe().empty()) return "a refusal without a reason";
        return std::nullopt;
    }
    if (bytes.size() > STATE_FILE_LIMIT) return "read a state from an oversized file";
    const WindowState& state = *read;
    const auto& rect = state.normal;
    // Positions may be negative, down to the limit itself; sizes below start at 1.
    if (rect.x < -STATE_COORDINATE_LIMIT || rect.x > STATE_COORDINATE_LIMIT ||
        rect.y < -STATE_COORDINATE_LIMIT || rect.y > STATE_COORDINATE_LIMIT) {
        return "a position beyond the coordinate limit";
    }
    if (rect.width < 1 || rect.width > STATE_COORDINATE_LIMIT || rect.height < 1 ||
        rect.height > STATE_COORDINATE_LIMIT) {
        return "a size outside 1 to the coordinate limit";
    }
    // Written as a negated range so that a NaN zoom fails too: both comparisons are false for NaN.
    if (!(state.zoom >= toolkit::MIN_PAGE_ZOOM && state.zoom <= toolkit::MAX_PAGE_ZOOM))
        return "a zoom outside its range";

    const std::string written = format_window_state(state);
    if (written.size() > STATE_FILE_LIMIT) return "wrote a file larger than it would read";
    const auto again = parse_window_state(written);
    if (!again) return "what it wrote does not read back: " + again.error().describe();
    if (!(*again == state)) return "what it wrote reads back as another state: " + written;
    return std::nullopt;
}

}  // namespace fuzz
