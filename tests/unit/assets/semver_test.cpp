/*
 * Runs the version parser over two tables. One pairs accepted texts with the fields they must
 * yield and requires formatting the result to give the same text back; the other pairs rejected
 * texts with the error kind each must produce. A row reaches its test body through GetParam, and
 * its name becomes part of the test's name. The last test takes no table and checks that the error
 * kinds can be told apart by their texts.
 */
#include "assets/semver.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using assets::SemVer;
using assets::SemVerError;

struct ValidCase {
    // Becomes the test's name suffix, so it must be non-empty, unique within its table and made of
    // letters, digits and underscores; GoogleTest refuses other names.
    const char* name;
    const char* text;
    // The rows fill this in the order major, minor, patch, pre_release, build, so a reordering of
    // those fields would shift the expectations.
    SemVer expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValidCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const ValidCase& c, std::ostream* os) {
    *os << c.text;
}

class SemVerValid : public testing::TestWithParam<ValidCase> {};

TEST_P(SemVerValid, ParsesAndFormatsBackUnchanged) {
    const auto& c = GetParam();
    const auto parsed = assets::parse_semver(c.text);
    // An assertion that ends the test, because the lines below dereference the result. The message
    // is evaluated on failure alone, when there is an error to read.
    ASSERT_TRUE(parsed.has_value()) << assets::describe(parsed.error());
    EXPECT_EQ(parsed->major, c.expected.major);
    EXPECT_EQ(parsed->minor, c.expected.minor);
    EXPECT_EQ(parsed->patch, c.expected.patch);
    EXPECT_EQ(parsed->pre_release, c.expected.pre_release);
    EXPECT_EQ(parsed->build, c.expected.build);
    // The round trip needs identifiers kept as text: "1.0.0+001.0002" must come back with its
    // zeros, which a conversion to numbers would lose.
    EXPECT_EQ(assets::to_string(*parsed), c.text);
}

