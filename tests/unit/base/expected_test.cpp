/*
 * Checks that forward_error carries a failure into an Expected of another value type, both by
 * moving from a result that is given up and by copying from a const one that keeps its error.
 */
#include "base/expected.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A failure that can only move, so a copy on the way would not compile.
using Owned = std::unique_ptr<std::string>;

base::Expected<int, Owned> fails_with(const char* text) {
    return base::Unexpected{std::make_unique<std::string>(text)};
}

base::Expected<std::string, Owned> passes_on(const char* text) {
    auto number = fails_with(text);
    // The move lets the unique_ptr leave number, which this path does not read again.
    if (!number) return base::forward_error(std::move(number));
    return std::to_string(*number);
}

TEST(ForwardError, CarriesTheFailureToAnotherValueType) {
    const auto forwarded = passes_on("no number");
    ASSERT_FALSE(forwarded);
    EXPECT_EQ(*forwarded.error(), "no number");
}

TEST(ForwardError, CopiesFromAResultThatStays) {
    // Const, so its error cannot be moved out.
    const base::Expected<int, std::string> kept = base::Unexpected{std::string("bad")};
    const base::Expected<void, std::string> forwarded = base::forward_error(kept);
    ASSERT_FALSE(forwarded);
    EXPECT_EQ(forwarded.error(), "bad");
    EXPECT_EQ(kept.error(), "bad");
}

}  // namespace
