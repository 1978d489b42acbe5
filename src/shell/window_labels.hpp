#pragma once
// The labels of the shell's two windows, by which every part of the shell reaches them.

#include <string_view>

namespace shell {

inline constexpr std::string_view MAIN_LABEL = "main";
inline constexpr std::string_view SPLASH_LABEL = "splash";

}  // namespace shell
