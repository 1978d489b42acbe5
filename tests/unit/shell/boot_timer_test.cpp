#include "shell/boot_timer.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "shell_test_support.hpp"
#include "stderr_capture.hpp"
#include "toolkit/fake/fake_app.hpp"

namespace {

using namespace std::chrono_literals;
using test_support::StderrCapture;
using toolkit::fake::FakeApp;

static_assert(shell::BOOT_TIMEOUT == std::chrono::seconds{15});

// Generous: a bound for a broken timer, not a claim about speed.
constexpr auto PATIENCE = 30s;

class BootTimerTest : public testing::Test {
protected:
    void SetUp() override {
        auto handle = app->handle();
        toolkit::WindowDescription main;
        main.label = "main";
        main.visible = false;
        ASSERT_TRUE(handle.create_window(std::move(main)));
        toolkit::WindowDescription splash;
        splash.label = "splash";
        ASSERT_TRUE(handle.create_window(std::move(splash)));
    }

    std::shared_ptr<FakeApp> app = FakeApp::create();
    StderrCapture stderr_capture;
};

TEST_F(BootTimerTest, PostsExactlyOneTaskThatRevealsMain) {
    std::thread timer([handle = app->handle()] { shell::boot_timer(handle, 10ms); });
    timer.join();
    EXPECT_EQ(app->posted_count(), 1u);
    EXPECT_FALSE(app->window("main")->visible());  // nothing touches a window off the main thread

    EXPECT_EQ(app->run_posted_tasks(), 1u);
    EXPECT_TRUE(app->window("main")->visible());
    EXPECT_FALSE(app->window("splash")->alive());
    EXPECT_EQ(stderr_capture.text(), "");
}

TEST_F(BootTimerTest, ARefusedPostIsDroppedWithoutALine) {
    app->stop_accepting_posts("the event loop has ended");
    std::thread timer([handle = app->handle()] { shell::boot_timer(handle, 1ms); });
    timer.join();
    EXPECT_EQ(app->posted_count(), 0u);
    EXPECT_EQ(app->run_posted_tasks(), 0u);
    EXPECT_EQ(stderr_capture.text(), "");
    EXPECT_TRUE(app->window("splash")->alive());
}

TEST_F(BootTimerTest, StartedOnItsOwnDetachedThreadItPostsOnce) {
    EXPECT_FALSE(shell::start_boot_timer(app->handle(), 10ms));
    EXPECT_TRUE(app->wait_for_posts(1, std::chrono::steady_clock::now() + PATIENCE));
    EXPECT_EQ(app->run_posted_tasks(), 1u);
    EXPECT_TRUE(app->window("main")->visible());
}

void ignore_signal(int) {}

TEST_F(BootTimerTest, ASignalDoesNotCutTheSleepShort) {
    struct sigaction handler {};
    handler.sa_handler = ignore_signal;
    sigemptyset(&handler.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &handler, &previous), 0);

    constexpr auto timeout = 400ms;
    // Taken before the timer starts, so the timer's own deadline is no earlier than this one.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::thread timer([handle = app->handle(), timeout] { shell::boot_timer(handle, timeout); });

    int signals = 0;
    while (true) {
        // Read the count first: a post seen before a time that is still short of the deadline came too early.
        const std::size_t posted = app->posted_count();
        if (std::chrono::steady_clock::now() >= deadline) break;
        EXPECT_EQ(posted, 0u) << "posted before the timeout had passed, after " << signals << " signals";
        if (posted != 0) break;
        pthread_kill(timer.native_handle(), SIGUSR1);
        ++signals;
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(app->wait_for_posts(1, std::chrono::steady_clock::now() + PATIENCE));
    timer.join();
    EXPECT_EQ(app->posted_count(), 1u);
    EXPECT_GT(signals, 0);
    sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
