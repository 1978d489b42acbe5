#include "conformance_data.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace url_test {
namespace {

const std::string data_dir = MARBLECK_CONFORMANCE_DIR;

using nlohmann::json;

// Reads a conformance file as a JSON array; an error text instead when that is impossible.
std::optional<json> read_array(const std::string& file, std::string& error) {
    const std::string path = data_dir + "/" + file;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        error = "conformance data not found: " + path + " (set MARBLECK_CONFORMANCE_DIR)";
        return std::nullopt;
    }
    json parsed = json::parse(stream, nullptr, false);
    if (!parsed.is_array()) {
        error = "conformance data is not a JSON array: " + path;
        return std::nullopt;
    }
    return parsed;
}

// A GoogleTest parameter name: the entry's index, then its input with anything but letters and digits as "_".
std::string case_name(std::size_t index, const std::string& input) {
    std::string name = std::to_string(index);
    name.insert(0, 4 - std::min<std::size_t>(4, name.size()), '0');
    name.push_back('_');
    for (const char c : input.substr(0, 40)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name.push_back(plain ? c : '_');
    }
    return name;
}

const std::string* string_member(const json& object, const char* key) {
    const auto member = object.find(key);
    return member != object.end() && member->is_string() ? &member->get_ref<const std::string&>() : nullptr;
}

}  // namespace

std::vector<UrlTestEntry> load_url_test_data() {
    std::string error;
    const auto data = read_array("urltestdata.json", error);
    if (!data) return {UrlTestEntry{"unavailable", "", std::nullopt, false, {}, error}};

    std::vector<UrlTestEntry> entries;
    for (std::size_t index = 0; index < data->size(); ++index) {
        const json& item = (*data)[index];
        if (!item.is_object()) continue;  // comments
        UrlTestEntry entry;
        if (const auto* input = string_member(item, "input")) entry.input = *input;
        if (const auto* base = string_member(item, "base")) entry.base = *base;
        entry.failure = item.value("failure", json()) == true;
        for (const char* key : {"href", "protocol", "username", "password", "host", "hostname", "port",
                                "pathname", "search", "hash"}) {
            if (const auto* value = string_member(item, key)) entry.expected[key] = *value;
        }
        entry.name = case_name(index, entry.input);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ToAsciiEntry> load_toascii_data() {
    std::string error;
    const auto data = read_array("toascii.json", error);
    if (!data) return {ToAsciiEntry{"unavailable", "", std::nullopt, error}};

    std::vector<ToAsciiEntry> entries;
    for (std::size_t index = 0; index < data->size(); ++index) {
        const json& item = (*data)[index];
        if (!item.is_object()) continue;
        ToAsciiEntry entry;
        if (const auto* input = string_member(item, "input")) entry.input = *input;
        if (const auto* output = string_member(item, "output")) entry.output = *output;
        entry.name = case_name(index, entry.input);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace url_test
