/*
 * Checks the page zoom stepping of toolkit::zoomed_in and toolkit::zoomed_out. A table feeds
 * single levels to both functions, among them levels between steps, out of range and not finite. A
 * separate walk then feeds each result back in, from the smallest level to the largest and down
 * again, so rounding errors that build up over many steps would show.
 */
#include "toolkit/backend/page/page_zoom.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct ZoomCase {
    const char* name;
    double level;
    double in;
    double out;
};

class ZoomSteps : public testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomSteps, InAndOut) {
    EXPECT_DOUBLE_EQ(toolkit::zoomed_in(GetParam().level), GetParam().in);
    EXPECT_DOUBLE_EQ(toolkit::zoomed_out(GetParam().level), GetParam().out);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// A level between steps goes to the neighbouring step: 1.25 gives 1.3 and 1.2, not 1.35 and 1.15.
// Outside the range both directions give the nearer end, and NaN or an infinity gives 1.0.
INSTANTIATE_TEST_SUITE_P(
    Levels, ZoomSteps,
    testing::Values(ZoomCase{"ActualSize", 1.0, 1.1, 0.9},
                    // 1.1 and 0.9 are not exact in binary: they still count as steps, not as just below one.
                    ZoomCase{"OneStepUp", 1.1, 1.2, 1.0}, ZoomCase{"OneStepDown", 0.9, 1.0, 0.8},
                    ZoomCase{"ThreeTenthsSum", 0.1 + 0.2 + 1.0, 1.4, 1.2},
                    ZoomCase{"BetweenSteps", 1.25, 1.3, 1.2}, ZoomCase{"JustAboveAStep", 1.2000001, 1.3, 1.2},
                    ZoomCase{"Smallest", 0.3, 0.4, 0.3}, ZoomCase{"Largest", 3.0, 3.0, 2.9},
                    ZoomCase{"BelowSmallest", 0.05, 0.3, 0.3}, ZoomCase{"AboveLargest", 7.5, 3.0, 3.0},
                    ZoomCase{"Zero", 0.0, 0.3, 0.3}, ZoomCase{"Negative", -2.0, 0.3, 0.3},
                    ZoomCase{"Huge", 1e300, 3.0, 3.0}, ZoomCase{"NotANumber", NaN, 1.0, 1.0},
                    ZoomCase{"Infinite", INF, 1.0, 1.0}, ZoomCase{"NegativeInfinite", -INF, 1.0, 1.0}),
    [](const testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST(ZoomSteps, WalkFromSmallestToLargestInTwentySevenSteps) {
    double level = toolkit::MIN_PAGE_ZOOM;
    int steps = 0;
    // At the end of the range the function returns its argument unchanged, and that exact equality
    // stops the loop.
    while (toolkit::zoomed_in(level) != level) {
        level = toolkit::zoomed_in(level);
        ++steps;
        // Levels are tenths, so ten times the level must stay close to a whole number.
        EXPECT_NEAR(level * 10, std::round(level * 10), 1e-9) << level;
    }
    EXPECT_EQ(steps, 27);
    EXPECT_DOUBLE_EQ(level, toolkit::MAX_PAGE_ZOOM);
    while (toolkit::zoomed_out(level) != level) level = toolkit::zoomed_out(level), --steps;
    EXPECT_EQ(steps, 0);
    EXPECT_DOUBLE_EQ(level, toolkit::MIN_PAGE_ZOOM);
}

}  // namespace
