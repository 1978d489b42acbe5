/*
 * Looks ASCII bytes up in a compile-time table whose entries hold one bit per encode set, so
 * testing membership takes one load and one mask. percent_encode copies stretches that need no
 * escaping in one go and escapes what lies between them: ASCII bytes one at a time, bytes from
 * 0x80 up as whole sequences from the UTF-8 decoder. percent_decode works on raw bytes and uses
 * neither the table nor the decoder.
 */
#include "url/percent_encode.hpp"

#include <array>

#include "base/utf8.hpp"
#include "url/code_points.hpp"

namespace url {
namespace {

constexpr std::uint8_t bit(EncodeSet set) {
    // The enumerator's value is the bit's position: path is 4, so its bit is 0x10. A byte has room
    // for eight sets.
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(set));
}

// For each ASCII byte, one bit per set that contains it. Bytes from 0x80 up are in every set.
constexpr std::array<std::uint8_t, 128> make_table() {
    std::array<std::uint8_t, 128> table{};
    const std::uint8_t all = bit(EncodeSet::c0_control) | bit(EncodeSet::fragment) | bit(EncodeSet::query) |
                             bit(EncodeSet::special_query) | bit(EncodeSet::path) | bit(EncodeSet::userinfo);
    const std::uint8_t from_fragment = all & ~bit(EncodeSet::c0_control);
    const std::uint8_t from_query = bit(EncodeSet::query) | bit(EncodeSet::special_query) |
                                    bit(EncodeSet::path) | bit(EncodeSet::userinfo);
    const std::uint8_t from_path = bit(EncodeSet::path) | bit(EncodeSet::userinfo);
    for (unsigned c = 0; c < 0x20; ++c) table[c] = all;
    table[0x7F] = all;
    for (const char c : std::string_view(" \"<>")) table[static_cast<unsigned char>(c)] |= from_fragment;
    // The fragment set holds "`"; the query sets do not, the path set does.
    table['`'] |= bit(EncodeSet::fragment) | from_path;
    // "#" joins at the query set, so a fragment keeps it unescaped.
    table['#'] |= from_query;
    table['\''] |= bit(EncodeSet::special_query);
    for (const char c : std::string_view("?^{}")) table[static_cast<unsigned char>(c)] |= from_path;
    for (const char c : std::string_view("/:;=@[\\]|"))
        table[static_cast<unsigned char>(c)] |= bit(EncodeSet::userinfo);
    return table;
}

constexpr auto table = make_table();

void append_percent_byte(std::string& out, unsigned char byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const char encoded[3] = {'%', digits[byte >> 4], digits[byte & 0x0F]};
    out.append(encoded, 3);
}

}  // namespace

bool in_encode_set(char c, EncodeSet set) noexcept {
    const auto u = static_cast<unsigned char>(c);
    // The range test has to come first, because the table has only 128 entries.
    return u >= 0x80 || (table[u] & bit(set)) != 0;
}

void percent_encode(std::string_view input, EncodeSet set, std::string& out) {
    const std::uint8_t mask = bit(set);
    std::size_t i = 0;
    while (i < input.size()) {
        std::size_t run = i;
        while (run < input.size() && static_cast<unsigned char>(input[run]) < 0x80 &&
               (table[static_cast<unsigned char>(input[run])] & mask) == 0) {
            ++run;
        }
        out.append(input.substr(i, run - i));
        i = run;
        if (i == input.size()) break;
        const auto byte = static_cast<unsigned char>(input[i]);
        if (byte < 0x80) {
            append_percent_byte(out, byte);
            ++i;
            continue;
        }
        const base::Utf8Sequence sequence = base::decode_utf8(input, i);
        // A genuine U+FFFD in the input also lands here, and its own bytes are EF BF BD, so the
        // output is the same.
        if (sequence.code_point == 0xFFFD) {
            out.append("%EF%BF%BD");
        } else {
            for (std::size_t k = 0; k < sequence.length; ++k)
                append_percent_byte(out, static_cast<unsigned char>(input[i + k]));
        }
        // The loop advances only by this length, so the decoder has to report at least 1 even for
        // malformed input.
        i += sequence.length;
    }
}

std::string percent_decode(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '%' && i + 2 < input.size() && is_ascii_hex_digit(input[i + 1]) &&
            is_ascii_hex_digit(input[i + 2])) {
            out.push_back(static_cast<char>(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2])));
            // A decoded byte is not scanned again: "%2541" gives "%41", not "A".
            i += 2;
        } else {
            out.push_back(input[i]);
        }
    }
    return out;
}

}  // namespace url
