#include "toolkit/gtk/app/quit_signals.hpp"

#include <glib-unix.h>

#include <csignal>
#include <memory>

namespace toolkit::gtk {

void quit_on_signals(std::function<void()> quit) {
    // One copy shared by the three sources, which live as long as the process.
    auto* shared = new std::function<void()>(std::move(quit));
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        g_unix_signal_add(
            signal,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_CONTINUE;
            },
            shared);
    }
}

}  // namespace toolkit::gtk
