/*
 * Turns the host part of a URL into its serialised form at the end of a caller's string. A leading
 * "[" selects the IPv6 path, whatever the scheme; otherwise the host is kept opaque or parsed as a
 * domain, and a domain whose last label is a number ends up as an IPv4 address. What out already
 * held stays as it was, and a failure leaves it at its old length, either by checking before
 * appending or by cutting back to start.
 */
#include "url/host.hpp"

#include "base/utf8.hpp"
#include "url/code_points.hpp"
#include "url/domain_to_ascii.hpp"
#include "url/ipv4.hpp"
#include "url/ipv6.hpp"
#include "url/percent_encode.hpp"

namespace url {
namespace {

base::Expected<void, ParseError> fail(ParseError error) {
    return base::Unexpected{error};
}

base::Expected<void, ParseError> parse_bracketed_ipv6(std::string_view input, std::string& out) {
    if (input.size() < 2 || input.back() != ']') return fail(ParseError::invalid_ipv6_address);
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return fail(ParseError::invalid_ipv6_address);
    out.push_back('[');
    serialize_ipv6(*address, out);
    out.push_back(']');
    return {};
}

base::Expected<void, ParseError> parse_opaque_host(std::string_view input, std::string& out) {
    for (const char c : input) {
        if (is_forbidden_host_code_point(c)) return fail(ParseError::invalid_domain_character);
    }
    percent_encode(input, EncodeSet::c0_control, out);
    return {};
}

// Domain to ASCII: an all-ASCII domain is only lower-cased; any other goes through UTS #46.
bool domain_to_ascii(std::string_view domain, std::string& out) {
    if (is_ascii(domain)) {
        for (const char c : domain) out.push_back(to_ascii_lower(c));
        return true;
    }
    // uts46_to_ascii needs well-formed UTF-8, so anything else is repaired into a copy first.
    if (base::is_well_formed_utf8(domain)) return uts46_to_ascii(domain, out);
    return uts46_to_ascii(base::to_well_formed_utf8(domain), out);
}

base::Expected<void, ParseError> finish_domain(std::size_t start, std::string& out) {
    const std::string_view ascii = std::string_view(out).substr(start);
    if (ends_in_a_number(ascii)) {
        const auto address = parse_ipv4(ascii);
        out.resize(start);
        if (!address) return fail(ParseError::invalid_ipv4_address);
        serialize_ipv4(*address, out);
    }
    return {};
}

base::Expected<void, ParseError> parse_domain(std::string_view input, std::string& out) {
    const std::size_t start = out.size();
    // The common case, plain ASCII without escapes, in one pass.
    // A forbidden code point only fails once the domain is known to need no UTS #46 mapping:
    // "<" followed by U+0338 normalises to U+226E.
    out.append(input);
    bool plain = true;
    bool forbidden = false;
    for (std::size_t i = start; i < out.size(); ++i) {
        const char c = out[i];
        if (static_cast<unsigned char>(c) >= 0x80 || c == '%') {
            plain = false;
            break;
        }
        forbidden = forbidden || is_forbidden_domain_code_point(c);
        out[i] = to_ascii_lower(c);
    }
    if (plain) {
        if (!forbidden) return finish_domain(start, out);
        out.resize(start);
        return fail(ParseError::invalid_domain_character);
    }

    // Drops the partly lower-cased copy and starts again from input, which is still unchanged.
    out.resize(start);
    const bool escaped = input.find('%') != std::string_view::npos;
    const bool converted =
        escaped ? domain_to_ascii(percent_decode(input), out) : domain_to_ascii(input, out);
    // Mapping can leave nothing of a non-empty input, which fails here; a plain empty input takes
    // the path above and succeeds with nothing appended.
    if (!converted || out.size() == start) {
        out.resize(start);
        return fail(ParseError::invalid_international_domain_name);
    }
    // Checked after decoding and mapping, since either can bring in a forbidden character: "a%2Fb"
    // becomes "a/b" and is refused.
    for (std::size_t i = start; i < out.size(); ++i) {
        if (is_forbidden_domain_code_point(out[i])) {
            out.resize(start);
            return fail(ParseError::invalid_domain_character);
        }
    }
    return finish_domain(start, out);
}

}  // namespace

base::Expected<void, ParseError> parse_host(std::string_view input, bool is_opaque, std::string& out) {
    if (!input.empty() && input.front() == '[') return parse_bracketed_ipv6(input, out);
    if (is_opaque) return parse_opaque_host(input, out);
    return parse_domain(input, out);
}

}  // namespace url
