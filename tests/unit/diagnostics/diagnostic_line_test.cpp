#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "shell/diagnostics.hpp"

namespace {

// Room for the longest line a test writes as one datagram. A local datagram socket's buffers bound
// the datagram's size, and some systems start them at a few kilobytes.
constexpr int RECORD_ROOM = 256 * 1024;

// Points standard error at a local datagram socket for the test's life: each write(2) arrives as
// one record, so a line split over several writes shows up as several records.
class StderrRecords : public testing::Test {
protected:
    void SetUp() override {
        int sockets[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM, 0, sockets), 0);
        for (const int socket : sockets) {
            ASSERT_EQ(::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &RECORD_ROOM, sizeof RECORD_ROOM), 0);
            ASSERT_EQ(::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &RECORD_ROOM, sizeof RECORD_ROOM), 0);
        }
        reader_ = sockets[0];
        saved_stderr_ = ::dup(STDERR_FILENO);
        ASSERT_GE(saved_stderr_, 0);
        ASSERT_EQ(::dup2(sockets[1], STDERR_FILENO), STDERR_FILENO);
        ::close(sockets[1]);
    }

    void TearDown() override {
        ::dup2(saved_stderr_, STDERR_FILENO);
        ::close(saved_stderr_);
        ::close(reader_);
    }

    // Every record written so far.
    std::vector<std::string> records() {
        std::vector<std::string> result;
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const ssize_t n = ::recv(reader_, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n < 0) break;
            result.emplace_back(buffer.data(), static_cast<std::size_t>(n));
        }
        return result;
    }

    int reader_ = -1;
    int saved_stderr_ = -1;
};

TEST_F(StderrRecords, EachLineIsOneCompleteWrite) {
    shell::write_diagnostic("[marbleck-desktop] off-origin navigation: {}",
                            std::string_view("https://example.com/"));
    shell::write_diagnostic("[marbleck-desktop] could not open {} externally: {}", std::string("mailto:a@b"),
                            "Operation not supported");
    shell::write_diagnostic("[marbleck-desktop] MARBLECK_DESKTOP_URL is not a URL ({}); opening {} instead",
                            "empty host", "https://app.marbleck.com/?app=desktop");
    EXPECT_EQ(records(),
              (std::vector<std::string>{
                  "[marbleck-desktop] off-origin navigation: https://example.com/\n",
                  "[marbleck-desktop] could not open mailto:a@b externally: Operation not supported\n",
                  "[marbleck-desktop] MARBLECK_DESKTOP_URL is not a URL (empty host); opening "
                  "https://app.marbleck.com/?app=desktop instead\n",
              }));
}

TEST_F(StderrRecords, ArgumentsAreInsertedVerbatim) {
    // Braces, percent signs, line breaks and bytes of any kind in an argument are not formatting.
    const std::string argument = std::string("{}{%s}\\n\n\x01\xff") + std::string(1, '\0') + "end";
    shell::write_diagnostic("[marbleck-desktop] off-origin navigation: {}", argument);
    EXPECT_EQ(records(),
              std::vector<std::string>{"[marbleck-desktop] off-origin navigation: " + argument + "\n"});
}

TEST_F(StderrRecords, ALongLineIsCutAndStillOneWrite) {
    const std::string url = "https://example.com/" + std::string(1500 * 1024, 'a');
    shell::write_diagnostic("[marbleck-desktop] could not open {} externally: {}", url, url);
    const std::string shown =
        url.substr(0, 2000) + "\xE2\x80\xA6 (" + std::to_string(url.size() - 2000) + " more bytes)";
    EXPECT_EQ(records(), std::vector<std::string>{"[marbleck-desktop] could not open " + shown +
                                                  " externally: " + shown + "\n"});
}

struct ArgumentCase {
    const char* name;
    std::string argument;
    std::string shown;
};

class DiagnosticArgument : public testing::TestWithParam<ArgumentCase> {};

TEST_P(DiagnosticArgument, IsBounded) {
    EXPECT_EQ(shell::diagnostic_argument(GetParam().argument), GetParam().shown);
}

const std::string ellipsis = "\xE2\x80\xA6";
const std::string euro = "\xE2\x82\xAC";

