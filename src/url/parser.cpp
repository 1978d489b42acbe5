// The basic URL parser. The state machine writes the serialisation straight into the record's buffer:
// the states set components in serialisation order, so the buffer only changes at its end (a ".." segment
// cuts the path from the end) until the last step, which may add the "/." guard.

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "url/code_points.hpp"
#include "url/host.hpp"
#include "url/percent_encode.hpp"
#include "url/url.hpp"

namespace url {
namespace {

// Lies outside the range 0 to 255 that input bytes take, so no byte, not even NUL, is mistaken for
// the end.
constexpr int eof = -1;
// Marks a query or fragment offset that has not been set; 0 would be an ordinary offset.
constexpr std::size_t none = std::string_view::npos;

// Code points that end an authority, a host, a port or a path segment: "/", "?" and "#", and for
// special schemes also "\\".
constexpr std::uint8_t ends_component_plain = 1;
constexpr std::uint8_t ends_component_special = 2;
// Each entry is a set of flags, so one lookup and one mask decide for either kind of scheme.
constexpr std::array<std::uint8_t, 256> component_ends = [] {
    std::array<std::uint8_t, 256> table{};
    for (const char c : std::string_view("/?#"))
        table[static_cast<unsigned char>(c)] = ends_component_plain | ends_component_special;
    // Only the special flag is set, so for other schemes a backslash is ordinary data.
    table['\\'] = ends_component_special;
    return table;
}();

bool is_single_dot_segment(std::string_view s) noexcept {
    // The dot may be written as "%2e" or "%2E"; only the last character has a case to fold.
    return s == "." || (s.size() == 3 && s[0] == '%' && s[1] == '2' && to_ascii_lower(s[2]) == 'e');
}

bool is_double_dot_segment(std::string_view s) noexcept {
    // "..", ".%2e", "%2e." or "%2e%2e", in any case.
    switch (s.size()) {
        case 2:
            return s == "..";
        case 4:
            return (s[0] == '.' && is_single_dot_segment(s.substr(1))) ||
                   (s[3] == '.' && is_single_dot_segment(s.substr(0, 3)));
        case 6:
            return is_single_dot_segment(s.substr(0, 3)) && is_single_dot_segment(s.substr(3));
        default:
            return false;
    }
}

// Eight bytes at a time: a word with no byte below 0x0E holds no tab, LF or CR.
bool has_tab_or_newline(std::string_view s) noexcept {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        // The text may start at any address, and memcpy reads the word without needing alignment.
        std::memcpy(&word, s.data() + i, 8);
        // Subtracting 0x0E sets the top bit of a smaller byte: 0x0A becomes 0xFC. Masking with
        // ~word drops bytes that had the top bit already. A borrow from a neighbouring byte can
        // flag a byte that is not small, and other controls are flagged too, so a hit only leads
        // to the exact check below.
        if (((word - ones * 0x0E) & ~word & highs) == 0) continue;
        for (std::size_t k = i; k < i + 8; ++k) {
            if (is_ascii_tab_or_newline(s[k])) return true;
        }
    }
    for (; i < s.size(); ++i) {
        if (is_ascii_tab_or_newline(s[i])) return true;
    }
    return false;
}

// The input with leading and trailing C0 controls and spaces stripped and tabs and newlines removed.
// Holds a copy only when there were tabs or newlines to remove.
class CleanInput {
public:
    explicit CleanInput(std::string_view input) {
        while (!input.empty() && is_c0_control_or_space(input.front())) input.remove_prefix(1);
        while (!input.empty() && is_c0_control_or_space(input.back())) input.remove_suffix(1);
        if (!has_tab_or_newline(input)) {
            view_ = input;
            return;
        }
        copy_.reserve(input.size());
        for (const char c : input) {
            if (!is_ascii_tab_or_newline(c)) copy_.push_back(c);
        }
        // Set only after the last push_back, because growth of copy_ would leave an earlier view
        // dangling.
        view_ = copy_;
    }
    // view_ may point into copy_, so a copied object would view the buffer of its source.
    // Declaring these also suppresses the implicit moves.
    CleanInput(const CleanInput&) = delete;
    CleanInput& operator=(const CleanInput&) = delete;

