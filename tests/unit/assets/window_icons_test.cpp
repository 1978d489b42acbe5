#include "assets/window_icons.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A PNG's width and height, from its IHDR chunk right after the signature.
std::uint32_t big_endian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

TEST(WindowIcons, EverySizeADesktopAsksForAsASquarePng) {
    std::vector<std::uint32_t> sides;
    for (const assets::WindowIcon& icon : assets::window_icons()) {
        sides.push_back(icon.side);
        ASSERT_GE(icon.png.size(), 24u) << icon.side;
        const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), icon.png.begin())) << icon.side;
        EXPECT_EQ(big_endian(icon.png, 16), icon.side) << "width of " << icon.side;
        EXPECT_EQ(big_endian(icon.png, 20), icon.side) << "height of " << icon.side;
    }
#ifdef __APPLE__
    EXPECT_TRUE(sides.empty());  // the Dock shows the bundle's icon; windows carry none
#else
    EXPECT_EQ(sides, (std::vector<std::uint32_t>{16, 24, 32, 48, 64, 128, 256, 512}));
#endif
}

}  // namespace
