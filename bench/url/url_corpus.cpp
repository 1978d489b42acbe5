/*
 * Builds the fixed input of the parser benchmarks by joining tables of hosts, paths, queries and
 * fragments and adding tables of whole URLs and relative references. build() fills one record, and
 * corpus() keeps it for the life of the process, so all benchmarks read the same strings in the
 * same order. Nothing is random, which keeps runs comparable. Editing a table changes the
 * workload, and figures taken before and after the edit no longer compare.
 */
#include "url_corpus.hpp"

#include <string_view>

namespace url_bench {
namespace {

// The upper-case entry makes the parser lower-case a host; the others already have their final
// form.
constexpr std::string_view ascii_hosts[] = {
    "www.example.com",   "api.example.org",        "cdn.static.example.net", "docs.example.io",
    "EXAMPLE.COM",       "shop.example.co.uk",     "mail.example.com",       "a.b.c.d.example.com",
    "login.example.com", "images.example-cdn.com", "search.example.com",     "news.example.com",
};

// The first entry is split in two literals because a hex escape takes in all hex digits that
// follow: "\xBC" directly before "cher" would swallow the "c".
constexpr std::string_view idn_hosts[] = {
    "b\xC3\xBC"
    "cher.example",                                                       // bücher
    "m\xC3\xBCnchen.de",                                                  // münchen
    "\xE4\xBE\x8B\xE3\x81\x88.\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88",      // 例え.テスト
    "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84",  // пример.рф
    "fa\xC3\x9F.de",                                                      // faß
    "\xCE\xB2\xCF\x8C\xCE\xBB\xCE\xBF\xCF\x82.com",                       // βόλος
};

// Ports belong to these entries, since a path is appended straight after them. 0x7f.1 is a short
// hexadecimal spelling of 127.0.0.1.
constexpr std::string_view address_hosts[] = {
    "192.168.0.1", "10.0.0.254:8080",          "127.0.0.1:3000",       "0x7f.1",
    "[::1]:8443",  "[2001:db8::ff00:42:8329]", "[::ffff:192.0.2.128]",
};

// Some need work from the parser: "/a/b/../c/./d" shortens to "/a/c/d", and the spaces and quotes
// in the last one must be percent-encoded.
constexpr std::string_view paths[] = {
    "/",
    "/index.html",
    "/search",
    "/api/v2/users/12345/profile",
    "/blog/2024/05/a-long-article-title-with-many-words",
    "/static/js/app.3f9c2b1e.min.js",
    "/a/b/../c/./d",
    "/wiki/%E6%97%A5%E6%9C%AC",
    "/products/shoes/running/men",
    "/path with spaces/and\"quotes\"",
};

constexpr std::string_view queries[] = {
    "",
    "?q=url+parser&hl=en",
    "?utm_source=newsletter&utm_medium=email&utm_campaign=spring_sale_2024",
    "?id=42",
    "?redirect=https%3A%2F%2Fexample.com%2Fnext&state=abc123",
    "?page=3&sort=desc&filter=color:red,size:m",
};

constexpr std::string_view fragments[] = {"", "", "#section-2", "#top"};

constexpr std::string_view others[] = {
    "file:///home/user/Documents/report%202024.pdf",
    "file:///C:/Program%20Files/App/app.exe",
    "file://server/share/folder/file.txt",
    "file:///etc/hosts",
    "file:c|/windows/system32/../notepad.exe",
    "mailto:someone@example.com?subject=Hello%20there",
    "data:text/plain;base64,SGVsbG8sIFdvcmxkIQ==",
    "javascript:void(0)",
    "about:blank",
    "wss://socket.example.com:9443/live?token=abc",
    "ftp://files.example.com/pub/README",
    "blob:https://example.com/550e8400-e29b-41d4-a716-446655440000",
    "git+ssh://git@example.com/repo.git",
    "app://localhost/index.html",
};

// Resolved against a base in /dir/sub/: "../other/page.html" gives /dir/other/page.html, and
// "../../../../up" stops at the root as /up.
constexpr std::string_view relative[] = {
    "../other/page.html",
    "/absolute/path?x=1",
    "?only=query",
    "#only-fragment",
    "//cdn.example.net/lib.js",
    "images/logo.png",
    "./a/./b/../c",
    "..",
    "../../../../up",
    "next?page=2#results",
    "https://elsewhere.example/",
    "%2e%2e/encoded",
    "sub dir/file name.txt",
};

Corpus build() {
    Corpus c;
    // A deterministic walk over the combinations, so that every host, path and query shows up.
    std::size_t step = 0;
    // Adds four URLs for one host. The step counter runs on across calls, so the same host meets
    // other combinations in a later round. The factors 7, 5 and 3 share no divisor with the table
    // sizes 10, 6 and 4, so each index comes up: steps 0 to 3 take paths 0, 7, 4, 1 and queries 0,
    // 5, 4, 3. Resizing a table can break this.
    const auto add = [&](std::string_view scheme, std::string_view host) {
        for (std::size_t i = 0; i < 4; ++i, ++step) {
            std::string u(scheme);
            u.append(host);
            u.append(paths[(step * 7) % std::size(paths)]);
            u.append(queries[(step * 5) % std::size(queries)]);
            u.append(fragments[(step * 3) % std::size(fragments)]);
            c.absolute.push_back(std::move(u));
        }
    };
    // 12 hosts, 4 rounds and 4 URLs a call give 192 URLs, with https in even rounds and http in
    // odd ones.
    for (int round = 0; round < 4; ++round) {
        for (const auto host : ascii_hosts) add(round % 2 ? "http://" : "https://", host);
    }
    for (int round = 0; round < 3; ++round) {
        for (const auto host : idn_hosts) add("https://", host);
        for (const auto host : address_hosts) add("http://", host);
    }
    for (int round = 0; round < 4; ++round) {
        for (const auto other : others) c.absolute.emplace_back(other);
    }
    // Once each, without the repetition used above.
    for (const auto host : idn_hosts) c.idn_hosts.emplace_back(host);

    c.base = "https://www.example.com/dir/sub/page.html?query=1#frag";
    for (int round = 0; round < 4; ++round) {
        for (const auto r : relative) c.relative.emplace_back(r);
    }
    return c;
}

}  // namespace

const Corpus& corpus() {
    // Built on the first call; the returned reference stays valid until the program ends.
    static const Corpus c = build();
    return c;
}

}  // namespace url_bench