    std::string_view view() const noexcept { return view_; }

private:
    std::string copy_;
    std::string_view view_;
};

}  // namespace

// Serves one parse. Each state method reads the input at p_, appends to out_, moves p_ past what
// it consumed and returns the next state. Offsets are recorded as components are written, so a
// state relies on the ones before it having set type_, host_start_ and the like.
class Parser {
public:
    // input_ views clean_, so clean_ must stay declared before it: members are initialised in the
    // order of declaration. The base is only borrowed and may be null.
    Parser(std::string_view input, const Url* base) : clean_(input), input_(clean_.view()), base_(base) {}

    base::Expected<Url, ParseError> run();

private:
    enum class State {
        scheme_start,
        scheme,
        no_scheme,
        special_relative_or_authority,
        path_or_authority,
        relative,
        relative_slash,
        special_authority_slashes,
        special_authority_ignore_slashes,
        authority,
        host,
        port,
        file,
        file_slash,
        file_host,
        path_start,
        path,
        opaque_path,
        query,
        fragment,
        done,
        failure,  // error_ says why
    };

    int at(std::size_t i) const noexcept {
        // Without the cast a byte of 0x80 or more could turn negative where char is signed, and
        // 0xFF would equal eof.
        return i < input_.size() ? static_cast<unsigned char>(input_[i]) : eof;
    }
    int c() const noexcept { return at(p_); }
    bool special() const noexcept { return type_ != SchemeType::not_special; }
    // The answer depends on type_, so the scheme must be known before this is called.
    bool is_slash(int ch) const noexcept { return ch == '/' || (special() && ch == '\\'); }
    // The first index from `from` on that ends an authority or a path segment, or the input's size.
    std::size_t component_end(std::size_t from) const noexcept {
        const std::uint8_t mask = special() ? ends_component_special : ends_component_plain;
        while (from < input_.size() && (component_ends[static_cast<unsigned char>(input_[from])] & mask) == 0)
            ++from;
        return from;
    }
    bool base_is_file() const noexcept { return base_ != nullptr && base_->scheme_type_ == SchemeType::file; }

    State scheme_start_state();
    State scheme_state();
    State no_scheme_state();
    State special_relative_or_authority_state();
    State path_or_authority_state();
    State relative_state();
    State relative_slash_state();
    State special_authority_slashes_state();
    State special_authority_ignore_slashes_state();
    State authority_state();
    State host_state();
    State port_state();
    State file_state();
    State file_slash_state();
    State file_host_state();
    State path_start_state();
    State path_state();
    State opaque_path_state();
    State query_state();
    State fragment_state();

    State fail(ParseError error) noexcept {
        error_ = error;
        return State::failure;
    }
    void set_scheme(std::string_view scheme);
    void begin_host();
    // The path provisionally starts where the host ends; port_state moves it on when a port is
    // written.
    void end_host() { host_end_ = pathname_start_ = out_.size(); }
    void copy_base_authority();
    // The base's path is already serialised, so it is copied as it is and not encoded a second
    // time.
    void copy_base_path() { out_.append(base_->slice(base_->pathname_start_, base_->search_start_)); }
    void copy_base_query();
    void start_query();
    void start_fragment();
    bool path_is_empty() const noexcept { return out_.size() == pathname_start_; }
    void shorten_path();
    void guard_path_without_host();
    Url finish();

    CleanInput clean_;
    std::string_view input_;
    const Url* base_;
    std::size_t p_ = 0;
    std::size_t authority_end_ = 0;  // where the authority that starts at p_ ends, set by the authority state

    // The record under construction: its serialisation so far and the offsets of its components.
    std::string out_;
    SchemeType type_ = SchemeType::not_special;
    // The offset of the ":" after the scheme, so the text after the colon starts one further on.
    std::size_t scheme_end_ = 0;
    std::size_t username_end_ = 0;
    std::size_t host_start_ = 0;
    std::size_t host_end_ = 0;
    // Stays at no_port when the port is absent, empty or the scheme's default.
    std::uint32_t port_ = Url::no_port;
    std::size_t pathname_start_ = 0;
    std::size_t query_start_ = none;
    std::size_t fragment_start_ = none;
    bool has_host_ = false;
    bool opaque_path_ = false;
    ParseError error_ = ParseError::relative_url_without_base;
};

