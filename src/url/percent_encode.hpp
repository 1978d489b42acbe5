#pragma once
// The percent-encode sets, UTF-8 percent-encoding and percent-decoding.

#include <cstdint>
#include <string>
#include <string_view>

namespace url {

// Each set contains the ones before it, except that special_query adds only "'" to query.
enum class EncodeSet : std::uint8_t { c0_control, fragment, query, special_query, path, userinfo };

bool in_encode_set(char c, EncodeSet set) noexcept;

// Appends input to out, UTF-8 percent-encoding every code point in set. Bytes that are not well-formed
// UTF-8 encode as U+FFFD ("%EF%BF%BD"), the way the Encoding Standard decodes them.
void percent_encode(std::string_view input, EncodeSet set, std::string& out);

// Percent-decodes bytes: "%" with two hex digits becomes that byte, anything else stays.
std::string percent_decode(std::string_view input);

}  // namespace url
