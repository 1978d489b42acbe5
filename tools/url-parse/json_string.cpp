/*
 * Builds a quoted JSON string in one pass, escaping or copying ASCII byte by byte and taking
 * anything from 0x80 up as a whole UTF-8 sequence.
 */
#include "json_string.hpp"

#include "url/code_points.hpp"

namespace url_parse {

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(byte));
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            out.append("\\u00");
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0xF]);
            ++i;
        } else if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            ++i;
        } else {
            char32_t code_point = 0;
            const std::size_t length = url::decode_utf8(text, i, code_point);
            // A U+FFFD really present in the text is the bytes EF BF BD and is copied; one
            // reported for other bytes marks malformed input.
            if (code_point == 0xFFFD && text.substr(i, length) != "\xEF\xBF\xBD") {
                out.append("\\ufffd");
            } else {
                out.append(text.substr(i, length));
            }
            i += length;
        }
    }
    out.push_back('"');
}

}  // namespace url_parse
