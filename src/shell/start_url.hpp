#pragma once
// Which address the main window opens: the built-in start URL, or MARBLECK_DESKTOP_URL.

#include <optional>
#include <string>
#include <string_view>

#include "shell/environment.hpp"
#include "url/url.hpp"

namespace shell {

// Written as the URL parser serialises it, so the text and the parsed URL's href agree.
inline constexpr std::string_view DEFAULT_START_URL = "https://app.marbleck.com/?app=desktop";
inline constexpr const char* START_URL_VARIABLE = "MARBLECK_DESKTOP_URL";

struct StartUrl {
    url::Url start_url;
    std::optional<std::string> start_origin;  // see origin_of; none when the URL's origin is opaque
};

// Reads the process environment once. An override that is absent or not UTF-8 gives the default
// silently; one that does not parse gives the default with one diagnostic line. Only a default
// that does not parse is fatal.
StartUrl resolve_start_url();

// The same, with the environment given; for tests.
StartUrl resolve_start_url(const Environment& environment);

// Parses the built-in start URL text; a failure is a defect of the build and ends the process with
// the report "the default start URL is a valid URL: {kind}". Exposed for tests.
url::Url parse_default_start_url(std::string_view text);

}  // namespace shell
