#include "shell/navigation_policy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolkit/window_description.hpp"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

bool switch_on() noexcept {
    return true;
}
bool switch_off() noexcept {
    return false;
}

constexpr const char* DEFAULT_HOST = "app.marbleck.com";

struct NavigationCase {
    const char* name;
    const char* target;
    std::optional<std::string> start_host;
    bool service;
};

void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.name;
}

class Navigation : public testing::TestWithParam<NavigationCase> {
protected:
    url::Url target() const {
        auto parsed = url::parse(GetParam().target);
        EXPECT_TRUE(parsed.has_value()) << GetParam().target;
        return std::move(*parsed);
    }
};

TEST_P(Navigation, IsServiceUrl) {
    const auto& c = GetParam();
    const auto start_host = c.start_host ? std::optional<std::string_view>(*c.start_host) : std::nullopt;
    EXPECT_EQ(shell::is_service_url(target(), start_host), c.service);
}

TEST_P(Navigation, SwitchOnReportsOnlyOffServiceTargets) {
    const auto& c = GetParam();
    const url::Url url = target();
    const shell::NavigationPolicy policy(c.start_host, &switch_on);
    CaptureStderr();
    const bool allowed = policy(url);
    const std::string written = GetCapturedStderr();
    EXPECT_TRUE(allowed);
    EXPECT_EQ(written,
              c.service ? "" : "[marbleck-desktop] off-origin navigation: " + std::string(url.href()) + "\n");
}

TEST_P(Navigation, SwitchOffReportsNothing) {
    const shell::NavigationPolicy policy(GetParam().start_host, &switch_off);
    const url::Url url = target();
    CaptureStderr();
    const bool allowed = policy(url);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_TRUE(allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Navigation,
    testing::Values(
        NavigationCase{"app_host", "https://app.marbleck.com/", DEFAULT_HOST, true},
        NavigationCase{"www_host", "https://www.marbleck.com/", DEFAULT_HOST, true},
        NavigationCase{"api_host", "https://api.marbleck.com/v1", DEFAULT_HOST, true},
        NavigationCase{"auth_host", "https://auth.marbleck.com/login?next=%2F", DEFAULT_HOST, true},
        NavigationCase{"docs_host", "https://docs.marbleck.com/guide#intro", DEFAULT_HOST, true},
        NavigationCase{"status_host", "https://status.marbleck.com/", DEFAULT_HOST, true},
        NavigationCase{"allowed_host_with_port", "https://docs.marbleck.com:8443/", DEFAULT_HOST, true},
        NavigationCase{"allowed_host_with_credentials", "https://user:pass@www.marbleck.com/", DEFAULT_HOST,
                       true},
        NavigationCase{"allowed_host_in_capitals", "https://WWW.Marbleck.COM/", DEFAULT_HOST, true},
        NavigationCase{"scheme_in_capitals", "HTTPS://status.marbleck.com/", DEFAULT_HOST, true},
        NavigationCase{"plain_http_on_allowed_host", "http://www.marbleck.com/", DEFAULT_HOST, false},
        NavigationCase{"websocket_on_allowed_host", "wss://api.marbleck.com/socket", DEFAULT_HOST, false},
        NavigationCase{"plain_http_on_start_host", "http://app.marbleck.com/", DEFAULT_HOST, true},
        NavigationCase{"websocket_on_start_host", "ws://app.marbleck.com:8080/", DEFAULT_HOST, true},
        NavigationCase{"subdomain_of_allowed_host", "https://eu.app.marbleck.com/", DEFAULT_HOST, false},
        NavigationCase{"parent_domain", "https://marbleck.com/", DEFAULT_HOST, false},
        NavigationCase{"trailing_dot", "https://www.marbleck.com./", DEFAULT_HOST, false},
        NavigationCase{"allowed_host_as_prefix", "https://www.marbleck.com.example.net/", DEFAULT_HOST,
                       false},
        NavigationCase{"allowed_host_as_suffix", "https://evilwww.marbleck.com/", DEFAULT_HOST, false},
        NavigationCase{"allowed_host_in_path", "https://example.net/www.marbleck.com", DEFAULT_HOST, false},
        NavigationCase{"allowed_host_as_user_name", "https://www.marbleck.com@example.net/", DEFAULT_HOST,
                       false},
        NavigationCase{"other_site", "https://example.net/", DEFAULT_HOST, false},
        NavigationCase{"international_domain",
                       "https://b\xc3\xbc"
                       "cher.example/",
                       DEFAULT_HOST, false},
        NavigationCase{"about_blank", "about:blank", DEFAULT_HOST, false},
        NavigationCase{"data_url", "data:text/html,<p>hi</p>", DEFAULT_HOST, false},
        NavigationCase{"blob_url", "blob:https://app.marbleck.com/4f1c6a2e", DEFAULT_HOST, false},
        NavigationCase{"local_scheme", "marbleck://localhost/index.html", DEFAULT_HOST, false},
        NavigationCase{"local_scheme_on_start_host", "marbleck://localhost/index.html", "localhost", true},
        NavigationCase{"dev_server_start_host", "http://localhost:5173/", "localhost", true},
        NavigationCase{"dev_server_other_port", "http://localhost:3000/api", "localhost", true},
        NavigationCase{"dev_server_websocket", "ws://localhost/hmr", "localhost", true},
        NavigationCase{"fixed_hosts_still_need_https", "http://www.marbleck.com/", "localhost", false},
        NavigationCase{"fixed_hosts_with_dev_start_host", "https://www.marbleck.com/", "localhost", true},
        NavigationCase{"no_start_host_plain_http", "http://app.marbleck.com/", std::nullopt, false},
        NavigationCase{"no_start_host_https", "https://app.marbleck.com/", std::nullopt, true},
        NavigationCase{"ipv4_start_host", "http://127.0.0.1:8080/", "127.0.0.1", true},
        NavigationCase{"ipv6_start_host", "http://[0:0::1]:8080/", "[::1]", true},
        NavigationCase{"empty_host_without_start_host", "file:///tmp/page.html", std::nullopt, false},
        NavigationCase{"empty_host_on_empty_start_host", "file:///tmp/page.html", "", true},
        NavigationCase{"no_host_with_empty_start_host", "about:blank", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

int switch_reads = 0;
bool counted_switch_off() noexcept {
    ++switch_reads;
    return false;
}

TEST(NavigationPolicy, AsksTheSwitchOncePerNavigation) {
    const shell::NavigationPolicy policy(std::string(DEFAULT_HOST), &counted_switch_off);
    const auto url = url::parse("https://example.net/");
    ASSERT_TRUE(url.has_value());
    switch_reads = 0;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(policy(*url));
    EXPECT_EQ(switch_reads, 3);
}

TEST(NavigationPolicy, OwnsItsCopyOfTheStartHost) {
    std::optional<std::string> start_host = "localhost";
    const shell::NavigationPolicy policy(start_host, &switch_on);
    start_host->assign("example.net");
    const auto url = url::parse("http://localhost/");
    ASSERT_TRUE(url.has_value());
    CaptureStderr();
    EXPECT_TRUE(policy(*url));
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(NavigationPolicy, FitsTheWindowCallback) {
    toolkit::WindowDescription description;
    description.on_navigation = shell::NavigationPolicy(std::string(DEFAULT_HOST), &switch_on);
    const auto url = url::parse("https://app.marbleck.com/next");
    ASSERT_TRUE(url.has_value());
    EXPECT_TRUE(description.on_navigation(*url));
}

}  // namespace
