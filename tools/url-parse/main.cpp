// url-parse: parses URLs read from standard input, one per line, and prints each result as one JSON object.

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "line_escapes.hpp"
#include "url/url.hpp"

namespace {

constexpr std::string_view usage =
    "Usage: url-parse [--help]\n"
    "\n"
    "Reads standard input one line at a time. Each line is an input URL, or an input URL, a TAB and a\n"
    "base URL. Prints one JSON object per line: the URL's href, protocol, username, password, host,\n"
    "hostname, port, pathname, search and hash, or {\"failure\": \"<error text>\"} when the input (or the\n"
    "base) does not parse.\n"
    "\n"
    "Escapes in a line, so that an input can hold any byte:\n"
    "  \\t  TAB        \\n  line feed    \\r  carriage return\n"
    "  \\\\  backslash  \\xHH  the byte with hexadecimal value HH\n"
    "A raw TAB separates input and base; write a TAB inside a URL as \\t.\n"
    "A line with a malformed escape prints {\"failure\": \"malformed escape\"}.\n";

// Bytes that are not well-formed UTF-8 become U+FFFD, so the output is always valid JSON.
std::string to_json(const nlohmann::ordered_json& object) {
    // Indent -1 keeps the object on one line, which the one-result-per-line output depends on;
    // non-ASCII text is written as UTF-8, not escaped.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string failure(std::string_view text) {
    return to_json({{"failure", text}});
}

std::string describe_line(std::string_view line) {
    // Splitting at the first raw TAB comes before unescaping, so a \t escape inside the URL is not
    // taken for the separator. Without a TAB, npos makes substr take the whole line.
    const auto tab = line.find('\t');
    const auto input = url_parse::unescape(line.substr(0, tab));
    if (!input) return failure("malformed escape");

    // Starts out as an error to mean "no base", which becomes the nullptr passed to url::parse
    // below.
    base::Expected<url::Url, url::ParseError> base_url =
        base::Unexpected{url::ParseError::relative_url_without_base};
    if (tab != std::string_view::npos) {
        const auto base_text = url_parse::unescape(line.substr(tab + 1));
        if (!base_text) return failure("malformed escape");
        base_url = url::parse(*base_text);
        // A base that fails to parse ends the line here, even if the input would parse without it.
        if (!base_url) return failure("base: " + std::string(url::describe(base_url.error())));
    }
    const auto parsed = url::parse(*input, base_url ? &*base_url : nullptr);
    if (!parsed) return failure(url::describe(parsed.error()));

    const url::Url& u = *parsed;
    return to_json({{"href", u.href()},
                    {"protocol", u.protocol()},
                    {"username", u.username()},
                    {"password", u.password()},
                    {"host", u.host()},
                    {"hostname", u.hostname()},
                    {"port", u.port()},
                    {"pathname", u.pathname()},
                    {"search", u.search()},
                    {"hash", u.hash()}});
}

}  // namespace

int main(int argc, char** argv) {
    // Any argument ends the run before input is read, and only the first is looked at: help goes
    // to stdout with status 0, anything else prints the same text to stderr with status 2.
    if (argc > 1) {
        const std::string_view arg = argv[1];
        const bool help = arg == "--help" || arg == "-h";
        std::fwrite(usage.data(), 1, usage.size(), help ? stdout : stderr);
        return help ? 0 : 2;
    }
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        // Takes off one carriage return, so lines ending in CRLF work; an input that really ends
        // in that byte has to write it as \r.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string out = describe_line(line);
        out.push_back('\n');
        std::cout << out;
    }
    // Flushing first lets a write error still hidden by buffering show in the stream state, which
    // decides the exit status.
    std::cout.flush();
    return std::cout ? 0 : 1;
}
