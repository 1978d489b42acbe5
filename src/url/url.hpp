#pragma once
// A URL record per the WHATWG URL Standard, kept as its serialisation plus component offsets,
// so every getter is a view into one buffer.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/expected.hpp"
#include "url/parse_error.hpp"
#include "url/scheme.hpp"

namespace url {

// Records come from parse(); a default-constructed Url holds no URL (every getter gives "") and is no base.
class Url {
public:
    // The API getters of the URL Standard.
    std::string_view href() const noexcept;
    std::string_view protocol() const noexcept;  // scheme followed by ":"
    std::string_view username() const noexcept;
    std::string_view password() const noexcept;
    std::string_view host() const noexcept;      // hostname, plus ":" and port when there is a port
    std::string_view hostname() const noexcept;  // serialised host: IPv6 in brackets; "" when null
    std::string_view port() const noexcept;
    std::string_view pathname() const noexcept;
    std::string_view search() const noexcept;  // "" or "?" followed by the query
    std::string_view hash() const noexcept;    // "" or "#" followed by the fragment

    std::string_view scheme() const noexcept;  // without the ":"
    bool has_host() const noexcept;            // false for a null host; true for an empty one
    bool has_opaque_path() const noexcept;
    bool is_special() const noexcept;

private:
    friend class Parser;
    friend bool check_invariants(const Url&) noexcept;

    static constexpr std::uint32_t no_port = 0xFFFFFFFF;

    std::string_view slice(std::uint32_t begin, std::uint32_t end) const noexcept {
        return std::string_view(buffer_).substr(begin, end - begin);
    }

    // The serialisation:
    //   scheme ":" ["//" [username [":" password] "@"] hostname [":" port]] ["/."] path ["?" query] ["#"
    //   fragment]
    // "/." is the serialiser's guard for a null host with a path that begins with an empty segment.
    std::string buffer_;
    std::uint32_t scheme_end_ = 0;      // index of the ':' after the scheme
    std::uint32_t username_end_ = 0;    // end of the username; ':' or '@' follows when there are credentials
    std::uint32_t host_start_ = 0;      // start of the hostname, after "//" and credentials
    std::uint32_t host_end_ = 0;        // end of the hostname; ':' follows when there is a port
    std::uint32_t port_ = no_port;      // numeric port, or no_port
    std::uint32_t pathname_start_ = 0;  // after the "/." guard when there is one
    std::uint32_t search_start_ = 0;    // equals hash_start_ when there is no query
    std::uint32_t hash_start_ = 0;      // equals buffer_.size() when there is no fragment
    bool has_host_ = false;
    bool has_opaque_path_ = false;
    bool has_query_ = false;
    bool has_fragment_ = false;
    SchemeType scheme_type_ = SchemeType::not_special;
};

// The basic URL parser, without an encoding override. The shell itself always parses without a base.
[[nodiscard]] base::Expected<Url, ParseError> parse(std::string_view input, const Url* base = nullptr);

// Debug check of a record's offsets; used after construction and from tests.
bool check_invariants(const Url& url) noexcept;

}  // namespace url
