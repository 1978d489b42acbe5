#include "toolkit/gtk/navigation/external_opener.hpp"

#include <gio/gio.h>

#include <string>

namespace toolkit::gtk {
namespace {

// GError messages may span lines (a handler's own output, a D-Bus reply); the seam promises one line.
std::string one_line(const char* message) {
    std::string text = message != nullptr ? message : "";
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.empty()) text = "the default handler could not be started";
    return text;
}

}  // namespace

Result<> open_uri_with_default_handler(std::string_view url) {
    if (url.find('\0') != std::string_view::npos) return fail("the URL contains a NUL byte");
    const std::string uri(url);
    g_autoptr(GError) error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return {};
    return fail(one_line(error != nullptr ? error->message : nullptr));
}

}  // namespace toolkit::gtk
