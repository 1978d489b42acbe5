#pragma once
// What must hold for every parse of the URL parser, whatever bytes it was given. Shared by the
// URL fuzzer and the unit test that replays the kept corpus, so both judge an input the same way.

#include <optional>
#include <string>
#include <string_view>

#include "url/url.hpp"

namespace fuzz {

// One fuzz input stands for a URL text and, when it holds a NUL byte, a base: the bytes after the
// last NUL are the base, those before it the input (so an input can still hold NULs of its own).
struct UrlCase {
    std::string_view input;
    std::optional<std::string_view> base;
};

UrlCase split_url_case(std::string_view bytes) noexcept;

// The first property that the parse of `bytes` (split as above) breaks, as one line; none when
// every property holds. A base that does not parse is checked as a URL of its own, and the input
// is then parsed without one.
std::optional<std::string> check_url_properties(std::string_view bytes);

// The properties of one parsed record: the invariant check, the components as views into href in
// serialisation order, the standard's shapes of scheme, credentials, host, port, path, query and
// fragment, and a serialisation that parses again to itself.
std::optional<std::string> check_url_record(const url::Url& url);

}  // namespace fuzz
