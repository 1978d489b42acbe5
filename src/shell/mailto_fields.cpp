/*
 * Rebuilds a mailto URL from its path and a fixed list of permitted query fields.
 * mailto_for_handoff splits the query at each "&", is_kept judges a field by its decoded name, and
 * kept fields are copied still encoded.
 */
#include "shell/mailto_fields.hpp"

#include <array>
#include <string_view>

namespace shell {
namespace {

// Entries must be lower-case, since decoded_name lowers what they are compared with.
constexpr std::array<std::string_view, 5> KEPT_FIELDS = {"to", "cc", "bcc", "subject", "body"};

int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char lower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The name percent-decoded and lower-cased, so "%61ttach" and "ATTACH" are the same field as "attach".
std::string decoded_name(std::string_view name) {
    std::string decoded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // An escape needs two hex digits after the "%"; a cut-off or malformed one, such as "%4"
        // at the end, is copied as it stands.
        if (name[i] == '%' && i + 2 < name.size()) {
            const int high = hex_value(name[i + 1]);
            const int low = hex_value(name[i + 2]);
            if (high >= 0 && low >= 0) {
                // "%41" gives 4 * 16 + 1 = 65, "A", stored as "a". Decoding happens once: "%2541"
                // becomes "%41" and stays so.
                decoded += lower(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded += lower(name[i]);
    }
    return decoded;
}

bool is_kept(std::string_view field) {
    // Without a "=", find returns npos and the whole field is the name.
    const std::string name = decoded_name(field.substr(0, field.find('=')));
    for (const std::string_view kept : KEPT_FIELDS) {
        if (name == kept) return true;
    }
    return false;
}

}  // namespace

std::string mailto_for_handoff(const url::Url& mailto) {
    if (mailto.scheme() != "mailto") return std::string(mailto.href());
    std::string handed = "mailto:";
    handed += mailto.pathname();
    std::string_view query = mailto.search();
    if (!query.empty()) query.remove_prefix(1);  // the "?"
    // Becomes "&" only after a field is kept, so "?attach=x&cc=y&body=z" turns into
    // "?cc=y&body=z".
    char separator = '?';
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view field = query.substr(0, end);
        if (!field.empty() && is_kept(field)) {
            handed += separator;
            handed += field;
            separator = '&';
        }
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return handed;
}

}  // namespace shell
