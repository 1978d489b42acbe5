#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/app.hpp"
#include "toolkit/backend/windows/window_registry.hpp"
#include "toolkit/builder.hpp"
#include "toolkit/fake/fake_window.hpp"

namespace toolkit::fake {

// Operations of a window that a test can make fail.
enum class WindowOperation { appearance, set_background, show, focus, close };

// The application of the fake backend. Every call the code under test makes is logged, in order, as
// "create splash", "find main", "appearance main", "set_background main #111111", "listen main",
// "post", "show main", "focus main", "close splash", "open_url https://...".
class FakeApp final : public AppBackend, public std::enable_shared_from_this<FakeApp> {
public:
    // The test's reference; when it goes, the app drops its windows and queued tasks.
    static std::shared_ptr<FakeApp> create(BuilderConfig config = {}, Context context = {});

    FakeApp(BuilderConfig config, Context context);  // use create(): windows need a shared owner

    AppHandle handle() { return AppHandle(shared_from_this()); }
    const BuilderConfig& config() const noexcept { return config_; }
    const Context& context() const noexcept { return context_; }

    // Switches, set before the code under test runs; each failing call answers with the description.
    void fail_create(std::string label, std::string description);
    void fail_window(std::string label, WindowOperation operation, std::string description);
    void fail_open_url(std::string description);
    // As after the event loop has stopped: every later post is refused.
    void stop_accepting_posts(std::string description);
    // As when the user quits: AppHandle::quitting() answers true from now on.
    void begin_quitting() noexcept { set_quitting(true); }
    using AppBackend::quitting;
    // The appearance that windows created from now on report until a test changes theirs.
    void set_system_appearance(Appearance appearance) noexcept { system_appearance_ = appearance; }

    // Inspection.
    std::vector<std::string> log() const;
    std::vector<std::string> opened_urls() const;
    // The open window with the label, or the last one closed.
    std::shared_ptr<FakeWindow> window(std::string_view label) const;
    std::size_t open_window_count() const;

    // Runs queued tasks on the calling thread, including those they post, until none is left.
    std::size_t run_posted_tasks();
    std::size_t posted_count() const;
    // Waits until `count` posts have been accepted or the deadline has passed; true when they have.
    bool wait_for_posts(std::size_t count, std::chrono::steady_clock::time_point deadline) const;

    // Used by FakeWindow.
    void record(std::string entry);
    std::optional<Error> window_fault(const std::string& label, WindowOperation operation) const;
    void closed(const std::string& label);

private:
    Result<> post_impl(Task task) override;
    std::optional<Window> find_window_impl(std::string_view label) override;
    Result<Window> create_window_impl(WindowDescription description) override;
    Result<> open_url_externally_impl(std::string_view url) override;
    // Runs the setup hook, then posted tasks until no window is left, then exits with status 0.
    [[noreturn]] void run_impl() override;

    std::optional<Task> next_task(bool wait);
    void release_windows_and_tasks();

    BuilderConfig config_;
    Context context_;

    // Main-thread state.
    backend::WindowRegistry<FakeWindow> open_;
    std::map<std::string, std::shared_ptr<FakeWindow>, std::less<>> closed_;
    std::map<std::string, std::string, std::less<>> create_faults_;
    std::map<std::pair<std::string, WindowOperation>, std::string> window_faults_;
    std::optional<std::string> open_url_fault_;
    Appearance system_appearance_ = Appearance::light;
    std::vector<std::string> opened_urls_;

    // Shared with posting threads.
    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::vector<std::string> log_;
    std::deque<Task> tasks_;
    std::size_t posted_count_ = 0;
    std::optional<std::string> post_fault_;
};

}  // namespace toolkit::fake
