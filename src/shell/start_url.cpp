/*
 * Chooses the start URL and pairs it with its origin, falling back to the built-in address when
 * the override is absent or does not parse.
 */
#include "shell/start_url.hpp"

#include "base/fatal.hpp"
#include "shell/diagnostics.hpp"
#include "shell/navigation_policy.hpp"

namespace shell {
namespace {

StartUrl with_origin(url::Url start_url) {
    // Taken before the next line moves start_url away.
    std::optional<std::string> start_origin = origin_of(start_url);
    return StartUrl{std::move(start_url), std::move(start_origin)};
}

}  // namespace

url::Url parse_default_start_url(std::string_view text) {
    auto parsed = url::parse(text);
    // There is nothing left to fall back to here, because both fallback paths of resolve_start_url
    // end in this function.
    if (!parsed) {
        base::fatal(std::string("the default start URL is a valid URL: ") +
                    std::string(url::debug_name(parsed.error())));
    }
    return std::move(*parsed);
}

StartUrl resolve_start_url(const Environment& environment) {
    const auto candidate = text_variable(environment, START_URL_VARIABLE);
    if (!candidate) return with_origin(parse_default_start_url(DEFAULT_START_URL));

    auto parsed = url::parse(*candidate);
    // An override that parses is accepted whatever its scheme or host; its origin then travels
    // with it to the window policies and the notification grant.
    if (parsed) return with_origin(std::move(*parsed));

    // The rejected value is not repeated: it may hold anything the environment carried.
    write_diagnostic("[marbleck-desktop] MARBLECK_DESKTOP_URL is not a URL ({}); opening {} instead",
                     url::describe(parsed.error()), DEFAULT_START_URL);
    return with_origin(parse_default_start_url(DEFAULT_START_URL));
}

StartUrl resolve_start_url() {
    return resolve_start_url(process_environment());
}

}  // namespace shell
