#include "shell/navigation_policy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

bool switch_on() noexcept {
    return true;
}
bool switch_off() noexcept {
    return false;
}

constexpr const char* DEFAULT_ORIGIN = "https://app.marbleck.com";

struct NavigationCase {
    const char* name;
    const char* target;
    std::optional<std::string> start_origin;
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
    const auto start_origin =
        c.start_origin ? std::optional<std::string_view>(*c.start_origin) : std::nullopt;
    EXPECT_EQ(shell::is_service_url(target(), start_origin), c.service);
}

TEST_P(Navigation, SwitchOnReportsOnlyOffServiceTargets) {
    const auto& c = GetParam();
    const url::Url url = target();
    const shell::NavigationPolicy policy(c.start_origin, &switch_on);
    CaptureStderr();
    const bool allowed = policy(url);
    const std::string written = GetCapturedStderr();
    EXPECT_TRUE(allowed);
    EXPECT_EQ(written,
              c.service ? "" : "[marbleck-desktop] off-origin navigation: " + std::string(url.href()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Navigation,
    testing::Values(
        NavigationCase{"app_host", "https://app.marbleck.com/", DEFAULT_ORIGIN, true},
        NavigationCase{"www_host", "https://www.marbleck.com/", DEFAULT_ORIGIN, true},
        NavigationCase{"api_host", "https://api.marbleck.com/v1", DEFAULT_ORIGIN, true},
        NavigationCase{"auth_host", "https://auth.marbleck.com/login?next=%2F", DEFAULT_ORIGIN, true},
        NavigationCase{"docs_host", "https://docs.marbleck.com/guide#intro", DEFAULT_ORIGIN, true},
        NavigationCase{"status_host", "https://status.marbleck.com/", DEFAULT_ORIGIN, true},
        NavigationCase{"allowed_host_with_port", "https://docs.marbleck.com:8443/", DEFAULT_ORIGIN, true},
        NavigationCase{"allowed_host_with_credentials", "https://user:pass@www.marbleck.com/", DEFAULT_ORIGIN,
                       true},
        NavigationCase{"allowed_host_in_capitals", "https://WWW.Marbleck.COM/", DEFAULT_ORIGIN, true},
        NavigationCase{"scheme_in_capitals", "HTTPS://status.marbleck.com/", DEFAULT_ORIGIN, true},
        NavigationCase{"plain_http_on_allowed_host", "http://www.marbleck.com/", DEFAULT_ORIGIN, false},
        NavigationCase{"websocket_on_allowed_host", "wss://api.marbleck.com/socket", DEFAULT_ORIGIN, false},
        NavigationCase{"plain_http_on_the_start_host", "http://app.marbleck.com/", DEFAULT_ORIGIN, false},
        NavigationCase{"plain_http_on_the_start_host_other_port", "http://app.marbleck.com:8080/",
                       DEFAULT_ORIGIN, false},
        NavigationCase{"start_origin_with_its_default_port", "https://app.marbleck.com:443/x", DEFAULT_ORIGIN,
                       true},
        NavigationCase{"websocket_on_the_start_host", "ws://app.marbleck.com:8080/", DEFAULT_ORIGIN, false},
        NavigationCase{"subdomain_of_allowed_host", "https://eu.app.marbleck.com/", DEFAULT_ORIGIN, false},
        NavigationCase{"parent_domain", "https://marbleck.com/", DEFAULT_ORIGIN, false},
        NavigationCase{"trailing_dot", "https://www.marbleck.com./", DEFAULT_ORIGIN, false},
        NavigationCase{"allowed_host_as_prefix", "https://www.marbleck.com.example.net/", DEFAULT_ORIGIN,
                       false},
        NavigationCase{"allowed_host_as_suffix", "https://evilwww.marbleck.com/", DEFAULT_ORIGIN, false},
        NavigationCase{"allowed_host_in_path", "https://example.net/www.marbleck.com", DEFAULT_ORIGIN, false},
        NavigationCase{"allowed_host_as_user_name", "https://www.marbleck.com@example.net/", DEFAULT_ORIGIN,
                       false},
        NavigationCase{"other_site", "https://example.net/", DEFAULT_ORIGIN, false},
        NavigationCase{"international_domain",
                       "https://b\xc3\xbc"
                       "cher.example/",
                       DEFAULT_ORIGIN, false},
        NavigationCase{"about_blank", "about:blank", DEFAULT_ORIGIN, false},
        NavigationCase{"data_url", "data:text/html,<p>hi</p>", DEFAULT_ORIGIN, false},
        NavigationCase{"blob_url", "blob:https://app.marbleck.com/4f1c6a2e", DEFAULT_ORIGIN, false},
        NavigationCase{"local_scheme", "marbleck://localhost/index.html", DEFAULT_ORIGIN, false},
        NavigationCase{"local_scheme_has_no_origin", "marbleck://localhost/index.html",
                       "marbleck://localhost", false},
        NavigationCase{"dev_server_start_origin", "http://localhost:5173/", "http://localhost:5173", true},
        NavigationCase{"dev_server_other_port", "http://localhost:3000/api", "http://localhost:5173", false},
        NavigationCase{"dev_server_over_https", "https://localhost:5173/", "http://localhost:5173", false},
        NavigationCase{"dev_server_websocket", "ws://localhost:5173/hmr", "http://localhost:5173", false},
        NavigationCase{"fixed_hosts_still_need_https", "http://www.marbleck.com/", "http://localhost:5173",
                       false},
        NavigationCase{"fixed_hosts_with_dev_start_origin", "https://www.marbleck.com/",
                       "http://localhost:5173", true},
        NavigationCase{"no_start_origin_plain_http", "http://app.marbleck.com/", std::nullopt, false},
        NavigationCase{"no_start_origin_https", "https://app.marbleck.com/", std::nullopt, true},
        NavigationCase{"ipv4_start_origin", "http://127.0.0.1:8080/", "http://127.0.0.1:8080", true},
        NavigationCase{"ipv4_other_port", "http://127.0.0.1:8081/", "http://127.0.0.1:8080", false},
        NavigationCase{"a_prefix_of_the_start_origin", "http://127.0.0.1:808/", "http://127.0.0.1:8080",
                       false},
        NavigationCase{"ipv6_start_origin", "http://[0:0::1]:8080/", "http://[::1]:8080", true},
        NavigationCase{"empty_host_without_start_origin", "file:///tmp/page.html", std::nullopt, false},
        NavigationCase{"file_urls_have_no_origin", "file:///tmp/page.html", "file://", false},
        NavigationCase{"no_host_with_empty_start_origin", "about:blank", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

int switch_reads = 0;
bool counted_switch_off() noexcept {
    ++switch_reads;
    return false;
}

TEST(NavigationPolicy, AsksTheSwitchOncePerNavigation) {
    const shell::NavigationPolicy policy(std::string(DEFAULT_ORIGIN), &counted_switch_off);
    const auto url = url::parse("https://example.net/");
    ASSERT_TRUE(url.has_value());
    switch_reads = 0;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(policy(*url));
    EXPECT_EQ(switch_reads, 3);
}

TEST(NavigationPolicy, OwnsItsCopyOfTheStartHost) {
    std::optional<std::string> start_origin = "http://localhost";
    const shell::NavigationPolicy policy(start_origin, &switch_on);
    start_origin->assign("example.net");
    const auto url = url::parse("http://localhost/");
    ASSERT_TRUE(url.has_value());
    CaptureStderr();
    EXPECT_TRUE(policy(*url));
    EXPECT_EQ(GetCapturedStderr(), "");
}

// Targets that the switch turned on would report, each under a start origin of its kind.
TEST(NavigationPolicy, SwitchOffReportsNothingAndAllowsEverything) {
    const struct {
        std::optional<std::string> start_origin;
        const char* target;
    } off_service[] = {{DEFAULT_ORIGIN, "https://example.net/"},
                       {DEFAULT_ORIGIN, "http://app.marbleck.com/"},
                       {DEFAULT_ORIGIN, "data:text/html,<p>hi</p>"},
                       {"http://localhost:5173", "http://localhost:3000/api"},
                       {std::nullopt, "file:///tmp/page.html"}};
    for (const auto& navigation : off_service) {
        SCOPED_TRACE(navigation.target);
        const auto url = url::parse(navigation.target);
        ASSERT_TRUE(url.has_value());
        const shell::NavigationPolicy policy(navigation.start_origin, &switch_off);
        CaptureStderr();
        const bool allowed = policy(*url);
        EXPECT_EQ(GetCapturedStderr(), "");
        EXPECT_TRUE(allowed);
    }
}

}  // namespace
