/*
 * Tests a parsed URL record against rules restated here and returns the first broken one as text,
 * with the href quoted. check_url_properties splits the input into a URL and an optional base,
 * parses twice to see that the outcome is stable, and passes each record to check_url_record. That
 * runs the checks in a fixed order: bytes and views first, then recomposition, then the rules for
 * each component, and reparsing last. Later checks lean on earlier ones, so their order matters
 * for clear messages. A parse error is an accepted outcome as long as it is repeatable and has a
 * description.
 */
#include "url_properties.hpp"

#include <array>
#include <cstdint>
#include <vector>

// The checks restate the URL Standard's shapes from scratch rather than reuse the parser's own
// tables: a fault in those tables would otherwise agree with itself.

namespace fuzz {
namespace {

using Failure = std::optional<std::string>;

// Keeps a message on one printable line: a newline byte becomes \x0A. Quotes and backslashes are
// escaped too, so the quoted text can be read back without doubt.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            constexpr char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

Failure fail(std::string what, const url::Url& url) {
    return what + " (href " + quoted(url.href()) + ")";
}

bool is_lower_alpha(char c) {
    return c >= 'a' && c <= 'z';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_lower_hex(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f');
}

bool contains_any(std::string_view text, std::string_view set) {
    return text.find_first_of(set) != std::string_view::npos;
}

// What the userinfo percent-encode set leaves out of a username or password (besides controls and
// non-ASCII, which href as a whole is checked for).
constexpr std::string_view USERINFO_ENCODED{" \"#<>?`{}/:;=@[\\]^|"};
// Forbidden host code points; a domain also may not hold "%" (nor controls, checked with href).
constexpr std::string_view FORBIDDEN_HOST{"\0\t\n\r #/:<>?@[\\]^|", 17};

bool is_special_scheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

// Empty for file and for non-special schemes. The caller compares it with a non-empty port, so
// those schemes have no default to match.
std::string_view default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return "80";
    if (scheme == "https" || scheme == "wss") return "443";
    if (scheme == "ftp") return "21";
    return {};
}

// `view` is empty, or lies inside href at or after `from`; returns where it ends.
bool inside(std::string_view href, std::string_view view, std::size_t from, std::size_t& end) {
    // An empty view has no position to check and leaves `end` alone, so the next component is
    // still measured from the last non-empty one.
    if (view.empty()) return true;
    const char* begin = href.data();
    // Compares addresses, not text: an equal string stored elsewhere fails.
    if (view.data() < begin + from || view.data() + view.size() > begin + href.size()) return false;
    end = static_cast<std::size_t>(view.data() - begin) + view.size();
    return true;
}

Failure check_views(const url::Url& url) {
    const std::string_view href = url.href();
    struct Named {
        const char* name;
        std::string_view view;
    };
    // In serialisation order: each component begins no earlier than the one before it ends.
    const std::array<Named, 7> ordered{{{"protocol", url.protocol()},
                                        {"username", url.username()},
                                        {"password", url.password()},
                                        {"host", url.host()},
                                        {"pathname", url.pathname()},
                                        {"search", url.search()},
                                        {"hash", url.hash()}}};
    std::size_t end = 0;
    for (const auto& [name, view] : ordered) {
        if (!inside(href, view, end, end))
            return fail(std::string(name) + " is not a view into href after the component before it", url);
    }
    struct Nested {
        const char* name;
        std::string_view view;
        std::string_view within;
    };
    // These overlap their parent component, so they cannot join the ordered list above; they must
    // lie within the parent instead.
    const std::array<Nested, 3> nested{{{"scheme", url.scheme(), url.protocol()},
                                        {"hostname", url.hostname(), url.host()},
                                        {"port", url.port(), url.host()}}};
    std::size_t unused = 0;
    for (const auto& [name, view, within] : nested) {
        if (!inside(href, view, 0, unused)) return fail(std::string(name) + " is not a view into href", url);
        if (!view.empty() &&
            (view.data() < within.data() || view.data() + view.size() > within.data() + within.size())) {
            return fail(std::string(name) + " lies outside its component", url);
        }
    }
    // Needed besides the ordered check, which accepts an empty protocol and sets no exact starting
    // point.
    if (url.protocol().data() != href.data()) return fail("protocol does not begin href", url);
    return std::nullopt;
}

// href, rebuilt from the getters, must be href itself.
Failure check_composition(const url::Url& url) {
    const std::string_view href = url.href();
    std::string head(url.protocol());
    if (url.has_host()) {
        head += "//";
        // "@" appears when either credential is present, ":" only with a password. An empty
        // username with password "pw" gives ":pw@".
        if (!url.username().empty() || !url.password().empty()) {
            head += url.username();
            if (!url.password().empty()) head.append(":").append(url.password());
            head += "@";
        }
        head += url.host();
    } else if (url.pathname().starts_with("//")) {
        head += "/.";  // keeps a path that begins with an empty segment from reading as a host
    }
    head += url.pathname();
    // A prefix test, because the query and fragment are matched separately against the rest.
    if (!href.starts_with(head)) return fail("href does not begin with its components " + quoted(head), url);
    std::string_view tail = href.substr(head.size());
    // An empty query or fragment reads as "" through the getters but keeps its "?" or "#".
    if (!url.search().empty()) {
        if (!tail.starts_with(url.search())) return fail("search is not what follows the path", url);
        tail.remove_prefix(url.search().size());
    } else if (tail.starts_with('?')) {
        tail.remove_prefix(1);
        if (!tail.empty() && tail.front() != '#') return fail("a query that reads as empty holds text", url);
    }
    // The hash must equal the whole remainder, so stray bytes after it are caught as well.
    if (!url.hash().empty() ? tail != url.hash() : !(tail.empty() || tail == "#")) {
        return fail("hash is not what ends href", url);
    }
    return std::nullopt;
}

Failure check_scheme(const url::Url& url) {
    const std::string_view protocol = url.protocol();
    // The minimum of two characters guarantees a non-empty scheme, which front() below needs.
    if (protocol.size() < 2 || protocol.back() != ':') return fail("protocol does not end with ':'", url);
    const std::string_view scheme = protocol.substr(0, protocol.size() - 1);
    if (url.scheme() != scheme) return fail("scheme is not protocol without its ':'", url);
    if (!is_lower_alpha(scheme.front())) return fail("scheme does not begin with a lower-case letter", url);
    for (const char c : scheme) {
        if (!(is_lower_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.')) {
            return fail("scheme holds " + quoted(std::string_view(&c, 1)), url);
        }
    }
    if (url.is_special() != is_special_scheme(scheme))
        return fail("is_special disagrees with the scheme", url);
    return std::nullopt;
}

Failure check_credentials(const url::Url& url) {
    // Raw delimiters here would move the component boundaries when the href is read again.
    if (contains_any(url.username(), USERINFO_ENCODED))
        return fail("username holds a code point the userinfo set encodes", url);
    if (contains_any(url.password(), USERINFO_ENCODED))
        return fail("password holds a code point the userinfo set encodes", url);
    // The serialised form has no place for credentials without a host.
    if (!url.has_host() && (!url.username().empty() || !url.password().empty())) {
        return fail("credentials without a host", url);
    }
    return std::nullopt;
}

Failure check_port(const url::Url& url) {
    const std::string_view port = url.port();
    if (port.empty()) {
        // With no port, the host text must have nothing after the hostname, not even a lone ":".
        if (url.host() != url.hostname()) return fail("host is more than hostname without a port", url);
        return std::nullopt;
    }
    if (!url.has_host()) return fail("a port without a host", url);
    std::uint32_t value = 0;
    for (const char c : port) {
        if (!is_digit(c)) return fail("port is not decimal", url);
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Tested for each digit so that the value cannot overflow: it is at most 65535 before the
        // next multiplication, however long the text is.
        if (value > 65535) return fail("port exceeds 65535", url);
    }
    // A port of "0" alone is accepted; "080" is not.
    if (port.size() > 1 && port.front() == '0') return fail("port has a leading zero", url);
    // An https URL on port 443 must report an empty port.
    if (port == default_port(url.scheme())) return fail("port is the scheme's default", url);
    // The length comparison comes first and makes the index into the host valid. For "a.b:81" it
    // is 3 + 1 + 2 = 6, with ":" at index 3.
    if (url.host().size() != url.hostname().size() + 1 + port.size() || !url.host().ends_with(port) ||
        url.host()[url.hostname().size()] != ':') {
        return fail("host is not hostname, ':' and port", url);
    }
    return std::nullopt;
}

// The standard's IPv6 serialiser: lower-case hex pieces without leading zeros, the first longest
// run of two or more zero pieces written as "::".
std::string serialise_ipv6(const std::array<std::uint16_t, 8>& pieces) {
    // Starting the best length at 1 excludes a single zero piece, and the strict comparison below
    // keeps the first of two equal runs. In 1:0:0:2:0:0:0:3 the run at index 4 wins, giving
    // 1:0:0:2::3.
    int best_start = -1, best_length = 1;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && pieces[static_cast<std::size_t>(j)] == 0) ++j;
        if (j - i > best_length) {
            best_start = i;
            best_length = j - i;
        }
        // Jumps past the run just measured, or one piece on when there was none, so the loop
        // advances every time.
        i = j == i ? i + 1 : j;
    }
    std::string out;
    constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        if (i == best_start) {
            // A piece before the run has already written its own ":", so one more completes the
            // "::"; a run at the start must write both. The loop's own increment skips the last
            // piece of the run.
            out += i == 0 ? "::" : ":";
            i += best_length - 1;
            continue;
        }
        const std::uint16_t piece = pieces[static_cast<std::size_t>(i)];
        bool leading = true;
        for (int shift = 12; shift >= 0; shift -= 4) {
            const unsigned digit = (piece >> shift) & 0xF;
            // Skips leading zeros but not the last digit: 0x0db8 prints as "db8" and zero as "0".
            if (leading && digit == 0 && shift != 0) continue;
            leading = false;
            out += hex[digit];
        }
        if (i != 7) out += ':';
    }
    return out;
}

