#include "shell/mailto_fields.hpp"

#include <gtest/gtest.h>

#include "shell_test_support.hpp"

namespace {

using shell_test::parse_url;

struct MailtoCase {
    const char* url;
    const char* handed;
};

// Recipients, subject and body pass in their order and encoding; a field that could make a mail program
// attach a file or set a header does not, however its name is written.
TEST(MailtoForHandoff, KeepsOnlyRecipientsSubjectAndBody) {
    const MailtoCase cases[] = {
        {"mailto:someone@example.test", "mailto:someone@example.test"},
        {"mailto:someone@example.test?subject=Hi%20there&body=a%26b",
         "mailto:someone@example.test?subject=Hi%20there&body=a%26b"},
        {"mailto:?to=a@example.test&cc=b@example.test&bcc=c@example.test",
         "mailto:?to=a@example.test&cc=b@example.test&bcc=c@example.test"},
        {"mailto:x@evil.example?attach=/etc/passwd", "mailto:x@evil.example"},
        {"mailto:x@evil.example?subject=Hi&attachment=/etc/passwd&body=b",
         "mailto:x@evil.example?subject=Hi&body=b"},
        {"mailto:x@evil.example?X-Mozilla-Attach=file:///etc/passwd", "mailto:x@evil.example"},
        {"mailto:x@evil.example?ATTACH=/etc/passwd&Subject=Hi", "mailto:x@evil.example?Subject=Hi"},
        {"mailto:x@evil.example?%61ttach=/etc/passwd&%73ubject=Hi", "mailto:x@evil.example?%73ubject=Hi"},
        {"mailto:x@evil.example?in-reply-to=%3Cid%3E&from=boss@example.test&reply-to=y@evil.example",
         "mailto:x@evil.example"},
        {"mailto:x@evil.example?subject", "mailto:x@evil.example?subject"},
        {"mailto:x@evil.example?&&attach&=&subject=&", "mailto:x@evil.example?subject="},
        {"mailto:x@evil.example?subjectx=1&bodyattach=2&to", "mailto:x@evil.example?to"},
        {"mailto:x@evil.example?body=1#attach=/etc/passwd", "mailto:x@evil.example?body=1"},
        {"mailto:x@evil.example?%zzattach=1&%2=2&body=%", "mailto:x@evil.example?body=%"},
        {"https://example.test/?attach=1#f", "https://example.test/?attach=1#f"},
    };
    for (const auto& [url, handed] : cases) {
        EXPECT_EQ(shell::mailto_for_handoff(parse_url(url)), handed) << url;
    }
}

}  // namespace