base::Expected<Url, ParseError> Parser::run() {
    // The record keeps its offsets in 32 bits. The output is checked again at the end, because
    // percent-encoding can turn one byte into three.
    if (input_.size() >= std::numeric_limits<std::uint32_t>::max())
        return base::Unexpected{ParseError::url_too_long};
    // Most URLs grow little; one allocation usually holds the whole serialisation.
    out_.reserve(input_.size() + 16);
    State state = State::scheme_start;
    // Success leaves the loop through done, while failure returns from inside it, so the steps
    // below see only complete records.
    while (state != State::done) {
        switch (state) {
            case State::scheme_start:
                state = scheme_start_state();
                break;
            case State::scheme:
                state = scheme_state();
                break;
            case State::no_scheme:
                state = no_scheme_state();
                break;
            case State::special_relative_or_authority:
                state = special_relative_or_authority_state();
                break;
            case State::path_or_authority:
                state = path_or_authority_state();
                break;
            case State::relative:
                state = relative_state();
                break;
            case State::relative_slash:
                state = relative_slash_state();
                break;
            case State::special_authority_slashes:
                state = special_authority_slashes_state();
                break;
            case State::special_authority_ignore_slashes:
                state = special_authority_ignore_slashes_state();
                break;
            case State::authority:
                state = authority_state();
                break;
            case State::host:
                state = host_state();
                break;
            case State::port:
                state = port_state();
                break;
            case State::file:
                state = file_state();
                break;
            case State::file_slash:
                state = file_slash_state();
                break;
            case State::file_host:
                state = file_host_state();
                break;
            case State::path_start:
                state = path_start_state();
                break;
            case State::path:
                state = path_state();
                break;
            case State::opaque_path:
                state = opaque_path_state();
                break;
            case State::query:
                state = query_state();
                break;
            case State::fragment:
                state = fragment_state();
                break;
            case State::failure:
                return base::Unexpected{error_};
            case State::done:
                break;
        }
    }
    // Must run before the size check and finish, since it can add two bytes and shift offsets.
    if (!has_host_) guard_path_without_host();
    if (out_.size() >= std::numeric_limits<std::uint32_t>::max())
        return base::Unexpected{ParseError::url_too_long};
    return finish();
}

void Parser::set_scheme(std::string_view scheme) {
    out_.assign(scheme);
    scheme_end_ = out_.size();
    out_.push_back(':');
    type_ = scheme_type(scheme);
}

void Parser::begin_host() {
    out_.append("//");
    has_host_ = true;
    // Equal offsets mean no credentials; authority_state moves them apart when it finds some.
    username_end_ = host_start_ = out_.size();
}

// The base's scheme, credentials, host and port.
void Parser::copy_base_authority() {
    const Url& b = *base_;
    // Without a host only the scheme and its colon are taken. A "/." guard in the base lies before
    // its pathname_start_ and is so left behind; the last step adds it again if the new path needs
    // it.
    const std::size_t end = b.has_host_ ? b.pathname_start_ : b.scheme_end_ + 1;
    // Replaces whatever was written so far, which is why the base's offsets can be taken over
    // unchanged.
    out_.assign(b.buffer_, 0, end);
    type_ = b.scheme_type_;
    scheme_end_ = b.scheme_end_;
    has_host_ = b.has_host_;
    username_end_ = b.username_end_;
    host_start_ = b.host_start_;
    host_end_ = b.host_end_;
    port_ = b.port_;
    pathname_start_ = out_.size();
}

void Parser::copy_base_query() {
    if (!base_->has_query_) return;
    query_start_ = out_.size();
    // The slice includes the "?", just as start_query would have written it.
    out_.append(base_->slice(base_->search_start_, base_->hash_start_));
}

