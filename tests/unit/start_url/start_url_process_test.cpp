// The start URL as a real process sees it: the probe is started with an environment of the
// test's own (raw bytes included), and its standard output and standard error are read apart.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace {

// What one run of the probe left behind. The default of -1 survives a failed spawn or death by a
// signal, so a test expecting exit status 0 fails in those cases too.
struct Outcome {
    int exit_status = -1;  // -1 unless the probe exited normally
    std::string out;
    std::string err;
};

// With closed, the probe starts without a file descriptor 2, so a write to standard error has
// nowhere to go.
enum class Stderr { piped, closed };

// Both ends close on exec, so the probe holds only the ends it is given.
bool pipe_cloexec(int ends[2]) {
    return ::pipe(ends) == 0 && ::fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0 &&
           ::fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0;
}

// Starts the probe with exactly these environment entries and collects everything it writes.
Outcome run_probe(const std::vector<std::string>& environment, Stderr stderr_mode = Stderr::piped) {
    Outcome outcome;
    int out_pipe[2], err_pipe[2];
    if (!pipe_cloexec(out_pipe) || !pipe_cloexec(err_pipe)) {
        ADD_FAILURE() << "pipe: " << errno;
        return outcome;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A descriptor made by dup2 does not carry the close-on-exec flag, so the probe keeps its
    // standard streams while the original pipe ends vanish at exec.
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    if (stderr_mode == Stderr::piped) {
        posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    }
    std::vector<char*> envp;
    // The pointers refer to the caller's strings, which outlive the spawn. The const_cast is there
    // only because posix_spawn takes pointers to non-const char.
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    // posix_spawn finds the end of the environment by this null entry.
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(START_URL_PROBE), nullptr};
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, START_URL_PROBE, &actions, nullptr, argv, envp.data());
    // The parent gives up its own write ends next. If it kept them, read would never report end of
    // file and the loop below would run to its deadline.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    // posix_spawn returns the error number itself, so the message prints that value and not errno.
    if (spawned != 0) {
        ADD_FAILURE() << "posix_spawn " << START_URL_PROBE << ": " << spawned;
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return outcome;
    }

    // Both streams are read until the probe closes them, within a generous deadline.
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    // Same order as fds, so index i pairs a stream with the string it fills.
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    int open_streams = 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Reading both pipes in one loop keeps the probe from blocking on a full pipe while the test
    // waits on the other. The one-second poll timeout lets the deadline be checked even when
    // nothing arrives.
    while (open_streams > 0 && std::chrono::steady_clock::now() < deadline) {
        if (::poll(fds, 2, 1000) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // A finished stream has fd -1, which poll ignores.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                // Appending by length keeps NUL bytes and joins output that arrives in several
                // reads.
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // End of file and a real read error both retire the stream; an interrupted read
                // leaves it open for the next round.
                fds[i].fd = -1;
                --open_streams;
            }
        }
    }
    // Only streams still open when the deadline passed or poll failed are left to close here.
    for (auto& fd : fds) {
        if (fd.fd >= 0) ::close(fd.fd);
    }
    EXPECT_EQ(open_streams, 0) << "the probe did not finish in time";
    // A probe that still holds a stream open is killed first, because the waitpid below has no
    // timeout. Its exit_status then stays -1.
    if (open_streams > 0) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
    return outcome;
}

// The probe's two lines for the default: the serialised URL, then its origin without path or
// query.
const std::string DEFAULT_OUTPUT = "https://app.marbleck.com/?app=desktop\nhttps://app.marbleck.com\n";

// One row of the table: the probe's whole environment and the exact text expected on each stream.
struct ProcessCase {
    const char* name;
    std::vector<std::string> environment;
    std::string out;
    std::string err;
};

// GoogleTest calls this to show a parameter, so a failure names the case instead of dumping the
// object's bytes.
void PrintTo(const ProcessCase& c, std::ostream* os) {
    *os << c.name;
}

class StartUrlProcess : public testing::TestWithParam<ProcessCase> {};

// Falling back is not an error: exit status 0 is expected in each row, whether or not a line was
// written to standard error.
TEST_P(StartUrlProcess, WritesOnlyTheFallbackLine) {
    const auto& c = GetParam();
    const Outcome outcome = run_probe(c.environment);
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
}

// An absent variable, a value that is not UTF-8 and a name in lower case all give the default
// silently, while an empty value counts as set and is reported. The valid override shows
// normalisation: the host is put in lower case and the empty path becomes a slash.
INSTANTIATE_TEST_SUITE_P(
    Table, StartUrlProcess,
    testing::Values(
        ProcessCase{"unset", {"PATH=/usr/bin:/bin"}, DEFAULT_OUTPUT, ""},
        ProcessCase{"raw_bytes_not_utf8",
                    {"MARBLECK_DESKTOP_URL=\xff\xfe\x80 https://evil.example/"},
                    DEFAULT_OUTPUT,
                    ""},
        ProcessCase{
            "name_in_lower_case", {"marbleck_desktop_url=http://localhost:5173/"}, DEFAULT_OUTPUT, ""},
        ProcessCase{"valid_override",
                    {"MARBLECK_DESKTOP_URL=http://LOCALHOST:5173"},
                    "http://localhost:5173/\nhttp://localhost:5173\n",
                    ""},
        ProcessCase{
            "empty_value",
            {"MARBLECK_DESKTOP_URL="},
            DEFAULT_OUTPUT,
            "[marbleck-desktop] MARBLECK_DESKTOP_URL is not a URL (relative URL without a base); opening "
            "https://app.marbleck.com/?app=desktop instead\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Port 99999 is above 65535, so parsing fails on a value that holds the secret both as password
// and in the path. The message may give the reason for the failure but must not echo the value.
TEST(StartUrlProcess, TheRejectedValueIsNeverPrinted) {
    const std::string secret = "token-7f3a9c";
    const Outcome outcome =
        run_probe({"MARBLECK_DESKTOP_URL=https://user:" + secret + "@example.com:99999/" + secret});
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.out, DEFAULT_OUTPUT);
    EXPECT_EQ(outcome.err,
              "[marbleck-desktop] MARBLECK_DESKTOP_URL is not a URL (invalid port number); opening "
              "https://app.marbleck.com/?app=desktop instead\n");
    EXPECT_EQ(outcome.err.find(secret), std::string::npos);
    EXPECT_EQ(outcome.out.find(secret), std::string::npos);
}

TEST(StartUrlProcess, ClosedStderrLosesTheLineAndStartUpGoesOn) {
    const Outcome outcome = run_probe({"MARBLECK_DESKTOP_URL=https://"}, Stderr::closed);
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.out, DEFAULT_OUTPUT);
}

}  // namespace
