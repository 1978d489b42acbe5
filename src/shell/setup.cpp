#include "shell/setup.hpp"

#include <string>
#include <utility>

#include "assets/package_info.hpp"
#include "assets/semver.hpp"
#include "base/fatal.hpp"
#include "shell/appearance_follower.hpp"
#include "shell/background.hpp"
#include "shell/boot_timer.hpp"
#include "shell/diagnostics.hpp"
#include "shell/marker_script.hpp"
#include "shell/windows.hpp"

namespace shell {
namespace {

std::string describe_os_error(const std::error_code& error) {
    return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

// Gives `main` its colour before anything can reveal it, then keeps it in step with the system.
void paint_and_follow(toolkit::Window main) {
    const auto appearance = main.appearance();
    // An unreadable appearance is taken as light, without a line.
    const toolkit::Appearance current = appearance ? *appearance : toolkit::Appearance::light;
    if (auto painted = main.set_background(background_for(current)); !painted) {
        write_diagnostic("[marbleck-desktop] could not set the window background: {}",
                         painted.error().describe());
    }
    main.on_event(follow_appearance(main));
}

}  // namespace

toolkit::SetupHook setup_hook(url::Url start_url, std::optional<std::string> start_origin) {
    return setup_hook(std::move(start_url), std::move(start_origin),
                      [](toolkit::AppHandle app) { return start_boot_timer(std::move(app)); });
}

toolkit::SetupHook setup_hook(url::Url start_url, std::optional<std::string> start_origin,
                              BootTimerStart start_timer) {
    return [start_url = std::move(start_url), start_origin = std::move(start_origin),
            start_timer = std::move(start_timer)](toolkit::AppHandle& app) -> toolkit::Result<> {
        toolkit::AppHandle handoff_app = app;
        std::optional<std::string> policy_origin = start_origin;

        // `splash` first, so the boot screen is up before the service starts loading.
        if (auto splash = app.create_window(splash_window()); !splash) {
            return base::forward_error(std::move(splash));
        }

        std::string marker =
            desktop_marker_script(assets::to_string(assets::package_info().version), desktop_platform());

        // The script and callbacks are part of the description, so they are in place for the first
        // navigation.
        auto main = app.create_window(
            main_window(start_url, std::move(marker), std::move(policy_origin), std::move(handoff_app)));
        if (!main) return base::forward_error(std::move(main));
        paint_and_follow(std::move(*main));

        // Only now, so the timeout counts from the end of window creation.
        if (const std::error_code refused = start_timer(app)) {
            base::fatal("failed to spawn thread: " + describe_os_error(refused));
        }
        return {};
    };
}

}  // namespace shell
