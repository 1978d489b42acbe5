/*
 * Checks the arithmetic that keeps windows on the screen, in logical points and without opening a
 * window. Sizes are cut to a work area and origins moved into it, first for a bare window, then
 * for one with a frame, and last for a saved window that is put back onto whichever monitors now
 * exist. Most tests are tables with one short body, and their rows share the few screens defined
 * at the top.
 */
#include "toolkit/backend/window_state/fitting.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolkit {
namespace {

// Work areas in logical points; the first two sit side by side, as a laptop and a monitor to its right.
const LogicalRect full_hd{0, 0, 1920, 1080};
const LogicalRect small_screen{0, 0, 1024, 600};
// Ends at 27 + 773 = 800, the same bottom edge as `laptop`: that monitor less a strip of 27 at the
// top.
const LogicalRect laptop_with_panel{0, 27, 1280, 773};
// Starts at x = 1280, where the laptop ends, so that one window can lie across both.
const LogicalRect right_monitor{1280, 0, 2560, 1440};

struct FitCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique there and hold only letters, digits and underscores. The same goes for the other
    // tables that pass such a lambda.
    std::string name;
    Size wanted;
    Size area;
    Size expected;
};

class FitSizeTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitSizeTest, NoLargerThanTheArea) {
    const FitCase& c = GetParam();
    EXPECT_EQ(fit_size(c.wanted, c.area), c.expected);
}

