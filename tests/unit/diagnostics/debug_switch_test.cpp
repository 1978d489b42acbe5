#include "shell/debug_switch.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct SwitchCase {
    const char* name;
    std::optional<std::string> value;  // none: the variable is unset
    bool enabled;
};

class DebugSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(DebugSwitch, ReadsTheVariable) {
    const auto& c = GetParam();
    std::vector<std::string> asked;
    const shell::Environment environment = [&](const char* name) -> const char* {
        asked.emplace_back(name);
        return c.value ? c.value->c_str() : nullptr;
    };
    EXPECT_EQ(shell::read_debug_switch(environment), c.enabled);
    EXPECT_EQ(asked, std::vector<std::string>{"MARBLECK_DESKTOP_DEBUG"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, DebugSwitch,
    testing::Values(SwitchCase{"unset", std::nullopt, false}, SwitchCase{"empty", "", false},
                    SwitchCase{"zero", "0", false}, SwitchCase{"one", "1", true},
                    SwitchCase{"double_zero", "00", true}, SwitchCase{"space_then_zero", " 0", true},
                    SwitchCase{"zero_then_space", "0 ", true}, SwitchCase{"false_word", "false", true},
                    SwitchCase{"off_word", "off", true}, SwitchCase{"no_word", "no", true},
                    SwitchCase{"true_word", "true", true}, SwitchCase{"space", " ", true},
                    SwitchCase{"non_ascii", "\xc3\xa9", true}, SwitchCase{"not_utf8", "\xff\xfe", false},
                    SwitchCase{"zero_then_invalid_byte", "0\x80", false},
                    SwitchCase{"overlong_zero", "\xc0\xb0", false},
                    SwitchCase{"lone_surrogate", "\xed\xa0\x80", false}),
    [](const auto& info) { return std::string(info.param.name); });

// debug_enabled() keeps its first answer for the life of the process, so each of these runs in a
// process of its own (a re-executed test binary, not a fork that would inherit the answer).
class DebugEnabledDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Exits 0 when every call gave `expected`.
[[noreturn]] void first_read_then_change(const char* first, const char* later, bool expected) {
    if (first) {
        setenv("MARBLECK_DESKTOP_DEBUG", first, 1);
    } else {
        unsetenv("MARBLECK_DESKTOP_DEBUG");
    }
    bool same = shell::debug_enabled() == expected;
    if (later) {
        setenv("MARBLECK_DESKTOP_DEBUG", later, 1);
    } else {
        unsetenv("MARBLECK_DESKTOP_DEBUG");
    }
    same = same && shell::debug_enabled() == expected;
    std::exit(same ? 0 : 1);
}

TEST_F(DebugEnabledDeathTest, KeepsTheFirstValueRead) {
    EXPECT_EXIT(first_read_then_change("1", "0", true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(first_read_then_change("0", "1", false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(first_read_then_change(nullptr, "1", false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(first_read_then_change("\xff\xfe", "1", false), testing::ExitedWithCode(0), "");
}

[[noreturn]] void many_first_callers() {
    setenv("MARBLECK_DESKTOP_DEBUG", "yes", 1);
    std::vector<char> answers(16, 0);
    std::vector<std::thread> threads;
    for (auto& answer : answers) {
        threads.emplace_back([&answer] { answer = shell::debug_enabled() ? 1 : 2; });
    }
    for (auto& thread : threads) thread.join();
    for (char answer : answers) {
        if (answer != 1) std::exit(1);
    }
    std::exit(0);
}

TEST_F(DebugEnabledDeathTest, ConcurrentFirstCallsAgree) {
    EXPECT_EXIT(many_first_callers(), testing::ExitedWithCode(0), "");
}

}  // namespace
