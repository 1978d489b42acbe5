#include "toolkit/backend/app/setup_hook.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "assets/package_info.hpp"
#include "assets/semver.hpp"
#include "shell/background.hpp"
#include "shell/debug_switch.hpp"
#include "shell/marker_script.hpp"
#include "shell/setup.hpp"
#include "shell_test_support.hpp"
#include "stderr_capture.hpp"
#include "toolkit/fake/fake_app.hpp"

namespace {

using shell_test::calls;
using shell_test::parse_url;
using test_support::StderrCapture;
using toolkit::Appearance;
using toolkit::fake::FakeApp;
using toolkit::fake::WindowOperation;
using Log = std::vector<std::string>;

constexpr const char* START_URL = "https://service.test/?app=desktop";

class SetupHookTest : public testing::Test {
protected:
    // The timer's start as the hook sees it, recorded in the fake's log so its place in the order shows.
    shell::BootTimerStart recording_timer() {
        return [this](toolkit::AppHandle timer_app) {
            app->record("start boot_timer");
            timer_handles.push_back(std::move(timer_app));
            return std::error_code{};
        };
    }

    toolkit::SetupHook hook(std::optional<std::string> start_origin = "https://service.test") {
        return shell::setup_hook(parse_url(START_URL), std::move(start_origin), recording_timer());
    }

    toolkit::Result<> run_hook() {
        toolkit::AppHandle handle = app->handle();
        return hook()(handle);
    }

    std::shared_ptr<FakeApp> app = shell_test::app_with_opener();
    std::vector<toolkit::AppHandle> timer_handles;
    StderrCapture stderr_capture;
};

TEST_F(SetupHookTest, CreatesBothWindowsThenPaintsFollowsAndStartsTheTimerInThatOrder) {
    EXPECT_TRUE(run_hook());
    EXPECT_EQ(calls(*app), (Log{"create splash", "create main", "appearance main",
                                "set_background main #FAFAFA", "listen main", "start boot_timer"}));
    EXPECT_EQ(timer_handles.size(), 1u);
    EXPECT_EQ(app->open_window_count(), 2u);
    EXPECT_EQ(stderr_capture.text(), "");
}

// Sizes, frames and placement are what the end-to-end tests measure on screen; these are what no screen
// shows.
TEST_F(SetupHookTest, SplashShowsThePackagedBootDocumentWithNoCallbacks) {
    ASSERT_TRUE(run_hook());
    const auto& splash = app->window("splash")->description();
    EXPECT_TRUE(std::holds_alternative<toolkit::PackagedPath>(splash.content));
    EXPECT_EQ(splash.document_start_script, std::nullopt);
    EXPECT_FALSE(splash.on_navigation);
    EXPECT_FALSE(splash.on_new_window);
    EXPECT_FALSE(splash.on_page_load);
    EXPECT_FALSE(splash.on_media_permission);
    EXPECT_FALSE(splash.on_download) << "the boot window saves nothing";
    EXPECT_EQ(app->window("splash")->listener_count(), 0u);
    EXPECT_EQ(app->window("splash")->background(), std::nullopt);
}

TEST_F(SetupHookTest, MainIsTheHiddenServiceWindowWithTheMarkerAndItsCallbacks) {
    ASSERT_TRUE(run_hook());
    const auto& main = app->window("main")->description();
    const auto* content = std::get_if<url::Url>(&main.content);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->href(), START_URL);
    EXPECT_FALSE(app->window("main")->visible());
    EXPECT_EQ(main.document_start_script,
              shell::desktop_marker_script(assets::to_string(assets::package_info().version),
                                           shell::desktop_platform()));
    ASSERT_TRUE(main.document_start_script);
    EXPECT_NE(main.document_start_script->find("version: \"" MARBLECK_VERSION "\""), std::string::npos);
    EXPECT_TRUE(main.on_navigation);
    EXPECT_TRUE(main.on_new_window);
    EXPECT_TRUE(main.on_page_load);
    EXPECT_TRUE(main.on_media_permission);
    EXPECT_TRUE(main.on_download);
}

