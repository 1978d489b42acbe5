#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/app.hpp"
#include "toolkit/backend/recovery/recovery_cause.hpp"
#include "toolkit/backend/recovery/recovery_schedule.hpp"
#include "toolkit/backend/windows/window_registry.hpp"
#include "toolkit/window.hpp"
#include "toolkit/window_description.hpp"

namespace toolkit::fake {

class FakeApp;

// One window of the fake: its description as created, its state, and its listeners.
class FakeWindow final : public WindowBackend, public std::enable_shared_from_this<FakeWindow> {
public:
    FakeWindow(std::weak_ptr<FakeApp> app, WindowDescription description);

    // Test side: inspection.
    const WindowDescription& description() const noexcept { return description_; }
    bool visible() const noexcept { return visible_; }
    bool alive() const noexcept { return alive_; }
    std::optional<Rgba> background() const noexcept { return background_; }
    std::size_t listener_count() const noexcept { return listeners_.size(); }

    // Test side: what the platform would report.
    void set_appearance(Appearance appearance) noexcept { appearance_ = appearance; }
    // Calls the description's page-load callback as the web view would; false when there is none.
    bool fire_page_load(PageLoad kind, const url::Url& document);
    // Delivers an event to the listeners, in the order they were added.
    void fire_event(const WindowEvent& event);
    // A main-frame load of `target` failed as the web view would report it. With a recovery page and an error
    // that gets one, the window logs "recovery <label> <state> <target>" and "retry <label> <delay>ms", as a
    // real window shows the page and waits to retry; the page-load callback hears nothing either way.
    void fail_load(const url::Url& target, backend::RecoveryCause error);
    // The web process ended at `at`, not by the application's quitting: with a recovery page, the window logs
    // "reload <label>", or "recovery <label> crashed <document>" for a second end within a minute. While the
    // application quits (FakeApp::begin_quitting), nothing follows.
    void end_web_process(backend::RecoverySchedule::Clock::time_point at);

    // Called by the app when the window is closed: listeners see Destroyed, then every callback is dropped.
    void destroy();
    // Lets go of the listeners and callbacks, and with them the handles they hold (to this window too).
    void drop_callbacks();

private:
    const std::string& label_impl() const noexcept override { return description_.label; }
    bool alive_impl() const noexcept override { return alive_; }
    Result<> show_impl() override;
    Result<> focus_impl() override;
    Result<> close_impl() override;
    Result<Appearance> appearance_impl() const override;
    Result<> set_background_impl(Rgba colour) override;
    void add_listener_impl(WindowListener listener) override;
    AppHandle app_impl() const override;

    std::shared_ptr<FakeApp> app() const;
    Window self();

    std::weak_ptr<FakeApp> app_;
    WindowDescription description_;
    backend::WindowListeners listeners_;
    Appearance appearance_ = Appearance::light;
    std::optional<Rgba> background_;
    bool visible_;
    bool alive_ = true;
    backend::RecoverySchedule recovery_;
    std::optional<url::Url> document_;  // the last document reported, or the content's address
};

}  // namespace toolkit::fake
