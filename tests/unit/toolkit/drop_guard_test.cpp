/*
 * Checks a guard that refuses a navigation to an address that was just dropped on the window.
 * note_drop stores the addresses of the latest drop, and take_drop_navigation compares a
 * navigation with them and uses the drop up when one matches.
 */
#include "toolkit/backend/navigation/drop_guard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using toolkit::backend::DropGuard;

// A text that does not parse fails the test but still gives an empty Url, so the optional is not
// read while empty.
url::Url parsed(const char* text) {
    auto url = url::parse(text);
    EXPECT_TRUE(url) << text;
    return url ? *url : url::Url{};
}

TEST(DropGuard, NothingIsRefusedBeforeADrop) {
    DropGuard guard;
    EXPECT_FALSE(guard.take_drop_navigation(parsed("file:///etc/passwd")));
}

struct DropCase {
    const char* name;
    std::vector<std::string> dropped;
    const char* navigation;
    bool refused;
};

TEST(DropGuard, RefusesTheNavigationToADroppedAddressOnly) {
    const DropCase cases[] = {
        {"file", {"file:///etc/passwd"}, "file:///etc/passwd", true},
        {"link", {"https://example.test/a?b#c"}, "https://example.test/a?b#c", true},
        {"as_the_engine_serialises_it", {"HTTPS://Example.TEST:443/a/../b"}, "https://example.test/b", true},
        {"second_of_several", {"file:///tmp/a.txt", "file:///tmp/b.txt"}, "file:///tmp/b.txt", true},
        {"another_address", {"file:///etc/passwd"}, "https://example.test/", false},
        {"not_a_url_dropped", {"not a url"}, "https://example.test/", false},
        {"nothing_dropped", {}, "file:///etc/passwd", false},
    };
    for (const auto& [name, dropped, navigation, refused] : cases) {
        // A new guard for each row, so that no drop carries over to the next.
        DropGuard guard;
        guard.note_drop(dropped);
        EXPECT_EQ(guard.take_drop_navigation(parsed(navigation)), refused) << name;
    }
}

// The engine loads one address per drop; a page that later goes to the same address itself may.
TEST(DropGuard, RefusesOncePerDrop) {
    DropGuard guard;
    guard.note_drop({"file:///tmp/a.txt", "file:///tmp/b.txt"});
    EXPECT_TRUE(guard.take_drop_navigation(parsed("file:///tmp/a.txt")));
    EXPECT_FALSE(guard.take_drop_navigation(parsed("file:///tmp/a.txt")));
    // The match on a.txt used up the whole drop, so b.txt passes as well.
    EXPECT_FALSE(guard.take_drop_navigation(parsed("file:///tmp/b.txt")));
    guard.note_drop({"file:///tmp/a.txt"});
    EXPECT_TRUE(guard.take_drop_navigation(parsed("file:///tmp/a.txt")));
}

TEST(DropGuard, ALaterDropReplacesAnEarlierOne) {
    DropGuard guard;
    guard.note_drop({"file:///tmp/first.txt"});
    guard.note_drop({"file:///tmp/second.txt"});
    // A navigation that does not match leaves the drop in place, so the next line is still
    // refused.
    EXPECT_FALSE(guard.take_drop_navigation(parsed("file:///tmp/first.txt")));
    EXPECT_TRUE(guard.take_drop_navigation(parsed("file:///tmp/second.txt")));
}

}  // namespace
