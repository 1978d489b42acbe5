/*
 * Turns app-relative paths into local-scheme addresses, request paths into lookup keys, and keys
 * into content types. The three functions share no state and can be called in any order; they work
 * on text alone and never check that a document exists.
 */
#include "toolkit/backend/navigation/packaged_address.hpp"

#include <array>
#include <utility>

namespace toolkit {
namespace {

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The kinds of file a packaged web document is made of.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> content_types{{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"css", "text/css"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"woff2", "font/woff2"},
    {"wasm", "application/wasm"},
}};

}  // namespace

std::string packaged_uri(std::string_view packaged_path) {
    while (!packaged_path.empty() && packaged_path.front() == '/') packaged_path.remove_prefix(1);
    std::string uri;
    // 13 is the length of "://localhost/"; "index.html" needs 3 + 13 + 10 = 26 characters, so one
    // allocation is enough.
    uri.reserve(local_scheme.size() + 13 + packaged_path.size());
    uri.append(local_scheme).append("://localhost/").append(packaged_path);
    return uri;
}

std::string packaged_key(std::string_view request_path) {
    // Tested first, because front() on an empty view is undefined.
    if (request_path.empty()) return "/";
    if (request_path.front() != '/') return "/" + std::string(request_path);
    return std::string(request_path);
}

std::string_view mime_type_for(std::string_view key) {
    // Only the last segment counts, so a dot in a folder name is no extension: "/v1.2/readme"
    // falls through to the default, while "/lib/app.min.JS" gives "JS" and matches "js".
    const std::string_view segment =
        key.substr(key.rfind('/') == std::string_view::npos ? 0 : key.rfind('/') + 1);
    const std::size_t dot = segment.rfind('.');
    if (dot != std::string_view::npos) {
        const std::string_view extension = segment.substr(dot + 1);
        for (const auto& [known, type] : content_types) {
            if (equals_ignoring_ascii_case(extension, known)) return type;
        }
    }
    return "application/octet-stream";
}

}  // namespace toolkit
