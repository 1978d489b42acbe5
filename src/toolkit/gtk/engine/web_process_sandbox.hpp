#pragma once
// WebKit's web-process sandbox (bubblewrap, with xdg-dbus-proxy for the session bus), turned on only where
// this machine can run it: WebKit aborts the whole application when bubblewrap or the proxy cannot run.

#include <glib.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace toolkit::gtk {

class SandboxProbe {
public:
    // Starts bubblewrap on `true` in the namespaces WebKit uses and returns at once, so the check runs while
    // GTK starts.
    static SandboxProbe start();

    SandboxProbe(SandboxProbe&& other) noexcept;
    SandboxProbe& operator=(SandboxProbe&&) = delete;
    ~SandboxProbe();

    // Waits for the probe. Nothing when the sandbox can run, otherwise why it cannot.
    std::optional<std::string> unavailable_reason();

private:
    SandboxProbe() = default;

    GPid pid_ = 0;     // the running probe, until waited for
    int errors_ = -1;  // the read end of its standard error
    std::optional<std::string> failure_;
};

// Turns the sandbox on for `context`, before its first web process, when `probe` found it can run; otherwise
// returns why the pages run without it.
std::optional<std::string> enable_web_process_sandbox(WebKitWebContext* context, SandboxProbe& probe);

}  // namespace toolkit::gtk
