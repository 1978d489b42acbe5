/*
 * Turns a suggested download name into a single file name that fits a byte limit, and makes
 * numbered variants of a name. Cleaning comes first: the last path component is taken, then
 * malformed bytes, control characters and leading dots go. Only then is the length cut, from the
 * stem where possible so that the extension survives. All cuts go through cut_utf8, so no
 * character is split.
 */
#include "toolkit/backend/downloads/download_name.hpp"

#include <cstdint>

#include "base/utf8.hpp"

namespace toolkit::backend {
namespace {

// Longer tails after the last dot are part of the name, not an extension worth keeping whole.
constexpr std::size_t max_extension_bytes = 16;

bool is_control(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    // Line and paragraph separators break a name shown on one line as a newline would.
    if (c == 0x2028 || c == 0x2029) return true;
    // Bidirectional marks, embeddings, overrides and isolates.
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string_view last_component(std::string_view name) {
    // Both separators count on every platform: "a/b\c.txt" gives "c.txt", and a name ending in a
    // separator gives an empty component.
    const std::size_t separator = name.find_last_of("/\\");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

// The extension with its dot, when the name has one worth keeping; a leading dot starts no extension.
std::size_t extension_start(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return name.size();
    // The count includes the dot, so at most 15 bytes may follow it.
    if (name.size() - dot > max_extension_bytes) return name.size();
    return dot;
}

std::string fit(std::string_view stem, std::string_view middle, std::string_view extension,
                std::size_t max_bytes) {
    // No byte would be left for the stem, so the joined name is cut from its end and the extension
    // is not protected: "report.pdf" in 4 bytes becomes "repo".
    if (extension.size() + middle.size() >= max_bytes) {
        std::string whole(stem);
        whole.append(middle).append(extension);
        return std::string(cut_utf8(whole, max_bytes));
    }
    std::string result(cut_utf8(stem, max_bytes - extension.size() - middle.size()));
    result.append(middle).append(extension);
    return result;
}

}  // namespace

std::string_view cut_utf8(std::string_view text, std::size_t max_bytes) noexcept {
    if (text.size() <= max_bytes) return text;
    // text[end] is the first byte dropped; while it is a continuation byte, the cut would fall
    // inside a character and moves back. "né" is 3 bytes, so a limit of 2 steps back to 1 and
    // gives "n".
    std::size_t end = max_bytes;
    while (end > 0 && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string download_file_name(std::string_view suggested, std::size_t max_bytes) {
    const std::string_view component = last_component(suggested);
    std::string name;
    name.reserve(component.size());
    for (std::size_t i = 0; i < component.size();) {
        const base::Utf8Sequence sequence = base::decode_utf8(component, i);
        if (sequence.well_formed && !is_control(sequence.code_point)) {
            name.append(component.substr(i, sequence.length));
        }
        i += sequence.length;
    }
    // Done after the filtering, so a dot that was hidden behind a removed character is stripped
    // too. A name of dots alone, such as "..", becomes empty and takes the fallback.
    const std::size_t first_kept = name.find_first_not_of('.');
    name.erase(0, first_kept == std::string::npos ? name.size() : first_kept);
    if (name.empty()) name = fallback_download_name;
    if (name.size() <= max_bytes) return name;
    const std::size_t extension = extension_start(name);
    std::string cut = fit(std::string_view(name).substr(0, extension), "",
                          std::string_view(name).substr(extension), max_bytes);
    // The cut is empty when not even the first character fits the limit.
    return cut.empty() ? std::string(cut_utf8(fallback_download_name, max_bytes)) : cut;
}

// "report.pdf" with number 2 gives "report (2).pdf"; with a limit of 12 the stem keeps 12 - 4 - 4
// = 4 bytes, giving "repo (2).pdf".
std::string numbered_file_name(std::string_view name, unsigned number, std::size_t max_bytes) {
    const std::size_t extension = extension_start(name);
    const std::string middle = " (" + std::to_string(number) + ")";
    return fit(name.substr(0, extension), middle, name.substr(extension), max_bytes);
}

}  // namespace toolkit::backend
