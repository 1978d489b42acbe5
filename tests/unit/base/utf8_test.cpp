// The one UTF-8 decoder: how it splits well-formed and malformed input into sequences.

#include "base/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One decoded sequence, used both for what a table row expects and for what the decoder returned.
struct Piece {
    char32_t code_point;
    std::size_t length;
    // Defaults to true so that a row can write {'a', 1} for a well-formed sequence; ill() sets it
    // to false.
    bool well_formed = true;
    // Compares the flag too. That is what separates U+FFFD spelled out in its own three bytes from
    // a malformed sequence of length 3, which has the same code point and length.
    bool operator==(const Piece&) const = default;
};

// An ill-formed sequence of `length` bytes.
Piece ill(std::size_t length) {
    // U+FFFD is the replacement character, the code point the decoder is expected to report for
    // malformed input.
    return Piece{.code_point = 0xFFFD, .length = length, .well_formed = false};
}

// Used in GoogleTest's failure messages. The cast is needed because C++20 deletes the stream
// operator for char32_t, and std::dec because std::hex would otherwise stay in force for the
// length.
std::ostream& operator<<(std::ostream& out, const Piece& piece) {
    return out << "U+" << std::hex << static_cast<unsigned>(piece.code_point) << std::dec << "/"
               << piece.length << (piece.well_formed ? "" : " ill-formed");
}

// What the decoder makes of the whole input, one piece per sequence.
std::vector<Piece> pieces(const std::string& bytes) {
    std::vector<Piece> out;
    // The loop header has no step, since the decoder decides how far to advance.
    for (std::size_t i = 0; i < bytes.size();) {
        const base::Utf8Sequence sequence = base::decode_utf8(bytes, i);
        out.push_back(Piece{.code_point = sequence.code_point,
                            .length = sequence.length,
                            .well_formed = sequence.well_formed});
        // Relies on a length of at least 1; with 0 the loop would not end.
        i += sequence.length;
    }
    return out;
}

struct DecodeCase {
    const char* name;
    // Built from a literal, so it would stop at the first zero byte; a row with one needs an
    // explicit length.
    std::string bytes;
    std::vector<Piece> expected;
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, SplitsIntoSequences) {
    EXPECT_EQ(pieces(GetParam().bytes), GetParam().expected);
}

