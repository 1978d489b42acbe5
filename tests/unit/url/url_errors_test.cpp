// Each failure kind: the inputs that produce it, and its texts.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "url/url.hpp"

namespace {

using url::ParseError;

struct ErrorCase {
    const char* name;
    std::string_view input;
    std::optional<std::string_view> base;
    ParseError expected;
};

const ErrorCase error_cases[] = {
    {"SpecialSchemeWithoutHost", "https://", std::nullopt, ParseError::empty_host},
    {"SpecialSchemeOnlySlashes", "http:///?query", std::nullopt, ParseError::empty_host},
    {"CredentialsWithoutHost", "https://user:pass@/x", std::nullopt, ParseError::empty_host},
    {"EmptyHostBeforePort", "sc://:80/", std::nullopt, ParseError::empty_host},
    {"ReplacementCharacterDomain", "https://\xEF\xBF\xBD.com/", std::nullopt,
     ParseError::invalid_international_domain_name},
    {"ZeroWidthJoinerAlone", "https://\xE2\x80\x8D.example/", std::nullopt,
     ParseError::invalid_international_domain_name},
    {"BadPunycodeBesideUnicode", "https://xn--a.\xC3\x9F/", std::nullopt,
     ParseError::invalid_international_domain_name},
    {"DomainOfIgnoredCodePointsOnly", "https://\xC2\xAD/", std::nullopt,
     ParseError::invalid_international_domain_name},
    {"InvalidUtf8Domain", "https://\xFF.com/", std::nullopt, ParseError::invalid_international_domain_name},
    {"PortAboveRange", "https://example.com:65536/", std::nullopt, ParseError::invalid_port_number},
    {"PortWithLetter", "https://example.com:8a/", std::nullopt, ParseError::invalid_port_number},
    {"PortWithManyDigits", "http://example.com:99999999999999999999/", std::nullopt,
     ParseError::invalid_port_number},
    {"Ipv4PartAboveByte", "https://1.2.3.256/", std::nullopt, ParseError::invalid_ipv4_address},
    {"Ipv4NumberTooLarge", "http://0x100000000/", std::nullopt, ParseError::invalid_ipv4_address},
    {"Ipv4FiveParts", "http://1.2.3.4.5/", std::nullopt, ParseError::invalid_ipv4_address},
    {"EndsInNumberButNotIpv4", "http://foo.09/", std::nullopt, ParseError::invalid_ipv4_address},
    {"Ipv6Unclosed", "https://[::1/", std::nullopt, ParseError::invalid_ipv6_address},
    {"Ipv6TooFewPieces", "https://[1:2:3]/", std::nullopt, ParseError::invalid_ipv6_address},
    {"Ipv6TwoCompressions", "http://[1::2::3]/", std::nullopt, ParseError::invalid_ipv6_address},
    {"Ipv6BadEmbeddedIpv4", "http://[::1.2.3.256]/", std::nullopt, ParseError::invalid_ipv6_address},
    {"SpaceInDomain", "https://exa mple.com/", std::nullopt, ParseError::invalid_domain_character},
    {"CaretInDomain", "http://a^b/", std::nullopt, ParseError::invalid_domain_character},
    {"LessThanInOpaqueHost", "sc://a<b/", std::nullopt, ParseError::invalid_domain_character},
    {"EscapedPercentInDomain", "http://a%25b/", std::nullopt, ParseError::invalid_domain_character},
    {"ForbiddenAfterToAscii",
     "https://www.lookout.net\xE2\xA9\xB4"
     "80/",
     std::nullopt, ParseError::invalid_domain_character},
    {"EmptyText", "", std::nullopt, ParseError::relative_url_without_base},
    {"SpacesOnly", "   ", std::nullopt, ParseError::relative_url_without_base},
    {"PathOnly", "/path", std::nullopt, ParseError::relative_url_without_base},
    {"NoColon", "example.com", std::nullopt, ParseError::relative_url_without_base},
    {"SchemeStartingWithDigit", "1http://example.com/", std::nullopt, ParseError::relative_url_without_base},
    {"PathAgainstOpaqueBase", "x", "mailto:someone@example.com", ParseError::relative_url_with_opaque_base},
    {"QueryAgainstOpaqueBase", "?q", "data:text/plain,hi", ParseError::relative_url_with_opaque_base},
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrors, ProducesKind) {
    const ErrorCase& c = GetParam();
    std::optional<url::Url> base;
    if (c.base) {
        auto parsed_base = url::parse(*c.base);
        ASSERT_TRUE(parsed_base) << "base must parse: " << *c.base;
        base = std::move(*parsed_base);
    }
    const auto parsed = url::parse(c.input, base ? &*base : nullptr);
    ASSERT_FALSE(parsed) << "parsed as " << parsed->href();
    EXPECT_EQ(url::describe(parsed.error()), url::describe(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, ParseErrors, ::testing::ValuesIn(error_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorText {
    ParseError kind;
    std::string_view text;
    std::string_view debug;
};

TEST(ParseErrorTexts, EachKindHasItsTextAndDebugName) {
    const ErrorText texts[] = {
        {ParseError::empty_host, "empty host", "EmptyHost"},
        {ParseError::invalid_international_domain_name, "invalid international domain name", "IdnaError"},
        {ParseError::invalid_port_number, "invalid port number", "InvalidPortNumber"},
        {ParseError::invalid_ipv4_address, "invalid IPv4 address", "InvalidIpv4Address"},
        {ParseError::invalid_ipv6_address, "invalid IPv6 address", "InvalidIpv6Address"},
        {ParseError::invalid_domain_character, "invalid domain character", "InvalidDomainCharacter"},
        {ParseError::relative_url_without_base, "relative URL without a base", "RelativeUrlWithoutBase"},
        {ParseError::relative_url_with_opaque_base, "relative URL with a cannot-be-a-base base",
         "RelativeUrlWithOpaqueBase"},
        // Inputs of 4 GiB are too large to build in a test; the parser checks the size before anything else.
        {ParseError::url_too_long, "URLs more than 4 GB are not supported", "UrlTooLong"},
    };
    for (const ErrorText& t : texts) {
        EXPECT_EQ(url::describe(t.kind), t.text);
        EXPECT_EQ(url::debug_name(t.kind), t.debug);
    }
}

}  // namespace
