/*
 * Maps the system appearance to one of two fixed colours.
 */
#include "shell/background.hpp"

namespace shell {

toolkit::Rgba background_for(toolkit::Appearance appearance) noexcept {
    switch (appearance) {
        case toolkit::Appearance::dark:
            return DARK_BACKGROUND;
        case toolkit::Appearance::light:
            return LIGHT_BACKGROUND;
    }
    // Reached only by a value outside both enumerators.
    return LIGHT_BACKGROUND;
}

}  // namespace shell
