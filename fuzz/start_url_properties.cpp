/*
 * Compares start URL resolution and the service-URL test with expectations worked out here, and
 * returns the first mismatch as text. The input bytes are split into an environment value and a
 * navigation target; the value reaches resolve_start_url through a substitute environment while
 * standard error is captured. The URL, its origin and the captured text must match what is_utf8
 * and url::parse predict. The start URL and then the target go through check_target, which tries
 * the policy with debugging on and off. Each capture is finished before the next one starts,
 * because they share the process's standard error.
 */
#include "start_url_properties.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/diagnostics.hpp"
#include "shell/navigation_policy.hpp"
#include "shell/start_url.hpp"
#include "stderr_capture.hpp"
#include "url_properties.hpp"

namespace fuzz {
namespace {

using test_support::StderrCapture;

using Failure = std::optional<std::string>;

// UTF-8 as the Encoding Standard defines it, decoded code point by code point: no overlong form,
// no surrogate, nothing above U+10FFFF. Written apart from the shell's own check on purpose.
bool is_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // A byte below 0x80 keeps this length and is its own code point.
        std::size_t length = 1;
        char32_t code_point = lead;
        if (lead >= 0x80) {
            // The high bits of the lead byte give the length, its low bits the top of the code
            // point. A stray continuation byte such as 0x80, or a lead of 0xF8 and above, matches
            // no branch and is refused.
            if ((lead & 0xE0) == 0xC0) {
                length = 2;
                code_point = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3;
                code_point = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                length = 4;
                code_point = lead & 0x07;
            } else {
                return false;
            }
            // Must come before the continuation bytes are read: E2 80 at the end of the input has
            // two bytes of three.
            if (bytes.size() - i < length) return false;
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(bytes[i + k]);
                if ((next & 0xC0) != 0x80) return false;
                // Each continuation byte adds six bits: E2 80 A6 goes from 0x2 to 0x80 to 0x2026.
                code_point = (code_point << 6) | (next & 0x3F);
            }
            // Indexed by sequence length, so the first two entries are mere padding. C0 80 decodes
            // to 0, below 0x80, and is refused as overlong; ED A0 80 decodes to the surrogate
            // 0xD800.
            constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
            if (code_point < smallest[length] || code_point > 0x10FFFF ||
                (code_point >= 0xD800 && code_point <= 0xDFFF)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

bool on_allowed_host(std::string_view host) {
    for (const std::string_view allowed : shell::ALLOWED_HOSTS) {
        // An exact match: a subdomain of an allowed host does not count, and the host must already
        // be in lower case.
        if (host == allowed) return true;
    }
    return false;
}

// Whether a diagnostic line's `shown` part is `argument` as the shell promises to show it: whole when it
// is at most the limit, otherwise a prefix of it of at most the limit followed by how many bytes were cut.
bool shows(std::string_view shown, std::string_view argument) {
    if (argument.size() <= shell::DIAGNOSTIC_ARGUMENT_LIMIT) return shown == argument;
    constexpr std::string_view ellipsis = "\xE2\x80\xA6 (";  // U+2026, an ellipsis
    // Searched from the end, because the argument may hold the same characters itself. The
    // position found is also the number of argument bytes kept.
    const std::size_t marker = shown.rfind(ellipsis);
    if (marker == std::string_view::npos || marker > shell::DIAGNOSTIC_ARGUMENT_LIMIT) return false;
    // A marker at 200 in an argument of 300 bytes must be followed by "100 more bytes)". A prefix
    // shorter than the limit passes too, provided the count agrees with it.
    const std::size_t cut = argument.size() - marker;
    const std::string count = std::to_string(cut) + (cut == 1 ? " more byte)" : " more bytes)");
    return argument.starts_with(shown.substr(0, marker)) && shown.substr(marker + ellipsis.size()) == count;
}

bool debug_on() noexcept {
    return true;
}
bool debug_off() noexcept {
    return false;
}

Failure check_target(const url::Url& target, const std::optional<std::string>& start_origin) {
    // Borrows the caller's string, which outlives this call.
    const std::optional<std::string_view> origin_view =
        start_origin ? std::optional<std::string_view>(*start_origin) : std::nullopt;
    const bool expected =
        target.has_host() && ((target.scheme() == "https" && on_allowed_host(target.hostname())) ||
                              (start_origin && shell::origin_of(target) == *start_origin));
    const std::string which =
        start_origin ? "with start_origin \"" + *start_origin + "\"" : "without start_origin";
    if (shell::is_service_url(target, origin_view) != expected) {
        return "is_service_url(" + std::string(target.href()) + ") " + which + " is not " +
               (expected ? "true" : "false");
    }

    for (const bool debug : {true, false}) {
        const shell::NavigationPolicy policy(start_origin, debug ? &debug_on : &debug_off);
        // Opened just before the policy call and finished just after it, so the text holds nothing
        // from the rest of the check.
        StderrCapture capture;
        const bool allowed = policy(target);
        const std::string written = capture.finish();
        // Refusal is a failure for any target; being a service URL affects the log line alone.
        if (!allowed) return "the navigation policy refused " + std::string(target.href());
        const std::string prefix = "[marbleck-desktop] off-origin navigation: ";
        // Output is expected only for a non-service URL in debug mode. The two tests on the ends
        // come first for a reason: they prove that the text is longer than the prefix by at least
        // the newline, so the length subtraction below cannot wrap around.
        const bool right = debug && !expected
                               ? written.starts_with(prefix) && written.ends_with("\n") &&
                                     shows(std::string_view(written).substr(
                                               prefix.size(), written.size() - prefix.size() - 1),
                                           target.href())
                               : written.empty();
        if (!right) {
            return "the navigation policy " + which + (debug ? " in debug mode" : "") + " wrote \"" +
                   written + "\" for " + std::string(target.href());
        }
    }
    return std::nullopt;
}

}  // namespace

// "a\0b\0c" gives the value "a" and the target "b\0c"; later NULs stay in the target. Empty input
// means a variable set to an empty value, not an unset one. The value is an owned copy because it
// is handed out as a C string, while the target remains a view into the input.
StartUrlCase split_start_url_case(std::string_view bytes) {
    StartUrlCase c;
    if (!bytes.empty() && bytes.front() == '\0') {
        c.target = bytes.substr(1);
        return c;
    }
    const std::size_t nul = bytes.find('\0');
    c.value.emplace(bytes.substr(0, nul));
    if (nul != std::string_view::npos) c.target = bytes.substr(nul + 1);
    return c;
}

Failure check_start_url_properties(std::string_view bytes) {
    const StartUrlCase c = split_start_url_case(bytes);

    std::vector<std::string> asked;
    const shell::Environment environment = [&](const char* name) -> const char* {
        // Records each lookup, so an extra or repeated one shows up in the comparison below.
        asked.emplace_back(name);
        // The pointer stays valid because the case outlives the resolution; null means unset.
        return std::string_view(name) == shell::START_URL_VARIABLE && c.value ? c.value->c_str() : nullptr;
    };
    StderrCapture capture;
    const shell::StartUrl resolved = shell::resolve_start_url(environment);
    const std::string written = capture.finish();

    if (asked != std::vector<std::string>{shell::START_URL_VARIABLE})
        return "the environment was not asked for MARBLECK_DESKTOP_URL alone";

    std::string expected_href(shell::DEFAULT_START_URL);
    std::string expected_line;
    // An unset value and one that is not UTF-8 both keep the default URL and an empty line; the
    // parser's error is reported only for valid UTF-8.
    if (c.value && is_utf8(*c.value)) {
        const auto parsed = url::parse(*c.value);
        if (parsed) {
            expected_href = parsed->href();
        } else {
            expected_line = "[marbleck-desktop] MARBLECK_DESKTOP_URL is not a URL (" +
                            std::string(url::describe(parsed.error())) + "); opening " +
                            std::string(shell::DEFAULT_START_URL) + " instead\n";
        }
    }
    if (resolved.start_url.href() != expected_href) {
        return "the start URL is \"" + std::string(resolved.start_url.href()) + "\", not \"" + expected_href +
               "\"";
    }
    // An exact comparison, so a line that is missing, doubled or unexpected fails as well.
    if (written != expected_line)
        return "resolve_start_url wrote \"" + written + "\", not \"" + expected_line + "\"";

    const url::Url& start = resolved.start_url;
    if (resolved.start_origin != shell::origin_of(start)) return "start_origin is not the start URL's origin";
    // Checks the origin's text against the getters, since the comparison before it relies on
    // origin_of alone. The host getter includes a port that is not the scheme's default.
    if (resolved.start_origin &&
        *resolved.start_origin != std::string(start.scheme()) + "://" + std::string(start.host())) {
        return "start_origin is not the start URL's scheme, host and port";
    }
    if (auto failure = check_url_record(start)) return "start URL: " + *failure;
    if (auto failure = check_target(start, resolved.start_origin))
        return "start URL as a target: " + *failure;

    // A target that does not parse is skipped, as the policy takes parsed URLs.
    if (c.target) {
        const auto target = url::parse(*c.target);
        if (target) {
            if (auto failure = check_target(*target, resolved.start_origin)) return failure;
            // The same target without an origin, where the allowed list alone decides.
            if (auto failure = check_target(*target, std::nullopt)) return failure;
        }
    }
    return std::nullopt;
}

}  // namespace fuzz
