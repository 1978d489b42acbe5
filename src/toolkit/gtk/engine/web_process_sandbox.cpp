#include "toolkit/gtk/engine/web_process_sandbox.hpp"

#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace toolkit::gtk {
namespace {

// The paths WebKitGTK runs, fixed when it was built; a copy elsewhere on PATH is never used.
constexpr const char* BWRAP = "/usr/bin/bwrap";
constexpr const char* DBUS_PROXY = "/usr/bin/xdg-dbus-proxy";

std::string first_line(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    return std::string(text.substr(0, text.find('\n')));
}

}  // namespace

SandboxProbe SandboxProbe::start() {
    SandboxProbe probe;
    if (!g_file_test(DBUS_PROXY, G_FILE_TEST_IS_EXECUTABLE)) {
        probe.failure_ = std::string(DBUS_PROXY) + " is missing or cannot be run";
        return probe;
    }
    // The namespaces WebKit asks bubblewrap for: when one cannot be made, WebKit aborts the application.
    const char* const argv[] = {
        BWRAP,           "--ro-bind",     "/",    "/",    "--unshare-pid", "--unshare-ipc",
        "--unshare-uts", "--unshare-net", "true", nullptr};
    // With these flags (no child set-up, descriptors left open: the probe runs only `true`, and this
    // process's own are close-on-exec) GLib spawns with posix_spawn instead of forking a copy of this
    // process, which took about 6 ms here.
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_LEAVE_DESCRIPTORS_OPEN |
                                                G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDIN_FROM_DEV_NULL);
    g_autoptr(GError) error = nullptr;
    GPid pid = 0;
    gint errors = -1;
    if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr, flags, nullptr, nullptr, &pid,
                                  nullptr, nullptr, &errors, &error)) {
        probe.failure_ = error != nullptr ? error->message : std::string(BWRAP) + " could not be started";
        return probe;
    }
    probe.pid_ = pid;
    probe.errors_ = errors;
    return probe;
}

SandboxProbe::SandboxProbe(SandboxProbe&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)),
      errors_(std::exchange(other.errors_, -1)),
      failure_(std::move(other.failure_)) {}

SandboxProbe::~SandboxProbe() {
    // A probe never waited for (the build stopped before the web context) ends with this process.
    if (errors_ >= 0) close(errors_);
}

std::optional<std::string> SandboxProbe::unavailable_reason() {
    if (pid_ == 0) return failure_;
    std::string said;
    char buffer[512];
    for (;;) {
        const ssize_t got = read(errors_, buffer, sizeof buffer);
        if (got > 0) {
            if (said.size() < 4096) said.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(std::exchange(errors_, -1));
    const pid_t child = std::exchange(pid_, 0);
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    std::optional<std::string> reason;
    if (waited < 0) {
        reason = std::string(BWRAP) + " did not finish: " + std::strerror(errno);
    } else if (!g_spawn_check_wait_status(status, nullptr)) {
        const std::string line = first_line(said);
        reason = std::string(BWRAP) + " cannot make a sandbox here" + (line.empty() ? "" : ": " + line);
    }
    failure_ = reason;
    return reason;
}

std::optional<std::string> enable_web_process_sandbox(WebKitWebContext* context, SandboxProbe& probe) {
    auto reason = probe.unavailable_reason();
    if (!reason) webkit_web_context_set_sandbox_enabled(context, TRUE);
    return reason;
}

}  // namespace toolkit::gtk
