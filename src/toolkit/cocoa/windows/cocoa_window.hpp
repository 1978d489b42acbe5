#pragma once
// One toolkit window on macOS: an NSWindow holding one WKWebView, its delegates, and the description's
// callbacks and listeners. Main thread only.

#import <AppKit/AppKit.h>
#import <WebKit/WebKit.h>

#include <memory>
#include <string>

#include "toolkit/app.hpp"
#include "toolkit/backend/downloads/downloads_per_action.hpp"
#include "toolkit/backend/menu/menu.hpp"
#include "toolkit/backend/navigation/drop_guard.hpp"
#include "toolkit/backend/user_activity/user_activity.hpp"
#include "toolkit/backend/windows/window_registry.hpp"
#include "toolkit/cocoa/window_state/window_state_store.hpp"
#include "toolkit/window.hpp"
#include "toolkit/window_description.hpp"

@class ToolkitAppearanceObserver;
@class ToolkitDownloadStrip;
@class ToolkitDragToMove;
@class ToolkitWebViewRecovery;
@class ToolkitNavigationDelegate;
@class ToolkitUIDelegate;
@class ToolkitUserActivityMonitor;
@class ToolkitWindowDelegate;

namespace toolkit::cocoa {

class CocoaApp;

class CocoaWindow final : public WindowBackend, public std::enable_shared_from_this<CocoaWindow> {
public:
    // The window and its web view, not yet loading and not yet on screen: see start().
    static Result<std::shared_ptr<CocoaWindow>> create(std::shared_ptr<CocoaApp> app,
                                                       WindowDescription description);
    CocoaWindow(std::shared_ptr<CocoaApp> app, WindowDescription description);  // use create()

    // Starts loading the content, and shows the window when the description says so.
    void start();
    // Brings the window to the front, out of the Dock when it is minimised; a hidden window stays hidden.
    void present_if_shown();

    // From the delegates, on the main thread. Each callback is copied before it is called, so a callback
    // that closes its own window does not destroy itself while it runs.
    bool allow_navigation(NSURL* target);
    // At most one request per click or key press on the web view reaches the new-window callback.
    void request_new_window(NSURL* target, const WindowFeatures& features);
    // A navigation to an address that WebKit cannot show goes to request_new_window instead, when
    // `may_use_click` (see the navigation delegate), and is refused otherwise: true for either.
    bool hand_off_navigation(NSURL* target, bool may_use_click);
    // Whether a navigation of type Other to `target` is WebKit's load of what was just dropped on the view.
    bool is_drop_navigation(NSURL* target);
    void report_page_load(PageLoad kind, NSURL* document);
    bool allow_media_capture(NSURL* document, const MediaRequest& what);
    // Asks the download callback about a download from `source` that the document at `initiator` (the
    // frame's that started it) asked for; refused without a callback. Only with `may_use_click` does a
    // recent click or key press count for it (see the navigation delegate).
    bool allow_download(NSURL* source, NSURL* initiator, bool may_use_click);
    // Before macOS 11.3, which can save no download: a download that the window would allow gets a row that
    // says why it failed. `response` is what the page's server sent.
    void refuse_download_on_old_system(NSURLResponse* response, bool may_use_click);
    // The window's ToolkitDownloadDelegate (macOS 11.3 and later), which saves the downloads it allows.
    id downloads() const noexcept { return downloads_; }
    void deliver(const WindowEvent& event);
    // The window moved, was resized, or entered or left full screen: its remembered state follows.
    void state_changed();
    // The menu's page commands on the web view (see page_commands.hpp).
    bool can_perform_page_command(StandardAction action) const;
    void perform_page_command(StandardAction action);
    // AppKit is closing the native window: listeners hear Destroyed, then every callback is dropped.
    void native_window_closing();
    // The recovery of a window with a recovery page; nil otherwise (and once the window is closing).
    ToolkitWebViewRecovery* recovery() const noexcept { return recovery_; }

private:
    Result<> build();

    const std::string& label_impl() const noexcept override { return label_; }
    bool alive_impl() const noexcept override { return alive_; }
    Result<> show_impl() override;
    Result<> focus_impl() override;
    Result<> close_impl() override;
    Result<Appearance> appearance_impl() const override;
    Result<> set_background_impl(Rgba colour) override;
    void add_listener_impl(WindowListener listener) override;
    AppHandle app_impl() const override;

    // The application holds this window only while it is open, so the two make no lasting cycle.
    std::shared_ptr<CocoaApp> app_;
    const std::string label_;
    WindowDescription description_;
    backend::WindowListeners listeners_;
    bool alive_ = true;

    NSWindow* window_ = nil;
    WKWebView* web_view_ = nil;
    NSURL* address_ = nil;
    // AppKit and WebKit hold their delegates weakly; these are the owning references.
    ToolkitWindowDelegate* window_delegate_ = nil;
    ToolkitNavigationDelegate* navigation_delegate_ = nil;
    ToolkitUIDelegate* ui_delegate_ = nil;
    ToolkitAppearanceObserver* appearance_observer_ = nil;
    ToolkitDragToMove* drag_to_move_ = nil;   // only for a description with drag_to_move
    ToolkitWebViewRecovery* recovery_ = nil;  // only for a description with a recovery page
    ToolkitUserActivityMonitor* activity_monitor_ = nil;
    ToolkitDownloadStrip* download_strip_ = nil;
    id find_ = nil;                             // a ToolkitPageFind, macOS 11 and later
    std::unique_ptr<WindowStateStore> memory_;  // only for a description with a remembered state
    id downloads_ = nil;  // a ToolkitDownloadDelegate; WKDownload holds its delegate weakly
    backend::UserActivity user_activity_;
    backend::DownloadsPerAction downloads_per_action_;
    backend::DropGuard drops_;
};

}  // namespace toolkit::cocoa
