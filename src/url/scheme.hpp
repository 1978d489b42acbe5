/*
 * Maps a scheme name to its type and that type to a default port, both usable at compile time. The
 * match is exact and case-sensitive, so "HTTP" and "http:" both give not_special.
 */
#pragma once
// The special schemes and their default ports.

#include <cstdint>
#include <optional>
#include <string_view>

namespace url {

enum class SchemeType : std::uint8_t { not_special, http, https, ws, wss, ftp, file };

constexpr SchemeType scheme_type(std::string_view scheme) noexcept {
    if (scheme == "http") return SchemeType::http;
    if (scheme == "https") return SchemeType::https;
    if (scheme == "ws") return SchemeType::ws;
    if (scheme == "wss") return SchemeType::wss;
    if (scheme == "ftp") return SchemeType::ftp;
    if (scheme == "file") return SchemeType::file;
    return SchemeType::not_special;
}

constexpr std::optional<std::uint16_t> default_port(SchemeType type) noexcept {
    switch (type) {
        case SchemeType::http:
        case SchemeType::ws:
            return 80;
        case SchemeType::https:
        case SchemeType::wss:
            return 443;
        case SchemeType::ftp:
            return 21;
        // file is special yet has no default port, so an empty result does not mean that the
        // scheme is not special.
        case SchemeType::file:
        case SchemeType::not_special:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace url
