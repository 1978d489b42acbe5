#include "toolkit/fake/fake_window.hpp"

#include <cstdio>
#include <string>
#include <utility>
#include <variant>

#include "toolkit/backend/recovery/recovery_document.hpp"
#include "toolkit/fake/fake_app.hpp"

namespace toolkit::fake {
namespace {

std::string hex(Rgba colour) {
    char text[10];
    if (colour.alpha == 0xFF) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", colour.red, colour.green, colour.blue,
                      colour.alpha);
    }
    return text;
}

}  // namespace

FakeWindow::FakeWindow(std::weak_ptr<FakeApp> app, WindowDescription description)
    : app_(std::move(app)), description_(std::move(description)), visible_(description_.visible) {
    if (const auto* address = std::get_if<url::Url>(&description_.content)) document_ = *address;
}

std::shared_ptr<FakeApp> FakeWindow::app() const {
    return app_.lock();
}

Window FakeWindow::self() {
    return Window(shared_from_this());
}

bool FakeWindow::fire_page_load(PageLoad kind, const url::Url& document) {
    if (alive_ && kind == PageLoad::started) document_ = document;
    // A page that commits and then fails is no loaded page: only its finish starts the retry delays again.
    if (alive_ && kind == PageLoad::finished) recovery_.page_loaded();
    if (!alive_ || !description_.on_page_load) return false;
    Window window = self();
    description_.on_page_load(window, kind, document);
    return true;
}

void FakeWindow::fire_event(const WindowEvent& event) {
    listeners_.deliver(event);
}

void FakeWindow::fail_load(const url::Url& target, backend::RecoveryCause error) {
    if (!alive_ || !description_.recovery_page) return;
    const auto page = backend::recovery_kind_for(error);
    if (!page) return;
    auto app = this->app();
    if (!app) return;
    app->record("recovery " + description_.label + " " + std::string(backend::recovery_kind_name(*page)) +
                " " + std::string(target.href()));
    app->record("retry " + description_.label + " " +
                std::to_string(recovery_.load_failed(backend::RecoverySchedule::Clock::now()).count()) +
                "ms");
}

void FakeWindow::end_web_process(backend::RecoverySchedule::Clock::time_point at) {
    auto app = this->app();
    if (!app || !alive_ || !description_.recovery_page || app->quitting()) return;
    if (recovery_.web_process_ended(at) == backend::RecoverySchedule::AfterCrash::reload) {
        app->record("reload " + description_.label);
        return;
    }
    app->record("recovery " + description_.label + " crashed " +
                (document_ ? std::string(document_->href()) : std::string("about:blank")));
}

void FakeWindow::destroy() {
    fire_event(Destroyed{});
    alive_ = false;
    visible_ = false;
    drop_callbacks();
}

void FakeWindow::drop_callbacks() {
    listeners_.clear();
    description_.on_navigation = nullptr;
    description_.on_new_window = nullptr;
    description_.on_page_load = nullptr;
    description_.on_media_permission = nullptr;
    description_.on_notifications_denied = nullptr;
    description_.on_clipboard_read = nullptr;
}

Result<> FakeWindow::show_impl() {
    auto app = this->app();
    app->record("show " + description_.label);
    if (auto fault = app->window_fault(description_.label, WindowOperation::show))
        return fail(fault->description);
    visible_ = true;
    return {};
}

Result<> FakeWindow::focus_impl() {
    auto app = this->app();
    app->record("focus " + description_.label);
    if (auto fault = app->window_fault(description_.label, WindowOperation::focus))
        return fail(fault->description);
    return {};
}

Result<> FakeWindow::close_impl() {
    auto app = this->app();
    app->record("close " + description_.label);
    if (auto fault = app->window_fault(description_.label, WindowOperation::close))
        return fail(fault->description);
    app->closed(description_.label);
    return {};
}

Result<Appearance> FakeWindow::appearance_impl() const {
    auto app = this->app();
    app->record("appearance " + description_.label);
    if (auto fault = app->window_fault(description_.label, WindowOperation::appearance)) {
        return base::Unexpected<Error>{std::move(*fault)};
    }
    return appearance_;
}

Result<> FakeWindow::set_background_impl(Rgba colour) {
    auto app = this->app();
    app->record("set_background " + description_.label + " " + hex(colour));
    if (auto fault = app->window_fault(description_.label, WindowOperation::set_background)) {
        return fail(fault->description);
    }
    background_ = colour;
    return {};
}

void FakeWindow::add_listener_impl(WindowListener listener) {
    app()->record("listen " + description_.label);
    listeners_.add(std::move(listener));
}

AppHandle FakeWindow::app_impl() const {
    return AppHandle(app());
}

}  // namespace toolkit::fake
