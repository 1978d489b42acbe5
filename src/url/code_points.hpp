/*
 * Classifies single characters for parsers such as the host's, with a few tests on whole strings.
 * The letter and digit tests are plain range checks, so the locale plays no part. The two
 * forbidden-code-point tests instead read one table, built at compile time, in which each byte
 * value holds one bit per class.
 */
#pragma once
// Code point classes of the URL Standard.

#include <cstddef>
#include <string_view>

namespace url {

constexpr bool is_ascii_alpha(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool is_ascii_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}
constexpr bool is_ascii_hex_digit(char c) noexcept {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool is_ascii_alphanumeric(char c) noexcept {
    return is_ascii_alpha(c) || is_ascii_digit(c);
}
constexpr char to_ascii_lower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
// c must be a hex digit, as nothing is checked here: 'F' is lowered to 'f' and gives 15, while any
// other character gives a meaningless number.
constexpr unsigned hex_value(char c) noexcept {
    if (is_ascii_digit(c)) return static_cast<unsigned>(c - '0');
    return static_cast<unsigned>(to_ascii_lower(c) - 'a' + 10);
}

// C0 control or space, stripped from both ends of the input.
constexpr bool is_c0_control_or_space(char c) noexcept {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would pass
    // as controls.
    return static_cast<unsigned char>(c) <= 0x20;
}
constexpr bool is_ascii_tab_or_newline(char c) noexcept {
    return c == '\t' || c == '\n' || c == '\r';
}

namespace detail {
constexpr unsigned char forbidden_host = 1;
constexpr unsigned char forbidden_domain = 2;
constexpr auto forbidden_code_points = [] {
    struct Table {
        unsigned char bits[256];
    } table{};
    // The explicit length is needed because the list starts with a NUL, at which a view made from
    // the bare literal would end.
    for (const char c : std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17)) {
        table.bits[static_cast<unsigned char>(c)] = forbidden_host | forbidden_domain;
    }
    // Or-ing keeps the host bit already set for NUL, tab, newline and carriage return.
    for (unsigned c = 0; c < 0x20; ++c) table.bits[c] |= forbidden_domain;
    table.bits[static_cast<unsigned char>('%')] |= forbidden_domain;
    table.bits[0x7F] |= forbidden_domain;
    return table;
}();
}  // namespace detail

constexpr bool is_forbidden_host_code_point(char c) noexcept {
    return (detail::forbidden_code_points.bits[static_cast<unsigned char>(c)] & detail::forbidden_host) != 0;
}

// The forbidden host code points, C0 controls, "%" and U+007F.
constexpr bool is_forbidden_domain_code_point(char c) noexcept {
    return (detail::forbidden_code_points.bits[static_cast<unsigned char>(c)] & detail::forbidden_domain) !=
           0;
}

// "C:" or "C|".
constexpr bool is_windows_drive_letter(std::string_view s) noexcept {
    return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}
constexpr bool is_normalized_windows_drive_letter(std::string_view s) noexcept {
    return s.size() == 2 && is_ascii_alpha(s[0]) && s[1] == ':';
}
// A drive letter followed by the end or by one of "/\?#".
constexpr bool starts_with_windows_drive_letter(std::string_view s) noexcept {
    if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
    if (s.size() == 2) return true;
    const char c = s[2];
    return c == '/' || c == '\\' || c == '?' || c == '#';
}

bool is_ascii(std::string_view s) noexcept;

}  // namespace url
