#pragma once
// A small JSON reader (RFC 8259) for the manifest configuration; build-time only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/expected.hpp"

namespace assets::generator {

class JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;

class JsonValue {
public:
    struct Null {};
    using Storage = std::variant<Null, bool, double, std::string, JsonArray, JsonObject>;

    JsonValue() = default;
    explicit JsonValue(Storage storage) : storage_(std::move(storage)) {}

    bool is_null() const noexcept { return std::holds_alternative<Null>(storage_); }
    const std::string* string() const noexcept { return std::get_if<std::string>(&storage_); }
    const JsonArray* array() const noexcept { return std::get_if<JsonArray>(&storage_); }
    const JsonObject* object() const noexcept { return std::get_if<JsonObject>(&storage_); }

    // The source text of this value, kept so settings can be carried on unchanged.
    std::string_view source() const noexcept { return source_; }
    void set_source(std::string source) { source_ = std::move(source); }

private:
    Storage storage_;
    std::string source_;
};

// The error names the byte offset, e.g. "unexpected character at offset 12".
[[nodiscard]] base::Expected<JsonValue, std::string> parse_json(std::string_view text);

}  // namespace assets::generator