// 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit value. "0a" and "00b" may begin
// with zero because they contain a letter, and build identifiers may do so even when they are all
// digits. In "1.2.3+a-b" the plus comes first, so the hyphen belongs to the build.
INSTANTIATE_TEST_SUITE_P(
    Table, SemVerValid,
    testing::Values(ValidCase{"package_version", "0.2.1", {0, 2, 1, "", ""}},
                    ValidCase{"zeros", "0.0.0", {0, 0, 0, "", ""}},
                    ValidCase{"largest_components",
                              "18446744073709551615.18446744073709551615.18446744073709551615",
                              {18446744073709551615u, 18446744073709551615u, 18446744073709551615u, "", ""}},
                    ValidCase{"pre_release_word", "1.0.0-alpha", {1, 0, 0, "alpha", ""}},
                    ValidCase{"pre_release_dotted", "1.0.0-x.7.z.92", {1, 0, 0, "x.7.z.92", ""}},
                    ValidCase{"pre_release_zero", "1.0.0-0.3.7", {1, 0, 0, "0.3.7", ""}},
                    ValidCase{"pre_release_hyphens", "1.0.0-x-y-z.--", {1, 0, 0, "x-y-z.--", ""}},
                    ValidCase{
                        "pre_release_alphanumeric_leading_zero", "1.0.0-0a.00b", {1, 0, 0, "0a.00b", ""}},
                    ValidCase{"build_only", "1.0.0+20130313144700", {1, 0, 0, "", "20130313144700"}},
                    ValidCase{"build_leading_zeros", "1.0.0+001.0002", {1, 0, 0, "", "001.0002"}},
                    ValidCase{"build_with_hyphens",
                              "1.0.0+21AF26D3----117B344092BD",
                              {1, 0, 0, "", "21AF26D3----117B344092BD"}},
                    ValidCase{"pre_release_and_build",
                              "1.0.0-beta.11+exp.sha.5114f85",
                              {1, 0, 0, "beta.11", "exp.sha.5114f85"}},
                    ValidCase{"hyphen_in_build_is_not_pre_release", "1.2.3+a-b", {1, 2, 3, "", "a-b"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct InvalidCase {
    const char* name;
    const char* text;
    SemVerError expected;
};

// The quotes keep an empty text and leading or trailing spaces visible in a failure message.
void PrintTo(const InvalidCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class SemVerInvalid : public testing::TestWithParam<InvalidCase> {};

TEST_P(SemVerInvalid, IsRejectedWithItsKind) {
    const auto& c = GetParam();
    const auto parsed = assets::parse_semver(c.text);
    // If the text was accepted after all, the message shows the version it was read as.
    ASSERT_FALSE(parsed.has_value()) << assets::to_string(*parsed);
    EXPECT_EQ(parsed.error(), c.expected) << assets::debug_name(parsed.error());
}

// The rows also fix which error wins. "1.+2.3" has its plus after "1.", which leaves fewer than
// three components, hence invalid_core; "1..3" has three with an empty one, hence invalid_number.
// 18446744073709551616 is one more than 64 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, SemVerInvalid,
    testing::Values(InvalidCase{"empty", "", SemVerError::invalid_core},
                    InvalidCase{"one_component", "1", SemVerError::invalid_core},
                    InvalidCase{"two_components", "1.2", SemVerError::invalid_core},
                    InvalidCase{"four_components", "1.2.3.4", SemVerError::invalid_core},
                    InvalidCase{"starts_with_hyphen", "-1.2.3", SemVerError::invalid_core},
                    InvalidCase{"empty_component", "1..3", SemVerError::invalid_number},
                    InvalidCase{"trailing_dot", "1.2.", SemVerError::invalid_number},
                    InvalidCase{"letters", "a.b.c", SemVerError::invalid_number},
                    InvalidCase{"v_prefix", "v1.2.3", SemVerError::invalid_number},
                    InvalidCase{"leading_space", " 1.2.3", SemVerError::invalid_number},
                    InvalidCase{"trailing_space", "1.2.3 ", SemVerError::invalid_number},
                    InvalidCase{"sign", "1.+2.3", SemVerError::invalid_core},
                    InvalidCase{"leading_zero_major", "01.2.3", SemVerError::leading_zero},
                    InvalidCase{"leading_zero_minor", "1.02.3", SemVerError::leading_zero},
                    InvalidCase{"leading_zero_patch", "1.2.00", SemVerError::leading_zero},
                    InvalidCase{"major_overflow", "18446744073709551616.0.0", SemVerError::number_too_large},
                    InvalidCase{"patch_overflow", "0.0.99999999999999999999", SemVerError::number_too_large},
                    InvalidCase{"empty_pre_release", "1.2.3-", SemVerError::empty_identifier},
                    InvalidCase{"empty_build", "1.2.3+", SemVerError::empty_identifier},
                    InvalidCase{"empty_pre_release_before_build", "1.2.3-+b", SemVerError::empty_identifier},
                    InvalidCase{"empty_inner_identifier", "1.2.3-a..b", SemVerError::empty_identifier},
                    InvalidCase{"trailing_dot_in_build", "1.2.3+b.", SemVerError::empty_identifier},
                    InvalidCase{"numeric_pre_release_leading_zero", "1.2.3-01", SemVerError::leading_zero},
                    InvalidCase{"numeric_pre_release_leading_zero_later", "1.2.3-a.007",
                                SemVerError::leading_zero},
                    InvalidCase{"underscore", "1.2.3-a_b", SemVerError::invalid_character},
                    InvalidCase{"second_plus", "1.2.3+a+b", SemVerError::invalid_character},
                    InvalidCase{"non_ascii", "1.2.3-\xc3\xa9", SemVerError::invalid_character}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SemVerError, EveryKindHasItsOwnTexts) {
    // Written out by hand: a new kind is not covered until it is added here.
    const SemVerError kinds[] = {SemVerError::invalid_core,     SemVerError::invalid_number,
                                 SemVerError::leading_zero,     SemVerError::number_too_large,
                                 SemVerError::empty_identifier, SemVerError::invalid_character};
    for (auto a : kinds) {
        EXPECT_FALSE(assets::describe(a).empty());
        for (auto b : kinds) {
            // A kind's texts equal themselves, so comparing it with itself would fail the checks
            // below.
            if (a == b) continue;
            EXPECT_NE(assets::describe(a), assets::describe(b));
            EXPECT_NE(assets::debug_name(a), assets::debug_name(b));
        }
    }
}

}  // namespace