// `text` (without brackets) is an IPv6 address in the standard's serialised form.
bool is_serialised_ipv6(std::string_view text) {
    std::array<std::uint16_t, 8> pieces{};
    std::vector<std::uint16_t> before, after;
    std::vector<std::uint16_t>* current = &before;
    bool compressed = false;
    std::size_t i = 0;
    // The loop below expects a piece first, so a leading "::" is taken here.
    if (text.starts_with("::")) {
        compressed = true;
        current = &after;
        i = 2;
    }
    while (i < text.size()) {
        std::size_t j = i;
        std::uint32_t value = 0;
        // Reads up to five digits, so that an overlong piece is seen and refused by the next test
        // rather than cut into two.
        while (j < text.size() && j - i < 5 && is_lower_hex(text[j])) {
            value = value * 16 + (is_digit(text[j]) ? static_cast<std::uint32_t>(text[j] - '0')
                                                    : static_cast<std::uint32_t>(text[j] - 'a' + 10));
            ++j;
        }
        if (j == i || j - i > 4) return false;
        current->push_back(static_cast<std::uint16_t>(value));
        if (j == text.size()) break;
        if (text[j] != ':') return false;
        if (j + 1 < text.size() && text[j + 1] == ':') {
            // A second "::" is refused, as the number of zeros in each would be ambiguous.
            if (compressed) return false;
            compressed = true;
            current = &after;
            i = j + 2;
        } else {
            i = j + 1;
            // A single ":" at the end has no piece after it; a trailing "::" takes the other
            // branch and is allowed.
            if (i == text.size()) return false;
        }
    }
    const std::size_t count = before.size() + after.size();
    // "::" stands for at least two zero pieces, which leaves room for at most six written ones.
    if (compressed ? count > 6 : count != 8) return false;
    for (std::size_t k = 0; k < before.size(); ++k) pieces[k] = before[k];
    // Pieces after the "::" are aligned to the end: in 2001:db8::1 the final 1 lands at index 7
    // and the gap stays zero.
    for (std::size_t k = 0; k < after.size(); ++k) pieces[8 - after.size() + k] = after[k];
    // Writing the pieces out again rejects valid but non-canonical spellings: 0:0:0:0:0:0:0:1
    // comes back as "::1" and differs.
    return serialise_ipv6(pieces) == text;
}

