/*
 * Recognises hosts that must be read as IPv4 addresses, parses them and writes them in dotted
 * decimal. A caller asks ends_in_a_number first; once it says yes, a nullopt from parse_ipv4 means
 * an invalid host, not a domain name. Parts may be decimal, octal after "0" or hexadecimal after
 * "0x", and there may be fewer than four.
 */
#include "url/ipv4.hpp"

#include <array>

#include "url/code_points.hpp"

namespace url {
namespace {

// Larger than any valid part, so values past it need not be tracked exactly.
constexpr std::uint64_t too_large = std::uint64_t{1} << 33;

// The IPv4 number parser: nullopt for failure.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) noexcept {
    if (input.empty()) return std::nullopt;
    unsigned radix = 10;
    if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
        input.remove_prefix(2);
        radix = 16;
    } else if (input.size() >= 2 && input[0] == '0') {
        input.remove_prefix(1);
        radix = 8;
    }
    // A bare "0x" has no digits left and counts as 0.
    std::uint64_t value = 0;
    for (const char c : input) {
        const bool ok = radix == 16   ? is_ascii_hex_digit(c)
                        : radix == 10 ? is_ascii_digit(c)
                                      : (c >= '0' && c <= '7');
        if (!ok) return std::nullopt;
        // Stops growing once past the limit, so a long part cannot overflow, but the loop still
        // checks its remaining digits.
        if (value < too_large) value = value * radix + hex_value(c);
    }
    return value < too_large ? value : too_large;
}

}  // namespace

bool ends_in_a_number(std::string_view host) noexcept {
    if (!host.empty() && host.back() == '.') {
        host.remove_suffix(1);
        if (host.empty()) return false;  // the host was "."
    }
    const auto dot = host.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? host : host.substr(dot + 1);
    if (!last.empty()) {
        bool all_digits = true;
        for (const char c : last) all_digits = all_digits && is_ascii_digit(c);
        // Digits alone are enough, even when the number parser refuses them: "09" is not octal,
        // yet the host must fail as an address.
        if (all_digits) return true;
    }
    return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view host) noexcept {
    if (!host.empty() && host.back() == '.' && host.size() > 1) host.remove_suffix(1);
    std::array<std::uint64_t, 4> numbers{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const auto dot = host.find('.', start);
        const std::string_view part = host.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (count == numbers.size()) return std::nullopt;
        const auto number = parse_ipv4_number(part);
        if (!number) return std::nullopt;
        numbers[count++] = *number;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (numbers[i] > 255) return std::nullopt;
    }
    const std::uint64_t last = numbers[count - 1];
    // The last part fills all the bytes the others leave, 5 - count of them. For "1.2.3" it must
    // be below 65536, and the result is 1.2.0.3.
    if (last >= (std::uint64_t{1} << (8 * (5 - count)))) return std::nullopt;
    std::uint64_t address = last;
    for (std::size_t i = 0; i + 1 < count; ++i) address += numbers[i] << (8 * (3 - i));
    return static_cast<std::uint32_t>(address);
}

void serialize_ipv4(std::uint32_t address, std::string& out) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((address >> shift) & 0xFF);
        if (shift != 0) out.push_back('.');
    }
}

}  // namespace url
