/*
 * Pins down the text form of WindowState: the exact bytes format_window_state writes, and what
 * parse_window_state accepts, adjusts or refuses. Two sample states and their texts serve the
 * write tests and also feed the tables of accepted and refused files. Accepted rows compare the
 * whole state, refused rows the whole error text, and a loop sends states through both functions
 * to show that they come back equal.
 */
#include "toolkit/backend/window_state/window_state.hpp"

#include <gtest/gtest.h>

#include <string>

namespace toolkit::backend {
namespace {

const WindowState typical = {.normal = LogicalRect{240, 90, 1440, 900},
                             .positioned = true,
                             .maximized = false,
                             .fullscreen = false,
                             .zoom = 1.0};
// Key order, spacing and the 1.0 form of the zoom are all part of the expected output. There is no
// final newline here: the write test adds it, while the Typical row parses the text bare, so the
// reader must cope with both. with() searches this string too, so a change here must be matched in
// the refused rows.
const std::string typical_text =
    R"({"format":1,"x":240,"y":90,"width":1440,"height":900,"maximized":false,"fullscreen":false,"zoom":1.0})";

TEST(WindowStateFormat, WritesOneLineOfJson) {
    EXPECT_EQ(format_window_state(typical), typical_text + "\n");
}

// Where a window has no position (Wayland), none is written, and a file without one reads as such.
const WindowState unplaced = {.normal = LogicalRect{0, 0, 1366, 720},
                              .positioned = false,
                              .maximized = false,
                              .fullscreen = false,
                              .zoom = 1.25};
const std::string unplaced_text =
    R"({"format":1,"width":1366,"height":720,"maximized":false,"fullscreen":false,"zoom":1.25})";

TEST(WindowStateFormat, WritesNoPositionForAnUnplacedWindow) {
    EXPECT_EQ(format_window_state(unplaced), unplaced_text + "\n");
}

TEST(WindowStateFormat, ReadsBackWhatItWrites) {
    // Beyond the two samples, these cover negative coordinates, both ends of the coordinate range,
    // a width of 1, and a zoom of 0.3, which has no exact binary form and must be written with
    // enough digits to read back as the same double.
    const WindowState states[] = {
        typical,
        unplaced,
        {.normal = LogicalRect{-1920, -27, 1024, 700},
         .positioned = true,
         .maximized = true,
         .fullscreen = false,
         .zoom = 1.5},
        {.normal = LogicalRect{STATE_COORDINATE_LIMIT, -STATE_COORDINATE_LIMIT, 1, STATE_COORDINATE_LIMIT},
         .positioned = true,
         .maximized = false,
         .fullscreen = true,
         .zoom = 0.3},
    };
    for (const WindowState& state : states) {
        const auto read = parse_window_state(format_window_state(state));
        // ASSERT rather than EXPECT, since the next line dereferences the result and a failed
        // parse holds no state.
        ASSERT_TRUE(read) << read.error().describe();
        EXPECT_EQ(*read, state);
    }
}

struct Accepted {
    std::string name;
    std::string text;
    WindowState expected;
};

class AcceptedStateTest : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedStateTest, Reads) {
    const auto read = parse_window_state(GetParam().text);
    ASSERT_TRUE(read) << read.error().describe();
    EXPECT_EQ(*read, GetParam().expected);
}

// Zoom is brought into range instead of refused: 1e300 is still a finite double and comes down to
// MAX_PAGE_ZOOM, while 0.01 goes up to MIN_PAGE_ZOOM. A zoom written as an integer, such as 2,
// reads as well.
INSTANTIATE_TEST_SUITE_P(
    Files, AcceptedStateTest,
    testing::Values(
        Accepted{"Typical", typical_text, typical}, Accepted{"WithoutPosition", unplaced_text, unplaced},
        Accepted{"SpacedOverLinesInAnyOrder",
                 "{\n \"zoom\": 2,\n \"fullscreen\": false, \"maximized\": true,\n \"height\": 900, "
                 "\"width\": 1440,\n"
                 " \"y\": 90, \"x\": 240, \"format\": 1 }\n",
                 {.normal = LogicalRect{240, 90, 1440, 900},
                  .positioned = true,
                  .maximized = true,
                  .fullscreen = false,
                  .zoom = 2.0}},
        Accepted{
            "UnknownKeysIgnored",
            R"({"format":1,"x":0,"y":0,"width":800,"height":600,"maximized":false,"fullscreen":false,"zoom":1,"monitor":"HDMI-1"})",
            {.normal = LogicalRect{0, 0, 800, 600},
             .positioned = true,
             .maximized = false,
             .fullscreen = false,
             .zoom = 1.0}},
        Accepted{
            "ZoomAboveTheRangeComesDown",
            R"({"format":1,"x":0,"y":0,"width":800,"height":600,"maximized":false,"fullscreen":false,"zoom":1e300})",
            {.normal = LogicalRect{0, 0, 800, 600},
             .positioned = true,
             .maximized = false,
             .fullscreen = false,
             .zoom = toolkit::MAX_PAGE_ZOOM}},
        Accepted{
            "ZoomBelowTheRangeGoesUp",
            R"({"format":1,"x":0,"y":0,"width":800,"height":600,"maximized":false,"fullscreen":false,"zoom":0.01})",
            {.normal = LogicalRect{0, 0, 800, 600},
             .positioned = true,
             .maximized = false,
             .fullscreen = false,
             .zoom = toolkit::MIN_PAGE_ZOOM}}),
    [](const testing::TestParamInfo<Accepted>& info) { return info.param.name; });

struct Refused {
    std::string name;
    std::string text;
    // Must equal describe() character for character, so rewording a message or changing a limit it
    // quotes means changing the rows too.
    std::string reason;
};

class RefusedStateTest : public testing::TestWithParam<Refused> {};

TEST_P(RefusedStateTest, SaysWhy) {
    const auto read = parse_window_state(GetParam().text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().describe(), GetParam().reason);
}

// The typical file with one member's text replaced.
std::string with(const std::string& member, const std::string& replacement) {
    // Edits a copy, so the rows stay independent. member must occur in typical_text exactly as
    // spelled: otherwise find gives npos and replace throws std::out_of_range. To drop a member
    // with an empty replacement, include one of its commas, or the rest is no longer valid JSON.
    std::string text = typical_text;
    const auto at = text.find(member);
    return text.replace(at, member.size(), replacement);
}

// The oversized row is all spaces yet expects the size message, so length has to be checked before
// parsing. 18446744073709551615 is 2^64 - 1, which would become an in-range -1 if converted to a
// signed 64-bit integer before the range check. A null x counts as present with a wrong value. One
// coordinate without the other is an error, whereas both absent means an unplaced window. Zoom 0
// is refused though 0.01 is raised, and 1e999, too large for a double, already fails as JSON.
INSTANTIATE_TEST_SUITE_P(
    DamagedFiles, RefusedStateTest,
    testing::Values(
        Refused{"Empty", "", "not JSON"},
        Refused{"Truncated", typical_text.substr(0, typical_text.size() / 2), "not JSON"},
        Refused{"NulBytes", std::string(16, '\0'), "not JSON"},
        Refused{"Garbage", "\xff\xfe<html>", "not JSON"},
        Refused{"TrailingGarbage", typical_text + "}", "not JSON"},
        Refused{"AnArray", "[1440, 900]", "not a JSON object"}, Refused{"ANumber", "42", "not a JSON object"},
        Refused{"Oversized", std::string(STATE_FILE_LIMIT + 1, ' '), "larger than 4096 bytes"},
        Refused{"OtherFormat", with("\"format\":1", "\"format\":2"), "not of format 1"},
        Refused{"NoFormat", with("\"format\":1,", ""), "not of format 1"},
        Refused{"MissingHeight", with(",\"height\":900", ""), "no \"height\""},
        Refused{"WidthAsText", with("\"width\":1440", "\"width\":\"1440\""),
                "\"width\" is not a whole number from 1 to 1000000"},
        Refused{"WidthFractional", with("\"width\":1440", "\"width\":1440.5"),
                "\"width\" is not a whole number from 1 to 1000000"},
        Refused{"WidthZero", with("\"width\":1440", "\"width\":0"),
                "\"width\" is not a whole number from 1 to 1000000"},
        Refused{"HeightNegative", with("\"height\":900", "\"height\":-900"),
                "\"height\" is not a whole number from 1 to 1000000"},
        Refused{"XHuge", with("\"x\":240", "\"x\":99999999999999999999999"),
                "\"x\" is not a whole number from -1000000 to 1000000"},
        Refused{"YBeyondTheLimit", with("\"y\":90", "\"y\":-1000001"),
                "\"y\" is not a whole number from -1000000 to 1000000"},
        Refused{"XUnsignedHuge", with("\"x\":240", "\"x\":18446744073709551615"),
                "\"x\" is not a whole number from -1000000 to 1000000"},
        Refused{"XNull", with("\"x\":240", "\"x\":null"),
                "\"x\" is not a whole number from -1000000 to 1000000"},
        Refused{"XWithoutY", with("\"y\":90,", ""), "no \"y\""},
        Refused{"YWithoutX", with("\"x\":240,", ""), "no \"x\""},
        Refused{"MaximizedAsNumber", with("\"maximized\":false", "\"maximized\":0"),
                "\"maximized\" is not true or false"},
        Refused{"FullscreenMissing", with(",\"fullscreen\":false", ""), "no \"fullscreen\""},
        Refused{"ZoomAsText", with("\"zoom\":1.0", "\"zoom\":\"150%\""), "\"zoom\" is not a number"},
        Refused{"ZoomZero", with("\"zoom\":1.0", "\"zoom\":0"), "\"zoom\" is not a positive number"},
        Refused{"ZoomOverflowsToInfinity", with("\"zoom\":1.0", "\"zoom\":1e999"), "not JSON"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

}  // namespace
}  // namespace toolkit::backend
