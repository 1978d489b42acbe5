#include "toolkit/backend/windows/window_registry.hpp"

namespace toolkit::backend {

AfterClose after_close(std::size_t windows_left, bool quitting) noexcept {
    if (windows_left == 0) return AfterClose::end_run;
    return quitting ? AfterClose::close_the_rest : AfterClose::keep_running;
}

void WindowListeners::add(WindowListener listener) {
    listeners_.push_back(std::make_shared<const WindowListener>(std::move(listener)));
}

void WindowListeners::deliver(const WindowEvent& event) const {
    // A copy of the pointers: a listener that adds one, or whose window's end clears the list, leaves the
    // walk intact, and each listener is kept alive while it runs.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) (*listener)(event);
}

}  // namespace toolkit::backend
