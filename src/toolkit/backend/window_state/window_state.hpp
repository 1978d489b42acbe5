#pragma once
// A window's remembered state and its file format: a small JSON object, read and written without any
// platform call so that both can be tested on their own.
//
//   {"format":1,"x":240,"y":90,"width":1440,"height":900,"maximized":false,"fullscreen":false,"zoom":1.0}
//
// Where the platform gives a window no position (Wayland), "x" and "y" are left out.

#include <string>
#include <string_view>

#include "toolkit/backend/page/page_zoom.hpp"
#include "toolkit/backend/window_state/fitting.hpp"
#include "toolkit/error.hpp"

namespace toolkit::backend {

inline constexpr std::int64_t STATE_FORMAT = 1;
// Coordinates and sizes beyond these belong to no real display; a file holding them is damaged.
inline constexpr std::int64_t STATE_COORDINATE_LIMIT = 1'000'000;
// A zoom level outside the window's range (MIN_PAGE_ZOOM to MAX_PAGE_ZOOM) is brought back to its edge.
// A state file is a few dozen bytes; anything far larger is not one and is not read into memory.
inline constexpr std::size_t STATE_FILE_LIMIT = 4096;

struct WindowState {
    // Position and size while neither maximised nor full screen, so that leaving either restores them.
    LogicalRect normal;
    // False where the platform lets a window neither read nor set its position: normal.x and normal.y mean
    // nothing then, are not written, and a restore leaves the place to the window manager.
    bool positioned = true;
    bool maximized = false;
    bool fullscreen = false;
    double zoom = 1.0;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// One line of JSON, ended by a line feed.
std::string format_window_state(const WindowState& state);

// The state a file holds, or why it holds none (damaged, truncated, of another format, a value of the wrong
// type or out of range, "x" without "y" or the other way round). Keys it does not know are ignored.
Result<WindowState> parse_window_state(std::string_view text);

}  // namespace toolkit::backend
