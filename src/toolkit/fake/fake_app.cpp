#include "toolkit/fake/fake_app.hpp"

#include <cstdlib>
#include <utility>

#include "toolkit/backend/app/setup_hook.hpp"

namespace toolkit::fake {

std::shared_ptr<FakeApp> FakeApp::create(BuilderConfig config, Context context) {
    auto app = std::make_shared<FakeApp>(std::move(config), std::move(context));
    // The windows' callbacks and the queued tasks hold handles to the app, as in a real program, where
    // the process ends before anything is torn down. A test's app must go with the test, so when the
    // test's own reference goes, the app lets go of its windows and tasks and with them those handles.
    return std::shared_ptr<FakeApp>(app.get(), [app](FakeApp*) mutable {
        app->release_windows_and_tasks();
        app.reset();
    });
}

void FakeApp::release_windows_and_tasks() {
    std::deque<Task> tasks;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
    }
    for (const auto& window : open_.windows()) window->drop_callbacks();
    open_ = {};
    for (auto& [label, window] : closed_) window->drop_callbacks();
    closed_.clear();
}

FakeApp::FakeApp(BuilderConfig config, Context context)
    : AppBackend(config.external_opener), config_(std::move(config)), context_(std::move(context)) {}

void FakeApp::fail_create(std::string label, std::string description) {
    create_faults_[std::move(label)] = std::move(description);
}

void FakeApp::fail_window(std::string label, WindowOperation operation, std::string description) {
    window_faults_[{std::move(label), operation}] = std::move(description);
}

void FakeApp::fail_open_url(std::string description) {
    open_url_fault_ = std::move(description);
}

void FakeApp::stop_accepting_posts(std::string description) {
    std::lock_guard lock(mutex_);
    post_fault_ = std::move(description);
}

std::vector<std::string> FakeApp::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<std::string> FakeApp::opened_urls() const {
    return opened_urls_;
}

std::shared_ptr<FakeWindow> FakeApp::window(std::string_view label) const {
    if (auto open = open_.get(label)) return open;
    if (auto closed = closed_.find(label); closed != closed_.end()) return closed->second;
    return nullptr;
}

std::size_t FakeApp::open_window_count() const {
    return open_.size();
}

std::size_t FakeApp::run_posted_tasks() {
    std::size_t ran = 0;
    while (auto task = next_task(false)) {
        (*task)();
        ++ran;
    }
    return ran;
}

std::size_t FakeApp::posted_count() const {
    std::lock_guard lock(mutex_);
    return posted_count_;
}

bool FakeApp::wait_for_posts(std::size_t count, std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(mutex_);
    return posted_.wait_until(lock, deadline, [&] { return posted_count_ >= count; });
}

void FakeApp::record(std::string entry) {
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(entry));
}

std::optional<Error> FakeApp::window_fault(const std::string& label, WindowOperation operation) const {
    if (auto fault = window_faults_.find({label, operation}); fault != window_faults_.end()) {
        return Error{fault->second};
    }
    return std::nullopt;
}

void FakeApp::closed(const std::string& label) {
    const auto removed = open_.remove(label, quitting());
    if (!removed.window) return;
    closed_[label] = removed.window;
    removed.window->destroy();
}

Result<> FakeApp::post_impl(Task task) {
    {
        std::lock_guard lock(mutex_);
        log_.emplace_back("post");
        if (post_fault_) return fail(*post_fault_);
        tasks_.push_back(std::move(task));
        ++posted_count_;
    }
    posted_.notify_all();
    return {};
}

std::optional<Window> FakeApp::find_window_impl(std::string_view label) {
    record("find " + std::string(label));
    return open_.find(label);
}

Result<Window> FakeApp::create_window_impl(WindowDescription description) {
    record("create " + description.label);
    if (auto fault = create_faults_.find(description.label); fault != create_faults_.end()) {
        return fail(fault->second);
    }
    std::string label = description.label;
    auto window = std::make_shared<FakeWindow>(weak_from_this(), std::move(description));
    window->set_appearance(system_appearance_);
    closed_.erase(label);
    open_.add(label, window);
    return Window(window);
}

Result<> FakeApp::open_url_externally_impl(std::string_view url) {
    record("open_url " + std::string(url));
    if (open_url_fault_) return fail(*open_url_fault_);
    opened_urls_.emplace_back(url);
    return {};
}

std::optional<Task> FakeApp::next_task(bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) posted_.wait(lock, [&] { return !tasks_.empty(); });
    if (tasks_.empty()) return std::nullopt;
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
}

void FakeApp::run_impl() {
    run_setup_hook(config_.setup, handle());
    // As a real loop does, the application ends when its last window has closed.
    while (!open_.empty()) {
        if (auto task = next_task(true)) (*task)();
    }
    std::exit(0);
}

}  // namespace toolkit::fake
