#pragma once
// A small JSON reader for the conformance data: objects, arrays, strings, numbers, true, false, null.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace url_test {

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object };

    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string string;              // UTF-8; a lone surrogate escape reads as U+FFFD
    std::vector<JsonValue> items;    // array elements, or object member values
    std::vector<std::string> keys;   // object member names, parallel to items

    // The member named key, or nullptr (also when this is no object).
    const JsonValue* find(std::string_view key) const;
};

// nullopt when text is not one well-formed JSON value.
std::optional<JsonValue> parse_json(std::string_view text);

}  // namespace url_test
