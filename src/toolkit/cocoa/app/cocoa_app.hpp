#pragma once
// The running application on macOS: NSApplication, the toolkit's windows by label, and task posting onto
// the main queue.

#import <AppKit/AppKit.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/app.hpp"
#include "toolkit/backend/windows/window_registry.hpp"
#include "toolkit/builder.hpp"

namespace toolkit::cocoa {

class CocoaWindow;

inline constexpr std::chrono::seconds WEBSITE_DATA_FLUSH_LIMIT{5};

class CocoaApp final : public AppBackend, public std::enable_shared_from_this<CocoaApp> {
public:
    CocoaApp(BuilderConfig config, Context context);

    const Context& context() const noexcept { return context_; }
    // Objects AppKit references only weakly (the application delegate, menu targets), kept for the
    // application's life.
    void keep(id object);

    // From the application delegate. Runs the setup hook, once.
    void finished_launching();
    // From the application delegate, when AppKit is asked to terminate. The first request closes every
    // window and answers later, once WebKit has had the chance to write website data (at most
    // WEBSITE_DATA_FLUSH_LIMIT); the process then ends with status 0.
    NSApplicationTerminateReply should_terminate();
    // From the application delegate: from here on no task is accepted or run.
    void will_terminate() noexcept;
    using AppBackend::quitting;  // true from the user's quit (or last close) on, until a page keeps a window
                                 // open
    // A later launch on the same website data asked for this one: brings the shown windows to the front.
    void present_shown_windows();
    // From a window whose native window is closing. After the last of the toolkit's windows the
    // application terminates.
    void window_closed(const std::string& label);

private:
    struct PostedTask;
    static void run_posted(void* posted);

    Result<> post_impl(Task task) override;
    std::optional<Window> find_window_impl(std::string_view label) override;
    Result<Window> create_window_impl(WindowDescription description) override;
    Result<> open_url_externally_impl(std::string_view url) override;
    [[noreturn]] void run_impl() override;

    BuilderConfig config_;
    const Context context_;
    NSMutableArray* kept_ = [NSMutableArray array];
    // Main thread only.
    backend::WindowRegistry<CocoaWindow> windows_;
    // Any thread.
    std::atomic<bool> accepting_tasks_{true};
};

}  // namespace toolkit::cocoa
