/*
 * Replays short sequences of window events on a MaximisedChoice and checks what remembered() says
 * after the last one. Each table row gives the constructor flag, the steps in order and the
 * expected answer, and one parameterised body turns the steps into calls. Together the rows hold
 * that a maximise counts once the window has been seen at normal size or was restored maximised,
 * and that leaving the state clears it.
 */
#include "toolkit/backend/window_state/maximised_choice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolkit::backend {
namespace {

enum class Step { maximised, unmaximised, normal_size };

struct ChoiceCase {
    std::string name;
    bool restored_maximised;
    std::vector<Step> steps;
    bool remembered;
};

class MaximisedChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(MaximisedChoiceTest, KeepsOnlyTheUsersMaximise) {
    MaximisedChoice choice(GetParam().restored_maximised);
    for (const Step step : GetParam().steps) {
        if (step == Step::normal_size)
            choice.seen_at_normal_size();
        else
            choice.state_changed(step == Step::maximised);
    }
    EXPECT_EQ(choice.remembered(), GetParam().remembered);
}

using enum Step;
// The flag alone is not enough: true with no steps expects false, true with {maximised} expects
// true. With the flag false, a maximise counts only if a normal_size step came before it.
INSTANTIATE_TEST_SUITE_P(
    Windows, MaximisedChoiceTest,
    testing::Values(
        // A screen smaller than the size asked for: the compositor maximises the window as it first shows it.
        ChoiceCase{"MaximisedByTheManagerAtFirstShow", false, {maximised}, false},
        ChoiceCase{"MaximisedByTheUserAfterItShowed", false, {normal_size, maximised}, true},
        ChoiceCase{"RestoredMaximised", true, {maximised}, true},
        ChoiceCase{"RestoredMaximisedBeforeTheStateArrives", true, {}, false},
        ChoiceCase{"ManagersMaximiseLeftByTheUser", false, {maximised, unmaximised, normal_size}, false},
        ChoiceCase{"ManagersMaximiseLeftThenTheUsersOwn",
                   false,
                   {maximised, unmaximised, normal_size, maximised},
                   true},
        ChoiceCase{"RestoredMaximisedThenLeft", true, {maximised, unmaximised, normal_size}, false},
        ChoiceCase{"UsersMaximiseLeft", false, {normal_size, maximised, unmaximised}, false},
        ChoiceCase{"NeverMaximised", false, {normal_size}, false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace toolkit::backend
