#include "shell/notification_permission.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct OriginsRow {
    const char* name;
    std::optional<std::string> start_origin;
    std::vector<std::string> extra;  // after the allowed hosts' origins
};

const std::vector<std::string> allowed_host_origins{
    "https://app.marbleck.com",  "https://www.marbleck.com",  "https://api.marbleck.com",
    "https://auth.marbleck.com", "https://docs.marbleck.com", "https://status.marbleck.com",
};

class NotifyingOrigins : public testing::TestWithParam<OriginsRow> {};

TEST_P(NotifyingOrigins, AreTheAllowedHostsOverHttpsAndTheStartOrigin) {
    std::vector<std::string> expected = allowed_host_origins;
    expected.insert(expected.end(), GetParam().extra.begin(), GetParam().extra.end());
    EXPECT_EQ(shell::notifying_origins(GetParam().start_origin), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotifyingOrigins,
    testing::Values(OriginsRow{.name = "no_start_origin", .start_origin = std::nullopt, .extra = {}},
                    OriginsRow{
                        .name = "default_start_url", .start_origin = "https://app.marbleck.com", .extra = {}},
                    OriginsRow{.name = "loopback_with_port",
                               .start_origin = "http://127.0.0.1:8080",
                               .extra = {"http://127.0.0.1:8080"}},
                    // Another port of an allowed host is another origin, granted only as the start URL's.
                    OriginsRow{.name = "allowed_host_other_port",
                               .start_origin = "https://app.marbleck.com:8443",
                               .extra = {"https://app.marbleck.com:8443"}},
                    OriginsRow{.name = "allowed_host_plain_http",
                               .start_origin = "http://app.marbleck.com",
                               .extra = {"http://app.marbleck.com"}}),
    [](const testing::TestParamInfo<OriginsRow>& info) { return std::string(info.param.name); });

}  // namespace
