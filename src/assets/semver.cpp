/*
 * Parses semantic versions and writes them back as text. The parser cuts the text into core,
 * pre-release and build before it checks anything, then converts the three numbers and checks the
 * identifiers of the optional parts. The first failure ends the parse and its error kind is handed
 * up unchanged. Two switches turn an error kind into a readable sentence or a short name.
 */
#include "assets/semver.hpp"

#include <limits>

namespace assets {
namespace {

constexpr bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}

constexpr bool is_identifier_char(char c) noexcept {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

// True for empty text as well, so callers rule that out themselves.
constexpr bool all_digits(std::string_view text) noexcept {
    for (char c : text) {
        if (!is_digit(c)) return false;
    }
    return true;
}

base::Expected<std::uint64_t, SemVerError> parse_number(std::string_view text) {
    if (text.empty() || !all_digits(text)) return base::Unexpected{SemVerError::invalid_number};
    // A lone "0" is valid, "01" is not.
    if (text.size() > 1 && text.front() == '0') return base::Unexpected{SemVerError::leading_zero};
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, because unsigned overflow would wrap silently. The maximum is
        // 18446744073709551615: with value at 1844674407370955161, a digit 5 still fits, while for
        // 6 the limit drops to 1844674407370955160 and the number is refused.
        if (value > (max - digit) / 10) return base::Unexpected{SemVerError::number_too_large};
        value = value * 10 + digit;
    }
    return value;
}

// Checks the dot-separated identifiers of a pre-release or build part; only pre-release
// identifiers that are numeric forbid leading zeros.
base::Expected<void, SemVerError> check_identifiers(std::string_view part,
                                                    bool numeric_without_leading_zero) {
    for (;;) {
        const auto dot = part.find('.');
        // Without a further dot, find() gives npos and substr() takes the whole rest.
        const auto identifier = part.substr(0, dot);
        if (identifier.empty()) return base::Unexpected{SemVerError::empty_identifier};
        for (char c : identifier) {
            if (!is_identifier_char(c)) return base::Unexpected{SemVerError::invalid_character};
        }
        // In a pre-release, "rc.01" fails here, while "0" and "0a" pass: one is a single digit,
        // the other is not numeric.
        if (numeric_without_leading_zero && identifier.size() > 1 && identifier.front() == '0' &&
            all_digits(identifier)) {
            return base::Unexpected{SemVerError::leading_zero};
        }
        if (dot == std::string_view::npos) return {};
        // After a trailing dot, as in "rc.", part is now empty and the next round reports
        // empty_identifier.
        part.remove_prefix(dot + 1);
    }
}

}  // namespace

std::string_view describe(SemVerError error) noexcept {
    switch (error) {
        case SemVerError::invalid_core:
            return "expected major.minor.patch";
        case SemVerError::invalid_number:
            return "invalid number in the version core";
        case SemVerError::leading_zero:
            return "leading zero in a numeric identifier";
        case SemVerError::number_too_large:
            return "version number too large";
        case SemVerError::empty_identifier:
            return "empty identifier";
        case SemVerError::invalid_character:
            return "invalid character in an identifier";
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new enumerator is not handled.
    return "unknown semantic version error";
}

std::string_view debug_name(SemVerError error) noexcept {
    switch (error) {
        case SemVerError::invalid_core:
            return "InvalidCore";
        case SemVerError::invalid_number:
            return "InvalidNumber";
        case SemVerError::leading_zero:
            return "LeadingZero";
        case SemVerError::number_too_large:
            return "NumberTooLarge";
        case SemVerError::empty_identifier:
            return "EmptyIdentifier";
        case SemVerError::invalid_character:
            return "InvalidCharacter";
    }
    return "Unknown";
}

base::Expected<SemVer, SemVerError> parse_semver(std::string_view text) {
    // "+" starts the build part; the first "-" before it starts the pre-release part
    // (pre-release identifiers may themselves contain "-").
    std::string_view build;
    bool has_build = false;
    // The build part must be cut off first, or the hyphen in "1.2.3+a-b" would be taken for the
    // start of a pre-release. "1.2.3-rc-1+b" splits into "1.2.3", "rc-1" and "b". A second "+"
    // stays in the build part and fails later as an invalid character.
    if (const auto plus = text.find('+'); plus != std::string_view::npos) {
        build = text.substr(plus + 1);
        text = text.substr(0, plus);
        has_build = true;
    }
    std::string_view pre_release;
    bool has_pre_release = false;
    if (const auto dash = text.find('-'); dash != std::string_view::npos) {
        pre_release = text.substr(dash + 1);
        text = text.substr(0, dash);
        has_pre_release = true;
    }

    std::string_view components[3];
    for (int i = 0; i < 3; ++i) {
        const auto dot = text.find('.');
        if ((i < 2) == (dot == std::string_view::npos)) return base::Unexpected{SemVerError::invalid_core};
        components[i] = text.substr(0, dot);
        text = i < 2 ? text.substr(dot + 1) : std::string_view{};
    }

    SemVer version;
    std::uint64_t* const fields[3] = {&version.major, &version.minor, &version.patch};
    for (int i = 0; i < 3; ++i) {
        auto number = parse_number(components[i]);
        if (!number) return base::forward_error(std::move(number));
        *fields[i] = *number;
    }
    if (has_pre_release) {
        // The flag, not the text, decides whether to check: "1.2.3-" has an empty pre-release part
        // and must fail rather than pass as "1.2.3".
        if (auto checked = check_identifiers(pre_release, true); !checked)
            return base::forward_error(std::move(checked));
        version.pre_release = pre_release;
    }
    if (has_build) {
        if (auto checked = check_identifiers(build, false); !checked)
            return base::forward_error(std::move(checked));
        version.build = build;
    }
    return version;
}

// For a parsed version this gives back the exact input, since parsing refuses leading zeros in the
// core and empty parts.
std::string to_string(const SemVer& version) {
    std::string text = std::to_string(version.major);
    text += '.';
    text += std::to_string(version.minor);
    text += '.';
    text += std::to_string(version.patch);
    if (!version.pre_release.empty()) {
        text += '-';
        text += version.pre_release;
    }
    if (!version.build.empty()) {
        text += '+';
        text += version.build;
    }
    return text;
}

}  // namespace assets