void Parser::start_query() {
    // Taken before the append, so the offset is that of the "?" itself; start_fragment does the
    // same with "#".
    query_start_ = out_.size();
    out_.push_back('?');
}

void Parser::start_fragment() {
    fragment_start_ = out_.size();
    out_.push_back('#');
}

void Parser::shorten_path() {
    // A file URL keeps its drive letter: "file:///C:/.." stays "file:///C:/".
    if (type_ == SchemeType::file && out_.size() == pathname_start_ + 3 && out_[pathname_start_] == '/' &&
        is_normalized_windows_drive_letter(std::string_view(out_).substr(pathname_start_ + 1))) {
        return;
    }
    // Removes the last segment with its slash: "/a/b" becomes "/a", and "/a" becomes empty. The
    // comparison with pathname_start_ keeps an empty path from cutting into the "//" before the
    // host.
    const std::size_t last = out_.rfind('/');
    if (last != std::string::npos && last >= pathname_start_) out_.resize(last);
}

Parser::State Parser::scheme_start_state() {
    return c() != eof && is_ascii_alpha(static_cast<char>(c())) ? State::scheme : State::no_scheme;
}

Parser::State Parser::scheme_state() {
    std::size_t end = p_;
    while (end < input_.size()) {
        const char ch = input_[end];
        if (!is_ascii_alphanumeric(ch) && ch != '+' && ch != '-' && ch != '.') break;
        ++end;
    }
    // The run of scheme characters counts only if a colon follows; "a/b" and "abc" are relative
    // references.
    if (at(end) != ':') {
        p_ = 0;  // start over without a scheme
        return State::no_scheme;
    }
    out_.clear();
    for (const char ch : input_.substr(p_, end - p_)) out_.push_back(to_ascii_lower(ch));
    scheme_end_ = out_.size();
    type_ = scheme_type(out_);
    out_.push_back(':');
    p_ = end + 1;
    if (type_ == SchemeType::file) return State::file;
    // With a base of the same special scheme, "http:x" is relative to that base unless "//"
    // follows the colon.
    if (special() && base_ != nullptr && base_->scheme_type_ == type_)
        return State::special_relative_or_authority;
    if (special()) return State::special_authority_slashes;
    if (c() == '/') {
        ++p_;
        return State::path_or_authority;
    }
    // No slash after the colon, as in "mailto:x": the rest is one opaque string without segments.
    opaque_path_ = true;
    pathname_start_ = out_.size();
    return State::opaque_path;
}

Parser::State Parser::no_scheme_state() {
    if (base_ == nullptr) return fail(ParseError::relative_url_without_base);
    if (base_->has_opaque_path_) {
        // An opaque path has no segments to resolve against, so only a fragment can be put on such
        // a base.
        if (c() != '#') return fail(ParseError::relative_url_with_opaque_base);
        copy_base_authority();
        opaque_path_ = true;
        copy_base_path();
        copy_base_query();
        start_fragment();
        ++p_;
        return State::fragment;
    }
    return base_->scheme_type_ == SchemeType::file ? State::file : State::relative;
}

Parser::State Parser::special_relative_or_authority_state() {
    if (c() == '/' && at(p_ + 1) == '/') {
        p_ += 2;
        return State::special_authority_ignore_slashes;
    }
    return State::relative;
}

Parser::State Parser::path_or_authority_state() {
    if (c() == '/') {
        ++p_;
        return State::authority;
    }
    pathname_start_ = out_.size();
    return State::path;
}

Parser::State Parser::relative_state() {
    // Sets type_, which is_slash needs, and leaves the scheme in out_ for the case where a new
    // authority follows. Otherwise copy_base_authority overwrites it.
    set_scheme(base_->scheme());
    if (is_slash(c())) {
        ++p_;
        return State::relative_slash;
    }
    copy_base_authority();
    copy_base_path();
    // The reference replaces the base from its first component on: "?" keeps the path, "#" and
    // empty input keep the query as well. The base's own fragment is never copied.
    switch (c()) {
        case '?':
            start_query();
            ++p_;
            return State::query;
        case '#':
            copy_base_query();
            start_fragment();
            ++p_;
            return State::fragment;
        case eof:
            copy_base_query();
            return State::done;
        default:
            // "c" against "/a/b" cuts the path to "/a", and path_state then appends "/c".
            shorten_path();
            return State::path;
    }
}