// The URL Standard's "ends in a number": the last label (a trailing empty one dropped) is all
// digits or reads as a hexadecimal IPv4 number.
bool ends_in_a_number(std::string_view host) {
    std::vector<std::string_view> labels;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        labels.push_back(
            host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // "1.2.3.4." drops its empty last label and is judged by "4". An empty host has just that one
    // label and is no number.
    if (labels.back().empty()) {
        if (labels.size() == 1) return false;
        labels.pop_back();
    }
    const std::string_view last = labels.back();
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
    if (last.starts_with("0x") || last.starts_with("0X")) {
        // A bare "0x" counts as a number too, since no digit that could fail the test follows it.
        return last.substr(2).find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
    }
    return false;
}

bool is_dotted_decimal(std::string_view host) {
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t j = i;
        while (j < host.size() && is_digit(host[j])) ++j;
        const std::string_view part = host.substr(i, j - i);
        // These tests also protect std::stoi: one to three digits can neither be missing nor
        // overflow. "01" is refused because a serialised part has no leading zero.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part.front() == '0')) return false;
        if (std::stoi(std::string(part)) > 255) return false;
        ++parts;
        if (j == host.size()) break;
        if (host[j] != '.') return false;
        i = j + 1;
    }
    // Short forms such as "127.1" are refused here, since the serialised address has four parts.
    return parts == 4;
}

