#include "shell/handoff_schemes.hpp"

#include <gtest/gtest.h>

#include "shell_test_support.hpp"

namespace {

struct SchemeCase {
    const char* url;
    bool handed_off;
};

// Web, mail and telephone addresses only, whatever their case as written; every other scheme stays inside.
TEST(HandoffSchemes, OnlyWebMailAndTelephoneAddressesLeaveTheApp) {
    const SchemeCase cases[] = {
        {"http://example.test/", true},
        {"https://example.test/a?b#c", true},
        {"HTTPS://EXAMPLE.TEST/", true},
        {"mailto:someone@example.test?subject=Hi", true},
        {"MailTo:someone@example.test", true},
        {"tel:+1-555-0100", true},
        {"file:///etc/passwd", false},
        {"file:///etc/", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"javascript:alert(document.cookie)", false},
        {"blob:https://example.test/8f2d6c1e-1a2b-4c3d-9e8f-001122334455", false},
        {"about:blank", false},
        {"app://localhost/index.html", false},
        {"smb://fileserver/share", false},
        {"ssh://user@example.test", false},
        {"ftp://example.test/file", false},
        {"ws://example.test/socket", false},
        {"wss://example.test/socket", false},
        {"sms:+15550100", false},
        {"x-custom-app:open?thing=1", false},
        {"https-evil:example.test", false},
        {"httpx://example.test/", false},
        {"tel2:+15550100", false},
    };
    for (const auto& [text, handed_off] : cases) {
        EXPECT_EQ(shell::is_handoff_scheme(shell_test::parse_url(text)), handed_off) << text;
    }
}

}  // namespace
