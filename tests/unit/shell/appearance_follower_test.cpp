#include "shell/appearance_follower.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/background.hpp"
#include "shell_test_support.hpp"
#include "stderr_capture.hpp"
#include "toolkit/fake/fake_app.hpp"

namespace {

using test_support::StderrCapture;
using toolkit::Appearance;
using toolkit::AppearanceChanged;
using toolkit::fake::FakeApp;
using toolkit::fake::FakeWindow;
using toolkit::fake::WindowOperation;
using Log = std::vector<std::string>;

class FollowAppearanceTest : public testing::Test {
protected:
    void SetUp() override {
        toolkit::WindowDescription description;
        description.label = "main";
        auto created = app->handle().create_window(std::move(description));
        ASSERT_TRUE(created);
        created->on_event(shell::follow_appearance(*created));
        main = app->window("main");
        start_ = app->log().size();
    }

    Log calls_since_setup() const {
        const Log log = app->log();
        return Log(log.begin() + static_cast<std::ptrdiff_t>(start_), log.end());
    }

    std::shared_ptr<FakeApp> app = FakeApp::create();
    std::shared_ptr<FakeWindow> main;
    StderrCapture stderr_capture;

private:
    std::size_t start_ = 0;
};

TEST_F(FollowAppearanceTest, RepaintsOnEveryChangeEvenToTheSameAppearance) {
    main->fire_event(AppearanceChanged{Appearance::dark});
    EXPECT_EQ(main->background(), shell::DARK_BACKGROUND);
    main->fire_event(AppearanceChanged{Appearance::dark});
    main->fire_event(AppearanceChanged{Appearance::light});
    EXPECT_EQ(main->background(), shell::LIGHT_BACKGROUND);
    main->fire_event(AppearanceChanged{Appearance::dark});
    EXPECT_EQ(main->background(), shell::DARK_BACKGROUND);
    EXPECT_EQ(calls_since_setup(), (Log{"set_background main #111111", "set_background main #111111",
                                        "set_background main #FAFAFA", "set_background main #111111"}));
    EXPECT_EQ(stderr_capture.text(), "");
}

TEST_F(FollowAppearanceTest, EachFailedRepaintWritesOneLineAndTheNextChangeTriesAgain) {
    app->fail_window("main", WindowOperation::set_background, "the web view is gone");
    main->fire_event(AppearanceChanged{Appearance::dark});
    main->fire_event(AppearanceChanged{Appearance::light});
    EXPECT_EQ(stderr_capture.text(),
              "[marbleck-desktop] could not follow the appearance change: the web view is gone\n"
              "[marbleck-desktop] could not follow the appearance change: the web view is gone\n");
    EXPECT_EQ(calls_since_setup(), (Log{"set_background main #111111", "set_background main #FAFAFA"}));
}

TEST_F(FollowAppearanceTest, IgnoresEveryOtherEventEvenWhenPaintingWouldFail) {
    app->fail_window("main", WindowOperation::set_background, "the web view is gone");
    main->fire_event(toolkit::Resized{{800, 600}});
    main->fire_event(toolkit::FocusChanged{true});
    main->fire_event(toolkit::Destroyed{});
    EXPECT_EQ(calls_since_setup(), Log{});
    EXPECT_EQ(stderr_capture.text(), "");
}

}  // namespace
