#include "shell/reveal.hpp"

#include "shell/window_labels.hpp"

namespace shell {
namespace {

void close_splash(const toolkit::AppHandle& app) {
    if (auto splash = app.find_window(SPLASH_LABEL)) {
        (void)splash->close();
    }
}

}  // namespace

void reveal_main_window(const toolkit::AppHandle& app) {
    // Every failure here is ignored on purpose: the swap has no one to report to, and a later
    // finished load or the boot timer runs it again.
    auto main = app.find_window(MAIN_LABEL);
    if (!main) {
        close_splash(app);
        return;
    }
    // `splash` goes once `main` is on screen with its page drawn, so neither window is ever missing from the
    // screen and `main` never shows an empty frame; a `main` that cannot be shown still ends the boot screen.
    auto on_screen = [app, main = *main]() mutable {
        (void)main.focus();
        close_splash(app);
    };
    if (!main->show(on_screen)) on_screen();
}

void reveal_on_page_load(toolkit::Window& window, toolkit::PageLoad kind, const url::Url&) {
    if (kind == toolkit::PageLoad::finished) reveal_main_window(window.app());
}

}  // namespace shell