Parser::State Parser::relative_slash_state() {
    if (is_slash(c())) {
        ++p_;
        return special() ? State::special_authority_ignore_slashes : State::authority;
    }
    // A single slash keeps the base's host and port but starts the path afresh.
    copy_base_authority();
    return State::path;
}

Parser::State Parser::special_authority_slashes_state() {
    if (c() == '/' && at(p_ + 1) == '/') p_ += 2;
    return State::special_authority_ignore_slashes;
}

Parser::State Parser::special_authority_ignore_slashes_state() {
    while (c() == '/' || c() == '\\') ++p_;
    return State::authority;
}

// Credentials end at the last "@" before the end of the authority; the password at the first ":".
Parser::State Parser::authority_state() {
    begin_host();
    // host_state and port_state rely on this limit, so they can be entered only through here.
    authority_end_ = component_end(p_);
    const std::string_view authority = input_.substr(p_, authority_end_ - p_);
    const std::size_t at_sign = authority.rfind('@');
    if (at_sign == std::string_view::npos) return State::host;

    if (at_sign + 1 == authority.size()) return fail(ParseError::empty_host);
    const std::string_view credentials = authority.substr(0, at_sign);
    const std::size_t colon = credentials.find(':');
    // Without a colon the count is npos, and substr then takes the whole text as the username.
    percent_encode(credentials.substr(0, colon), EncodeSet::userinfo, out_);
    username_end_ = out_.size();
    if (colon != std::string_view::npos) {
        out_.push_back(':');
        percent_encode(credentials.substr(colon + 1), EncodeSet::userinfo, out_);
        if (out_.size() == username_end_ + 1) out_.pop_back();  // an empty password is not written
    }
    if (out_.size() != host_start_) out_.push_back('@');
    host_start_ = out_.size();
    p_ += at_sign + 1;
    return State::host;
}

Parser::State Parser::host_state() {
    std::size_t end = p_;
    bool inside_brackets = false;
    // Colons inside brackets belong to an IPv6 address: in "[::1]:80" only the last one starts the
    // port.
    for (; end < authority_end_; ++end) {
        const char ch = input_[end];
        if (ch == ':' && !inside_brackets) break;
        if (ch == '[') inside_brackets = true;
        if (ch == ']') inside_brackets = false;
    }
    const std::string_view buffer = input_.substr(p_, end - p_);
    const bool port_follows = at(end) == ':';
    if (buffer.empty() && (port_follows || special())) return fail(ParseError::empty_host);
    // The host is written straight into out_. A partial result does no harm on failure, since run
    // then returns only the error.
    if (auto host = parse_host(buffer, !special(), out_); !host) return fail(host.error());
    end_host();
    p_ = port_follows ? end + 1 : end;
    return port_follows ? State::port : State::path_start;
}

Parser::State Parser::port_state() {
    std::size_t end = p_;
    std::uint32_t port = 0;
    for (; end < input_.size() && is_ascii_digit(input_[end]); ++end) {
        port = port * 10 + static_cast<std::uint32_t>(input_[end] - '0');
        // Checked after each digit, so the value never exceeds 65535 * 10 + 9 and cannot overflow,
        // however many digits follow.
        if (port > 0xFFFF) return fail(ParseError::invalid_port_number);
    }
    // The digits must fill the rest of the authority, so "80x" is refused while an empty port is
    // accepted.
    if (end != authority_end_) return fail(ParseError::invalid_port_number);
    if (end != p_ && default_port(type_) != port) {
        out_.push_back(':');
        // Written from the number and not from the input, so "0081" becomes "81".
        out_.append(std::to_string(port));
        port_ = port;
    }
    pathname_start_ = out_.size();
    p_ = end;
    return State::path_start;
}

