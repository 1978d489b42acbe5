#include "shell/diagnostics.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

namespace shell {
namespace {

std::size_t character_boundary_at_or_before(std::string_view text, std::size_t end) {
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

std::string format_line(std::string_view format, std::initializer_list<std::string_view> arguments) {
    // Room for each argument whole, or cut and marked.
    std::size_t size = format.size() + 1;
    for (const auto argument : arguments) size += std::min(argument.size(), DIAGNOSTIC_ARGUMENT_LIMIT + 32);
    std::string line;
    line.reserve(size);
    auto next = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && next != arguments.end()) {
            line.append(diagnostic_argument(*next++));
            ++i;  // the '}'
        } else {
            line.push_back(format[i]);
        }
    }
    line.push_back('\n');
    return line;
}

// One write(2) of the whole line, repeated only when a signal interrupted it; the write's errno, or 0.
int write_line(const std::string& line) noexcept {
    ssize_t written;
    do {
        written = ::write(STDERR_FILENO, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    return written < 0 ? errno : 0;
}

bool sigpipe_pending() noexcept {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

// Writing to a pipe whose reader has gone raises SIGPIPE, which would end the process. Rather
// than ignoring the signal process-wide (an ignored disposition survives execve into every child
// the toolkit starts), it is blocked on this thread for the one write, and a SIGPIPE that the
// write raised is accepted with sigwait, which returns at once for a signal already pending,
// before the mask is restored.
void write_with_sigpipe_blocked(const std::string& line) noexcept {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigset_t previous_mask;
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous_mask);
    const bool already_pending = sigpipe_pending();

    const int write_error = write_line(line);

    // Only a signal seen pending is waited for, so the wait cannot block.
    if (write_error == EPIPE && !already_pending && sigpipe_pending()) {
        int accepted = 0;
        sigwait(&pipe_signal, &accepted);
    }
    pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
}

#if defined(F_SETNOSIGPIPE) && defined(F_GETNOSIGPIPE)
// Where a descriptor can be told to raise no SIGPIPE (macOS), that is used: there the signal of a
// failed write goes to the whole process, where any thread that does not block it takes it, so
// blocking it on this thread alone is not enough. The setting belongs to the open file, which
// children share, so it is put back after the write.
class NoSigpipeDuringWrite {
public:
    explicit NoSigpipeDuringWrite(int fd) noexcept : fd_(fd) {
        const int previous = ::fcntl(fd, F_GETNOSIGPIPE);
        already_ = previous > 0;
        set_ = previous == 0 && ::fcntl(fd, F_SETNOSIGPIPE, 1) == 0;
    }
    ~NoSigpipeDuringWrite() {
        if (set_) ::fcntl(fd_, F_SETNOSIGPIPE, 0);
    }
    NoSigpipeDuringWrite(const NoSigpipeDuringWrite&) = delete;
    NoSigpipeDuringWrite& operator=(const NoSigpipeDuringWrite&) = delete;

    explicit operator bool() const noexcept { return already_ || set_; }

private:
    int fd_;
    bool already_ = false;
    bool set_ = false;
};
#endif

void write_without_sigpipe(const std::string& line) noexcept {
    // The stream's lock keeps the line whole against stdio writers on other threads.
    flockfile(stderr);
#if defined(F_SETNOSIGPIPE) && defined(F_GETNOSIGPIPE)
    if (const NoSigpipeDuringWrite quiet(STDERR_FILENO); quiet) {
        write_line(line);
        funlockfile(stderr);
        return;
    }
#endif
    write_with_sigpipe_blocked(line);
    funlockfile(stderr);
}

}  // namespace

std::string diagnostic_argument(std::string_view argument) {
    if (argument.size() <= DIAGNOSTIC_ARGUMENT_LIMIT) return std::string(argument);
    const std::size_t kept = character_boundary_at_or_before(argument, DIAGNOSTIC_ARGUMENT_LIMIT);
    std::string shown(argument.substr(0, kept));
    const std::size_t cut = argument.size() - kept;
    shown.append("\xE2\x80\xA6 (");  // U+2026, an ellipsis
    shown.append(std::to_string(cut)).append(cut == 1 ? " more byte)" : " more bytes)");
    return shown;
}

void write_diagnostic_line(std::string_view format,
                           std::initializer_list<std::string_view> arguments) noexcept {
    const int saved_errno = errno;
    write_without_sigpipe(format_line(format, arguments));
    errno = saved_errno;
}

}  // namespace shell
