#pragma once
// SIGTERM (a session's logout), SIGINT and SIGHUP quit the application as its Quit command does: pages are
// asked, website data is written and unfinished downloads leave nothing. A second one, while that quit
// waits on a page, ends the application at once, still writing its data.

#include <functional>

namespace toolkit::gtk {

// Installs the handlers on the default main context; `quit` runs on the main loop for each signal.
void quit_on_signals(std::function<void()> quit);

}  // namespace toolkit::gtk
