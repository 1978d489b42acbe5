/*
 * Checks, one address per scheme, which navigations the engine shows itself, by parsing each
 * address and asking engine_shows.
 */
#include "toolkit/backend/navigation/engine_schemes.hpp"

#include <gtest/gtest.h>

namespace {

struct SchemeCase {
    const char* url;
    bool shown;
};

// What the engine shows stays a navigation; everything else goes to the new-window callback.
TEST(EngineSchemes, TheEngineShowsWebFileDataAndItsOwnSchemesOnly) {
    // The "apps" row makes sure that the whole scheme is compared: a test for the prefix "app"
    // would let it through.
    const SchemeCase cases[] = {
        {"http://example.test/", true},
        {"https://example.test/", true},
        {"file:///etc/passwd", true},
        {"data:text/plain,hi", true},
        {"blob:https://example.test/0b3c", true},
        {"about:blank", true},
        {"javascript:void(0)", true},
        {"app://localhost/index.html", true},
        {"mailto:someone@example.test", false},
        {"tel:+15550100", false},
        {"ssh://host.test", false},
        {"smb://server/share", false},
        {"ftp://example.test/", false},
        {"x-custom-app:thing", false},
        {"apps://localhost/", false},
    };
    for (const auto& [text, shown] : cases) {
        const auto target = url::parse(text);
        // Has to be an ASSERT: the next line reads the optional, which is undefined when it is
        // empty.
        ASSERT_TRUE(target) << text;
        EXPECT_EQ(toolkit::backend::engine_shows(*target), shown) << text;
    }
}

}  // namespace
