#pragma once
// The document-start script that gives each page of the main window the frozen global
// __MARBLECK_DESKTOP__ with the shell's version and platform.

#include <string>
#include <string_view>

namespace shell {

// The platform text pages read: "linux" or "macos", fixed when the shell is compiled.
std::string_view desktop_platform() noexcept;

// The script text, with both values written as double-quoted literals.
std::string desktop_marker_script(std::string_view version, std::string_view platform);

}  // namespace shell
