#pragma once
// The WHATWG conformance files, read into one parameter per entry.

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace url_test {

// One entry of urltestdata.json. When the file is absent or unreadable, the list holds a single entry
// with a non-empty `unavailable`, for which the test skips.
struct UrlTestEntry {
    std::string name;  // index and sanitised input, unique within the file
    std::string input;
    std::optional<std::string> base;
    bool failure = false;
    std::map<std::string, std::string> expected;  // getter name to value: href, protocol, ..., hash
    std::string unavailable;
};

// One entry of toascii.json; `output` is nullopt when the host must fail.
struct ToAsciiEntry {
    std::string name;
    std::string input;
    std::optional<std::string> output;
    std::string unavailable;
};

std::vector<UrlTestEntry> load_url_test_data();
std::vector<ToAsciiEntry> load_toascii_data();

// How GoogleTest prints a parameter: its name, not its bytes.
inline void PrintTo(const UrlTestEntry& entry, std::ostream* out) {
    *out << entry.name;
}
inline void PrintTo(const ToAsciiEntry& entry, std::ostream* out) {
    *out << entry.name;
}

}  // namespace url_test
