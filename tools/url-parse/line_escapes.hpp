#pragma once
// The escapes that let one input line carry any bytes: \t, \n, \r, \\ and \xHH.

#include <optional>
#include <string>
#include <string_view>

namespace url_parse {

// nullopt for a malformed escape (a lone "\" at the end, an unknown letter, \x without two hex digits).
std::optional<std::string> unescape(std::string_view text);

}  // namespace url_parse
