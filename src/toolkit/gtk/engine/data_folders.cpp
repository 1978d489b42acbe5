/*
 * Picks an absolute UTF-8 base folder, trying the configured path first and a path below home
 * second, and tests names that are to be joined below a folder.
 */
#include "toolkit/gtk/engine/data_folders.hpp"

#include <glib.h>

namespace toolkit::gtk {
namespace {

bool usable_by_webkit(std::string_view path) {
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string_view::npos &&
           g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr);
}

}  // namespace

std::optional<std::string> website_data_base(std::string_view configured, std::string_view home,
                                             std::string_view default_below_home) {
    if (usable_by_webkit(configured)) return std::string(configured);
    std::string fallback(home);
    if (fallback.empty() || fallback.back() != '/') fallback += '/';
    fallback += default_below_home;
    // `home` is tested on its own too: an empty one gives the fallback "/.local/share", which
    // passes the path test but lies below the root folder.
    if (usable_by_webkit(home) && usable_by_webkit(fallback)) return fallback;
    return std::nullopt;
}

bool is_plain_segment(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace toolkit::gtk
