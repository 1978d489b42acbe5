#include "toolkit/gtk/engine/website_data_flush.hpp"

#include <algorithm>
#include <utility>

#include "toolkit/gtk/engine/helper_processes.hpp"

namespace toolkit::gtk {
namespace {

constexpr guint poll_interval_ms = 10;

bool any_running(bool network) {
    const auto helpers = running_webkit_helpers();
    return std::any_of(helpers.begin(), helpers.end(), [network](const HelperProcess& helper) {
        return (helper.kind == HelperKind::network) == network;
    });
}

// Turns the default main context (idle releases of the closed windows, WebKit's own sources) until
// `done` holds or the deadline passes.
template <class Done>
void run_until(Done done, gint64 deadline) {
    while (!done() && g_get_monotonic_time() < deadline) {
        g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, poll_interval_ms,
            [](gpointer data) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(data));
                return G_SOURCE_REMOVE;
            },
            loop, nullptr);
        g_main_loop_run(loop);
    }
}

}  // namespace

void finish_writing_website_data(GObjectPtr<WebKitWebContext> context, std::chrono::milliseconds limit) {
    const gint64 deadline =
        g_get_monotonic_time() + std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
    // The web content processes send what their pages stored to the network process, and end once their
    // pages are closed; waiting for them first means the network process has all of it before it is told
    // to close.
    run_until([] { return !any_running(false); }, deadline);
    context.reset();
    run_until([] { return !any_running(true); }, deadline);
}

}  // namespace toolkit::gtk
