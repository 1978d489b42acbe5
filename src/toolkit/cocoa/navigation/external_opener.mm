#include "toolkit/cocoa/navigation/external_opener.hpp"

#include <crt_externs.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace toolkit::cocoa {
namespace {

constexpr const char* open_command = "/usr/bin/open";

std::string error_text(int code) {
    return std::strerror(code);
}

// The spawn attributes and file actions, released on every path out.
class SpawnSetup {
public:
    SpawnSetup() {
        attributes_ready_ = posix_spawnattr_init(&attributes_) == 0;
        actions_ready_ = posix_spawn_file_actions_init(&actions_) == 0;
    }
    ~SpawnSetup() {
        if (actions_ready_) posix_spawn_file_actions_destroy(&actions_);
        if (attributes_ready_) posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Standard streams on the null device, and nothing else of ours inherited: without
    // POSIX_SPAWN_CLOEXEC_DEFAULT the child would get every descriptor the process holds open.
    int prepare() {
        if (!attributes_ready_ || !actions_ready_) return ENOMEM;
        if (int failed = posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_CLOEXEC_DEFAULT)) return failed;
        if (int failed = posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0))
            return failed;
        if (int failed = posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0))
            return failed;
        return posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }

    const posix_spawnattr_t* attributes() const { return &attributes_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }

private:
    posix_spawnattr_t attributes_{};
    posix_spawn_file_actions_t actions_{};
    bool attributes_ready_ = false;
    bool actions_ready_ = false;
};

}  // namespace

Result<> open_with_default_handler(std::string_view url) {
    if (url.find('\0') != std::string_view::npos) return fail("the URL contains a NUL byte");

    SpawnSetup setup;
    if (int failed = setup.prepare())
        return fail("could not prepare to run " + std::string(open_command) + ": " + error_text(failed));

    std::string operand(url);
    char program_name[] = "open";
    char end_of_options[] = "--";
    char* arguments[] = {program_name, end_of_options, operand.data(), nullptr};

    pid_t child = 0;
    if (int failed = posix_spawn(&child, open_command, setup.actions(), setup.attributes(), arguments,
                                 *_NSGetEnviron())) {
        return fail("could not run " + std::string(open_command) + ": " + error_text(failed));
    }

    int status = 0;
    while (waitpid(child, &status, 0) == -1) {
        if (errno != EINTR)
            return fail("could not wait for " + std::string(open_command) + ": " + error_text(errno));
    }
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 0) return {};
        return fail(std::string(open_command) + " exited with status " + std::to_string(WEXITSTATUS(status)));
    }
    if (WIFSIGNALED(status)) {
        return fail(std::string(open_command) + " was ended by signal " + std::to_string(WTERMSIG(status)));
    }
    return fail(std::string(open_command) + " ended with wait status " + std::to_string(status));
}

}  // namespace toolkit::cocoa
