#include "toolkit/backend/user_activity.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using toolkit::backend::UserActivity;
using namespace std::chrono_literals;

const UserActivity::Clock::time_point start{100s};

TEST(UserActivity, NothingCountsBeforeTheFirstAction) {
    UserActivity activity;
    EXPECT_FALSE(activity.acted_recently(start));
    EXPECT_FALSE(activity.take_handoff(start));
}

TEST(UserActivity, AnActionLastsForItsWindowOnly) {
    struct Case {
        UserActivity::Clock::duration after;
        bool recent;
    };
    const Case cases[] = {
        {0s, true},
        {UserActivity::action_lasts, true},
        {UserActivity::action_lasts + 1ns, false},
        {-1s, false},  // a clock reading from before the action
    };
    for (const auto& [after, recent] : cases) {
        UserActivity activity;
        activity.note_action(start);
        EXPECT_EQ(activity.acted_recently(start + after), recent) << (after / 1ns) << " ns after";
    }
}

TEST(UserActivity, OneActionHandsOffOnceAndTheNextActionAgain) {
    UserActivity activity;
    activity.note_action(start);
    EXPECT_TRUE(activity.take_handoff(start + 10ms));
    for (int request = 0; request < 49; ++request) EXPECT_FALSE(activity.take_handoff(start + 20ms));
    EXPECT_TRUE(activity.acted_recently(start + 20ms));  // a download from the same click is still allowed

    activity.note_action(start + 1s);
    EXPECT_TRUE(activity.take_handoff(start + 1s));
    EXPECT_FALSE(activity.take_handoff(start + 1s));
}

TEST(UserActivity, AnOldActionHandsOffNothing) {
    UserActivity activity;
    activity.note_action(start);
    EXPECT_FALSE(activity.take_handoff(start + UserActivity::action_lasts + 1ms));
}

// The engine's gesture outlasts a busy machine's delay, but still counts against the action it came from.
TEST(UserActivity, AGestureHandsOffOncePerActionHoweverLateItComes) {
    UserActivity activity;
    EXPECT_FALSE(activity.take_gesture_handoff()) << "no action yet";
    activity.note_action(start);
    EXPECT_TRUE(activity.take_gesture_handoff());
    EXPECT_FALSE(activity.take_gesture_handoff());
    EXPECT_FALSE(activity.take_handoff(start + 1ms)) << "one budget for both kinds of request";

    activity.note_action(start + 1s);
    EXPECT_TRUE(activity.take_handoff(start + 1s));
    EXPECT_FALSE(activity.take_gesture_handoff());
}

}  // namespace
