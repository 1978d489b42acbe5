/*
 * Checks where a window of a given inner size is placed to sit in the middle of a monitor. Each
 * row is one call of centred_origin with its exact result, and the rows concentrate on rounding,
 * scale and monitor origin.
 */
#include "toolkit/backend/window_state/centring.hpp"

#include <gtest/gtest.h>

#include <string>

namespace toolkit {
namespace {

// The monitor is in pixels, while the inner size and the expected origin are in logical points, so
// scale links the two.
struct CentringCase {
    std::string name;
    PixelRect monitor;
    Size inner;
    std::int32_t scale;
    LogicalPoint expected;
};

class CentringTest : public testing::TestWithParam<CentringCase> {};

TEST_P(CentringTest, PlacesTheInnerSizeInTheMiddle) {
    const CentringCase& c = GetParam();
    EXPECT_EQ(centred_origin(c.monitor, c.inner, c.scale), c.expected);
}

// The halved leftover is added to the monitor's origin: 1920 + (1280 - 420) / 2 = 2350 across and
// 200 + (1024 - 300) / 2 = 562 down. An oversized window gives (1280 - 1441) / 2 = -80.5, expected
// as -80, where rounding down would give -81.
INSTANTIATE_TEST_SUITE_P(
    Monitors, CentringTest,
    testing::Values(
        CentringCase{"BootWindowOnFullHd", {0, 0, 1920, 1080}, {420, 300}, 1, {750, 390}},
        CentringCase{"MainWindowOnFullHd", {0, 0, 1920, 1080}, {1440, 900}, 1, {240, 90}},
        // 3840 - 840 = 3000 px, half 1500 px, 750 points.
        CentringCase{"BootWindowOnScaleTwo", {0, 0, 3840, 2160}, {420, 300}, 2, {750, 390}},
        // Odd leftovers truncate in pixels: (1367 - 420) / 2 = 473.5 -> 473; (769 - 300) / 2 = 234.5 -> 234.
        CentringCase{"OddRemainderTruncates", {0, 0, 1367, 769}, {420, 300}, 1, {473, 234}},
        // In pixels 2561 - 840 = 1721 -> 860; 860 / 2 = 430 points. Top: (1441 - 600) / 2 = 420 -> 210.
        CentringCase{"OddRemainderAtScaleTwo", {0, 0, 2561, 1441}, {420, 300}, 2, {430, 210}},
        // Pixel left 100 + 1500 = 1601 is odd: 800.5 points truncates to 800.
        CentringCase{"OddPixelOriginAtScaleTwo", {101, 0, 3840, 2160}, {420, 300}, 2, {800, 390}},
        CentringCase{"SecondaryOriginIsAdded", {1920, 200, 1280, 1024}, {420, 300}, 1, {2350, 562}},
        CentringCase{"MonitorLeftOfThePrimary", {-1280, 0, 1280, 1024}, {420, 300}, 1, {-850, 362}},
        // Larger than the monitor: the window starts before the monitor's origin, truncating towards zero.
        CentringCase{"WindowLargerThanMonitor", {0, 0, 1280, 800}, {1441, 900}, 1, {-80, -50}},
        CentringCase{"ScaleBelowOneCountsAsOne", {0, 0, 1920, 1080}, {420, 300}, 0, {750, 390}}),
    [](const testing::TestParamInfo<CentringCase>& info) { return info.param.name; });

}  // namespace
}  // namespace toolkit
