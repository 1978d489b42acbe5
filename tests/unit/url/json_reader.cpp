#include "json_reader.hpp"

#include <cstdlib>

#include "url/code_points.hpp"

namespace url_test {
namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<JsonValue> document() {
        auto value = parse_value(0);
        skip_space();
        if (!value || pos_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    static constexpr int max_depth = 64;

    void skip_space() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool consume(char c) {
        skip_space();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool consume_word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    std::optional<JsonValue> parse_value(int depth) {
        if (depth > max_depth) return std::nullopt;
        skip_space();
        if (pos_ >= text_.size()) return std::nullopt;
        JsonValue value;
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            value.kind = JsonValue::Kind::object;
            if (consume('}')) return value;
            do {
                skip_space();
                auto key = parse_string();
                if (!key || !consume(':')) return std::nullopt;
                auto member = parse_value(depth + 1);
                if (!member) return std::nullopt;
                value.keys.push_back(std::move(*key));
                value.items.push_back(std::move(*member));
            } while (consume(','));
            if (!consume('}')) return std::nullopt;
        } else if (c == '[') {
            ++pos_;
            value.kind = JsonValue::Kind::array;
            if (consume(']')) return value;
            do {
                auto item = parse_value(depth + 1);
                if (!item) return std::nullopt;
                value.items.push_back(std::move(*item));
            } while (consume(','));
            if (!consume(']')) return std::nullopt;
        } else if (c == '"') {
            auto text = parse_string();
            if (!text) return std::nullopt;
            value.kind = JsonValue::Kind::string;
            value.string = std::move(*text);
        } else if (consume_word("true") || consume_word("false")) {
            value.kind = JsonValue::Kind::boolean;
            value.boolean = c == 't';
        } else if (consume_word("null")) {
            value.kind = JsonValue::Kind::null;
        } else {
            const std::string number(text_.substr(pos_, text_.find_first_of(",]} \t\r\n", pos_) - pos_));
            char* end = nullptr;
            value.number = std::strtod(number.c_str(), &end);
            if (number.empty() || end != number.c_str() + number.size()) return std::nullopt;
            value.kind = JsonValue::Kind::number;
            pos_ += number.size();
        }
        return value;
    }

    std::optional<unsigned> hex4() {
        if (pos_ + 4 > text_.size()) return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
            else return std::nullopt;
        }
        return value;
    }

    std::optional<std::string> parse_string() {
        if (pos_ >= text_.size() || text_[pos_] != '"') return std::nullopt;
        ++pos_;
        std::string out;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (pos_ >= text_.size()) return std::nullopt;
            const char escape = text_[pos_++];
            switch (escape) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                auto unit = hex4();
                if (!unit) return std::nullopt;
                char32_t cp = *unit;
                if (cp >= 0xD800 && cp <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
                    const std::size_t before = pos_;
                    pos_ += 2;
                    auto low = hex4();
                    if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                    } else {
                        pos_ = before;
                    }
                }
                // A lone surrogate cannot be UTF-8; a browser's URL parser sees U+FFFD for it.
                if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
                url::append_utf8(out, cp);
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

const JsonValue* JsonValue::find(std::string_view key) const {
    if (kind != Kind::object) return nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return &items[i];
    }
    return nullptr;
}

std::optional<JsonValue> parse_json(std::string_view text) { return Reader(text).document(); }

}  // namespace url_test