INSTANTIATE_TEST_SUITE_P(
    Table, DiagnosticArgument,
    testing::Values(ArgumentCase{"empty", "", ""},
                    ArgumentCase{"short", "https://example.com/", "https://example.com/"},
                    ArgumentCase{"at_the_limit", std::string(2000, 'a'), std::string(2000, 'a')},
                    ArgumentCase{"one_over", std::string(2001, 'a'),
                                 std::string(2000, 'a') + ellipsis + " (1 more byte)"},
                    ArgumentCase{"megabytes", std::string(1572864, 'a'),
                                 std::string(2000, 'a') + ellipsis + " (1570864 more bytes)"},
                    // 1999 bytes and a three-byte character across the limit: the character goes whole.
                    ArgumentCase{"character_across_the_limit", std::string(1999, 'a') + euro + "b",
                                 std::string(1999, 'a') + ellipsis + " (4 more bytes)"},
                    ArgumentCase{"character_ending_at_the_limit", std::string(1997, 'a') + euro + "b",
                                 std::string(1997, 'a') + euro + ellipsis + " (1 more byte)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StderrRecords, LeavesErrnoAlone) {
    errno = ENOENT;
    shell::write_diagnostic("[marbleck-desktop] off-origin navigation: {}", "about:blank");
    EXPECT_EQ(errno, ENOENT);
}

// A standard error that refuses every line. The child writes several lines and then checks that
// nothing of the write is left behind: no pending SIGPIPE, the signal mask and SIGPIPE's
// disposition as they were, errno untouched.
// With another_thread_listening, a second thread that does not block SIGPIPE runs meanwhile: a SIGPIPE
// sent to the whole process rather than to the writing thread would reach it and end the process.
enum class Refusal { closed, full_device, reader_gone, reader_gone_another_thread_listening };

struct RefusalCase {
    const char* name;
    Refusal refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class UnwritableStderr : public testing::TestWithParam<RefusalCase> {};

[[noreturn]] void child_writes_lines(Refusal refusal) {
    switch (refusal) {
        case Refusal::closed:
            ::close(STDERR_FILENO);
            break;
        case Refusal::full_device: {
            const int full = ::open("/dev/full", O_WRONLY);
            if (full < 0 || ::dup2(full, STDERR_FILENO) != STDERR_FILENO) ::_exit(10);
            break;
        }
        case Refusal::reader_gone:
        case Refusal::reader_gone_another_thread_listening: {
            int pipe_ends[2];
            if (::pipe(pipe_ends) != 0 || ::dup2(pipe_ends[1], STDERR_FILENO) != STDERR_FILENO) ::_exit(10);
            ::close(pipe_ends[0]);
            ::close(pipe_ends[1]);
            break;
        }
    }
    sigset_t mask_before;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask_before);
    if (refusal == Refusal::reader_gone_another_thread_listening) {
        std::thread([] {
            for (;;) ::pause();
        }).detach();
    }

    for (int i = 0; i < 5; ++i) {
        errno = 0;
        shell::write_diagnostic("[marbleck-desktop] could not follow the appearance change: {}", "test");
        if (errno != 0) ::_exit(11);
    }

    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE)) ::_exit(12);
    sigset_t mask_after;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask_after);
    if (sigismember(&mask_after, SIGPIPE) != sigismember(&mask_before, SIGPIPE)) ::_exit(13);
    struct sigaction disposition {};
    sigaction(SIGPIPE, nullptr, &disposition);
    if (disposition.sa_handler != SIG_DFL) ::_exit(14);
    ::_exit(0);
}

TEST_P(UnwritableStderr, TheLinesAreLostAndTheProcessCarriesOn) {
    if (GetParam().refusal == Refusal::full_device && ::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) child_writes_lines(GetParam().refusal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableStderr,
                         testing::Values(RefusalCase{"closed", Refusal::closed},
                                         RefusalCase{"full_device", Refusal::full_device},
                                         RefusalCase{"reader_gone", Refusal::reader_gone},
                                         RefusalCase{"reader_gone_another_thread_listening",
                                                     Refusal::reader_gone_another_thread_listening}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
