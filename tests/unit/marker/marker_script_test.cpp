/*
 * Pins the exact text of the script that defines the desktop marker, the quoting of the values put
 * into it, and the version and platform names the shell supplies for it.
 */
#include "shell/marker_script.hpp"

#include <gtest/gtest.h>

#include "assets/package_info.hpp"

namespace {

TEST(DesktopMarkerScript, IsTheTemplateWithBothValuesQuoted) {
    EXPECT_EQ(
        shell::desktop_marker_script("0.2.1", "linux"),
        "Object.defineProperty(window, '__MARBLECK_DESKTOP__', { value: Object.freeze({ version: \"0.2.1\", "
        "platform: \"linux\" }), configurable: false });");
}

// The platform value is a"b\c'd. The double quote and the backslash each gain a backslash, while
// the single quote stays bare because the script puts its values in double quotes.
TEST(DesktopMarkerScript, EscapesQuotesAndBackslashesOnly) {
    EXPECT_EQ(shell::desktop_marker_script("1.0.0-rc.1+build-7", "a\"b\\c'd"),
              "Object.defineProperty(window, '__MARBLECK_DESKTOP__', { value: Object.freeze({ version: "
              "\"1.0.0-rc.1+build-7\", platform: \"a\\\"b\\\\c'd\" }), configurable: false });");
}

TEST(DesktopMarkerScript, VersionComesFromThePackageInfo) {
    EXPECT_EQ(assets::to_string(assets::package_info().version), MARBLECK_VERSION);
}

TEST(DesktopPlatform, NamesThePlatformTheShellWasBuiltFor) {
#if defined(__APPLE__)
    EXPECT_EQ(shell::desktop_platform(), "macos");
#elif defined(__linux__)
    EXPECT_EQ(shell::desktop_platform(), "linux");
#endif
}

}  // namespace
