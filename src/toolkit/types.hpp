#pragma once

#include <cstdint>
#include <optional>
#include <variant>

namespace toolkit {

enum class Appearance : std::uint8_t { light, dark };

struct Rgba {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0xFF;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Logical points.
struct Size {
    std::uint32_t width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

enum class PageLoad : std::uint8_t { started, finished };

// `refuse`: denied for what the address is, before anything was handed anywhere; the click or key press
// that made the request may still hand off another.
enum class NewWindowResponse : std::uint8_t { allow, deny, refuse };

// What a page asked for in its window-open call; the toolkit passes it on, callers may ignore it.
struct WindowFeatures {
    std::optional<std::int32_t> x, y, width, height;
};

// What a page asks to capture; one request may ask for several sources at once.
struct MediaRequest {
    bool microphone = false;
    bool camera = false;
    bool screen = false;
    friend bool operator==(const MediaRequest&, const MediaRequest&) = default;
};

// Window events, delivered on the main thread to the window's listeners.
struct AppearanceChanged {
    Appearance appearance;
};
struct Resized {
    Size inner_size;
};
struct FocusChanged {
    bool focused;
};
struct Destroyed {};
using WindowEvent = std::variant<AppearanceChanged, Resized, FocusChanged, Destroyed>;

}  // namespace toolkit
