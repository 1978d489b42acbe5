#pragma once
// What the build-time generator defines from packaging/manifest.json and the frontend directory.
// Only the accessors in src/assets read these.

#include <span>
#include <string_view>

#include "assets/app_manifest.hpp"
#include "assets/default_window_icon.hpp"
#include "assets/package_info.hpp"
#include "assets/packaged_assets.hpp"

namespace assets::built_in {

extern const AppManifest manifest;
extern const PackageTexts package;
extern const PackagedAssets documents;
extern const std::span<const std::uint8_t, DEFAULT_WINDOW_ICON_SIZE> window_icon;

}  // namespace assets::built_in
