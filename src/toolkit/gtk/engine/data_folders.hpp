#pragma once
// Where the web context keeps website data: pure path rules, testable without WebKit.

#include <optional>
#include <string>
#include <string_view>

namespace toolkit::gtk {

// The base folder for one kind of website data: `configured` (GLib's reading of an XDG variable such as
// XDG_DATA_HOME) when WebKit can use it, else `home` joined with the XDG default below it (".local/share",
// ".cache"); none when neither can be used. WebKit takes folders as UTF-8 text and turns a path it cannot
// read into a bare relative one, and the XDG rules make a relative value invalid: both need an absolute
// UTF-8 path.
std::optional<std::string> website_data_base(std::string_view configured, std::string_view home,
                                             std::string_view default_below_home);

// A name that stays one folder or file below where it is joined: not empty, not "." or "..", no '/' or NUL.
bool is_plain_segment(std::string_view name);

}  // namespace toolkit::gtk
