/*
 * Checks a limit on downloads that is tied to the user's latest noted action: each action allows a
 * fixed number, and only for as long as it lasts. The tests pass every time in as an argument, so
 * none of them has to wait.
 */
#include "toolkit/backend/downloads/downloads_per_action.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using toolkit::backend::DownloadsPerAction;
using toolkit::backend::UserActivity;
using namespace std::chrono_literals;

const UserActivity::Clock::time_point start{100s};

TEST(DownloadsPerAction, NoneWithoutARecentAction) {
    UserActivity activity;
    DownloadsPerAction downloads;
    EXPECT_FALSE(downloads.take(activity, start));
    activity.note_action(start);
    // One nanosecond past the action's life, with nothing taken yet, so the refusal comes from age
    // and not from the count.
    EXPECT_FALSE(downloads.take(activity, start + UserActivity::action_lasts + 1ns));
}

TEST(DownloadsPerAction, AFewPerActionAndAFreshCountForTheNext) {
    UserActivity activity;
    DownloadsPerAction downloads;
    activity.note_action(start);
    for (std::size_t n = 0; n < DownloadsPerAction::limit; ++n)
        EXPECT_TRUE(downloads.take(activity, start + 1s));
    EXPECT_FALSE(downloads.take(activity, start + 1s));
    EXPECT_FALSE(downloads.take(activity, start + 2s)) << "a refusal frees nothing";
    activity.note_action(start + 3s);
    for (std::size_t n = 0; n < DownloadsPerAction::limit; ++n)
        EXPECT_TRUE(downloads.take(activity, start + 3s));
    EXPECT_FALSE(downloads.take(activity, start + 3s));
}

}  // namespace