Failure check_host(const url::Url& url) {
    const std::string_view hostname = url.hostname();
    if (!url.has_host()) {
        if (!url.host().empty() || !hostname.empty()) return fail("a host text without a host", url);
        if (url.is_special()) return fail("a special URL without a host", url);
        return std::nullopt;
    }
    if (url.has_opaque_path()) return fail("an opaque path beside a host", url);
    if (url.is_special() && url.scheme() != "file" && hostname.empty()) {
        return fail("a special URL other than file with an empty host", url);
    }
    // Either bracket alone leads here, so an unmatched one is reported. The shortest valid form is
    // "[::]", four characters.
    if (hostname.starts_with('[') || hostname.ends_with(']')) {
        if (hostname.size() < 4 || !hostname.starts_with('[') || !hostname.ends_with(']') ||
            !is_serialised_ipv6(hostname.substr(1, hostname.size() - 2))) {
            return fail("hostname is no serialised IPv6 address in brackets", url);
        }
        return std::nullopt;
    }
    if (contains_any(hostname, FORBIDDEN_HOST))
        return fail("hostname holds a forbidden host code point", url);
    if (!url.is_special()) return std::nullopt;  // an opaque host: percent-encoded, "%" allowed

    // A domain or an IPv4 address.
    for (const char c : hostname) {
        if (c == '%') return fail("a domain holds '%'", url);
        if (c >= 'A' && c <= 'Z') return fail("a domain holds an upper-case letter", url);
    }
    if (url.scheme() == "file" && hostname == "localhost")
        return fail("a file host of localhost is kept", url);
    // Catches an address the parser left in another notation: a hostname still reading 0x7f.1 ends
    // in a number but is not dotted decimal.
    if (ends_in_a_number(hostname) && !is_dotted_decimal(hostname)) {
        return fail("a host that ends in a number is no dotted-decimal IPv4 address", url);
    }
    return std::nullopt;
}

bool is_dot_segment(std::string_view segment) {
    std::string lower;
    // Lower-cases by arithmetic on ASCII letters, independent of the locale, so "%2E" and "%2e"
    // compare alike.
    for (const char c : segment) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return lower == "." || lower == "%2e" || lower == ".." || lower == ".%2e" || lower == "%2e." ||
           lower == "%2e%2e";
}

Failure check_path_query_fragment(const url::Url& url) {
    const std::string_view path = url.pathname();
    if (contains_any(path, "?#")) return fail("pathname holds '?' or '#'", url);
    // Skips the leading "?"; the condition keeps substr from throwing when the search is empty.
    if (contains_any(url.search().substr(url.search().empty() ? 0 : 1), "#"))
        return fail("search holds '#'", url);
    if (!url.search().empty() && url.search().front() != '?')
        return fail("search does not begin with '?'", url);
    if (!url.hash().empty() && url.hash().front() != '#') return fail("hash does not begin with '#'", url);
    // An opaque path is not split into segments, so the slash and dot-segment rules below do not
    // apply to it.
    if (url.has_opaque_path()) {
        if (url.is_special()) return fail("a special URL with an opaque path", url);
        return std::nullopt;
    }
    if (url.is_special() && !path.starts_with('/'))
        return fail("a special URL's path does not begin with '/'", url);
    if (!path.empty() && !path.starts_with('/')) return fail("a list path does not begin with '/'", url);
    if (url.is_special() && contains_any(path, "\\")) return fail("a special URL's path holds '\\'", url);
    // Starts after the leading slash and visits one segment per turn: "/a/b" gives "a" and "b".
    // The last one has no slash after it, so the path's size ends it. An empty path skips the
    // loop.
    for (std::size_t i = 1; i <= path.size();) {
        const std::size_t slash = std::min(path.find('/', i), path.size());
        if (is_dot_segment(path.substr(i, slash - i))) return fail("pathname keeps a dot segment", url);
        i = slash + 1;
    }
    return std::nullopt;
}

