#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/app.hpp"
#include "toolkit/error.hpp"

namespace toolkit {

// Runs once, on the main thread, when the event loop is ready. An error is fatal.
using SetupHook = std::function<Result<>(AppHandle& app)>;

// Called once, during the build, when pages must run without the system's sandbox for web content, with why.
// A backend whose engine always sandboxes its pages never calls it.
using UnsandboxedReport = std::function<void(const std::string& reason)>;

// One square image of the application icon, PNG-encoded.
struct IconImage {
    std::uint32_t side = 0;
    std::span<const std::uint8_t> png;
};

// What the application carries in: identity and packaged documents, constant for the process's life.
struct Context {
    std::string product_name;    // heads the application menu
    std::string version;         // shown in the About dialog
    std::string application_id;  // reverse-domain identifier
    std::string package_name;    // names the folders of persistent website data, and the window class
    // The packaged documents served by the local scheme, by absolute key such as "/index.html".
    std::function<std::optional<std::vector<std::uint8_t>>(std::string_view key)> packaged_document;
    std::span<const std::uint8_t> default_icon_rgba;  // 32x32, 8-bit RGBA, rows top to bottom
    // The same icon at more sizes, smallest first; a backend whose windows show icons prefers these.
    std::vector<IconImage> window_icons;
};

struct BuilderConfig {
    bool default_menu = true;
    bool external_opener = false;
    SetupHook setup;
    UnsandboxedReport unsandboxed;
    // Serialised origins ("https://host", with ":port" when not the scheme's default) whose documents, in any
    // frame, may show desktop notifications from the start without asking. Every other document's request
    // is denied.
    std::vector<std::string> notifying_origins;
};

class Builder {
public:
    static Builder with_defaults() { return Builder{}; }

    Builder& register_external_opener() & {
        config_.external_opener = true;
        return *this;
    }
    Builder& setup(SetupHook hook) & {
        config_.setup = std::move(hook);
        return *this;
    }
    Builder& report_unsandboxed(UnsandboxedReport report) & {
        config_.unsandboxed = std::move(report);
        return *this;
    }
    Builder& allow_notifications(std::vector<std::string> origins) & {
        config_.notifying_origins = std::move(origins);
        return *this;
    }
    // Creates the event loop on the calling thread and the application menu; no window.
    Result<App> build(Context context) &&;

private:
    Builder() = default;
    BuilderConfig config_;
};

// Defined by the entry point of the program's backend (<backend>/entry), the one its CMake target links.
Result<App> create_app(BuilderConfig config, Context context);

// Inline, so that a program or test that builds no app needs no entry point.
inline Result<App> Builder::build(Context context) && {
    return create_app(std::move(config_), std::move(context));
}

}  // namespace toolkit
