#include "shell/reveal.hpp"

#include "shell/window_labels.hpp"

namespace shell {

void reveal_main_window(const toolkit::AppHandle& app) {
    // Every failure here is ignored on purpose: the swap has no one to report to, and a later
    // finished load or the boot timer runs it again.
    if (auto main = app.find_window(MAIN_LABEL)) {
        (void)main->show();
        (void)main->focus();
    }
    // `main` goes on screen before `splash` goes, so neither window is ever missing from the screen.
    if (auto splash = app.find_window(SPLASH_LABEL)) {
        (void)splash->close();
    }
}

void reveal_on_page_load(toolkit::Window& window, toolkit::PageLoad kind, const url::Url&) {
    if (kind == toolkit::PageLoad::finished) reveal_main_window(window.app());
}

}  // namespace shell