Failure check_href_bytes(const url::Url& url) {
    for (const char c : url.href()) {
        const auto byte = static_cast<unsigned char>(c);
        // A space passes this test; the username, password and hostname checks refuse it in their
        // own parts.
        if (byte < 0x20 || byte > 0x7E) return fail("href holds a byte outside printable ASCII", url);
    }
    return std::nullopt;
}

bool same_record(const url::Url& a, const url::Url& b) {
    // Compares text, not addresses, because each record has its own href. The two flags tell apart
    // states whose getters read the same, such as an empty host and no host.
    return a.href() == b.href() && a.protocol() == b.protocol() && a.username() == b.username() &&
           a.password() == b.password() && a.host() == b.host() && a.hostname() == b.hostname() &&
           a.port() == b.port() && a.pathname() == b.pathname() && a.search() == b.search() &&
           a.hash() == b.hash() && a.has_host() == b.has_host() && a.has_opaque_path() == b.has_opaque_path();
}

Failure check_reparse(const url::Url& url) {
    // Parsed without a base, since a serialised URL must stand on its own and read back as the
    // same record.
    const auto again = url::parse(url.href());
    if (!again) {
        return fail("href does not parse again (" + std::string(url::describe(again.error())) + ")", url);
    }
    if (!same_record(url, *again)) {
        return fail("href parses again to another record, href " + quoted(again->href()), url);
    }
    return std::nullopt;
}

}  // namespace

UrlCase split_url_case(std::string_view bytes) noexcept {
    // Splits at the last NUL, so the URL may hold NULs and the base cannot: "a\0b\0c" gives the
    // input "a\0b" and the base "c". Both are views and need the input bytes to stay alive.
    const std::size_t nul = bytes.rfind('\0');
    if (nul == std::string_view::npos) return {bytes, std::nullopt};
    return {bytes.substr(0, nul), bytes.substr(nul + 1)};
}

Failure check_url_record(const url::Url& url) {
    // The parser's own consistency check runs first, ahead of the ones that read the record
    // through its getters.
    if (!url::check_invariants(url)) return fail("check_invariants fails", url);
    for (const auto check :
         {check_href_bytes, check_views, check_composition, check_scheme, check_credentials, check_port,
          check_host, check_path_query_fragment, check_reparse}) {
        if (auto failure = check(url)) return failure;
    }
    return std::nullopt;
}

Failure check_url_properties(std::string_view bytes) {
    const UrlCase c = split_url_case(bytes);
    std::optional<url::Url> base;
    if (c.base) {
        auto parsed = url::parse(*c.base);
        // A base that does not parse is dropped, and the input is then parsed without one.
        if (parsed) {
            if (auto failure = check_url_record(*parsed)) return "base: " + *failure;
            // Moved only after its check, so a faulty base is reported as such and never used to
            // resolve the input.
            base.emplace(std::move(*parsed));
        }
    }
    const url::Url* base_pointer = base ? &*base : nullptr;

    const auto parsed = url::parse(c.input, base_pointer);
    const auto again = url::parse(c.input, base_pointer);
    // Comparing success first makes the rest valid: both results then hold a record, or both hold
    // an error.
    if (parsed.has_value() != again.has_value() ||
        (parsed ? !same_record(*parsed, *again) : parsed.error() != again.error())) {
        return "two parses of the same input differ";
    }
    if (!parsed) {
        if (url::describe(parsed.error()).empty()) return "a parse error without a description";
        return std::nullopt;
    }
    if (auto failure = check_url_record(*parsed)) return failure;
    if (base_pointer != nullptr) {
        // An absolute URL's serialisation names its scheme (and, when special, its authority), so
        // a base plays no part in reading it.
        const auto against_base = url::parse(parsed->href(), base_pointer);
        if (!against_base || !same_record(*parsed, *against_base)) {
            return fail("href reads differently against the base", *parsed);
        }
    }
    return std::nullopt;
}

}  // namespace fuzz
