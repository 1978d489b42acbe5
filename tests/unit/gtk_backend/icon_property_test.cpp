/*
 * Checks the size arithmetic for a window icon property, counted in values rather than bytes: each
 * square image costs two values for its sides plus one per pixel. icons_within then tells how many
 * leading images fit a limit.
 */
#include "toolkit/gtk/windows/icon_property.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace toolkit::gtk {
namespace {

using Sides = std::vector<std::uint32_t>;
const Sides every_size{16, 24, 32, 48, 64, 128, 256, 512};

TEST(IconProperty, ValuesAreWidthHeightAndOnePerPixel) {
    EXPECT_EQ(icon_property_values(Sides{}), 0u);
    // Braces make a list holding the single side 16; parentheses would make sixteen zeros.
    EXPECT_EQ(icon_property_values(Sides{16}), 2u + 256u);
    // The squares of the eight sides add up to 352320, and eight pairs of sides add 16.
    EXPECT_EQ(icon_property_values(every_size), 352336u);
}

TEST(IconProperty, TheImagesThatFit) {
    struct Row {
        const char* name;
        Sides sides;
        std::size_t limit;
        std::size_t fit;
    };
    // In the last row 16 px costs 258 of 1000 values and 512 px costs 262146, so counting ends at
    // 1 although 24 px, at 578, would still have fitted.
    const Row rows[] = {
        {"GDK's cap leaves out 512 px", every_size, GDK_PROPERTY_VALUES, 7},
        {"512 px alone is two values over GDK's cap", {512}, GDK_PROPERTY_VALUES, 0},
        {"a server with big requests takes them all", every_size, 4194303 - 100, 8},
        {"a server without big requests", every_size, 65535 - 100, 6},
        {"exactly full", {16, 24}, 2 + 256 + 2 + 576, 2},
        {"one value short", {16, 24}, 2 + 256 + 2 + 575, 1},
        {"no room", {16}, 0, 0},
        {"no images", {}, 100, 0},
        {"stops at the first that does not fit", {16, 512, 24}, 1000, 1},
    };
    for (const Row& row : rows) EXPECT_EQ(icons_within(row.sides, row.limit), row.fit) << row.name;
}

}  // namespace
}  // namespace toolkit::gtk
