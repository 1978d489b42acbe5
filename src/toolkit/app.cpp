/*
 * Forwards the public window and application handles to the backend, adding the checks that are
 * the same for every backend. Window operations that can fail first ask whether the window still
 * exists, so a stale Window gives an error and not a call on a dead window. Creating a window and
 * opening a URL have preconditions of their own, tested before the backend is reached.
 */
#include "toolkit/app.hpp"

#include <cstdlib>
#include <string>

#include "toolkit/builder.hpp"
#include "toolkit/window.hpp"

namespace toolkit {

const std::string& Window::label() const noexcept {
    return backend_->label_impl();
}

// The label is still read from the backend after the window has gone, so the error can name it.
Result<> Window::check_alive() const {
    if (backend_->alive_impl()) return {};
    return fail("window \"" + backend_->label_impl() + "\" no longer exists");
}

Result<> Window::show() {
    if (auto alive = check_alive(); !alive) return alive;
    return backend_->show_impl();
}

Result<> Window::focus() {
    if (auto alive = check_alive(); !alive) return alive;
    return backend_->focus_impl();
}

Result<> Window::close() {
    if (auto alive = check_alive(); !alive) return alive;
    return backend_->close_impl();
}

Result<Appearance> Window::appearance() const {
    // The failed check is a Result<> while this method returns Result<Appearance>, so the error
    // has to be carried over into the other type.
    if (auto alive = check_alive(); !alive) return base::forward_error(std::move(alive));
    return backend_->appearance_impl();
}

Result<> Window::set_background(Rgba colour) {
    if (auto alive = check_alive(); !alive) return alive;
    return backend_->set_background_impl(colour);
}

void Window::on_event(WindowListener listener) {
    // With no result to return, a listener for a window that no longer exists is dropped silently.
    if (backend_->alive_impl()) backend_->add_listener_impl(std::move(listener));
}

AppHandle Window::app() const {
    return backend_->app_impl();
}

Result<> AppHandle::post(Task task) const {
    return backend_->post_impl(std::move(task));
}

bool AppHandle::quitting() const noexcept {
    return backend_->quitting();
}

std::optional<Window> AppHandle::find_window(std::string_view label) const {
    return backend_->find_window_impl(label);
}

Result<Window> AppHandle::create_window(WindowDescription description) const {
    if (description.label.empty()) return fail("a window needs a label");
    // Labels are the keys of find_window, so a second window with the same label is refused; the
    // setup hook run twice would fail here on `splash`.
    if (backend_->find_window_impl(description.label))
        return fail("a window labelled \"" + description.label + "\" already exists");
    return backend_->create_window_impl(std::move(description));
}

Result<> AppHandle::open_url_externally(std::string_view url) const {
    if (!backend_->external_opener_) return fail("the external opener is not registered");
    return backend_->open_url_externally_impl(url);
}

void App::run() {
    backend_->run_impl();
    std::abort();  // a backend whose loop returned broke its contract
}

}  // namespace toolkit
