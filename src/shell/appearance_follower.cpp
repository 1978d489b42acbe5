/*
 * Turns appearance changes into repaints: the listener picks those events out, maps the appearance
 * to a colour with background_for and sets it on the window it holds.
 */
#include "shell/appearance_follower.hpp"

#include <utility>
#include <variant>

#include "shell/background.hpp"
#include "shell/diagnostics.hpp"

namespace shell {

toolkit::WindowListener follow_appearance(toolkit::Window main) {
    // Mutable because set_background is called on the captured window.
    return [main = std::move(main)](const toolkit::WindowEvent& event) mutable {
        const auto* change = std::get_if<toolkit::AppearanceChanged>(&event);
        if (change == nullptr) return;
        if (auto painted = main.set_background(background_for(change->appearance)); !painted) {
            write_diagnostic("[marbleck-desktop] could not follow the appearance change: {}",
                             painted.error().describe());
        }
    };
}

}  // namespace shell
