#include "toolkit/cocoa/app/cocoa_app.hpp"

#import <WebKit/WebKit.h>

#include <csignal>
#include <cstdlib>
#include <utility>

#include "toolkit/backend/app/setup_hook.hpp"
#include "toolkit/backend/downloads/partial_download.hpp"
#include "toolkit/cocoa/navigation/external_opener.hpp"
#include "toolkit/cocoa/single_instance/instance_handover.hpp"
#include "toolkit/cocoa/windows/cocoa_window.hpp"

namespace toolkit::cocoa {

struct CocoaApp::PostedTask {
    std::weak_ptr<CocoaApp> app;
    Task task;
};

CocoaApp::CocoaApp(BuilderConfig config, Context context)
    : AppBackend(config.external_opener), config_(std::move(config)), context_(std::move(context)) {}

void CocoaApp::keep(id object) {
    if (object != nil) [kept_ addObject:object];
}

void CocoaApp::finished_launching() {
    set_instance_presenter([app = weak_from_this()] {
        if (auto running = app.lock()) running->present_shown_windows();
    });
    // The hook owns what it captured; it is let go once it has run.
    const SetupHook hook = std::exchange(config_.setup, nullptr);
    run_setup_hook(hook, AppHandle(shared_from_this()));
}

NSApplicationTerminateReply CocoaApp::should_terminate() {
    // A second request while the first waits for WebKit: the first one ends the process.
    if (quitting()) return NSTerminateCancel;
    set_quitting(true);
    // The windows are still whole here, the place to keep their final state. No public WKWebView call runs a
    // page's beforeunload, so they close without asking their pages.
    for (const auto& window : windows_.windows()) (void)Window(window).close();

    // The closed windows let go of their web views on the next turn (window_closed), which closes their
    // pages; a round trip to the website data store comes after that. AppKit is answered when it is back,
    // or after the limit at the latest.
    auto answered = std::make_shared<bool>(false);
    void (^answer)(void) = ^{
      if (*answered) return;
      *answered = true;
      [NSApp replyToApplicationShouldTerminate:YES];
    };
    dispatch_async(dispatch_get_main_queue(), ^{
      WKWebsiteDataStore* store = [WKWebsiteDataStore defaultDataStore];
      [store fetchDataRecordsOfTypes:[WKWebsiteDataStore allWebsiteDataTypes]
                   completionHandler:^(NSArray<WKWebsiteDataRecord*>*) {
                     answer();
                   }];
    });
    const auto limit = std::chrono::duration_cast<std::chrono::nanoseconds>(WEBSITE_DATA_FLUSH_LIMIT).count();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, limit), dispatch_get_main_queue(), answer);
    return NSTerminateLater;
}

void CocoaApp::present_shown_windows() {
    if (quitting()) return;
    // From macOS 14 activation is cooperative: the second launch yields it to this one first.
    if (@available(macOS 14.0, *)) {
        [NSApp activate];
    } else {
        [NSApp activateIgnoringOtherApps:YES];
    }
    for (const auto& window : windows_.windows()) window->present_if_shown();
}

void CocoaApp::will_terminate() noexcept {
    accepting_tasks_.store(false);
    // AppKit ends the process without closing the windows: a download still running leaves no partial file.
    backend::remove_unfinished_downloads();
}

void CocoaApp::window_closed(const std::string& label) {
    const auto removed = windows_.remove(label, quitting());
    if (!removed.window) return;
    const std::shared_ptr<CocoaWindow> closing = removed.window;
    // AppKit is still inside -close of that window: the window is let go on a later turn of the loop.
    dispatch_async(dispatch_get_main_queue(), ^{
      (void)closing;
    });

    // While quitting, should_terminate has closed every window, and the termination under way ends the
    // process once WebKit has been waited for.
    if (removed.next != backend::AfterClose::end_run || quitting()) return;
    // AppKit's own rule (-applicationShouldTerminateAfterLastWindowClosed:) counts only visible windows: it
    // would quit when the boot window closes while the hidden main window is still loading. The toolkit
    // counts its own windows instead, and quits, with status 0, once none is left, unless one was
    // created in the meantime.
    const std::weak_ptr<CocoaApp> app = weak_from_this();
    dispatch_async(dispatch_get_main_queue(), ^{
      const auto still_running = app.lock();
      if (still_running && still_running->windows_.empty()) [NSApp terminate:nil];
    });
}

Result<> CocoaApp::post_impl(Task task) {
    if (!task) return fail("an empty task cannot be posted");
    if (!accepting_tasks_.load()) return fail("the application is terminating and accepts no more tasks");
    // The main queue owns the task until run_posted takes it back.
    auto* posted = new PostedTask{weak_from_this(), std::move(task)};
    dispatch_async_f(dispatch_get_main_queue(), posted, &CocoaApp::run_posted);
    return {};
}

void CocoaApp::run_posted(void* posted) {
    const std::unique_ptr<PostedTask> owned(static_cast<PostedTask*>(posted));
    const auto app = owned->app.lock();
    // A task accepted just before termination began is dropped, as a later one would have been refused.
    if (!app || !app->accepting_tasks_.load()) return;
    @autoreleasepool {
        owned->task();
    }
}

std::optional<Window> CocoaApp::find_window_impl(std::string_view label) {
    return windows_.find(label);
}

Result<Window> CocoaApp::create_window_impl(WindowDescription description) {
    std::string label = description.label;
    auto created = CocoaWindow::create(shared_from_this(), std::move(description));
    if (!created) return base::forward_error(std::move(created));
    std::shared_ptr<CocoaWindow> window = std::move(created).value();
    // Registered before it loads or shows, so anything those report finds it by its label.
    windows_.add(std::move(label), window);
    window->start();
    return Window(std::move(window));
}

Result<> CocoaApp::open_url_externally_impl(std::string_view url) {
    return open_with_default_handler(url);
}

void CocoaApp::run_impl() {
    // SIGTERM (a logout), SIGINT and SIGHUP quit as the Quit command does: the website data is written and
    // unfinished downloads leave nothing.
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(signal_number, SIG_IGN);
        dispatch_source_t source = dispatch_source_create(
            DISPATCH_SOURCE_TYPE_SIGNAL, static_cast<uintptr_t>(signal_number), 0, dispatch_get_main_queue());
        dispatch_source_set_event_handler(source, ^{
          [NSApp terminate:nil];
        });
        dispatch_resume(source);
        keep(source);
    }
    [NSApp run];
    // -[NSApplication run] returns only after -stop:, which nothing here sends; a quit ends the process
    // inside it. Ending the same way keeps the promise that run never returns.
    std::exit(EXIT_SUCCESS);
}

}  // namespace toolkit::cocoa
