#pragma once
// The main window's background for each system appearance.

#include "toolkit/types.hpp"

namespace shell {

inline constexpr toolkit::Rgba DARK_BACKGROUND{0x11, 0x11, 0x11, 0xFF};   // #111111
inline constexpr toolkit::Rgba LIGHT_BACKGROUND{0xFA, 0xFA, 0xFA, 0xFF};  // #FAFAFA

toolkit::Rgba background_for(toolkit::Appearance appearance) noexcept;

}  // namespace shell