TEST_F(SetupHookTest, OnlyMainRemembersItsStateAndEachProblemIsOneLine) {
    ASSERT_TRUE(run_hook());
    EXPECT_FALSE(app->window("splash")->description().remembered_state);
    const auto& remembered = app->window("main")->description().remembered_state;
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->name, "main");
    ASSERT_TRUE(remembered->on_problem);

    remembered->on_problem(toolkit::StateProblem::damaged, "/state/window-main.json: not JSON");
    remembered->on_problem(toolkit::StateProblem::unreadable, "/state/window-main.json: Permission denied");
    remembered->on_problem(toolkit::StateProblem::unsaved, "/state: Read-only file system");
    EXPECT_EQ(
        stderr_capture.text(),
        "[marbleck-desktop] ignored a damaged window state, which will be replaced: "
        "/state/window-main.json: not JSON\n"
        "[marbleck-desktop] could not read the window state: /state/window-main.json: Permission denied\n"
        "[marbleck-desktop] could not save the window state: /state: Read-only file system\n");
}

TEST_F(SetupHookTest, MainsCallbacksHandOffNewWindowsAndRevealOnAFinishedLoad) {
    ASSERT_TRUE(run_hook());
    auto main = app->window("main");

    const url::Url popup = parse_url("https://service.test/help#top");
    EXPECT_EQ(main->description().on_new_window(popup, {}), toolkit::NewWindowResponse::deny);
    EXPECT_EQ(app->opened_urls(), (Log{"https://service.test/help#top"}));

    EXPECT_TRUE(main->description().on_navigation(parse_url("http://elsewhere.test/")));

    toolkit::MediaRequest microphone;
    microphone.microphone = true;
    EXPECT_TRUE(main->description().on_media_permission(parse_url("https://service.test/talk"), microphone));
    EXPECT_FALSE(main->description().on_media_permission(parse_url("http://elsewhere.test/"), microphone));

    // Downloads: the service's pages, or the user's own click elsewhere.
    const url::Url file = parse_url("http://elsewhere.test/file.pdf");
    EXPECT_TRUE(main->description().on_download({file, parse_url("https://service.test/files"), false}));
    EXPECT_FALSE(main->description().on_download({file, parse_url("http://elsewhere.test/"), false}));
    EXPECT_TRUE(main->description().on_download({file, parse_url("http://elsewhere.test/"), true}));

    EXPECT_TRUE(main->fire_page_load(toolkit::PageLoad::finished, parse_url(START_URL)));
    EXPECT_TRUE(main->visible());
    EXPECT_FALSE(app->window("splash")->alive());
}

TEST_F(SetupHookTest, TheFollowerAttachedToMainRepaintsIt) {
    ASSERT_TRUE(run_hook());
    app->window("main")->fire_event(toolkit::AppearanceChanged{Appearance::dark});
    EXPECT_EQ(app->window("main")->background(), shell::DARK_BACKGROUND);
}

struct FirstColourCase {
    const char* name;
    Appearance appearance;
    toolkit::Rgba colour;
};

class FirstColourTest : public SetupHookTest, public testing::WithParamInterface<FirstColourCase> {};

