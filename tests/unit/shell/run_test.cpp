#include "shell/run.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "assets/packaged_assets.hpp"
#include "shell/start_url.hpp"
#include "shell_test_support.hpp"
#include "toolkit/fake/fake_app.hpp"
#include "toolkit/fake/launch.hpp"

namespace {

using shell_test::calls;
using toolkit::fake::FakeApp;
using toolkit::fake::Launch;

std::string regex_escaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

void write_stderr(const std::string& text) {
    [[maybe_unused]] auto written = ::write(2, text.data(), text.size());
}

// Inside the child: once the setup hook has run, report what the shell built, finish main's first load,
// then close main so the loop ends as it does when the last window closes.
void report_then_close_everything(FakeApp& fake) {
    (void)fake.handle().post([&fake] {
        auto main = fake.window("main");
        const auto* address = std::get_if<url::Url>(&main->description().content);
        main->fire_page_load(toolkit::PageLoad::finished, *address);

        std::string report = "calls:";
        for (const std::string& call : calls(fake)) report += " " + call + ",";
        const toolkit::Context& context = fake.context();
        const auto boot_document = context.packaged_document("/index.html");
        report += "\nmain: " + std::string(address->href()) + "\ncontext: " + context.product_name + " " +
                  context.version + " " + context.package_name +
                  " id=" + std::to_string(context.application_id.size()) +
                  " icon=" + std::to_string(context.default_icon_rgba.size()) + " boot=" +
                  (boot_document && boot_document == assets::packaged_assets().get("/index.html") ? "packaged"
                                                                                                  : "wrong") +
                  " opener=" + std::to_string(fake.config().external_opener) +
                  " menu=" + std::to_string(fake.config().default_menu) + "\n";
        write_stderr(report);
        (void)fake.handle().find_window("main")->close();
    });
}

const std::string EXPECTED_REPORT =
    "calls: post, create splash, create main, appearance main, set_background main #FAFAFA, listen main, "
    "find main, show main, focus main, find splash, close splash,\n";
const std::string EXPECTED_CONTEXT =
    "context: Marbleck " + regex_escaped(MARBLECK_VERSION) +
    " marbleck-desktop id=" + std::to_string(std::string_view(MARBLECK_IDENTIFIER).size()) +
    " icon=4096 boot=packaged opener=1 menu=1\n";

TEST(RunTest, AssemblesBuildsAndRunsUntilTheLastWindowHasClosedThenExitsWithZero) {
    EXPECT_EXIT(
        {
            unsetenv(shell::START_URL_VARIABLE);
            toolkit::fake::set_launch(
                Launch{.build_error = std::nullopt, .prepare = report_then_close_everything});
            shell::run();
        },
        testing::ExitedWithCode(0),
        "^" + regex_escaped(EXPECTED_REPORT) + "main: " + regex_escaped(shell::DEFAULT_START_URL) + "\n" +
            EXPECTED_CONTEXT + "$");
}

// A launch that finds Marbleck running builds nothing and reads no start URL, so it writes no fallback line.
TEST(RunTest, ALaunchThatFindsMarbleckRunningEndsWithZeroBeforeReadingItsStartUrl) {
    struct Case {
        const char* handover_error;
        std::string output;
    };
    const Case cases[] = {
        {"", ""},
        {"no session bus: Could not connect",
         "[marbleck-desktop] Marbleck is already running, and could not be asked to come to the front: no "
         "session "
         "bus: Could not connect\n"},
    };
    for (const Case& each : cases) {
        EXPECT_EXIT(
            {
                setenv(shell::START_URL_VARIABLE, "not a url", 1);
                toolkit::fake::set_launch(Launch{.build_error = std::nullopt,
                                                 .prepare = [](FakeApp&) { write_stderr("built\n"); },
                                                 .already_running = each.handover_error});
                shell::run();
            },
            testing::ExitedWithCode(0), "^" + regex_escaped(each.output) + "$")
            << each.handover_error;
    }
}

TEST(RunTest, ALaunchThatOutwaitedAQuittingMarbleckEndsWithOneLineAndOne) {
    EXPECT_EXIT(
        {
            setenv(shell::START_URL_VARIABLE, "not a url", 1);
            toolkit::fake::set_launch(Launch{.build_error = std::nullopt,
                                             .prepare = [](FakeApp&) { write_stderr("built\n"); },
                                             .still_quitting = "it was still quitting after 20 s"});
            shell::run();
        },
        testing::ExitedWithCode(1),
        "^" +
            regex_escaped(
                "[marbleck-desktop] Marbleck is still quitting, so this launch does not start: it was "
                "still quitting after 20 s\n") +
            "$");
}

// Pages that run without the web-content sandbox get one line, and the shell runs on.
TEST(RunTest, AMachineWithoutTheSandboxGetsOneLineAndMainStillOpens) {
    EXPECT_EXIT(
        {
            unsetenv(shell::START_URL_VARIABLE);
            toolkit::fake::set_launch(Launch{.build_error = std::nullopt,
                                             .prepare = report_then_close_everything,
                                             .unsandboxed = "/usr/bin/bwrap is missing"});
            shell::run();
        },
        testing::ExitedWithCode(0),
        "^\\[marbleck-desktop\\] web pages run without a sandbox: /usr/bin/bwrap is missing\n" +
            regex_escaped(EXPECTED_REPORT) + "main: " + regex_escaped(shell::DEFAULT_START_URL) + "\n");
}

TEST(RunTest, QuittingIsWhatTheHandleSays) {
    auto app = FakeApp::create();
    EXPECT_FALSE(app->handle().quitting());
    app->begin_quitting();
    EXPECT_TRUE(app->handle().quitting());
}

TEST(RunTest, TheFallbackLineIsTheFirstOutputAndMainOpensTheDefault) {
    EXPECT_EXIT(
        {
            setenv(shell::START_URL_VARIABLE, "not a url", 1);
            toolkit::fake::set_launch(
                Launch{.build_error = std::nullopt, .prepare = report_then_close_everything});
            shell::run();
        },
        testing::ExitedWithCode(0),
        "^\\[marbleck-desktop\\] MARBLECK_DESKTOP_URL is not a URL \\(relative URL without a base\\); "
        "opening " +
            regex_escaped(shell::DEFAULT_START_URL) + " instead\n" + regex_escaped(EXPECTED_REPORT) +
            "main: " + regex_escaped(shell::DEFAULT_START_URL) + "\n");
}

TEST(RunTest, AValidOverrideIsWhatMainOpens) {
    EXPECT_EXIT(
        {
            setenv(shell::START_URL_VARIABLE, "  HTTPS://Dev.Test:443/start?x=1  ", 1);
            toolkit::fake::set_launch(
                Launch{.build_error = std::nullopt, .prepare = report_then_close_everything});
            shell::run();
        },
        testing::ExitedWithCode(0), "\nmain: https://dev\\.test/start\\?x=1\n");
}

// Start-up, the build and the setup hook must leave MARBLECK_DESKTOP_DEBUG unread: a value it takes only
// after all of them, before main's first navigation decision, is the one that decision sees.
TEST(RunTest, TheDebugSwitchIsFirstReadAtMainsFirstNavigationDecision) {
    EXPECT_EXIT(
        {
            unsetenv(shell::START_URL_VARIABLE);
            unsetenv("MARBLECK_DESKTOP_DEBUG");
            toolkit::fake::set_launch(Launch{
                .build_error = std::nullopt,
                .prepare =
                    [](FakeApp& fake) {
                        (void)fake.handle().post([&fake] {
                            setenv("MARBLECK_DESKTOP_DEBUG", "1", 1);
                            (void)fake.window("main")->description().on_navigation(
                                shell_test::parse_url("https://elsewhere.test/"));
                            (void)fake.handle().find_window("splash")->close();
                            (void)fake.handle().find_window("main")->close();
                        });
                    },
            });
            shell::run();
        },
        testing::ExitedWithCode(0),
        "^\\[marbleck-desktop\\] off-origin navigation: https://elsewhere\\.test/\n$");
}

TEST(RunTest, ABuildFailureIsAFatalReport) {
    EXPECT_DEATH(
        {
            unsetenv(shell::START_URL_VARIABLE);
            toolkit::fake::set_launch(Launch{.build_error = "cannot open display", .prepare = nullptr});
            shell::run();
        },
        "^error while running the Marbleck desktop shell: cannot open display\n$");
}

TEST(RunTest, AMainWindowThatCannotBeCreatedIsTheSetupReport) {
    EXPECT_DEATH(
        {
            unsetenv(shell::START_URL_VARIABLE);
            toolkit::fake::set_launch(Launch{
                .build_error = std::nullopt,
                .prepare = [](FakeApp& fake) { fake.fail_create("main", "no web view"); },
            });
            shell::run();
        },
        "^Failed to setup app: error encountered during setup hook: no web view\n$");
}

}  // namespace
