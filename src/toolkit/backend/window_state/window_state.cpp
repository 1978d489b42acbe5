/*
 * Turns a WindowState into one line of JSON and back. Reading goes from the whole text to single
 * values: its length, its syntax, the format number, then each key through a helper that returns
 * either the value or an error naming the key. The first error ends the parse, so a WindowState is
 * built only when every value has passed.
 */
#include "toolkit/backend/window_state/window_state.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace toolkit::backend {
namespace {

using nlohmann::json;

std::string quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

Result<std::int64_t> whole_number(const json& object, std::string_view key, std::int64_t low,
                                  std::int64_t high) {
    const auto found = object.find(key);
    if (found == object.end()) return fail("no " + quoted(key));
    // nlohmann keeps a non-negative whole number as unsigned (and counts it as an integer too); one too large
    // for 64 bits is read as floating point, and so is refused here as well.
    bool in_range = false;
    if (found->is_number_unsigned()) {
        const std::uint64_t value = found->get<std::uint64_t>();
        // With `low` at or below 0, an unsigned value cannot be under it, and a negative `low`
        // cast to unsigned would become huge, so only `high` is compared. This relies on `high`
        // not being negative.
        in_range =
            low <= 0 ? value <= static_cast<std::uint64_t>(high)
                     : value >= static_cast<std::uint64_t>(low) && value <= static_cast<std::uint64_t>(high);
    } else if (found->is_number_integer()) {
        // Negative numbers from the parser arrive here, such as the x of a window left of the
        // origin.
        const std::int64_t value = found->get<std::int64_t>();
        in_range = value >= low && value <= high;
    }
    if (!in_range) {
        return fail(quoted(key) + " is not a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
    }
    return found->get<std::int64_t>();
}

Result<bool> flag(const json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end()) return fail("no " + quoted(key));
    // No conversion is made: 0, 1 and "true" in quotes are refused.
    if (!found->is_boolean()) return fail(quoted(key) + " is not true or false");
    return found->get<bool>();
}

Result<double> zoom_level(const json& object) {
    const auto found = object.find("zoom");
    if (found == object.end()) return fail("no \"zoom\"");
    // Whole numbers pass as well, so a zoom written as 1 reads as 1.0.
    if (!found->is_number()) return fail("\"zoom\" is not a number");
    const double level = found->get<double>();
    // Has to come before the clamp, which would turn a zero or negative level into an accepted
    // one.
    if (!std::isfinite(level) || level <= 0) return fail("\"zoom\" is not a positive number");
    return std::clamp(level, MIN_PAGE_ZOOM, MAX_PAGE_ZOOM);
}

}  // namespace

std::string format_window_state(const WindowState& state) {
    // Written in this order, for a reader of the file.
    nlohmann::ordered_json object;
    object["format"] = STATE_FORMAT;
    // Keys left out are read back as 0, so an unpositioned state whose normal.x or normal.y is not
    // 0 does not compare equal after a round trip.
    if (state.positioned) {
        object["x"] = state.normal.x;
        object["y"] = state.normal.y;
    }
    object["width"] = state.normal.width;
    object["height"] = state.normal.height;
    object["maximized"] = state.maximized;
    object["fullscreen"] = state.fullscreen;
    object["zoom"] = state.zoom;
    return object.dump() + "\n";
}

Result<WindowState> parse_window_state(std::string_view text) {
    // Tested before parsing, so an oversized text costs no parse; one of exactly the limit is
    // still read.
    if (text.size() > STATE_FILE_LIMIT)
        return fail("larger than " + std::to_string(STATE_FILE_LIMIT) + " bytes");
    // No exceptions: a text that is not JSON comes back discarded.
    const json object = json::parse(text.begin(), text.end(), nullptr, false);
    if (object.is_discarded()) return fail("not JSON");
    if (!object.is_object()) return fail("not a JSON object");

    // Equal bounds make the range test an equality test. It comes before the other keys so that a
    // file of another format is reported as such, not by a key it happens to lack.
    const auto format = whole_number(object, "format", STATE_FORMAT, STATE_FORMAT);
    if (!format) return fail("not of format " + std::to_string(STATE_FORMAT));
    // A position is there as a pair or not at all.
    const bool positioned = object.contains("x") || object.contains("y");
    std::int64_t x = 0, y = 0;
    // Either key alone leads in here, where the missing one then fails; with neither, x and y stay
    // 0.
    if (positioned) {
        const auto read_x = whole_number(object, "x", -STATE_COORDINATE_LIMIT, STATE_COORDINATE_LIMIT);
        if (!read_x) return base::forward_error(read_x);
        const auto read_y = whole_number(object, "y", -STATE_COORDINATE_LIMIT, STATE_COORDINATE_LIMIT);
        if (!read_y) return base::forward_error(read_y);
        x = *read_x;
        y = *read_y;
    }
    // A size starts at 1, unlike a coordinate: a window of zero width or height is refused, not
    // fitted.
    const auto width = whole_number(object, "width", 1, STATE_COORDINATE_LIMIT);
    if (!width) return base::forward_error(width);
    const auto height = whole_number(object, "height", 1, STATE_COORDINATE_LIMIT);
    if (!height) return base::forward_error(height);
    const auto maximized = flag(object, "maximized");
    if (!maximized) return base::forward_error(maximized);
    const auto fullscreen = flag(object, "fullscreen");
    if (!fullscreen) return base::forward_error(fullscreen);
    const auto zoom = zoom_level(object);
    if (!zoom) return base::forward_error(zoom);

    return WindowState{.normal = LogicalRect{x, y, *width, *height},
                       .positioned = positioned,
                       .maximized = *maximized,
                       .fullscreen = *fullscreen,
                       .zoom = *zoom};
}

}  // namespace toolkit::backend
