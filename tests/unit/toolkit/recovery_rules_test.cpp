// The recovery rules both backends share: which failures get the recovery page, the retry delays, the
// crash rule, and the page as it is filled in from the packaged template.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "assets/packaged_assets.hpp"
#include "toolkit/backend/recovery/recovery_cause.hpp"
#include "toolkit/backend/recovery/recovery_document.hpp"
#include "toolkit/backend/recovery/recovery_schedule.hpp"

namespace toolkit::backend {
namespace {

using namespace std::chrono_literals;

struct ErrorCase {
    const char* name;
    RecoveryCause error;
    // Empty when the failure gets no recovery page.
    std::optional<RecoveryKind> page;
};

class RecoveryKindForTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(RecoveryKindForTest, OnlyFailuresToReachTheServerGetThePage) {
    EXPECT_EQ(recovery_kind_for(GetParam().error), GetParam().page);
}

// Five causes map to the page kind of the same name. A cancelled, blocked or otherwise failed load
// maps to nullopt. The case names become part of the test names, where GoogleTest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Errors, RecoveryKindForTest,
    testing::Values(ErrorCase{"refused", RecoveryCause::refused, RecoveryKind::refused},
                    ErrorCase{"unresolved", RecoveryCause::unresolved, RecoveryKind::unresolved},
                    ErrorCase{"timed_out", RecoveryCause::timed_out, RecoveryKind::timed_out},
                    ErrorCase{"reset", RecoveryCause::reset, RecoveryKind::reset},
                    ErrorCase{"insecure", RecoveryCause::insecure, RecoveryKind::insecure},
                    ErrorCase{"superseded_or_stopped", RecoveryCause::cancelled, std::nullopt},
                    ErrorCase{"policy", RecoveryCause::blocked, std::nullopt},
                    ErrorCase{"other", RecoveryCause::other, std::nullopt}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// A fixed time passed in by hand, so no result depends on the real clock or on waiting. It lies
// off the epoch and so differs from a default-constructed time_point.
const RecoverySchedule::Clock::time_point T0 = RecoverySchedule::Clock::time_point{} + 1000s;

TEST(RecoverySchedule, RetryDelaysDoubleFromTwoSecondsUpToAMinute) {
    RecoverySchedule recovery;
    std::vector<long long> delays;
    // The delay is 2 s doubled once per earlier failure: the fifth gives 32 s, and the sixth would
    // give 64 s but is cut to 60 s.
    for (int failure = 0; failure < 9; ++failure) delays.push_back(recovery.load_failed(T0).count());
    EXPECT_EQ(delays, (std::vector<long long>{2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000, 60000}));
}

TEST(RecoverySchedule, ALoadedPageStartsTheDelaysAgain) {
    RecoverySchedule recovery;
    // Four failures reach 16 s, so without the reset the next delay would be 32 s and not 2 s.
    for (int failure = 0; failure < 4; ++failure) (void)recovery.load_failed(T0);
    recovery.page_loaded();
    EXPECT_EQ(recovery.load_failed(T0), 2000ms);
}

// A page that commits and then fails (a body cut short) never reaches page_loaded: the delays keep growing.
TEST(RecoverySchedule, FailuresWithoutALoadedPageKeepGrowing) {
    // The failures come one second apart here, which shows that the time between them does not
    // restart the delays either.
    RecoverySchedule recovery;
    std::vector<long long> delays;
    for (int failure = 0; failure < 4; ++failure)
        delays.push_back(recovery.load_failed(T0 + failure * 1s).count());
    EXPECT_EQ(delays, (std::vector<long long>{2000, 4000, 8000, 16000}));
}

struct NetworkCase {
    const char* name;
    int failures;                                    // before the change, the latest at T0
    std::vector<std::chrono::milliseconds> changes;  // after T0; the early retry answers the last
    std::optional<std::chrono::milliseconds> early;  // after T0
};

// The early retry falls at the later of two moments: half the delay after the failure, or one
// second after the latest change. It is given only if that comes before the regular retry. With a
// 2 s delay, a change at 800 ms gives 1800 ms, but one at 1200 ms would give 2200 ms, which is too
// late, so the answer is nullopt. With a 16 s delay, a change at 3 s settles at 4 s and still
// waits for 8 s.
TEST(RecoverySchedule, ANetworkChangeBringsOneRetryForwardOnceTheNetworkSettles) {
    const NetworkCase cases[] = {
        // 2 s delay: half of it is 1 s, the network settles 1 s after the change.
        {"first failure, change at once", 1, {0ms}, 1000ms},
        {"first failure, change late", 1, {1500ms}, std::nullopt},  // settles after the retry anyway
        {"flapping every 200 ms, then quiet", 1, {0ms, 200ms, 400ms, 600ms, 800ms}, 1800ms},
        {"flapping every 200 ms past the retry", 1, {0ms, 400ms, 800ms, 1200ms}, std::nullopt},
        // 16 s delay: never before 8 s, however early the network settles.
        {"fourth failure, change at once", 4, {0ms}, 8000ms},
        {"fourth failure, change at 9 s", 4, {9000ms}, 10000ms},
        {"fourth failure, flapping for 3 s", 4, {0ms, 1000ms, 2000ms, 3000ms}, 8000ms},
    };
    for (const auto& c : cases) {
        RecoverySchedule recovery;
        for (int failure = 0; failure < c.failures; ++failure) (void)recovery.load_failed(T0);
        std::optional<RecoverySchedule::Clock::time_point> early;
        // Each change replaces the answer to the one before, so only the last answer is compared.
        for (const auto change : c.changes) early = recovery.network_changed(T0 + change);
        const std::optional<RecoverySchedule::Clock::time_point> expected =
            c.early ? std::optional(T0 + *c.early) : std::nullopt;
        EXPECT_EQ(early, expected) << c.name;
    }
}

TEST(RecoverySchedule, OneEarlyRetryPerFailureAndNoneBeforeAFailure) {
    RecoverySchedule recovery;
    EXPECT_EQ(recovery.network_changed(T0), std::nullopt) << "nothing failed";
    (void)recovery.load_failed(T0);
    (void)recovery.load_failed(T0);  // 4 s
    // Two failures give a 4 s delay, and half of it is later than the one second of settling,
    // hence 2 s.
    ASSERT_EQ(recovery.network_changed(T0), T0 + 2000ms);
    recovery.early_retry_made();
    // Without the retry already made, this change would settle at 3.5 s, still ahead of the
    // regular retry at 4 s. So nullopt here comes from the spent retry and not from lateness.
    EXPECT_EQ(recovery.network_changed(T0 + 2500ms), std::nullopt) << "the failure's one early retry is made";
    EXPECT_EQ(recovery.load_failed(T0 + 3s), 8000ms) << "and its failure still counts";
    // A new failure allows a new early retry: half of 8 s, counted from the failure at 3 s, is 7
    // s.
    EXPECT_EQ(recovery.network_changed(T0 + 3s), T0 + 7000ms);
}

TEST(RecoverySchedule, ManyFailuresStayAtTheLongestDelay) {
    RecoverySchedule recovery;
    // Doubling 2000 ms without a bound would overflow a signed 64-bit count at the 53rd doubling,
    // so the growth has to stop at the limit instead of being cut afterwards.
    for (int failure = 0; failure < 100000; ++failure) (void)recovery.load_failed(T0);
    EXPECT_EQ(recovery.load_failed(T0), 60000ms);
}

struct CrashCase {
    const char* name;
    std::vector<std::chrono::seconds> ends;  // since the first
    std::vector<RecoverySchedule::AfterCrash> expected;
};

class CrashRuleTest : public testing::TestWithParam<CrashCase> {};

// Each end is measured against the end just before it, whether that one led to a reload or to the
// card. 59 s apart shows the card, and exactly 60 s reloads. In the sequence 0, 30, 80 the last
// end is 80 s after the first but only 50 s after the second, so the card stays; at 91 s the gap
// is 61 s and the page reloads.
TEST_P(CrashRuleTest, ReloadsUnlessTheLastEndWasUnderAMinuteAgo) {
    RecoverySchedule recovery;
    const auto start = RecoverySchedule::Clock::time_point{} + 5000s;
    std::vector<RecoverySchedule::AfterCrash> actions;
    // One schedule takes the whole sequence, since each answer depends on the end it remembers.
    for (auto end : GetParam().ends) actions.push_back(recovery.web_process_ended(start + end));
    EXPECT_EQ(actions, GetParam().expected);
}

using enum RecoverySchedule::AfterCrash;
INSTANTIATE_TEST_SUITE_P(
    Ends, CrashRuleTest,
    testing::Values(CrashCase{"first", {0s}, {reload}},
                    CrashCase{"again_within_a_minute", {0s, 59s}, {reload, show_card}},
                    CrashCase{"again_after_a_minute", {0s, 60s}, {reload, reload}},
                    CrashCase{"card_then_again_soon", {0s, 30s, 80s}, {reload, show_card, show_card}},
                    CrashCase{"card_then_a_quiet_minute", {0s, 30s, 91s}, {reload, show_card, reload}}),
    [](const testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

// The host stands twice in the template, so filling only the first place would fail. The ampersand
// has to be escaped once only: "<" must come out as "&lt;" and not as "&amp;lt;". The state is
// written with a hyphen, unlike the enumerator.
TEST(FillRecoveryDocument, FillsEveryFieldAndEscapesTheHost) {
    EXPECT_EQ(fill_recovery_document("<b data-s=\"{{state}}\">{{host}}</b> {{host}}", RecoveryKind::timed_out,
                                     "a<b>&\"c'"),
              "<b data-s=\"timed-out\">a&lt;b&gt;&amp;&quot;c&#39;</b> a&lt;b&gt;&amp;&quot;c&#39;");
}

// Only the known, closed fields are replaced. An unknown name, a lone pair of braces and a field
// cut off by the end of the text are copied through unchanged.
TEST(FillRecoveryDocument, LeavesOtherBracesAndAnOpenFieldAsTheyAre) {
    EXPECT_EQ(fill_recovery_document("{{x}} {{ {{stat", RecoveryKind::reset, "h"), "{{x}} {{ {{stat");
    EXPECT_EQ(fill_recovery_document("", RecoveryKind::reset, "h"), "");
    // A host that itself looks like a field is text, not another field.
    EXPECT_EQ(fill_recovery_document("{{host}}", RecoveryKind::reset, "{{state}}"), "{{state}}");
}

// An asset that is not packaged gives an empty string, which the test below rejects before it
// searches the page.
std::string packaged_page() {
    const auto document = assets::packaged_assets().get("/recovery.html");
    if (!document) return {};
    return std::string(document->begin(), document->end());
}

TEST(PackagedRecoveryPage, SaysWhatFailedForEveryStateAndTheCardOffersReload) {
    const std::string page = packaged_page();
    ASSERT_FALSE(page.empty());
    for (RecoveryKind state : {RecoveryKind::refused, RecoveryKind::unresolved, RecoveryKind::timed_out,
                               RecoveryKind::reset, RecoveryKind::insecure, RecoveryKind::crashed}) {
        const std::string name(recovery_kind_name(state));
        // A state needs both parts: an element with its class, and a style selector that picks
        // this class by the data-state of the body.
        EXPECT_NE(page.find("class=\"state " + name + "\""), std::string::npos) << name;
        EXPECT_NE(page.find("body[data-state=\"" + name + "\"] ." + name), std::string::npos) << name;
    }
    // The field has to be in the body tag, because the state name filled in there is what those
    // selectors match.
    EXPECT_NE(page.find("<body data-state=\"{{state}}\">"), std::string::npos);
    EXPECT_NE(page.find("Marbleck stopped unexpectedly"), std::string::npos);
    EXPECT_NE(page.find(">Reload<"), std::string::npos);
    EXPECT_NE(page.find(">Retry<"), std::string::npos);
    EXPECT_NE(page.find("prefers-color-scheme: dark"), std::string::npos);
    // Loaded at the failed address: nothing may come from there.
    for (const char* fetch : {"src=", "href=", "url(", "@import"}) {
        // This is a plain text search, so even visible wording or a comment that contains one of
        // these strings fails the test.
        EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
    }
}

}  // namespace
}  // namespace toolkit::backend
