#pragma once
// Semantic versions (SemVer 2.0.0): parsing and the canonical text form.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/expected.hpp"

namespace assets {

struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;  // dot-separated identifiers after "-", or empty
    std::string build;        // dot-separated identifiers after "+", or empty

    friend bool operator==(const SemVer&, const SemVer&) = default;
};

enum class SemVerError : std::uint8_t {
    invalid_core,       // not three dot-separated components before "-" or "+"
    invalid_number,     // a component of major, minor or patch that is empty or not all digits
    leading_zero,       // a numeric identifier such as "01"
    number_too_large,   // a component above 2^64 - 1
    empty_identifier,   // "" between dots, or nothing after "-" or "+"
    invalid_character,  // outside [0-9A-Za-z-] in a pre-release or build identifier
};

// The one-line text, e.g. "leading zero in a numeric identifier".
std::string_view describe(SemVerError error) noexcept;
// The kind's name as a programmer would write it, e.g. "LeadingZero"; used in fatal reports.
std::string_view debug_name(SemVerError error) noexcept;

[[nodiscard]] base::Expected<SemVer, SemVerError> parse_semver(std::string_view text);

// "major.minor.patch", then "-" and the pre-release part and "+" and the build part when not empty.
std::string to_string(const SemVer& version);

}  // namespace assets
