#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/error.hpp"
#include "toolkit/types.hpp"

namespace toolkit {

class AppHandle;
class Window;

using WindowListener = std::function<void(const WindowEvent& event)>;

// One per native window, implemented by each backend; reached only through Window.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

protected:
    WindowBackend() = default;

private:
    friend class Window;
    virtual const std::string& label_impl() const noexcept = 0;
    virtual bool alive_impl() const noexcept = 0;  // false once the native window is destroyed
    virtual Result<> show_impl() = 0;
    virtual Result<> focus_impl() = 0;
    virtual Result<> close_impl() = 0;
    virtual Result<Appearance> appearance_impl() const = 0;
    virtual Result<> set_background_impl(Rgba colour) = 0;
    virtual void add_listener_impl(WindowListener listener) = 0;
    virtual AppHandle app_impl() const = 0;
};

// A cheap handle to a window; main thread only. Operations on a destroyed window fail.
class Window {
public:
    explicit Window(std::shared_ptr<WindowBackend> backend) noexcept : backend_(std::move(backend)) {}

    const std::string& label() const noexcept;
    Result<> show();
    // Makes the window key and the application active, when the window is visible and not minimised.
    Result<> focus();
    // A close request like the user's.
    Result<> close();
    Result<Appearance> appearance() const;
    // The native window's background, then its web view's; the web view's is not tried when the first fails.
    Result<> set_background(Rgba colour);
    // Held for the window's life, called on the main thread for each of its events.
    void on_event(WindowListener listener);
    AppHandle app() const;

private:
    Result<> check_alive() const;
    std::shared_ptr<WindowBackend> backend_;
};

}  // namespace toolkit
