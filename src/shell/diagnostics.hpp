#pragma once
// The one writer of the shell's diagnostic lines on standard error.
//
//   write_diagnostic("[marbleck-desktop] off-origin navigation: {}", target.href());
//
// Each "{}" takes the next argument as plain text, cut after DIAGNOSTIC_ARGUMENT_LIMIT bytes with a marker
// saying how much was left out: a page can make an address of megabytes. The format is checked at compile
// time: it must begin with the prefix, hold exactly one "{}" per argument and no other brace.

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace shell {

inline constexpr std::string_view DIAGNOSTIC_PREFIX = "[marbleck-desktop] ";
inline constexpr std::size_t DIAGNOSTIC_ARGUMENT_LIMIT = 2000;

// `argument` as a diagnostic line shows it: whole up to DIAGNOSTIC_ARGUMENT_LIMIT bytes, otherwise cut at a
// character boundary and followed by "… (N more bytes)".
std::string diagnostic_argument(std::string_view argument);

namespace detail {

// Deliberately not constexpr: reaching it while checking a format stops the compilation.
void diagnostic_format_is_invalid();

consteval std::size_t count_placeholders(std::string_view format) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 1 < format.size() && format[i + 1] == '}') {
            ++count;
            ++i;
        } else if (format[i] == '{' || format[i] == '}') {
            diagnostic_format_is_invalid();
        }
    }
    return count;
}

}  // namespace detail

template <std::size_t ArgumentCount>
class DiagnosticFormat {
public:
    template <std::size_t N>
    consteval DiagnosticFormat(const char (&format)[N]) : text_(format, N - 1) {
        if (!text_.starts_with(DIAGNOSTIC_PREFIX) || text_.find('\n') != std::string_view::npos ||
            detail::count_placeholders(text_) != ArgumentCount) {
            detail::diagnostic_format_is_invalid();
        }
    }

    constexpr std::string_view text() const noexcept { return text_; }

private:
    std::string_view text_;
};

// Formats the complete line and hands it to standard error in one write(2). A line that cannot
// be written (stderr closed, a full device, a pipe without a reader) is lost; nothing is reported
// and SIGPIPE is kept from the process.
void write_diagnostic_line(std::string_view format,
                           std::initializer_list<std::string_view> arguments) noexcept;

template <class... Arguments>
requires(std::convertible_to<const Arguments&, std::string_view>&&...) void write_diagnostic(
    std::type_identity_t<DiagnosticFormat<sizeof...(Arguments)>> format,
    const Arguments&... arguments) noexcept {
    write_diagnostic_line(format.text(), {std::string_view(arguments)...});
}

}  // namespace shell