// In "\xed\xa0\x80" the lead ED admits 80 to 9F as its second byte, so A0 cannot continue it: ED
// is one piece, and A0 and 80 are then stray continuations, three pieces in all. In "\xe2\x82"
// both bytes could begin a valid sequence, so they form one piece of length 2. The literal before
// "A" is split because a hex escape would take the letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    testing::Values(
        DecodeCase{"ascii", "a/", {{'a', 1}, {'/', 1}}}, DecodeCase{"two_bytes", "\xc3\xa9", {{0xE9, 2}}},
        DecodeCase{"three_bytes", "\xe2\x82\xac", {{0x20AC, 3}}},
        DecodeCase{"four_bytes", "\xf0\x9f\x98\x80", {{0x1F600, 4}}},
        DecodeCase{"replacement_character_itself", "\xef\xbf\xbd", {{0xFFFD, 3}}},
        DecodeCase{"last_code_point", "\xf4\x8f\xbf\xbf", {{0x10FFFF, 4}}},
        DecodeCase{"before_and_after_surrogates", "\xed\x9f\xbf\xee\x80\x80", {{0xD7FF, 3}, {0xE000, 3}}},
        // An ill-formed sequence takes its lead and the continuation bytes that could still have
        // completed it; the byte that could not starts the next sequence.
        DecodeCase{"lone_continuation", "\x80", {ill(1)}},
        DecodeCase{"never_a_lead", "\xff\xfe", {ill(1), ill(1)}},
        DecodeCase{"overlong_two_bytes", "\xc0\xaf", {ill(1), ill(1)}},
        DecodeCase{"overlong_three_bytes", "\xe0\x9f\xbf", {ill(1), ill(1), ill(1)}},
        DecodeCase{"overlong_four_bytes", "\xf0\x8f\xbf\xbf", {ill(1), ill(1), ill(1), ill(1)}},
        DecodeCase{"high_surrogate", "\xed\xa0\x80", {ill(1), ill(1), ill(1)}},
        DecodeCase{"low_surrogate", "\xed\xbf\xbf", {ill(1), ill(1), ill(1)}},
        DecodeCase{"above_last_code_point", "\xf4\x90\x80\x80", {ill(1), ill(1), ill(1), ill(1)}},
        DecodeCase{"f5_lead", "\xf5\x80", {ill(1), ill(1)}},
        DecodeCase{"truncated_two_bytes", "a\xc3", {{'a', 1}, ill(1)}},
        DecodeCase{"truncated_three_bytes", "\xe2\x82", {ill(2)}},
        DecodeCase{"truncated_four_bytes", "\xf0\x9f\x98", {ill(3)}},
        DecodeCase{"cut_by_ascii",
                   "\xe2\x82"
                   "A",
                   {ill(2), {'A', 1}}},
        DecodeCase{"cut_by_a_new_lead", "\xf0\x9f\xc3\xa9", {ill(2), {0xE9, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WellFormedCase {
    const char* name;
    std::string bytes;
    bool well_formed;
    // Holds one EF BF BD for each malformed sequence, not for each byte; well-formed input is
    // expected back unchanged.
    std::string repaired;  // to_well_formed_utf8
};

class Utf8WellFormed : public testing::TestWithParam<WellFormedCase> {};

TEST_P(Utf8WellFormed, ChecksAndRepairs) {
    EXPECT_EQ(base::is_well_formed_utf8(GetParam().bytes), GetParam().well_formed);
    EXPECT_EQ(base::to_well_formed_utf8(GetParam().bytes), GetParam().repaired);
}

// The three bytes F0 9F 98 at the end of "ok" are one truncated sequence and become one
// replacement, while the two bytes C1 BF are two sequences and become two. A replacement character
// already in the input counts as well-formed.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8WellFormed,
    testing::Values(WellFormedCase{"empty", "", true, ""},
                    WellFormedCase{"ascii", "https://app.marbleck.com/", true, "https://app.marbleck.com/"},
                    WellFormedCase{"mixed", "r\xc3\xa9sum\xc3\xa9 \xf0\x9f\x98\x80", true,
                                   "r\xc3\xa9sum\xc3\xa9 \xf0\x9f\x98\x80"},
                    WellFormedCase{"replacement_character", "\xef\xbf\xbd", true, "\xef\xbf\xbd"},
                    WellFormedCase{"latin1_text", "caf\xe9", false, "caf\xef\xbf\xbd"},
                    WellFormedCase{"overlong", "\xc1\xbf", false, "\xef\xbf\xbd\xef\xbf\xbd"},
                    WellFormedCase{"surrogate", "\xed\xa0\x80", false,
                                   "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
                    WellFormedCase{"above_last_code_point", "\xf4\x90\x80\x80", false,
                                   "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
                    WellFormedCase{"truncated_at_the_end", "ok\xf0\x9f\x98", false, "ok\xef\xbf\xbd"},
                    WellFormedCase{"bad_third_byte", "\xe2\x82\x41", false,
                                   "\xef\xbf\xbd"
                                   "A"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AppendCase {
    const char* name;
    char32_t code_point;
    std::string bytes;
};

class Utf8Append : public testing::TestWithParam<AppendCase> {};

TEST_P(Utf8Append, EncodesAndDecodesBack) {
    // Starts non-empty to show that the encoder appends and leaves existing text alone.
    std::string out = "x";
    base::append_utf8(out, GetParam().code_point);
    EXPECT_EQ(out, "x" + GetParam().bytes);
    // Decoding the same bytes must give back a single piece that spans them all, so each row tests
    // both directions.
    EXPECT_EQ(pieces(GetParam().bytes),
              (std::vector<Piece>{{GetParam().code_point, GetParam().bytes.size()}}));
}

// The rows sit on both sides of each change in length. 0x7F is the last one-byte value; 0x80 needs
// two, with 0x80 >> 6 = 2 giving the lead C2 and the low six bits, all zero, giving 80.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Append,
                         testing::Values(AppendCase{"one_byte", 0x7F, "\x7f"},
                                         AppendCase{"two_bytes_first", 0x80, "\xc2\x80"},
                                         AppendCase{"two_bytes_last", 0x7FF, "\xdf\xbf"},
                                         AppendCase{"three_bytes_first", 0x800, "\xe0\xa0\x80"},
                                         AppendCase{"three_bytes_last", 0xFFFF, "\xef\xbf\xbf"},
                                         AppendCase{"four_bytes_first", 0x10000, "\xf0\x90\x80\x80"},
                                         AppendCase{"four_bytes_last", 0x10FFFF, "\xf4\x8f\xbf\xbf"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
