/*
 * Reads JSON text by recursive descent into a tree of JsonValue. parse_json puts a Reader on the
 * text, and document reads one value that must fill it, apart from surrounding space. The first
 * character of a value selects the method that reads it, and arrays and objects call back into
 * parse_value one level deeper. The methods share one position, pos_, which only moves forward,
 * and the first error ends the read and is passed up to the caller.
 */
#include "generator/json.hpp"

#include <cstdlib>

namespace assets::generator {
namespace {

// Nesting uses the call stack, so it is bounded. The outermost value has depth 0, so 65 nested
// arrays are read, but a value inside the innermost one is refused.
constexpr int MAX_DEPTH = 64;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    base::Expected<JsonValue, std::string> document() {
        auto value = parse_value(0);
        if (!value) return value;
        skip_space();
        if (pos_ != text_.size()) return error("trailing characters");
        return value;
    }

private:
    // The offset is where reading stopped, which can be just past the offending character: a raw
    // tab at offset 1, inside a string, is reported at offset 2.
    base::Unexpected<std::string> error(std::string_view what) const {
        return base::Unexpected{std::string(what) + " at offset " + std::to_string(pos_)};
    }

    void skip_space() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool consume(std::string_view word) {
        // pos_ never passes the end of the text, so substr cannot throw; near the end it yields a
        // shorter view, which does not match.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    base::Expected<JsonValue, std::string> parse_value(int depth) {
        if (depth > MAX_DEPTH) return error("nesting too deep");
        skip_space();
        // Taken after the leading space, so the kept source runs from the value's first character
        // to its last: in "[ 1 ]" the element's source is "1".
        const std::size_t start = pos_;
        auto value = parse_bare_value(depth);
        if (value) value->set_source(std::string(text_.substr(start, pos_ - start)));
        return value;
    }

    base::Expected<JsonValue, std::string> parse_bare_value(int depth) {
        if (pos_ >= text_.size()) return error("unexpected end");
        const char c = text_[pos_];
        if (c == '{') return parse_object(depth);
        if (c == '[') return parse_array(depth);
        if (c == '"') {
            auto text = parse_string();
            if (!text) return base::Unexpected{std::move(text).error()};
            return JsonValue(std::move(*text));
        }
        // What follows the word is not looked at here: "nullx" yields null, and the caller then
        // fails on the "x".
        if (consume("null")) return JsonValue(JsonValue::Null{});
        if (consume("true")) return JsonValue(true);
        if (consume("false")) return JsonValue(false);
        if (c == '-' || (c >= '0' && c <= '9')) return parse_number();
        return error("unexpected character");
    }

    base::Expected<JsonValue, std::string> parse_object(int depth) {
        ++pos_;  // '{'
        JsonObject object;
        skip_space();
        if (consume("}")) return JsonValue(std::move(object));
        for (;;) {
            skip_space();
            if (pos_ >= text_.size() || text_[pos_] != '"') return error("expected a member name");
            auto name = parse_string();
            if (!name) return base::Unexpected{std::move(name).error()};
            skip_space();
            if (!consume(":")) return error("expected ':'");
            auto value = parse_value(depth + 1);
            if (!value) return value;
            if (!object.emplace(std::move(*name), std::move(*value)).second) return error("duplicate member");
            skip_space();
            if (consume("}")) return JsonValue(std::move(object));
            if (!consume(",")) return error("expected ',' or '}'");
        }
    }

    base::Expected<JsonValue, std::string> parse_array(int depth) {
        ++pos_;  // '['
        JsonArray array;
        skip_space();
        if (consume("]")) return JsonValue(std::move(array));
        for (;;) {
            // A ']' straight after a comma arrives here and fails as an unexpected character, so
            // "[1,]" is refused.
            auto value = parse_value(depth + 1);
            if (!value) return value;
            array.push_back(std::move(*value));
            skip_space();
            if (consume("]")) return JsonValue(std::move(array));
            if (!consume(",")) return error("expected ',' or ']'");
        }
    }

    base::Expected<JsonValue, std::string> parse_number() {
        const std::size_t start = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ - from;
        };
        consume("-");
        // The number ends after this zero unless a fraction or exponent follows, so "01" reads as
        // 0 and the caller fails on the "1".
        if (consume("0")) {
            // no further integer digits after a leading zero
        } else if (digits() == 0) {
            return error("invalid number");
        }
        if (consume(".") && digits() == 0) return error("invalid number");
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (!consume("+")) consume("-");
            if (digits() == 0) return error("invalid number");
        }
        // strtod needs a terminating NUL, which a view into the text does not promise, hence the
        // copy.
        const std::string number(text_.substr(start, pos_ - start));
        return JsonValue(std::strtod(number.c_str(), nullptr));
    }

    base::Expected<unsigned, std::string> parse_hex4() {
        // pos_ is at most the text's size, so the subtraction cannot wrap.
        if (text_.size() - pos_ < 4) return error("short \\u escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                return error("invalid \\u escape");
        }
        return value;
    }

    // The first byte tells the length and holds the top bits; each later byte holds six more. For
    // example, 0x20AC becomes E2 82 AC.
    static void append_utf8(std::string& out, unsigned code_point) {
        if (code_point < 0x80) {
            out += static_cast<char>(code_point);
        } else if (code_point < 0x800) {
            out += static_cast<char>(0xC0 | (code_point >> 6));
            out += static_cast<char>(0x80 | (code_point & 0x3F));
        } else if (code_point < 0x10000) {
            out += static_cast<char>(0xE0 | (code_point >> 12));
            out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code_point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code_point >> 18));
            out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code_point & 0x3F));
        }
    }

    base::Expected<std::string, std::string> parse_string() {
        ++pos_;  // '"'
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) return error("unterminated string");
            const char c = text_[pos_++];
            if (c == '"') return out;
            // Compared as unsigned, since bytes from 0x80 up would be negative where char is
            // signed and pass for control characters.
            if (static_cast<unsigned char>(c) < 0x20) return error("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return error("unterminated string");
            switch (text_[pos_++]) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    auto unit = parse_hex4();
                    if (!unit) return base::Unexpected{std::move(unit).error()};
                    unsigned code_point = *unit;
                    // A low half is valid only straight after a high one, where the branch below
                    // reads it, so one met here stands alone.
                    if (code_point >= 0xDC00 && code_point <= 0xDFFF) return error("lone low surrogate");
                    if (code_point >= 0xD800 && code_point <= 0xDBFF) {
                        if (!consume("\\u")) return error("lone high surrogate");
                        auto low = parse_hex4();
                        if (!low) return base::Unexpected{std::move(low).error()};
                        if (*low < 0xDC00 || *low > 0xDFFF) return error("lone high surrogate");
                        // Each half carries ten bits above 0x10000: D83D and DE00 give 0x10000 +
                        // 0xF400 + 0x200 = 0x1F600.
                        code_point = 0x10000 + ((code_point - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    append_utf8(out, code_point);
                    break;
                }
                default:
                    return error("invalid escape");
            }
        }
    }

    // Only a view, so the text must outlive the Reader; the values built from it hold their own
    // copies.
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

base::Expected<JsonValue, std::string> parse_json(std::string_view text) {
    return Reader(text).document();
}

}  // namespace assets::generator
