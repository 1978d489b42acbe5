#pragma once
// UTF-8 decoding, as the Encoding Standard's decoder does it: the one decoder every layer uses.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

struct Utf8Sequence {
    char32_t code_point;  // U+FFFD for an ill-formed sequence
    std::size_t length;   // bytes taken, at least 1
    bool well_formed;
};

// The sequence at s[i] (i < s.size()). An ill-formed one takes only its maximal valid prefix, so the
// offending byte starts the next sequence. Overlong forms, surrogates and anything above U+10FFFF are
// ill-formed.
Utf8Sequence decode_utf8(std::string_view s, std::size_t i) noexcept;

void append_utf8(std::string& out, char32_t code_point);

bool is_well_formed_utf8(std::string_view s) noexcept;

// s with every ill-formed sequence replaced by U+FFFD.
std::string to_well_formed_utf8(std::string_view s);

}  // namespace base