Parser::State Parser::file_state() {
    // Needed when the scheme comes from a file base, because nothing has been written then.
    set_scheme("file");
    if (c() == '/' || c() == '\\') {
        ++p_;
        return State::file_slash;
    }
    if (!base_is_file()) {
        begin_host();
        end_host();
        return State::path;
    }
    copy_base_authority();
    copy_base_path();
    switch (c()) {
        case '?':
            start_query();
            ++p_;
            return State::query;
        case '#':
            copy_base_query();
            start_fragment();
            ++p_;
            return State::fragment;
        case eof:
            copy_base_query();
            return State::done;
        default:
            if (starts_with_windows_drive_letter(input_.substr(p_))) {
                out_.resize(pathname_start_);
            } else {
                shorten_path();
            }
            return State::path;
    }
}

Parser::State Parser::file_slash_state() {
    if (c() == '/' || c() == '\\') {
        ++p_;
        return State::file_host;
    }
    begin_host();
    if (base_is_file()) {
        out_.append(base_->hostname());
        // Must come before the drive letter is appended, so that the letter counts as part of the
        // path.
        end_host();
        // "/x" against "file:///D:/y" is "file:///D:/x"; a path with its own drive letter takes none from the
        // base.
        const std::string_view base_path = base_->pathname();
        // For "/D:/y" the second slash is at 3, so two characters, "D:", are taken. If there is no
        // second slash the count is huge and substr stops at the end. A file path is never empty
        // here, because path_state writes at least one slash.
        const std::string_view first = base_path.substr(1, base_path.find('/', 1) - 1);
        if (!starts_with_windows_drive_letter(input_.substr(p_)) &&
            is_normalized_windows_drive_letter(first)) {
            out_.push_back('/');
            out_.append(first);
        }
    } else {
        end_host();
    }
    return State::path;
}

Parser::State Parser::file_host_state() {
    std::size_t end = p_;
    while (end < input_.size() && input_[end] != '/' && input_[end] != '\\' && input_[end] != '?' &&
           input_[end] != '#') {
        ++end;
    }
    const std::string_view buffer = input_.substr(p_, end - p_);
    begin_host();
    // "file://C:/" is a path that starts with a drive letter, not a host.
    if (is_windows_drive_letter(buffer)) {
        // p_ stays where it is, so path_state reads the drive letter again as the first segment.
        end_host();
        return State::path;
    }
    if (!buffer.empty()) {
        if (auto host = parse_host(buffer, false, out_); !host) return fail(host.error());
        // For files "localhost" means the same as no host name, so it is removed. The test is on
        // the parsed host, not on the raw input.
        if (std::string_view(out_).substr(host_start_) == "localhost") out_.resize(host_start_);
    }
    end_host();
    p_ = end;
    return State::path_start;
}

Parser::State Parser::path_start_state() {
    pathname_start_ = out_.size();
    if (special()) {
        if (c() == '/' || c() == '\\') ++p_;
        return State::path;
    }
    switch (c()) {
        case '?':
            start_query();
            ++p_;
            return State::query;
        case '#':
            start_fragment();
            ++p_;
            return State::fragment;
        case eof:
            return State::done;
        case '/':
            ++p_;
            return State::path;
        default:
            return State::path;
    }
}

Parser::State Parser::path_state() {
    while (true) {
        const std::size_t end = component_end(p_);
        const std::string_view segment = input_.substr(p_, end - p_);
        const int terminator = at(end);
        const bool slash = is_slash(terminator);
        if (is_double_dot_segment(segment)) {
            shorten_path();
            // A final ".." leaves a directory: "/a/b/.." is cut to "/a" and then becomes "/a/".
            // When a slash follows, the next segment brings its own.
            if (!slash) out_.push_back('/');
        } else if (is_single_dot_segment(segment)) {
            if (!slash) out_.push_back('/');
        } else if (type_ == SchemeType::file && path_is_empty() && is_windows_drive_letter(segment)) {
            out_.push_back('/');
            out_.push_back(segment[0]);
            out_.push_back(':');
        } else {
            out_.push_back('/');
            percent_encode(segment, EncodeSet::path, out_);
        }
        // Skips the terminator. At the end of the input p_ goes one past the size, which is
        // harmless because no state reads it after done.
        p_ = end + 1;
        // A trailing slash leads to one more round with an empty segment, so "/a/" keeps its last
        // slash.
        if (slash) continue;
        if (terminator == '?') {
            start_query();
            return State::query;
        }
        if (terminator == '#') {
            start_fragment();
            return State::fragment;
        }
        return State::done;
    }
}

