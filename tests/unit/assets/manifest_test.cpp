/*
 * Compares the manifest, package details and window icon built into the program with literals,
 * build-time macros and the icon file itself. Several values are checked both against a literal
 * and against each other, so changing the product name or version in one place only makes a test
 * fail. The death test feeds in a bad version to show that building the package details then ends
 * the process.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "assets/app_manifest.hpp"
#include "assets/default_window_icon.hpp"
#include "assets/package_info.hpp"

namespace {

TEST(AppManifest, HoldsTheBuiltInIdentity) {
    const auto& manifest = assets::app_manifest();
    EXPECT_EQ(manifest.product_name, "Marbleck");
    EXPECT_EQ(manifest.version, MARBLECK_VERSION);
    EXPECT_EQ(manifest.identifier, MARBLECK_IDENTIFIER);
    EXPECT_EQ(manifest.frontend_dir, "../desktop-shell");
    const std::vector<std::string_view> icons(manifest.icons.begin(), manifest.icons.end());
    // Order counts here as well as content.
    EXPECT_EQ(icons,
              (std::vector<std::string_view>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                             "icons/icon.icns", "icons/icon.ico"}));
    EXPECT_TRUE(manifest.windows.empty());
    EXPECT_FALSE(manifest.csp.has_value());
    EXPECT_FALSE(manifest.tray_icon.has_value());
    EXPECT_TRUE(manifest.plugins.empty());
}

TEST(PackageInfo, HoldsTheParsedVersion) {
    const auto& info = assets::package_info();
    EXPECT_EQ(info.name, "Marbleck");
    EXPECT_EQ(info.name, assets::app_manifest().product_name);
    EXPECT_EQ(info.version, assets::parse_semver(MARBLECK_VERSION).value());
    // Parsing and printing must give back the same text, so nothing in the version may be lost on
    // the way.
    EXPECT_EQ(assets::to_string(info.version), MARBLECK_VERSION);
    EXPECT_EQ(assets::to_string(info.version), assets::app_manifest().version);
    EXPECT_EQ(info.authors, "Marbleck");
    EXPECT_EQ(info.description, "Marbleck desktop shell");
    EXPECT_EQ(info.package_name, "marbleck-desktop");
}

TEST(PackageInfo, IsBuiltOnce) {
    // Equal addresses show that both calls return the same object.
    EXPECT_EQ(&assets::package_info(), &assets::package_info());
}

TEST(PackageInfoDeathTest, AVersionThatIsNoSemanticVersionIsFatal) {
    // "0.2" lacks the third number that a semantic version needs.
    const assets::PackageTexts texts{"Marbleck", "0.2", "Marbleck", "Marbleck desktop shell",
                                     "marbleck-desktop"};
    // The anchors allow nothing before the message or after its newline.
    EXPECT_DEATH(assets::build_package_info(texts),
                 "^the package version is a semantic version: InvalidCore\n$");
}

TEST(DefaultWindowIcon, IsTheIconFileByteForByte) {
    std::ifstream in(MARBLECK_WINDOW_ICON, std::ios::binary);
    ASSERT_TRUE(in) << MARBLECK_WINDOW_ICON;
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    const auto icon = assets::default_window_icon();
    ASSERT_EQ(icon.size(), 4096u);
    EXPECT_EQ(std::vector<std::uint8_t>(icon.begin(), icon.end()), file);
}

}  // namespace
