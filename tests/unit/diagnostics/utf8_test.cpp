#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "shell/environment.hpp"

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

class Utf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, Validates) {
    EXPECT_EQ(shell::is_valid_utf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8,
    testing::Values(Utf8Case{"empty", "", true}, Utf8Case{"ascii", "https://app.marbleck.com/", true},
                    Utf8Case{"two_bytes", "\xc3\xa9", true}, Utf8Case{"three_bytes", "\xe2\x82\xac", true},
                    Utf8Case{"four_bytes", "\xf0\x9f\x98\x80", true},
                    Utf8Case{"last_code_point", "\xf4\x8f\xbf\xbf", true},
                    Utf8Case{"before_surrogates", "\xed\x9f\xbf", true},
                    Utf8Case{"after_surrogates", "\xee\x80\x80", true},
                    Utf8Case{"smallest_three_bytes", "\xe0\xa0\x80", true},
                    Utf8Case{"smallest_four_bytes", "\xf0\x90\x80\x80", true},
                    Utf8Case{"lone_continuation", "\x80", false}, Utf8Case{"ff_fe", "\xff\xfe", false},
                    Utf8Case{"overlong_two_bytes", "\xc1\xbf", false},
                    Utf8Case{"overlong_three_bytes", "\xe0\x9f\xbf", false},
                    Utf8Case{"overlong_four_bytes", "\xf0\x8f\xbf\xbf", false},
                    Utf8Case{"surrogate", "\xed\xa0\x80", false},
                    Utf8Case{"above_last_code_point", "\xf4\x90\x80\x80", false},
                    Utf8Case{"f5_lead", "\xf5\x80\x80\x80", false},
                    Utf8Case{"truncated_two_bytes", "a\xc3", false},
                    Utf8Case{"truncated_four_bytes", "\xf0\x9f\x98", false},
                    Utf8Case{"bad_third_byte", "\xe2\x82\x41", false},
                    Utf8Case{"latin1_text", "caf\xe9", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextVariable, AbsentAndNonUtf8AreBothNothing) {
    const shell::Environment environment = [](const char* name) -> const char* {
        const std::string_view wanted(name);
        if (wanted == "TEXT") return "caf\xc3\xa9";
        if (wanted == "BYTES") return "caf\xe9";
        if (wanted == "EMPTY") return "";
        return nullptr;
    };
    EXPECT_EQ(shell::text_variable(environment, "TEXT"), "caf\xc3\xa9");
    EXPECT_EQ(shell::text_variable(environment, "EMPTY"), "");
    EXPECT_EQ(shell::text_variable(environment, "BYTES"), std::nullopt);
    EXPECT_EQ(shell::text_variable(environment, "ABSENT"), std::nullopt);
}

}  // namespace
