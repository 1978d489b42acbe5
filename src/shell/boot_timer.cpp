#include "shell/boot_timer.hpp"

#include <pthread.h>

#include <memory>
#include <thread>
#include <utility>

#include "shell/reveal.hpp"

namespace shell {
namespace {

// Sleeps until a fixed point on the steady clock, so an interruption by a signal resumes for exactly
// the time that remains and a change of the wall clock changes nothing.
void sleep_whole(std::chrono::nanoseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_until(deadline);
}

struct TimerThread {
    toolkit::AppHandle app;
    std::chrono::nanoseconds timeout;
};

void* run_timer_thread(void* argument) {
    std::unique_ptr<TimerThread> timer(static_cast<TimerThread*>(argument));
    boot_timer(std::move(timer->app), timer->timeout);
    return nullptr;
}

}  // namespace

void boot_timer(toolkit::AppHandle app, std::chrono::nanoseconds timeout) {
    sleep_whole(timeout);
    // The loop may have ended meanwhile; the refused task is dropped with its handle.
    (void)app.post([task_app = app] { reveal_main_window(task_app); });
}

std::error_code start_boot_timer(toolkit::AppHandle app, std::chrono::nanoseconds timeout) {
    auto timer = std::make_unique<TimerThread>(TimerThread{std::move(app), timeout});
    pthread_t thread{};
    if (int error = pthread_create(&thread, nullptr, &run_timer_thread, timer.get()); error != 0) {
        return {error, std::system_category()};
    }
    timer.release();  // the thread owns it now
    pthread_detach(thread);
    return {};
}

}  // namespace shell
