#include "shell/download_policy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell_test_support.hpp"
#include "stderr_capture.hpp"

namespace {

using shell_test::parse_url;
using test_support::StderrCapture;

bool switch_on() noexcept {
    return true;
}
bool switch_off() noexcept {
    return false;
}

constexpr const char* SOURCE = "https://files.example.net/report.pdf?token=1";

struct DownloadCase {
    const char* name;
    std::optional<std::string> page;  // none: no document committed yet
    std::optional<std::string> start_origin;
    bool user_acted;
    bool allowed;
};

void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.name;
}

class Download : public testing::TestWithParam<DownloadCase> {
protected:
    toolkit::DownloadRequest request() const {
        const auto& c = GetParam();
        return toolkit::DownloadRequest{
            parse_url(SOURCE), c.page ? std::optional(parse_url(*c.page)) : std::nullopt, c.user_acted};
    }
};

TEST_P(Download, IsAllowedAfterAUserActionOrFromTheService) {
    const auto& c = GetParam();
    const auto start_origin =
        c.start_origin ? std::optional<std::string_view>(*c.start_origin) : std::nullopt;
    EXPECT_EQ(shell::allow_download(request(), start_origin), c.allowed);
}

TEST_P(Download, WithTheSwitchOnARefusalGetsOneLine) {
    const shell::DownloadPolicy policy(GetParam().start_origin, &switch_on);
    StderrCapture capture;
    EXPECT_EQ(policy(request()), GetParam().allowed);
    EXPECT_EQ(
        capture.finish(),
        GetParam().allowed
            ? ""
            : std::string("[marbleck-desktop] refused a download that no click or key press asked for: ") +
                  SOURCE + "\n");
}

TEST_P(Download, WithTheSwitchOffNothingIsWritten) {
    const shell::DownloadPolicy policy(GetParam().start_origin, &switch_off);
    StderrCapture capture;
    EXPECT_EQ(policy(request()), GetParam().allowed);
    EXPECT_EQ(capture.finish(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Download,
    testing::Values(DownloadCase{"service_page_without_action", "https://app.marbleck.com/files",
                                 "https://app.marbleck.com", false, true},
                    DownloadCase{"other_allowed_host", "https://docs.marbleck.com/",
                                 "https://app.marbleck.com", false, true},
                    DownloadCase{"start_origin_over_http", "http://127.0.0.1:5173/", "http://127.0.0.1:5173",
                                 false, true},
                    DownloadCase{"start_host_other_port", "http://127.0.0.1:5174/", "http://127.0.0.1:5173",
                                 false, false},
                    DownloadCase{"plain_http_beside_an_https_start", "http://app.marbleck.com:8080/",
                                 "https://app.marbleck.com", false, false},
                    DownloadCase{"other_site_without_action", "https://example.net/",
                                 "https://app.marbleck.com", false, false},
                    DownloadCase{"other_site_after_a_click", "https://example.net/",
                                 "https://app.marbleck.com", true, true},
                    DownloadCase{"plain_http_on_allowed_host", "http://www.marbleck.com/",
                                 "https://app.marbleck.com", false, false},
                    DownloadCase{"subdomain_of_the_service", "https://evil.app.marbleck.com/",
                                 "https://app.marbleck.com", false, false},
                    DownloadCase{"no_page_yet", std::nullopt, "https://app.marbleck.com", false, false},
                    DownloadCase{"no_page_yet_after_a_key_press", std::nullopt, "https://app.marbleck.com",
                                 true, true},
                    DownloadCase{"data_page", "data:text/html,x", "https://app.marbleck.com", false, false},
                    DownloadCase{"about_blank", "about:blank", std::nullopt, false, false}));

}  // namespace