Parser::State Parser::opaque_path_state() {
    std::size_t end = p_;
    while (end < input_.size() && input_[end] != '?' && input_[end] != '#') ++end;
    percent_encode(input_.substr(p_, end - p_), EncodeSet::c0_control, out_);
    // No escaping is needed here, since CleanInput has already stripped spaces from the end of the
    // input.
    if (end == input_.size()) return State::done;
    // A space just before the query or fragment is escaped, so that the path never ends in a space.
    if (end > p_ && input_[end - 1] == ' ') {
        // Removes the one raw space that the encoder left last in out_, so this relies on the
        // c0_control set not encoding spaces.
        out_.pop_back();
        out_.append("%20");
    }
    p_ = end + 1;
    if (input_[end] == '?') {
        start_query();
        return State::query;
    }
    start_fragment();
    return State::fragment;
}

Parser::State Parser::query_state() {
    // Only "#" ends a query; a further "?" is part of it.
    std::size_t end = input_.find('#', p_);
    if (end == std::string_view::npos) end = input_.size();
    percent_encode(input_.substr(p_, end - p_), special() ? EncodeSet::special_query : EncodeSet::query,
                   out_);
    if (end == input_.size()) return State::done;
    start_fragment();
    p_ = end + 1;
    return State::fragment;
}

Parser::State Parser::fragment_state() {
    // Takes all the remaining input, so a second "#" is part of the fragment.
    percent_encode(input_.substr(p_), EncodeSet::fragment, out_);
    return State::done;
}

// Without a host, a path that begins with an empty segment would read as a host; "/." keeps it a path.
void Parser::guard_path_without_host() {
    // All three offsets meet just after the colon, which makes the username and the host empty.
    username_end_ = host_start_ = host_end_ = scheme_end_ + 1;
    if (opaque_path_ || out_.compare(pathname_start_, 2, "//") != 0) return;
    out_.insert(pathname_start_, "/.");
    // The path starts after the guard, so "/." is in the serialisation but not in the pathname.
    // The offsets behind it move by the same two bytes.
    pathname_start_ += 2;
    if (query_start_ != none) query_start_ += 2;
    if (fragment_start_ != none) fragment_start_ += 2;
}

Url Parser::finish() {
    Url url;
    // Narrowing loses nothing, because run has checked the size of the output.
    const auto offset = [](std::size_t value) { return static_cast<std::uint32_t>(value); };
    // Must be read before out_ is moved from, as its size is unspecified afterwards.
    const std::size_t hash_start = fragment_start_ != none ? fragment_start_ : out_.size();
    url.buffer_ = std::move(out_);
    url.scheme_end_ = offset(scheme_end_);
    url.username_end_ = offset(username_end_);
    url.host_start_ = offset(host_start_);
    url.host_end_ = offset(host_end_);
    url.port_ = port_;
    url.pathname_start_ = offset(pathname_start_);
    // Without a query this equals the fragment's start, so the pathname ends in the right place
    // and the query slice is empty.
    url.search_start_ = offset(query_start_ != none ? query_start_ : hash_start);
    url.hash_start_ = offset(hash_start);
    url.has_host_ = has_host_;
    url.has_opaque_path_ = opaque_path_;
    url.has_query_ = query_start_ != none;
    url.has_fragment_ = fragment_start_ != none;
    url.scheme_type_ = type_;
    assert(check_invariants(url));
    return url;
}

// The base is needed only during the call, since everything taken from it is copied into the new
// buffer. With a null base, input without a scheme fails.
base::Expected<Url, ParseError> parse(std::string_view input, const Url* base) {
    return Parser(input, base).run();
}

}  // namespace url
