#include "toolkit/gtk/engine/web_process_sandbox.hpp"

#include <glib.h>

#include <string_view>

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
    g_autoptr(GError) error = nullptr;
    probe.probe_ = GObjectPtr<GSubprocess>::adopt(g_subprocess_newv(
        argv,
        static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE | G_SUBPROCESS_FLAGS_STDERR_PIPE),
        &error));
    if (!probe.probe_) {
        probe.failure_ = error != nullptr ? error->message : std::string(BWRAP) + " could not be started";
    }
    return probe;
}

std::optional<std::string> SandboxProbe::unavailable_reason() {
    if (!probe_) return failure_;
    g_autofree char* errors = nullptr;
    g_autoptr(GError) error = nullptr;
    const bool finished =
        g_subprocess_communicate_utf8(probe_.get(), nullptr, nullptr, nullptr, &errors, &error);
    std::optional<std::string> reason;
    if (!finished) {
        reason = std::string(BWRAP) +
                 " did not finish: " + (error != nullptr ? error->message : "no reason given");
    } else if (!g_subprocess_get_successful(probe_.get())) {
        const std::string said = first_line(errors != nullptr ? errors : "");
        reason = std::string(BWRAP) + " cannot make a sandbox here" + (said.empty() ? "" : ": " + said);
    }
    probe_.reset();
    failure_ = reason;
    return reason;
}

std::optional<std::string> enable_web_process_sandbox(WebKitWebContext* context, SandboxProbe& probe) {
    auto reason = probe.unavailable_reason();
    if (!reason) webkit_web_context_set_sandbox_enabled(context, TRUE);
    return reason;
}

}  // namespace toolkit::gtk
