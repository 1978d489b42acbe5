#include "toolkit/backend/user_activity/user_activity.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using toolkit::backend::UserActivity;
using namespace std::chrono_literals;

const UserActivity::Clock::time_point start{100s};

TEST(UserActivity, NothingCountsBeforeTheFirstAction) {
    UserActivity activity;
    EXPECT_FALSE(activity.acted_recently(start));
    EXPECT_FALSE(activity.may_hand_off(start));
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

// What a request that hands off its address does: asks, then spends.
bool take(UserActivity& activity, UserActivity::Clock::time_point now) {
    if (!activity.may_hand_off(now)) return false;
    activity.spend_handoff();
    return true;
}

bool take_gesture(UserActivity& activity) {
    if (!activity.may_hand_off_gesture()) return false;
    activity.spend_handoff();
    return true;
}

TEST(UserActivity, OneActionHandsOffOnceAndTheNextActionAgain) {
    UserActivity activity;
    activity.note_action(start);
    EXPECT_TRUE(take(activity, start + 10ms));
    for (int request = 0; request < 49; ++request) EXPECT_FALSE(take(activity, start + 20ms));
    EXPECT_TRUE(activity.acted_recently(start + 20ms));  // a download from the same click is still allowed

    activity.note_action(start + 1s);
    EXPECT_TRUE(take(activity, start + 1s));
    EXPECT_FALSE(take(activity, start + 1s));
}

// A request refused for its address asks but does not spend: the next request of the action still goes.
TEST(UserActivity, ARequestThatOnlyAsksLeavesTheHandOff) {
    UserActivity activity;
    activity.note_action(start);
    for (int refused = 0; refused < 3; ++refused) EXPECT_TRUE(activity.may_hand_off_gesture());
    EXPECT_TRUE(take_gesture(activity));
    EXPECT_FALSE(activity.may_hand_off_gesture());
}

TEST(UserActivity, AnOldActionHandsOffNothing) {
    UserActivity activity;
    activity.note_action(start);
    EXPECT_FALSE(take(activity, start + UserActivity::action_lasts + 1ms));
}

// The engine's gesture outlasts a busy machine's delay, but still counts against the action it came from.
TEST(UserActivity, AGestureHandsOffOncePerActionHoweverLateItComes) {
    UserActivity activity;
    EXPECT_FALSE(take_gesture(activity)) << "no action yet";
    activity.note_action(start);
    EXPECT_TRUE(take_gesture(activity));
    EXPECT_FALSE(take_gesture(activity));
    EXPECT_FALSE(take(activity, start + 1ms)) << "one budget for both kinds of request";

    activity.note_action(start + 1s);
    EXPECT_TRUE(take(activity, start + 1s));
    EXPECT_FALSE(take_gesture(activity));
}

// Each step presses (+) or releases (-) a key; `action` is whether a press was a new action, seen as a fresh
// hand-off after the previous step spent it.
TEST(UserActivity, AKeyHeldDownIsOneActionUntilReleased) {
    struct Step {
        char what;  // '+' press, '-' release, 'f' focus lost
        std::uint32_t key;
        bool action;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"auto-repeat", {{'+', 38, true}, {'+', 38, false}, {'+', 38, false}, {'+', 38, false}}},
        {"press, release, press", {{'+', 38, true}, {'-', 38, false}, {'+', 38, true}}},
        {"a second key while the first is held", {{'+', 50, true}, {'+', 38, true}, {'+', 38, false}}},
        {"the other key's release ends nothing", {{'+', 38, true}, {'-', 50, false}, {'+', 38, false}}},
        {"focus lost while held", {{'+', 38, true}, {'f', 0, false}, {'+', 38, true}}},
    };
    for (const auto& [name, steps] : cases) {
        UserActivity activity;
        auto now = start;
        for (std::size_t n = 0; n < steps.size(); ++n) {
            const Step& step = steps[n];
            now += 50ms;
            if (step.what == '+') {
                activity.note_key_press(step.key, now);
            } else if (step.what == '-') {
                activity.note_key_release(step.key);
            } else {
                activity.forget_held_keys();
            }
            EXPECT_EQ(take(activity, now), step.action) << name << ", step " << n;
        }
    }
}

}  // namespace
