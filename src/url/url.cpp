/*
 * Cuts each URL component out of the one serialised buffer at the stored offsets, so a getter
 * allocates nothing and its view holds only while that buffer is alive and unchanged. Flags settle
 * what the offsets alone do not say, such as a null host against an empty one. The getters rely on
 * the offsets being in order; check_invariants tests that order, then the separators and flags
 * that must agree with it.
 */
#include "url/url.hpp"

namespace url {

std::string_view Url::href() const noexcept {
    return buffer_;
}

std::string_view Url::protocol() const noexcept {
    return slice(0, scheme_end_ + 1);
}

std::string_view Url::scheme() const noexcept {
    return slice(0, scheme_end_);
}

std::string_view Url::username() const noexcept {
    return has_host_ ? slice(scheme_end_ + 3, username_end_) : std::string_view();
}

std::string_view Url::password() const noexcept {
    // With a password the credentials read "username:password@".
    if (!has_host_ || username_end_ + 1 >= host_start_) return {};
    return slice(username_end_ + 1, host_start_ - 1);
}

std::string_view Url::host() const noexcept {
    return has_host_ ? slice(host_start_, pathname_start_) : std::string_view();
}

std::string_view Url::hostname() const noexcept {
    return has_host_ ? slice(host_start_, host_end_) : std::string_view();
}

std::string_view Url::port() const noexcept {
    return port_ == no_port ? std::string_view() : slice(host_end_ + 1, pathname_start_);
}

std::string_view Url::pathname() const noexcept {
    return slice(pathname_start_, search_start_);
}

std::string_view Url::search() const noexcept {
    // An empty query reads as "" through the API, like a null one.
    return hash_start_ - search_start_ <= 1 ? std::string_view() : slice(search_start_, hash_start_);
}

std::string_view Url::hash() const noexcept {
    const auto end = static_cast<std::uint32_t>(buffer_.size());
    // A lone "#" is one character long and reads as empty, although has_fragment_ is set for it.
    return end - hash_start_ <= 1 ? std::string_view() : slice(hash_start_, end);
}

bool Url::has_host() const noexcept {
    return has_host_;
}

bool Url::has_opaque_path() const noexcept {
    return has_opaque_path_;
}

bool Url::is_special() const noexcept {
    return scheme_type_ != SchemeType::not_special;
}

bool check_invariants(const Url& url) noexcept {
    const std::string& b = url.buffer_;
    if (b.size() >= 0xFFFFFFFFu) return false;
    const auto size = static_cast<std::uint32_t>(b.size());
    const std::uint32_t after_scheme = url.scheme_end_ + 1;

    // Offsets in serialisation order, all inside the buffer.
    if (url.scheme_end_ == 0 || url.scheme_end_ >= size || b[url.scheme_end_] != ':') return false;
    // This has to pass before the checks below index the buffer. It keeps the offsets within size,
    // and compare() throws for a position beyond that, which would end the program in a noexcept
    // function.
    if (!(after_scheme <= url.username_end_ && url.username_end_ <= url.host_start_ &&
          url.host_start_ <= url.host_end_ && url.host_end_ <= url.pathname_start_ &&
          url.pathname_start_ <= url.search_start_ && url.search_start_ <= url.hash_start_ &&
          url.hash_start_ <= size)) {
        return false;
    }
    if (url.scheme_type_ != scheme_type(url.scheme())) return false;

    if (url.has_host_) {
        if (b.compare(after_scheme, 2, "//") != 0 || url.username_end_ < after_scheme + 2) return false;
        const bool has_credentials = url.host_start_ > url.username_end_;
        if (has_credentials && b[url.host_start_ - 1] != '@') return false;
        // Without a port the hostname runs right up to the path. With one, a ':' and at least one
        // more character stand between them.
        if (url.port_ == Url::no_port) {
            if (url.host_end_ != url.pathname_start_) return false;
        } else if (url.port_ > 0xFFFF || b[url.host_end_] != ':' ||
                   url.host_end_ + 1 >= url.pathname_start_) {
            return false;
        }
    } else {
        if (url.username_end_ != after_scheme || url.host_start_ != after_scheme ||
            url.host_end_ != after_scheme || url.port_ != Url::no_port) {
            return false;
        }
        // Only the "/." guard may stand between the scheme and the path.
        const std::uint32_t gap = url.pathname_start_ - after_scheme;
        // In "a:/.//b" after_scheme is 2 and pathname_start_ is 4, so the gap is 2 and the path is
        // "//b". Without the guard that path would read as an authority.
        if (gap != 0 && (gap != 2 || b.compare(after_scheme, 2, "/.") != 0 ||
                         b.compare(url.pathname_start_, 2, "//") != 0)) {
            return false;
        }
    }

    const std::string_view path = url.pathname();
    if (url.has_opaque_path_) {
        // An opaque path follows the scheme's ':' directly, which rules out the "/." guard too.
        if (url.has_host_ || url.pathname_start_ != after_scheme) return false;
    } else {
        if (!path.empty() && path.front() != '/') return false;
        if (url.is_special() && path.empty()) return false;
    }

    // A bare "?" counts as a query here, since its range is one character long, even though
    // search() returns "" for it.
    if (url.has_query_ != (url.search_start_ < url.hash_start_)) return false;
    if (url.has_query_ && b[url.search_start_] != '?') return false;
    if (url.has_fragment_ != (url.hash_start_ < size)) return false;
    if (url.has_fragment_ && b[url.hash_start_] != '#') return false;
    return true;
}

}  // namespace url
