#pragma once
// JSON string literals.

#include <string>
#include <string_view>

namespace url_parse {

// Appends text as a quoted JSON string. Control characters become \u00XX; bytes that are not
// well-formed UTF-8 become \ufffd, so the output is always valid JSON.
void append_json_string(std::string& out, std::string_view text);

}  // namespace url_parse
