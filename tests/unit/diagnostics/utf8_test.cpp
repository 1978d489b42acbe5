#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "shell/environment.hpp"

namespace {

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
