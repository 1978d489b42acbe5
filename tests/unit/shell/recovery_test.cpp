// The shell's reveal around the main window's recovery: a failed load or a recovery page is never what
// reveals `main`; the real page's finished load is, and so is the boot timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "shell/boot_timer.hpp"
#include "shell/setup.hpp"
#include "shell_test_support.hpp"
#include "stderr_capture.hpp"
#include "toolkit/fake/fake_app.hpp"

namespace {

using shell_test::parse_url;
using test_support::StderrCapture;
using toolkit::backend::RecoveryCause;
using toolkit::fake::FakeApp;
using Log = std::vector<std::string>;
using namespace std::chrono_literals;

constexpr const char* START_URL = "https://service.test/?app=desktop";
const auto T0 = toolkit::backend::RecoverySchedule::Clock::time_point{} + 1000s;

class RecoveryTest : public testing::Test {
protected:
    void SetUp() override {
        auto hook =
            shell::setup_hook(parse_url(START_URL), "service.test", [this](toolkit::AppHandle timer_app) {
                timer_app_ = std::move(timer_app);
                return std::error_code{};
            });
        toolkit::AppHandle handle = app->handle();
        ASSERT_TRUE(hook(handle));
        main = app->window("main");
        mark();
    }

    // What the fake logged since the last mark.
    Log since_mark() {
        const Log log = app->log();
        Log recent(log.begin() + static_cast<std::ptrdiff_t>(mark_), log.end());
        mark();
        return recent;
    }
    void mark() { mark_ = app->log().size(); }

    bool revealed() const { return main->visible() && !app->window("splash")->alive(); }

    void load_real_page() {
        main->fire_page_load(toolkit::PageLoad::started, parse_url(START_URL));
        main->fire_page_load(toolkit::PageLoad::finished, parse_url(START_URL));
    }

    // The boot timer's task, as the timer thread posts it when the timeout has passed.
    void timer_fires() {
        shell::boot_timer(timer_app_, 0ns);
        app->run_posted_tasks();
    }

    std::shared_ptr<FakeApp> app = shell_test::app_with_opener();
    std::shared_ptr<toolkit::fake::FakeWindow> main;
    StderrCapture stderr_capture;

private:
    toolkit::AppHandle timer_app_{nullptr};
    std::size_t mark_ = 0;
};

TEST_F(RecoveryTest, MainHasTheRecoveryPageAndSplashHasNone) {
    ASSERT_TRUE(main->description().recovery_page);
    EXPECT_EQ(main->description().recovery_page->path, "recovery.html");
    EXPECT_FALSE(app->window("splash")->description().recovery_page);
}

TEST_F(RecoveryTest, AnOfflinePageThenSuccessRevealsAtTheRealPageOnly) {
    main->fail_load(parse_url(START_URL), RecoveryCause::refused);
    main->fail_load(parse_url(START_URL), RecoveryCause::refused);
    EXPECT_EQ(since_mark(),
              (Log{"recovery main refused https://service.test/?app=desktop", "retry main 2000ms",
                   "recovery main refused https://service.test/?app=desktop", "retry main 4000ms"}));
    EXPECT_FALSE(revealed());

    load_real_page();
    EXPECT_TRUE(revealed());
    mark();

    // Loaded once, the service's next failure starts the delays from the first again.
    main->fail_load(parse_url("https://service.test/next"), RecoveryCause::timed_out);
    EXPECT_EQ(since_mark(), (Log{"recovery main timed-out https://service.test/next", "retry main 2000ms"}));
}

TEST_F(RecoveryTest, TheTimerRevealsTheOfflinePage) {
    main->fail_load(parse_url(START_URL), RecoveryCause::unresolved);
    EXPECT_FALSE(revealed());
    timer_fires();
    EXPECT_TRUE(revealed());
}

TEST_F(RecoveryTest, ACancelledOrBlockedLoadShowsNoRecoveryPageAndRevealsNothing) {
    for (RecoveryCause error : {RecoveryCause::cancelled, RecoveryCause::blocked, RecoveryCause::other}) {
        main->fail_load(parse_url(START_URL), error);
    }
    EXPECT_EQ(since_mark(), Log{});
    EXPECT_FALSE(revealed());
}

TEST_F(RecoveryTest, ACrashDuringBootReloadsAndTheReloadedPageReveals) {
    main->end_web_process(T0);
    EXPECT_EQ(since_mark(), Log{"reload main"});
    EXPECT_FALSE(revealed());
    load_real_page();
    EXPECT_TRUE(revealed());
}

TEST_F(RecoveryTest, ASecondCrashDuringBootShowsTheCardAndOnlyTheTimerReveals) {
    main->end_web_process(T0);
    main->end_web_process(T0 + 5s);
    EXPECT_EQ(since_mark(), (Log{"reload main", "recovery main crashed https://service.test/?app=desktop"}));
    EXPECT_FALSE(revealed());
    timer_fires();
    EXPECT_TRUE(revealed());
}

TEST_F(RecoveryTest, ACrashAfterTheRevealReloadsThePageItHad) {
    load_real_page();
    main->fire_page_load(toolkit::PageLoad::started, parse_url("https://service.test/board/7"));
    mark();
    main->end_web_process(T0);
    main->end_web_process(T0 + 59s);
    // A third end, after the card's Reload, within a minute of the second: the card again, never a loop.
    main->end_web_process(T0 + 100s);
    // Over a minute after the last one: reloaded again.
    main->end_web_process(T0 + 161s);
    EXPECT_EQ(since_mark(), (Log{"reload main", "recovery main crashed https://service.test/board/7",
                                 "recovery main crashed https://service.test/board/7", "reload main"}));
}

TEST_F(RecoveryTest, ACrashWhileQuittingReloadsNothing) {
    load_real_page();
    mark();
    app->begin_quitting();
    main->end_web_process(T0);
    main->end_web_process(T0 + 1s);
    EXPECT_EQ(since_mark(), Log{});
}

}  // namespace