// Each side is cut on its own and the proportions are not kept: 1440 by 500 in 1280 by 800 gives
// 1280 by 500. An area of 0 by 0 leaves the size alone rather than shrinking the window to
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FitSizeTest,
    testing::Values(FitCase{"FitsUnchanged", {1440, 900}, {1920, 1080}, {1440, 900}},
                    FitCase{"ExactFitUnchanged", {1024, 600}, {1024, 600}, {1024, 600}},
                    FitCase{"MainMinimumOnSmallScreen", {1024, 700}, {1024, 600}, {1024, 600}},
                    FitCase{"MainOnScaleTwoQuadHd", {1440, 900}, {1280, 800}, {1280, 800}},
                    FitCase{"OnlyWidthTooLarge", {1440, 500}, {1280, 800}, {1280, 500}},
                    FitCase{"EmptyAreaChangesNothing", {1440, 900}, {0, 0}, {1440, 900}}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

struct InsideCase {
    std::string name;
    LogicalPoint origin;
    Size size;
    LogicalRect area;
    LogicalPoint expected;
};

class KeepInsideTest : public testing::TestWithParam<InsideCase> {};

TEST_P(KeepInsideTest, MovesAsLittleAsItMust) {
    const InsideCase& c = GetParam();
    EXPECT_EQ(keep_inside(c.origin, c.size, c.area), c.expected);
}

// The furthest origin is the area's far edge less the size: 1920 - 800 = 1120 and 1080 - 600 =
// 480. A width of 2000 would give -80, and there the near edge wins, so the window starts at 0 and
// runs over on the right. Limits count from the area's own origin, so on the right monitor x =
// 1200 becomes 1280, not 0.
INSTANTIATE_TEST_SUITE_P(
    Origins, KeepInsideTest,
    testing::Values(InsideCase{"AlreadyInside", {100, 50}, {800, 600}, full_hd, {100, 50}},
                    InsideCase{"LeftOfTheArea", {-160, 50}, {800, 600}, full_hd, {0, 50}},
                    InsideCase{"PastTheBottomRight", {1500, 900}, {800, 600}, full_hd, {1120, 480}},
                    InsideCase{"UnderAPanel", {10, 0}, {800, 600}, laptop_with_panel, {10, 27}},
                    InsideCase{"TooLargeStartsAtTheEdge", {40, 40}, {2000, 600}, full_hd, {0, 40}},
                    InsideCase{"SecondMonitorOffset", {1200, -20}, {800, 600}, right_monitor, {1280, 0}}),
    [](const testing::TestParamInfo<InsideCase>& info) { return info.param.name; });

struct CentredCase {
    std::string name;
    // The window is centred on the whole monitor and then kept inside `area`, which is smaller
    // when a panel takes some of the screen.
    LogicalRect monitor;
    LogicalRect area;
    Size inner;
    std::int32_t scale;
    LogicalPoint expected;
};

class CentredInTest : public testing::TestWithParam<CentredCase> {};

TEST_P(CentredInTest, CentresWhereItFitsAndStaysInside) {
    const CentredCase& c = GetParam();
    EXPECT_EQ(centred_in(c.monitor, c.area, c.inner, c.scale), c.expected);
}

const LogicalRect laptop{0, 0, 1280, 800};

// Halves round down, also at a scale of 2: (1280 - 421) / 2 = 429.5 gives 429. Below a panel, a
// height of 300 centres at (800 - 300) / 2 = 250, already clear of 27, so it stays; a height of
// 773 centres at 13 and is moved to 27. A window of 1441 on a width of 1280 would start left of
// the screen and is put at 0.
INSTANTIATE_TEST_SUITE_P(
    Areas, CentredInTest,
    testing::Values(
        // Wherever the centred window lies in the work area, the result is exactly centred_origin's.
        CentredCase{"MainOnFullHd", full_hd, full_hd, {1440, 900}, 1, {240, 90}},
        CentredCase{"BootOnFullHd", full_hd, full_hd, {420, 300}, 1, {750, 390}},
        CentredCase{"BootOnScaleTwo", full_hd, full_hd, {420, 300}, 2, {750, 390}},
        CentredCase{
            "OddRemainderAtScaleTwo", {0, 0, 1280, 720}, {0, 0, 1280, 720}, {421, 301}, 2, {429, 209}},
        CentredCase{"OnTheRightMonitor", right_monitor, right_monitor, {1440, 900}, 1, {1840, 270}},
        // A panel at the top that the centred window clears: still the middle of the whole monitor.
        CentredCase{"PanelNotInTheWay", laptop, laptop_with_panel, {420, 300}, 1, {430, 250}},
        // One that it does not clear: moved down just below it.
        CentredCase{"PanelInTheWay", laptop, laptop_with_panel, {1280, 773}, 1, {0, 27}},
        // Fitted to the area first, the window fills it exactly.
        CentredCase{"FittedMainOnSmallScreen", small_screen, small_screen, {1024, 600}, 1, {0, 0}},
        CentredCase{"FittedMainAtScaleTwo", laptop, laptop, {1280, 800}, 2, {0, 0}},
        // Not fitted (a window that cannot be resized): its top-left stays on the area.
        CentredCase{"LargerThanTheAreaStartsAtItsOrigin", laptop, laptop, {1441, 900}, 1, {0, 0}},
        CentredCase{"TallerThanAPanelledArea", laptop, laptop_with_panel, {420, 900}, 1, {430, 27}}),
    [](const testing::TestParamInfo<CentredCase>& info) { return info.param.name; });

// Borders of 1 and a title bar of 19 above, as a common window manager theme draws them.
const FrameInsets thin_frame{1, 1, 20, 1};

struct FramedCase {
    std::string name;
    // The window's size without its frame, while the origin below is that of the frame's top-left
    // corner. The expected value pairs the two in the same way.
    Size inner;
    LogicalPoint frame_origin;
    FrameInsets insets;
    LogicalRect area;
    Framed expected;
    // Last with a default, so that only the rows for a fixed size have to give it. When false, the
    // size must come back unchanged and only the origin may move.
    bool resizable = true;
};

class FitFramedTest : public testing::TestWithParam<FramedCase> {};

TEST_P(FitFramedTest, FrameAndWindowFitTogether) {
    const FramedCase& c = GetParam();
    EXPECT_EQ(fit_framed(c.inner, c.resizable, c.frame_origin, c.insets, c.area), c.expected);
}

// The thin frame adds 1 + 1 = 2 to the width and 20 + 1 = 21 to the height. An 800 by 500 window
// therefore takes 802 by 521, and on 1024 by 600 its frame can start no further than 222, 79. In
// the last row the insets alone, 1200 by 800, exceed the screen: no room is left to fit into, so
// the size stays as it was instead of going below zero, and the frame starts at the area's origin.
INSTANTIATE_TEST_SUITE_P(
    Frames, FitFramedTest,
    testing::Values(
        FramedCase{"FitsUnchanged", {1440, 900}, {240, 90}, thin_frame, full_hd, {{1440, 900}, {240, 90}}},
        FramedCase{"NoFrameFillsTheArea", {1024, 600}, {0, 0}, {}, small_screen, {{1024, 600}, {0, 0}}},
        // 1024 - 2 by 600 - 21, the frame then wholly on the screen.
        FramedCase{"SmallScreenLeavesRoomForTheFrame",
                   {1024, 600},
                   {0, 0},
                   thin_frame,
                   small_screen,
                   {{1022, 579}, {0, 0}}},
        FramedCase{"PushedBackFromTheBottomRight",
                   {800, 500},
                   {500, 300},
                   thin_frame,
                   small_screen,
                   {{800, 500}, {222, 79}}},
        FramedCase{
            "UnderAPanel", {1280, 773}, {0, 27}, thin_frame, laptop_with_panel, {{1278, 752}, {0, 27}}},
        FramedCase{"NotResizableOnlyMoves",
                   {1024, 600},
                   {0, 0},
                   thin_frame,
                   small_screen,
                   {{1024, 600}, {0, 0}},
                   false},
        FramedCase{"NotResizableMovedInside",
                   {420, 300},
                   {800, 400},
                   thin_frame,
                   small_screen,
                   {{420, 300}, {602, 279}},
                   false},
        FramedCase{"FrameLargerThanTheArea",
                   {100, 100},
                   {5, 5},
                   {600, 600, 400, 400},
                   small_screen,
                   {{100, 100}, {0, 0}}}),
    [](const testing::TestParamInfo<FramedCase>& info) { return info.param.name; });

// The minimum has to give way too, since 700 high can never be met in the 600 - 21 = 579 that the
// small screen leaves. Full HD leaves 1918 by 1059, so there it stays.
TEST(FitFramedMinimum, LeavesRoomForTheFrame) {
    EXPECT_EQ(fit_framed_minimum({1024, 700}, thin_frame, small_screen), (Size{1022, 579}));
    EXPECT_EQ(fit_framed_minimum({1024, 700}, thin_frame, full_hd), (Size{1024, 700}));
}

struct RestoreCase {
    std::string name;
    LogicalRect saved;
    std::vector<LogicalRect> areas;
    // Index into `areas` of the one to use when the saved window touches none of them; it need not
    // be the first.
    std::size_t fallback;
    // Without a value, the saved size has no lower bound.
    std::optional<Size> minimum;
    std::optional<LogicalRect> expected;
};

class RestoreOntoTest : public testing::TestWithParam<RestoreCase> {};

// A saved window as the backends put it back: onto the area it belongs to, then into it.
std::optional<LogicalRect> restore_onto(const LogicalRect& saved, const std::vector<LogicalRect>& areas,
                                        std::size_t fallback, std::optional<Size> minimum) {
    // An index, or nothing when there are no areas or the fallback is out of range. The latter
    // holds even if the window lies on an existing area, as in the FallbackOutOfRange row. The
    // check has to come before areas[*area], which does no bounds check of its own.
    const auto area = area_for(saved, areas, fallback);
    if (!area) return std::nullopt;
    return restore_into(saved, areas[*area], minimum);
}

TEST_P(RestoreOntoTest, LandsOnAMonitorThatExists) {
    const RestoreCase& c = GetParam();
    EXPECT_EQ(restore_onto(c.saved, c.areas, c.fallback, c.minimum), c.expected);
}

const Size main_minimum{1024, 700};

// The straddling window has 1280 - 1000 = 280 of its width on the laptop and 1160 on the right
// monitor, so it moves to x = 1280 and keeps its y. The area outranks the minimum: on the 1024 by
// 600 screen the result is 600 high although the minimum is 700. In the row of huge values, origin
// plus size does not fit in 32 bits, so a sum that wrapped round could appear to touch the screen;
// the right result is the fallback, filled completely.
INSTANTIATE_TEST_SUITE_P(
    Monitors, RestoreOntoTest,
    testing::Values(RestoreCase{"UnchangedWhereItWas",
                                {100, 80, 1200, 800},
                                {full_hd},
                                0,
                                main_minimum,
                                LogicalRect{100, 80, 1200, 800}},
                    RestoreCase{"OnTheSecondMonitor",
                                {1400, 100, 1440, 900},
                                {laptop_with_panel, right_monitor},
                                0,
                                main_minimum,
                                LogicalRect{1400, 100, 1440, 900}},
                    // Mostly on the right monitor: it goes there, moved wholly onto it.
                    RestoreCase{"StraddlingGoesToTheLargerShare",
                                {1000, 100, 1440, 900},
                                {laptop_with_panel, right_monitor},
                                0,
                                main_minimum,
                                LogicalRect{1280, 100, 1440, 900}},
                    // The right monitor is gone: back onto the primary, fitted and inside.
                    RestoreCase{"MonitorGoneFallsBackToThePrimary",
                                {2000, 300, 1440, 900},
                                {laptop_with_panel},
                                0,
                                main_minimum,
                                LogicalRect{0, 27, 1280, 773}},
                    RestoreCase{"FallbackIsThePrimaryNotTheFirst",
                                {-5000, -5000, 800, 600},
                                {right_monitor, full_hd},
                                1,
                                std::nullopt,
                                LogicalRect{0, 0, 800, 600}},
                    // A screen that became smaller keeps all of the window on it.
                    RestoreCase{"ScreenNowSmaller",
                                {300, 200, 1440, 900},
                                {small_screen},
                                0,
                                main_minimum,
                                LogicalRect{0, 0, 1024, 600}},
                    // A saved size below the minimum (an older, smaller minimum) grows to it.
                    RestoreCase{"BelowTheMinimumGrows",
                                {10, 10, 500, 400},
                                {full_hd},
                                0,
                                main_minimum,
                                LogicalRect{10, 10, 1024, 700}},
                    RestoreCase{"FarAwayHugeValuesDoNotOverflow",
                                {INT32_MAX, INT32_MAX, UINT32_MAX, UINT32_MAX},
                                {full_hd},
                                0,
                                main_minimum,
                                LogicalRect{0, 0, 1920, 1080}},
                    RestoreCase{"NoMonitorAtAll", {0, 0, 800, 600}, {}, 0, main_minimum, std::nullopt},
                    RestoreCase{
                        "FallbackOutOfRange", {0, 0, 800, 600}, {full_hd}, 1, main_minimum, std::nullopt}),
    [](const testing::TestParamInfo<RestoreCase>& info) { return info.param.name; });

}  // namespace
}  // namespace toolkit
