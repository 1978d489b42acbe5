#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "toolkit/error.hpp"
#include "toolkit/window.hpp"
#include "toolkit/window_description.hpp"

namespace toolkit {

using Task = std::function<void()>;

// The running application, implemented by each backend; reached through AppHandle and App.
class AppBackend {
public:
    virtual ~AppBackend() = default;
    AppBackend(const AppBackend&) = delete;
    AppBackend& operator=(const AppBackend&) = delete;

protected:
    explicit AppBackend(bool external_opener) noexcept : external_opener_(external_opener) {}
    void set_quitting(bool quitting) noexcept { quitting_.store(quitting, std::memory_order_release); }
    bool quitting() const noexcept { return quitting_.load(std::memory_order_acquire); }

private:
    friend class AppHandle;
    friend class App;
    // Any thread. Fails once the event loop no longer accepts tasks; the task is then dropped.
    virtual Result<> post_impl(Task task) = 0;
    virtual std::optional<Window> find_window_impl(std::string_view label) = 0;
    virtual Result<Window> create_window_impl(WindowDescription description) = 0;
    virtual Result<> open_url_externally_impl(std::string_view url) = 0;
    [[noreturn]] virtual void run_impl() = 0;

    const bool external_opener_;
    std::atomic<bool> quitting_{false};
};

// Cheap to copy, safe to copy and keep on any thread; only post() may be called off the main thread.
class AppHandle {
public:
    explicit AppHandle(std::shared_ptr<AppBackend> backend) noexcept : backend_(std::move(backend)) {}

    Result<> post(Task task) const;
    std::optional<Window> find_window(std::string_view label) const;
    // Synchronous: on success the window exists, shown or hidden as described, and is found by its label.
    Result<Window> create_window(WindowDescription description) const;
    // The external-opener facility: the system's default handler for the URL's scheme, synchronously.
    Result<> open_url_externally(std::string_view url) const;
    // True while the application quits: from the quit request (or the last window's close request) until
    // the process ends, unless a page keeps it open. A web process that ends meanwhile is the quit's doing.
    bool quitting() const noexcept;

private:
    std::shared_ptr<AppBackend> backend_;
};

class App {
public:
    explicit App(std::shared_ptr<AppBackend> backend) noexcept : backend_(std::move(backend)) {}

    AppHandle handle() const { return AppHandle(backend_); }
    // Takes over the calling thread; the process ends inside the loop with status 0 or by a fatal report.
    [[noreturn]] void run();

private:
    std::shared_ptr<AppBackend> backend_;
};

}  // namespace toolkit
