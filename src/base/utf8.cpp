/*
 * Decodes, encodes, checks and repairs UTF-8. The decoder handles one sequence at a given position
 * and reports how many bytes it covers, even for malformed input. The checking and repairing loops
 * advance by that length, which is at least 1, so they always reach the end.
 */
#include "base/utf8.hpp"

namespace base {

// The index i must be below s.size(), because the lead byte is read before any length test.
Utf8Sequence decode_utf8(std::string_view s, std::size_t i) noexcept {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return Utf8Sequence{.code_point = lead, .length = 1, .well_formed = true};
    // The permitted range of the second byte narrows for E0, ED, F0 and F4, which excludes overlong
    // forms, UTF-16 surrogates and code points above U+10FFFF.
    std::size_t needed = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    char32_t cp = 0;
    // C0 and C1 are left out because they could only start overlong forms of code points below
    // 0x80. They end in the last branch, as do stray continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;
        needed = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
        needed = 3;
        cp = lead & 0x07;
    } else {
        return Utf8Sequence{.code_point = 0xFFFD, .length = 1, .well_formed = false};
    }
    std::size_t seen = 0;
    while (seen < needed) {
        const std::size_t at = i + 1 + seen;
        if (at >= s.size()) break;
        const auto byte = static_cast<unsigned char>(s[at]);
        if (byte < lower || byte > upper) break;
        // The narrowed range holds for the second byte only; later bytes may be anything from 80
        // to BF.
        lower = 0x80;
        upper = 0xBF;
        // Each continuation byte adds six bits: for E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte & 0x3F);
        ++seen;
    }
    // The length covers the lead and the continuation bytes accepted so far, not the byte that
    // broke the sequence. For E2 82 41 it is 2, so the next call starts at 41 and the "A"
    // survives.
    if (seen < needed) return Utf8Sequence{.code_point = 0xFFFD, .length = 1 + seen, .well_formed = false};
    return Utf8Sequence{.code_point = cp, .length = 1 + needed, .well_formed = true};
}

// Encodes cp as given, without testing for surrogates or values above 0x10FFFF, so the caller must
// pass a valid code point.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool is_well_formed_utf8(std::string_view s) noexcept {
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Sequence sequence = decode_utf8(s, i);
        if (!sequence.well_formed) return false;
        i += sequence.length;
    }
    return true;
}

std::string to_well_formed_utf8(std::string_view s) {
    std::string out;
    // A first estimate only: one malformed byte becomes the three bytes of U+FFFD, so the output
    // can outgrow the input.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Sequence sequence = decode_utf8(s, i);
        if (sequence.well_formed) {
            out.append(s.substr(i, sequence.length));
        } else {
            append_utf8(out, sequence.code_point);
        }
        i += sequence.length;
    }
    return out;
}

}  // namespace base
