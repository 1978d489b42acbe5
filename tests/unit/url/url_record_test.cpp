// The URL record: getters as views into one buffer, the host and path flags, and inputs of any bytes.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "url/url.hpp"

namespace {

url::Url parse_ok(std::string_view input, const url::Url* base = nullptr) {
    auto parsed = url::parse(input, base);
    if (!parsed) {
        ADD_FAILURE() << "\"" << input << "\" fails: " << url::describe(parsed.error());
        return std::move(*url::parse("invalid:"));
    }
    return std::move(*parsed);
}

bool is_ascii(std::string_view s) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

TEST(UrlRecord, GettersSplitTheSerialisation) {
    const url::Url u = parse_ok("HTTPS://us er:pa:ss@Example.COM:8443/a/./b/../c?q=1 2#frag ment");
    EXPECT_EQ(u.href(), "https://us%20er:pa%3Ass@example.com:8443/a/c?q=1%202#frag%20ment");
    EXPECT_EQ(u.protocol(), "https:");
    EXPECT_EQ(u.scheme(), "https");
    EXPECT_EQ(u.username(), "us%20er");
    EXPECT_EQ(u.password(), "pa%3Ass");
    EXPECT_EQ(u.host(), "example.com:8443");
    EXPECT_EQ(u.hostname(), "example.com");
    EXPECT_EQ(u.port(), "8443");
    EXPECT_EQ(u.pathname(), "/a/c");
    EXPECT_EQ(u.search(), "?q=1%202");
    EXPECT_EQ(u.hash(), "#frag%20ment");
    EXPECT_TRUE(u.has_host());
    EXPECT_TRUE(u.is_special());
    EXPECT_FALSE(u.has_opaque_path());
    EXPECT_TRUE(url::check_invariants(u));
}

TEST(UrlRecord, CopiesOwnTheirBuffer) {
    std::optional<url::Url> original = parse_ok("https://example.com/path?q#f");
    const url::Url copy = *original;
    original.reset();
    EXPECT_EQ(copy.href(), "https://example.com/path?q#f");
    EXPECT_EQ(copy.hostname(), "example.com");
    EXPECT_EQ(copy.hash(), "#f");
    EXPECT_TRUE(url::check_invariants(copy));
}

struct ShapeCase {
    const char* name;
    std::string_view input;
    std::string_view href;
    std::string_view hostname;
    bool has_host;
    bool opaque_path;
    bool special;
};

const ShapeCase shape_cases[] = {
    {"DefaultPortDropped", "HTTPS://EXAMPLE.COM:443", "https://example.com/", "example.com", true, false,
     true},
    {"SurroundingSpacesStripped", "  https://example.com/x \t", "https://example.com/x", "example.com", true,
     false, true},
    {"TabsAndNewlinesRemoved", "ht\ttps://exa\nmple.com/\r", "https://example.com/", "example.com", true,
     false, true},
    {"TabsAndNewlinesLateInLongInput", "https://example.com/directory/fi\tle\n.html?query=va\rlue",
     "https://example.com/directory/file.html?query=value", "example.com", true, false, true},
    {"NoSlashesAfterColon", "x:1", "x:1", "", false, true, false},
    {"EmptyOpaqueHost", "sc://", "sc://", "", true, false, false},
    {"NullHostWithEmptyFirstSegment", "web+demo:/.//not-a-host/", "web+demo:/.//not-a-host/", "", false,
     false, false},
    {"Ipv4Hexadecimal", "http://0x7f.1/", "http://127.0.0.1/", "127.0.0.1", true, false, true},
    {"Ipv4SingleNumber", "http://3232235521/", "http://192.168.0.1/", "192.168.0.1", true, false, true},
    {"Ipv6EmbeddedIpv4", "http://[0:0:0:0:0:ffff:192.168.0.1]/", "http://[::ffff:c0a8:1]/", "[::ffff:c0a8:1]",
     true, false, true},
    {"InternationalDomain",
     "https://B\xC3\xBC"
     "cher.example/",
     "https://xn--bcher-kva.example/", "xn--bcher-kva.example", true, false, true},
    {"FileDriveLetter", "file:c|/dir/../x", "file:///c:/x", "", true, false, true},
    {"FileLocalhost", "file://LOCALHOST/etc", "file:///etc", "", true, false, true},
    {"Mailto", "mailto:Someone@Example.com", "mailto:Someone@Example.com", "", false, true, false},
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class UrlShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(UrlShapes, Serialise) {
    const ShapeCase& c = GetParam();
    const url::Url u = parse_ok(c.input);
    EXPECT_EQ(u.href(), c.href);
    EXPECT_EQ(u.hostname(), c.hostname);
    EXPECT_EQ(u.has_host(), c.has_host);
    EXPECT_EQ(u.has_opaque_path(), c.opaque_path);
    EXPECT_EQ(u.is_special(), c.special);
    EXPECT_TRUE(url::check_invariants(u));
}

INSTANTIATE_TEST_SUITE_P(Table, UrlShapes, ::testing::ValuesIn(shape_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UrlRecord, RelativeAgainstNullHostBaseKeepsTheGuard) {
    const url::Url base = parse_ok("web+demo:/.//not-a-host/a");
    EXPECT_EQ(base.pathname(), "//not-a-host/a");
    const url::Url u = parse_ok("b?q", &base);
    EXPECT_EQ(u.href(), "web+demo:/.//not-a-host/b?q");
    EXPECT_EQ(u.pathname(), "//not-a-host/b");
    EXPECT_TRUE(url::check_invariants(u));
    EXPECT_EQ(base.href(), "web+demo:/.//not-a-host/a");
}

TEST(UrlRecord, FragmentAgainstOpaqueBase) {
    const url::Url base = parse_ok("mailto:a@b?subject=x#old");
    const url::Url u = parse_ok("#new", &base);
    EXPECT_EQ(u.href(), "mailto:a@b?subject=x#new");
    EXPECT_TRUE(u.has_opaque_path());
    EXPECT_TRUE(url::check_invariants(u));
}

// The domain conversion shares one ICU object between threads.
TEST(UrlRecord, ParsesInternationalDomainsOnManyThreads) {
    const std::string_view inputs[] = {
        "https://b\xC3\xBC"
        "cher.example/",
        "https://fa\xC3\x9F.de/x", "https://\xCE\xB2\xCF\x8C\xCE\xBB\xCE\xBF\xCF\x82.com/"};
    const std::string_view expected[] = {"https://xn--bcher-kva.example/", "https://xn--fa-hia.de/x",
                                         "https://xn--nxasmm1c.com/"};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                for (std::size_t i = 0; i < std::size(inputs); ++i) {
                    const auto parsed = url::parse(inputs[i]);
                    if (!parsed || parsed->href() != expected[i]) ++mismatches;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// Whatever the bytes, parsing ends in a failure or in an ASCII record that holds together and reparses
// to itself.
void expect_sound(std::string_view input, const url::Url* base) {
    const auto parsed = url::parse(input, base);
    if (!parsed) return;
    EXPECT_TRUE(is_ascii(parsed->href())) << parsed->href();
    EXPECT_TRUE(url::check_invariants(*parsed)) << parsed->href();
    const auto again = url::parse(parsed->href());
    ASSERT_TRUE(again) << parsed->href() << ": " << url::describe(again.error());
    EXPECT_EQ(again->href(), parsed->href());
}

TEST(UrlRobustness, EveryByteInEveryComponent) {
    const std::string_view templates[] = {
        "@ttp://host/",
        "https://us@r:pw@host/",
        "https://ho@st/",
        "http://[::@]/",
        "https://host:8@/",
        "https://host/p@th",
        "https://host/?q@",
        "https://host/#f@",
        "sc://h@st/p@?q@#f@",
        "sc:@paque",
        "file:///C@/x",
        "file://h@st/x",
        "@",
        "../@",
        "//@/x",
        "?@",
    };
    const url::Url base = parse_ok("https://base.example/dir/file?q#f");
    for (const std::string_view pattern : templates) {
        for (int byte = 0; byte < 256; ++byte) {
            std::string input(pattern);
            for (char& c : input) {
                if (c == '@') c = static_cast<char>(byte);
            }
            SCOPED_TRACE(::testing::Message() << "template \"" << pattern << "\" byte " << byte);
            expect_sound(input, nullptr);
            expect_sound(input, &base);
        }
    }
}

TEST(UrlRobustness, RandomBytesAfterSchemes) {
    std::mt19937 random(20240601);
    const std::string_view prefixes[] = {
        "https://", "http://a/", "sc://", "sc:", "file://", "file:///", "", "//"};
    const std::string_view alphabet = "/\\?#@:[].%25xX09-\t \xC3\xA9\xE2\x80\x8D\xFF\x80\xED\xA0\x80";
    const url::Url base = parse_ok("file:///C:/dir/file");
    for (int round = 0; round < 20000; ++round) {
        std::string input(prefixes[random() % std::size(prefixes)]);
        const std::size_t length = random() % 24;
        for (std::size_t i = 0; i < length; ++i) {
            input.push_back(random() % 4 == 0 ? static_cast<char>(random() % 256)
                                              : alphabet[random() % alphabet.size()]);
        }
        SCOPED_TRACE(::testing::Message() << "round " << round);
        expect_sound(input, nullptr);
        expect_sound(input, &base);
    }
}

}  // namespace
