#pragma once
// The shell's built-in identity and configuration, compiled in from packaging/manifest.json.

#include <optional>
#include <span>
#include <string_view>

namespace assets {

// A facility of the toolkit and the settings it is given, as JSON text.
struct PluginSetting {
    std::string_view plugin;
    std::string_view settings_json;
};

struct AppManifest {
    std::string_view product_name;
    std::string_view version;
    std::string_view identifier;  // reverse-domain application identifier, also the signing identifier
    std::string_view
        frontend_dir;  // relative to the packaging directory; its files are the packaged documents
    std::span<const std::string_view> icons;    // relative to the packaging directory
    std::span<const std::string_view> windows;  // labels of declared windows; the shell declares none
    std::optional<std::string_view> csp;        // content-security policy of packaged documents
    std::optional<std::string_view> tray_icon;  // icon path of a status-bar item
    std::span<const PluginSetting> plugins;
};

// Constant data, valid for the life of the process.
const AppManifest& app_manifest() noexcept;

}  // namespace assets
