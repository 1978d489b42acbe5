/*
 * Checks in-process how the start URL is chosen. The table test passes the resolver a fake
 * environment lookup, then compares the URL, the origin and the text captured from standard error
 * with the row's expectations. Separate tests parse the built-in default, check its parts against
 * the allowed hosts, and require the process to die when a default does not parse.
 */
#include "shell/start_url.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/navigation_policy.hpp"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Builds the whole expected message, newline included, from the parse error's wording. The
// rejected value has no place in it.
std::string fallback_line(std::string_view error) {
    return "[marbleck-desktop] MARBLECK_DESKTOP_URL is not a URL (" + std::string(error) +
           "); opening https://app.marbleck.com/?app=desktop instead\n";
}

// One row: the variable's value and everything the resolver should make of it.
struct ResolveCase {
    const char* name;
    std::optional<std::string> value;  // none: the variable is unset
    std::string start_url;
    // None when the URL has no origin to compare with, as for about:blank or a file URL.
    std::optional<std::string> start_origin;
    std::string stderr_text;  // everything written to standard error
};

// Makes GoogleTest show the case name when it prints a parameter.
void PrintTo(const ResolveCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr const char* DEFAULT_URL = "https://app.marbleck.com/?app=desktop";
constexpr const char* DEFAULT_ORIGIN = "https://app.marbleck.com";

// Carries no state of its own; it only ties the table to the test body.
class ResolveStartUrl : public testing::TestWithParam<ResolveCase> {};

// Runs one row through a lookup that stands in for the process environment, so the real variables
// play no part.
TEST_P(ResolveStartUrl, FromTheEnvironment) {
    const auto& c = GetParam();
    std::vector<std::string> asked;
    // Returns null for an unset variable and a pointer to an empty string for an empty one, a
    // difference the table relies on. The pointer refers to the test parameter, which outlives the
    // call.
    const shell::Environment environment = [&](const char* name) -> const char* {
        asked.emplace_back(name);
        return c.value ? c.value->c_str() : nullptr;
    };
    // Capture starts just before the call and ends right after it, so the text compared is what
    // the resolver wrote.
    CaptureStderr();
    const auto resolved = shell::resolve_start_url(environment);
    const std::string written = GetCapturedStderr();
    EXPECT_EQ(resolved.start_url.href(), c.start_url);
    EXPECT_EQ(resolved.start_origin, c.start_origin);
    EXPECT_EQ(written, c.stderr_text);
    // Exactly one lookup under this name is allowed; a second query or another name would make the
    // vectors differ.
    EXPECT_EQ(asked, std::vector<std::string>{"MARBLECK_DESKTOP_URL"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResolveStartUrl,
    testing::Values(
        ResolveCase{"unset", std::nullopt, DEFAULT_URL, DEFAULT_ORIGIN, ""},
        ResolveCase{"empty", "", DEFAULT_URL, DEFAULT_ORIGIN, fallback_line("relative URL without a base")},
        ResolveCase{"spaces_only", "   ", DEFAULT_URL, DEFAULT_ORIGIN,
                    fallback_line("relative URL without a base")},
        ResolveCase{"relative_path", "/index.html", DEFAULT_URL, DEFAULT_ORIGIN,
                    fallback_line("relative URL without a base")},
        ResolveCase{"not_utf8", "\xff\xfe", DEFAULT_URL, DEFAULT_ORIGIN, ""},
        ResolveCase{"url_with_a_byte_that_is_not_utf8", "https://example.com/\xe9", DEFAULT_URL,
                    DEFAULT_ORIGIN, ""},
        ResolveCase{"surrounding_spaces", "  https://example.com/path  ", "https://example.com/path",
                    "https://example.com", ""},
        ResolveCase{"tab_and_newline_inside", "https://exam\tple.com/a\nb", "https://example.com/ab",
                    "https://example.com", ""},
        ResolveCase{"upper_case_with_default_port", "HTTPS://APP.MARBLECK.COM:443/Path",
                    "https://app.marbleck.com/Path", "https://app.marbleck.com", ""},
        ResolveCase{"empty_path_becomes_slash", "https://example.com", "https://example.com/",
                    "https://example.com", ""},
        ResolveCase{"scheme_and_slashes_only", "https://", DEFAULT_URL, DEFAULT_ORIGIN,
                    fallback_line("empty host")},
        ResolveCase{"port_above_65535", "https://example.com:65536/", DEFAULT_URL, DEFAULT_ORIGIN,
                    fallback_line("invalid port number")},
        ResolveCase{"port_not_digits", "https://example.com:80a/", DEFAULT_URL, DEFAULT_ORIGIN,
                    fallback_line("invalid port number")},
        ResolveCase{"bad_ipv4", "https://1.2.3.256/", DEFAULT_URL, DEFAULT_ORIGIN,
                    fallback_line("invalid IPv4 address")},
        ResolveCase{"unclosed_ipv6", "http://[::1/", DEFAULT_URL, DEFAULT_ORIGIN,
                    fallback_line("invalid IPv6 address")},
        ResolveCase{"forbidden_domain_character", "https://exa mple.com/", DEFAULT_URL, DEFAULT_ORIGIN,
                    fallback_line("invalid domain character")},
        ResolveCase{"no_slashes_after_colon", "x:1", "x:1", std::nullopt, ""},
        ResolveCase{"about_blank", "about:blank", "about:blank", std::nullopt, ""},
        ResolveCase{"plain_http_dev_server", "http://localhost:5173/", "http://localhost:5173/",
                    "http://localhost:5173", ""},
        ResolveCase{"ipv4_host", "http://127.0.0.1:8080/", "http://127.0.0.1:8080/", "http://127.0.0.1:8080",
                    ""},
        ResolveCase{"ipv6_host", "http://[0:0::1]:3000/", "http://[::1]:3000/", "http://[::1]:3000", ""},
        ResolveCase{"international_domain",
                    "https://b\xc3\xbc"
                    "cher.example/",
                    "https://xn--bcher-kva.example/", "https://xn--bcher-kva.example", ""},
        ResolveCase{"file_url_has_no_origin", "file:///tmp/index.html", "file:///tmp/index.html",
                    std::nullopt, ""},
        ResolveCase{"default_port_left_out", "https://example.com:443/", "https://example.com/",
                    "https://example.com", ""},
        ResolveCase{"non_special_scheme_has_no_origin", "foo://Host.Example/x", "foo://Host.Example/x",
                    std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the constant against edits: it must already be in serialised form, so parsing and
// printing give the same text, and its host must equal the first entry of ALLOWED_HOSTS. The empty
// port means the scheme's default applies.
TEST(DefaultStartUrl, SerialisesUnchangedOnTheFirstAllowedHost) {
    const url::Url parsed = shell::parse_default_start_url(shell::DEFAULT_START_URL);
    EXPECT_EQ(parsed.href(), shell::DEFAULT_START_URL);
    EXPECT_EQ(parsed.scheme(), "https");
    EXPECT_EQ(parsed.hostname(), shell::ALLOWED_HOSTS.front());
    EXPECT_EQ(parsed.port(), "");
    EXPECT_EQ(parsed.pathname(), "/");
    EXPECT_EQ(parsed.search(), "?app=desktop");
    EXPECT_EQ(parsed.hash(), "");
}

// EXPECT_DEATH runs the statement in a child process and matches its standard error, so the test
// program itself survives. The first input has an empty host, the second no scheme. Anchoring the
// pattern at both ends leaves no room for other output. GoogleTest runs suites whose names end in
// DeathTest before the others.
TEST(DefaultStartUrlDeathTest, ADefaultThatDoesNotParseIsFatal) {
    EXPECT_DEATH(shell::parse_default_start_url("https://"),
                 "^the default start URL is a valid URL: EmptyHost\n$");
    EXPECT_DEATH(shell::parse_default_start_url("app.marbleck.com"),
                 "^the default start URL is a valid URL: RelativeUrlWithoutBase\n$");
}

}  // namespace
