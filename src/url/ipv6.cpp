/*
 * Converts between the text of an IPv6 host and eight 16-bit pieces, in both directions. The
 * parser fills the pieces from the left and remembers where "::" stood, then moves the pieces
 * after it to the end of the array so that zeros fill the gap. The serialiser first looks for the
 * longest run of zeros and then writes the pieces with that run shortened. No state is kept
 * between calls: malformed input gives an empty optional, and output is appended to the caller's
 * string.
 */
#include "url/ipv6.hpp"

#include <utility>

#include "url/code_points.hpp"

namespace url {

std::optional<Ipv6Address> parse_ipv6(std::string_view input) noexcept {
    Ipv6Address address{};
    std::size_t piece_index = 0;
    std::optional<std::size_t> compress;
    std::size_t pointer = 0;
    // Reads past the end give '\0', so the lookahead for a second ":" needs no bounds check.
    const auto at = [&](std::size_t i) -> char { return i < input.size() ? input[i] : '\0'; };
    const auto at_end = [&] { return pointer >= input.size(); };

    if (at(pointer) == ':') {
        if (at(pointer + 1) != ':') return std::nullopt;
        pointer += 2;
        // The "::" takes up one index itself, and compress is the index of the first piece after
        // it.
        compress = ++piece_index;
    }
    while (!at_end()) {
        if (piece_index == 8) return std::nullopt;
        // The first ":" was consumed with the piece before it, so a ":" here completes a "::".
        if (input[pointer] == ':') {
            if (compress) return std::nullopt;
            ++pointer;
            compress = ++piece_index;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        while (length < 4 && !at_end() && is_ascii_hex_digit(input[pointer])) {
            value = value * 16 + hex_value(input[pointer]);
            ++pointer;
            ++length;
        }
        if (!at_end() && input[pointer] == '.') {
            // An IPv4 address in the last two pieces.
            if (length == 0) return std::nullopt;
            // The digits just read as hexadecimal are really the first decimal number, so they are
            // read again.
            pointer -= length;
            if (piece_index > 6) return std::nullopt;
            int numbers_seen = 0;
            while (!at_end()) {
                if (numbers_seen > 0) {
                    if (input[pointer] == '.' && numbers_seen < 4) {
                        ++pointer;
                    } else {
                        return std::nullopt;
                    }
                }
                if (at_end() || !is_ascii_digit(input[pointer])) return std::nullopt;
                std::optional<unsigned> ipv4_piece;
                while (!at_end() && is_ascii_digit(input[pointer])) {
                    const unsigned number = static_cast<unsigned>(input[pointer] - '0');
                    if (!ipv4_piece) {
                        ipv4_piece = number;
                    } else if (*ipv4_piece == 0) {
                        return std::nullopt;  // no leading zeros
                    } else {
                        ipv4_piece = *ipv4_piece * 10 + number;
                    }
                    if (*ipv4_piece > 255) return std::nullopt;
                    ++pointer;
                }
                // Two numbers share a piece, high byte first: "1.2" gives 1 * 0x100 + 2 = 0x0102.
                address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + *ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
            }
            if (numbers_seen != 4) return std::nullopt;
            break;
        }
        if (!at_end() && input[pointer] == ':') {
            ++pointer;
            // A single ":" may not end the input; in "1::" the second ":" is still unread here.
            if (at_end()) return std::nullopt;
        } else if (!at_end()) {
            return std::nullopt;
        }
        address[piece_index++] = static_cast<std::uint16_t>(value);
    }
    if (compress) {
        // For "1::2", compress is 2 and piece_index 3, so one swap moves the 2 from index 2 to 7.
        // Going from the back, each swap brings a zero into the gap.
        std::size_t swaps = piece_index - *compress;
        piece_index = 7;
        while (piece_index != 0 && swaps > 0) {
            std::swap(address[piece_index], address[*compress + swaps - 1]);
            --piece_index;
            --swaps;
        }
    } else if (piece_index != 8) {
        return std::nullopt;
    }
    return address;
}

void serialize_ipv6(const Ipv6Address& address, std::string& out) {
    // The first longest run of two or more zero pieces is written as "::".
    std::size_t compress = address.size();
    // Starting at 1 leaves a lone zero piece uncompressed; the strict comparison below keeps the
    // first of equal runs.
    std::size_t best = 1;
    for (std::size_t i = 0; i < address.size();) {
        if (address[i] != 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < address.size() && address[end] == 0) ++end;
        if (end - i > best) {
            best = end - i;
            compress = i;
        }
        i = end;
    }
    static constexpr char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (i == compress) {
            // After an earlier piece one ":" is already written, so a second one completes the
            // "::".
            out.append(i == 0 ? "::" : ":");
            i += best - 1;
            continue;
        }
        const unsigned piece = address[i];
        bool started = false;
        for (int shift = 12; shift >= 0; shift -= 4) {
            const unsigned nibble = (piece >> shift) & 0xF;
            // Leading zeros are dropped, but the last digit is written even for a zero piece.
            if (nibble != 0 || started || shift == 0) {
                out.push_back(digits[nibble]);
                started = true;
            }
        }
        if (i != 7) out.push_back(':');
    }
}

}  // namespace url
