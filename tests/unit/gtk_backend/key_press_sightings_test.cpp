/*
 * Replays key presses into KeyPressSightings, which must tell a new press from one delivered a
 * second time. A press is known by its time and key code together: either alone may recur in a
 * genuine new press. Earlier presses have to be remembered as well, since a second delivery can
 * arrive after later ones.
 */
#include "toolkit/gtk/user_activity/key_press_sightings.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit::gtk {
namespace {

struct Press {
    std::uint32_t time;
    std::uint16_t code;
    bool first;
};

TEST(KeyPressSightings, OnlyTheFirstSightOfAPressCounts) {
    struct Row {
        const char* name;
        std::vector<Press> presses;
    };
    // In the wrap row, time 5 comes 21 ticks after 0xFFFFFFF0 in 32-bit arithmetic, and the older
    // press must still be recognised afterwards.
    const Row rows[] = {
        {"a press and its second delivery", {{100, 38, true}, {100, 38, false}}},
        {"keys pressed together share a time", {{100, 37, true}, {100, 38, true}, {100, 38, false}}},
        // A held key repeats; the page answers the first repeat only after the next one and the release.
        {"a repeat delivered again after later ones",
         {{100, 38, true}, {600, 38, true}, {633, 38, true}, {600, 38, false}, {633, 38, false}}},
        {"a press delivered again after another key's", {{100, 38, true}, {140, 39, true}, {100, 38, false}}},
        {"the same key pressed again later", {{100, 38, true}, {100, 38, false}, {900, 38, true}}},
        {"the clock wraps", {{0xFFFFFFF0u, 38, true}, {5, 38, true}, {0xFFFFFFF0u, 38, false}}},
    };
    for (const auto& row : rows) {
        KeyPressSightings sightings;
        // One letter per press, so that a mismatch such as "Yn" against "YY" shows which press
        // went wrong.
        std::string seen, expected;
        for (const auto& press : row.presses) {
            seen += sightings.first_sight(press.time, press.code) ? 'Y' : 'n';
            expected += press.first ? 'Y' : 'n';
        }
        EXPECT_EQ(seen, expected) << row.name;
    }
}

}  // namespace
}  // namespace toolkit::gtk