TEST_P(FirstColourTest, MatchesTheAppearanceAtLaunch) {
    app->set_system_appearance(GetParam().appearance);
    ASSERT_TRUE(run_hook());
    EXPECT_EQ(app->window("main")->background(), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(
    Appearances, FirstColourTest,
    testing::Values(FirstColourCase{"light", Appearance::light, toolkit::Rgba{0xFA, 0xFA, 0xFA, 0xFF}},
                    FirstColourCase{"dark", Appearance::dark, toolkit::Rgba{0x11, 0x11, 0x11, 0xFF}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupHookTest, UnreadableAppearanceIsTakenAsLightWithoutALine) {
    app->set_system_appearance(Appearance::dark);
    app->fail_window("main", WindowOperation::appearance, "no settings");
    EXPECT_TRUE(run_hook());
    EXPECT_EQ(app->window("main")->background(), shell::LIGHT_BACKGROUND);
    EXPECT_EQ(stderr_capture.text(), "");
    EXPECT_EQ(timer_handles.size(), 1u);
}

TEST_F(SetupHookTest, FailedFirstBackgroundWritesOneLineAndChangesNothingElse) {
    app->fail_window("main", WindowOperation::set_background, "no native window");
    EXPECT_TRUE(run_hook());
    EXPECT_EQ(stderr_capture.text(),
              "[marbleck-desktop] could not set the window background: no native window\n");
    EXPECT_EQ(app->window("main")->background(), std::nullopt);
    EXPECT_EQ(app->window("main")->listener_count(), 1u);
    EXPECT_EQ(timer_handles.size(), 1u);
    EXPECT_EQ(app->open_window_count(), 2u);
}

TEST_F(SetupHookTest, SplashThatCannotBeCreatedIsTheHooksErrorAndNothingElseHappens) {
    app->fail_create("splash", "no display");
    auto result = run_hook();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().describe(), "no display");
    EXPECT_EQ(calls(*app), (Log{"create splash"}));
    EXPECT_EQ(app->open_window_count(), 0u);
    EXPECT_TRUE(timer_handles.empty());
    EXPECT_EQ(stderr_capture.text(), "");
}

TEST_F(SetupHookTest, MainThatCannotBeCreatedIsTheHooksErrorAndSplashStays) {
    app->fail_create("main", "no web view");
    auto result = run_hook();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().describe(), "no web view");
    EXPECT_EQ(calls(*app), (Log{"create splash", "create main"}));
    ASSERT_NE(app->window("splash"), nullptr);
    EXPECT_TRUE(app->window("splash")->alive());
    EXPECT_TRUE(app->window("splash")->visible());
    EXPECT_TRUE(timer_handles.empty());
}

struct CreationFailureCase {
    const char* name;
    const char* label;
};

class SetupHookFatalTest : public testing::TestWithParam<CreationFailureCase> {};

TEST_P(SetupHookFatalTest, AWindowThatCannotBeCreatedStopsTheProcessWithTheSetupReport) {
    auto app = FakeApp::create();
    app->fail_create(GetParam().label, "the display refused the window");
    auto hook = shell::setup_hook(parse_url(START_URL), "service.test",
                                  [](toolkit::AppHandle) { return std::error_code{}; });
    EXPECT_DEATH(
        toolkit::run_setup_hook(hook, app->handle()),
        "^Failed to setup app: error encountered during setup hook: the display refused the window\n$");
}

INSTANTIATE_TEST_SUITE_P(Windows, SetupHookFatalTest,
                         testing::Values(CreationFailureCase{"splash", "splash"},
                                         CreationFailureCase{"main", "main"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetupHookThreadTest, ARefusedTimerThreadIsAFatalReport) {
    auto app = FakeApp::create();
    auto hook = shell::setup_hook(parse_url(START_URL), "service.test", [](toolkit::AppHandle) {
        return std::error_code(EAGAIN, std::system_category());
    });
    toolkit::AppHandle handle = app->handle();
    EXPECT_DEATH((void)hook(handle),
                 "^failed to spawn thread: Resource temporarily unavailable \\(os error 11\\)\n$");
}

TEST(SetupHookPolicyTest, TheNavigationPolicyCountsItsOwnCopyOfStartOriginAsTheService) {
    // The debug switch is read once per process, so the child process sets it before anything asks.
    EXPECT_EXIT(
        {
            setenv(shell::DEBUG_VARIABLE, "1", 1);
            auto app = FakeApp::create();
            auto hook = shell::setup_hook(parse_url("http://dev.test:5173/"), "http://dev.test:5173",
                                          [](toolkit::AppHandle) { return std::error_code{}; });
            toolkit::AppHandle handle = app->handle();
            if (!hook(handle)) std::_Exit(2);
            const auto& allow = app->window("main")->description().on_navigation;
            if (!allow(parse_url("http://dev.test:5173/page"))) std::_Exit(3);
            if (!allow(parse_url("http://dev.test:8080/page"))) std::_Exit(4);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "^\\[marbleck-desktop\\] off-origin navigation: http://dev.test:8080/page\n$");
}

}  // namespace
