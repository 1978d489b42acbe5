#include "shell/reveal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell_test_support.hpp"
#include "stderr_capture.hpp"
#include "toolkit/fake/fake_app.hpp"

namespace {

using shell_test::parse_url;
using test_support::StderrCapture;
using toolkit::fake::FakeApp;
using toolkit::fake::WindowOperation;
using Log = std::vector<std::string>;

class RevealTest : public testing::Test {
protected:
    void create(const char* label, bool visible) {
        toolkit::WindowDescription description;
        description.label = label;
        description.visible = visible;
        ASSERT_TRUE(app->handle().create_window(std::move(description)));
    }

    // The log from the point where the test starts acting.
    Log calls_since_start() const {
        const Log log = app->log();
        return Log(log.begin() + static_cast<std::ptrdiff_t>(start_), log.end());
    }

    void start() { start_ = app->log().size(); }

    std::shared_ptr<FakeApp> app = FakeApp::create();
    StderrCapture stderr_capture;

private:
    std::size_t start_ = 0;
};

struct RevealCase {
    const char* name;
    bool main_exists;
    bool splash_exists;
    std::vector<WindowOperation> failing;
    Log expected;
};

class RevealCasesTest : public RevealTest, public testing::WithParamInterface<RevealCase> {};

// Whatever is missing or fails, every remaining step still runs and nothing is written.
TEST_P(RevealCasesTest, RunsEveryStepThatCanRunAndWritesNothing) {
    const RevealCase& c = GetParam();
    if (c.main_exists) create("main", false);
    if (c.splash_exists) create("splash", true);
    for (WindowOperation operation : c.failing) {
        app->fail_window(operation == WindowOperation::close ? "splash" : "main", operation, "refused");
    }
    start();
    shell::reveal_main_window(app->handle());
    EXPECT_EQ(calls_since_start(), c.expected);
    EXPECT_EQ(stderr_capture.text(), "");
}

const std::vector<WindowOperation> none;

INSTANTIATE_TEST_SUITE_P(
    Windows, RevealCasesTest,
    testing::Values(
        RevealCase{"both",
                   true,
                   true,
                   none,
                   {"find main", "show main", "focus main", "find splash", "close splash"}},
        RevealCase{"main_missing", false, true, none, {"find main", "find splash", "close splash"}},
        RevealCase{
            "splash_missing", true, false, none, {"find main", "show main", "focus main", "find splash"}},
        RevealCase{"both_missing", false, false, none, {"find main", "find splash"}},
        RevealCase{"show_fails",
                   true,
                   true,
                   {WindowOperation::show},
                   {"find main", "show main", "focus main", "find splash", "close splash"}},
        RevealCase{"focus_fails",
                   true,
                   true,
                   {WindowOperation::focus},
                   {"find main", "show main", "focus main", "find splash", "close splash"}},
        RevealCase{"close_fails",
                   true,
                   true,
                   {WindowOperation::close},
                   {"find main", "show main", "focus main", "find splash", "close splash"}},
        RevealCase{"everything_fails",
                   true,
                   true,
                   {WindowOperation::show, WindowOperation::focus, WindowOperation::close},
                   {"find main", "show main", "focus main", "find splash", "close splash"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RevealTest, ShowsMainAndClosesSplash) {
    create("main", false);
    create("splash", true);
    shell::reveal_main_window(app->handle());
    EXPECT_TRUE(app->window("main")->visible());
    EXPECT_FALSE(app->window("splash")->alive());
    EXPECT_EQ(app->open_window_count(), 1u);
}

TEST_F(RevealTest, KeepsNoRecordSoALaterRunShowsAndFocusesMainAgain) {
    create("main", false);
    create("splash", true);
    shell::reveal_main_window(app->handle());
    start();
    shell::reveal_main_window(app->handle());
    EXPECT_EQ(calls_since_start(), (Log{"find main", "show main", "focus main", "find splash"}));
}

TEST_F(RevealTest, PageLoadRevealsOnFinishedOnlyWhateverTheDocument) {
    toolkit::WindowDescription main;
    main.label = "main";
    main.visible = false;
    main.on_page_load = shell::reveal_on_page_load;
    ASSERT_TRUE(app->handle().create_window(std::move(main)));
    create("splash", true);
    auto window = app->window("main");

    start();
    window->fire_page_load(toolkit::PageLoad::started, parse_url("https://service.test/"));
    EXPECT_EQ(calls_since_start(), Log{});
    EXPECT_FALSE(window->visible());

    window->fire_page_load(toolkit::PageLoad::finished, parse_url("https://anywhere.else.test/page"));
    EXPECT_EQ(calls_since_start(),
              (Log{"find main", "show main", "focus main", "find splash", "close splash"}));

    start();
    window->fire_page_load(toolkit::PageLoad::finished, parse_url("https://service.test/next"));
    EXPECT_EQ(calls_since_start(), (Log{"find main", "show main", "focus main", "find splash"}));
    EXPECT_EQ(stderr_capture.text(), "");
}

}  // namespace
