// The recovery rules both backends share: which failures get the recovery page, the retry delays, the
// crash rule, and the page as it is filled in from the packaged template.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "assets/packaged_assets.hpp"
#include "toolkit/backend/load_error.hpp"
#include "toolkit/backend/page_recovery.hpp"
#include "toolkit/backend/recovery_page.hpp"

namespace toolkit::backend {
namespace {

using namespace std::chrono_literals;

struct ErrorCase {
    const char* name;
    LoadError error;
    std::optional<RecoveryPage> page;
};

class RecoveryPageForTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(RecoveryPageForTest, OnlyFailuresToReachTheServerGetThePage) {
    EXPECT_EQ(recovery_page_for(GetParam().error), GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RecoveryPageForTest,
    testing::Values(ErrorCase{"refused", LoadError::refused, RecoveryPage::refused},
                    ErrorCase{"unresolved", LoadError::unresolved, RecoveryPage::unresolved},
                    ErrorCase{"timed_out", LoadError::timed_out, RecoveryPage::timed_out},
                    ErrorCase{"reset", LoadError::reset, RecoveryPage::reset},
                    ErrorCase{"insecure", LoadError::insecure, RecoveryPage::insecure},
                    ErrorCase{"superseded_or_stopped", LoadError::cancelled, std::nullopt},
                    ErrorCase{"policy", LoadError::blocked, std::nullopt},
                    ErrorCase{"other", LoadError::other, std::nullopt}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(PageRecovery, RetryDelaysDoubleFromTwoSecondsUpToAMinute) {
    PageRecovery recovery;
    std::vector<long long> delays;
    for (int failure = 0; failure < 9; ++failure) delays.push_back(recovery.load_failed().count());
    EXPECT_EQ(delays, (std::vector<long long>{2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000, 60000}));
}

TEST(PageRecovery, ACommittedPageStartsTheDelaysAgain) {
    PageRecovery recovery;
    for (int failure = 0; failure < 4; ++failure) (void)recovery.load_failed();
    recovery.page_committed();
    EXPECT_EQ(recovery.load_failed(), 2000ms);
}

TEST(PageRecovery, ManyFailuresStayAtTheLongestDelay) {
    PageRecovery recovery;
    for (int failure = 0; failure < 100000; ++failure) (void)recovery.load_failed();
    EXPECT_EQ(recovery.load_failed(), 60000ms);
}

struct CrashCase {
    const char* name;
    std::vector<std::chrono::seconds> ends;  // since the first
    std::vector<PageRecovery::AfterCrash> expected;
};

class CrashRuleTest : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashRuleTest, ReloadsUnlessTheLastEndWasUnderAMinuteAgo) {
    PageRecovery recovery;
    const auto start = PageRecovery::Clock::time_point{} + 5000s;
    std::vector<PageRecovery::AfterCrash> actions;
    for (auto end : GetParam().ends) actions.push_back(recovery.web_process_ended(start + end));
    EXPECT_EQ(actions, GetParam().expected);
}

using enum PageRecovery::AfterCrash;
INSTANTIATE_TEST_SUITE_P(
    Ends, CrashRuleTest,
    testing::Values(CrashCase{"first", {0s}, {reload}},
                    CrashCase{"again_within_a_minute", {0s, 59s}, {reload, show_card}},
                    CrashCase{"again_after_a_minute", {0s, 60s}, {reload, reload}},
                    CrashCase{"card_then_again_soon", {0s, 30s, 80s}, {reload, show_card, show_card}},
                    CrashCase{"card_then_a_quiet_minute", {0s, 30s, 91s}, {reload, show_card, reload}}),
    [](const testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

TEST(FillRecoveryPage, FillsEveryFieldAndEscapesTheHost) {
    EXPECT_EQ(fill_recovery_page("<b data-s=\"{{state}}\">{{host}}</b> {{host}}", RecoveryPage::timed_out,
                                 "a<b>&\"c'"),
              "<b data-s=\"timed-out\">a&lt;b&gt;&amp;&quot;c&#39;</b> a&lt;b&gt;&amp;&quot;c&#39;");
}

TEST(FillRecoveryPage, LeavesOtherBracesAndAnOpenFieldAsTheyAre) {
    EXPECT_EQ(fill_recovery_page("{{x}} {{ {{stat", RecoveryPage::reset, "h"), "{{x}} {{ {{stat");
    EXPECT_EQ(fill_recovery_page("", RecoveryPage::reset, "h"), "");
    // A host that itself looks like a field is text, not another field.
    EXPECT_EQ(fill_recovery_page("{{host}}", RecoveryPage::reset, "{{state}}"), "{{state}}");
}

std::string packaged_page() {
    const auto document = assets::packaged_assets().get("/recovery.html");
    if (!document) return {};
    return std::string(document->begin(), document->end());
}

TEST(PackagedRecoveryPage, SaysWhatFailedForEveryStateAndTheCardOffersReload) {
    const std::string page = packaged_page();
    ASSERT_FALSE(page.empty());
    for (RecoveryPage state : {RecoveryPage::refused, RecoveryPage::unresolved, RecoveryPage::timed_out,
                               RecoveryPage::reset, RecoveryPage::insecure, RecoveryPage::crashed}) {
        const std::string name(state_name(state));
        EXPECT_NE(page.find("class=\"state " + name + "\""), std::string::npos) << name;
        EXPECT_NE(page.find("body[data-state=\"" + name + "\"] ." + name), std::string::npos) << name;
    }
    EXPECT_NE(page.find("<body data-state=\"{{state}}\">"), std::string::npos);
    EXPECT_NE(page.find("Marbleck stopped unexpectedly"), std::string::npos);
    EXPECT_NE(page.find(">Reload<"), std::string::npos);
    EXPECT_NE(page.find(">Retry<"), std::string::npos);
    EXPECT_NE(page.find("prefers-color-scheme: dark"), std::string::npos);
    // Loaded at the failed address: nothing may come from there.
    for (const char* fetch : {"src=", "href=", "url(", "@import"}) {
        EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
    }
}

}  // namespace
}  // namespace toolkit::backend
