/*
 * Checks which activation tokens are fit to pass on, and which of two launch tokens is chosen. The
 * first table feeds single strings to the check and expects either the same string or nothing. The
 * second gives a launch both tokens and expects the first usable one, so it builds on the rules
 * the first table sets.
 */
#include "toolkit/backend/single_instance/activation_token.hpp"

#include <gtest/gtest.h>

#include <string>

namespace toolkit::backend {
namespace {

struct TokenCase {
    std::string name;
    std::string text;
    // True when the text must come back unchanged, false when the check must return nothing.
    bool kept;
};

class ActivationTokenTest : public testing::TestWithParam<TokenCase> {};

// ASSERT_TRUE ends the test before an empty optional could be dereferenced.
TEST_P(ActivationTokenTest, KeepsOnlyATokenThatCanBePassedOn) {
    const auto checked = checked_activation_token(GetParam().text);
    if (GetParam().kept) {
        ASSERT_TRUE(checked);
        EXPECT_EQ(*checked, GetParam().text);
    } else {
        EXPECT_FALSE(checked);
    }
}

// Accepted characters run from "!" to "~": the space just below and the delete character just
// above are refused, as are bytes beyond ASCII. A length of ACTIVATION_TOKEN_LIMIT passes and one
// more fails. NulInside gives its length of 6 because the string would otherwise end at the NUL as
// "tok".
INSTANTIATE_TEST_SUITE_P(
    Tokens, ActivationTokenTest,
    testing::Values(TokenCase{"Uuid", "3f2a9c1e-7b4d-4e8a-9f01-2c3d4e5f6a7b", true},
                    TokenCase{"StartupId", "gnome-shell/Marbleck/4242-1-host_TIME123456", true},
                    TokenCase{"EveryPrintableCharacter", "!\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~", true},
                    TokenCase{"AtTheLimit", std::string(ACTIVATION_TOKEN_LIMIT, 'a'), true},
                    TokenCase{"Empty", "", false},
                    TokenCase{"OneOverTheLimit", std::string(ACTIVATION_TOKEN_LIMIT + 1, 'a'), false},
                    TokenCase{"Space", "two words", false},
                    TokenCase{"LineFeed", "token\nX-Injected: 1", false}, TokenCase{"Tab", "to\tken", false},
                    TokenCase{"Delete", "token\x7f", false},
                    TokenCase{"NulInside", std::string("tok\0en", 6), false},
                    TokenCase{"Utf8", "t\xc3\xb6ken", false}, TokenCase{"InvalidByte", "token\xff", false}),
    [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

struct LaunchCase {
    std::string name;
    std::string activation_token;
    std::string startup_id;
    // The token the launch should present, or none when neither input is usable.
    std::optional<std::string> presented_with;
};

class LaunchTokenTest : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchTokenTest, PrefersAUsableWaylandToken) {
    EXPECT_EQ(launch_activation_token(GetParam().activation_token, GetParam().startup_id),
              GetParam().presented_with);
}

// An empty string stands for a token that was not given. A bad first token, here one with a space,
// does not spoil the launch: the startup id is used instead. BothBad fails by a line feed on one
// side and by length on the other.
INSTANTIATE_TEST_SUITE_P(
    Launches, LaunchTokenTest,
    testing::Values(LaunchCase{"Both", "wayland-token", "x11-id_TIME1", "wayland-token"},
                    LaunchCase{"WaylandOnly", "wayland-token", "", "wayland-token"},
                    LaunchCase{"StartupIdOnly", "", "x11-id_TIME1", "x11-id_TIME1"},
                    LaunchCase{"BadWaylandTokenFallsBack", "bad token", "x11-id_TIME1", "x11-id_TIME1"},
                    LaunchCase{"BothBad", "bad\ntoken", std::string(ACTIVATION_TOKEN_LIMIT + 1, 'x'),
                               std::nullopt},
                    LaunchCase{"Neither", "", "", std::nullopt}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return info.param.name; });

}  // namespace
}  // namespace toolkit::backend
