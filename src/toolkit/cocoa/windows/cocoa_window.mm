#include "toolkit/cocoa/windows/cocoa_window.hpp"

#include <string>
#include <utility>
#include <variant>

#include "toolkit/backend/downloads/download_name.hpp"
#include "toolkit/backend/navigation/engine_schemes.hpp"
#include "toolkit/backend/navigation/packaged_address.hpp"
#include "toolkit/backend/recovery/recovery_document.hpp"
#include "toolkit/cocoa/app/cocoa_app.hpp"
#include "toolkit/cocoa/appearance/appearance_observer.h"
#include "toolkit/cocoa/downloads/download_delegate.h"
#include "toolkit/cocoa/downloads/download_strip.h"
#include "toolkit/cocoa/navigation/drop_watching_web_view.h"
#include "toolkit/cocoa/navigation/navigation_delegate.h"
#include "toolkit/cocoa/page/page_commands.hpp"
#include "toolkit/cocoa/page/page_find.h"
#include "toolkit/cocoa/page/ui_delegate.h"
#include "toolkit/cocoa/recovery/web_view_recovery.h"
#include "toolkit/cocoa/support/foundation_values.hpp"
#include "toolkit/cocoa/user_activity/user_activity_monitor.h"
#include "toolkit/cocoa/windows/drag_to_move.h"
#include "toolkit/cocoa/windows/native_window.hpp"
#include "toolkit/cocoa/windows/web_view.hpp"
#include "toolkit/cocoa/windows/window_delegate.h"

namespace toolkit::cocoa {
namespace {

std::string href_of(const Content& content) {
    if (const auto* packaged = std::get_if<PackagedPath>(&content)) return packaged_uri(packaged->path);
    return std::string(std::get<url::Url>(content).href());
}

CGFloat component(std::uint8_t channel) {
    return static_cast<CGFloat>(channel) / 255.0;
}

}  // namespace

Result<std::shared_ptr<CocoaWindow>> CocoaWindow::create(std::shared_ptr<CocoaApp> app,
                                                         WindowDescription description) {
    auto window = std::make_shared<CocoaWindow>(std::move(app), std::move(description));
    if (auto built = window->build(); !built) return base::forward_error(std::move(built));
    return window;
}

CocoaWindow::CocoaWindow(std::shared_ptr<CocoaApp> app, WindowDescription description)
    : app_(std::move(app)), label_(description.label), description_(std::move(description)) {}

Result<> CocoaWindow::build() {
    const std::string href = href_of(description_.content);
    address_ = address_for(href);
    if (address_ == nil) return fail("the address \"" + href + "\" cannot be loaded");

    NSWindow* window = make_native_window(description_);
    auto view = make_web_view(window.contentView.bounds, description_, app_->context().packaged_document);
    if (!view) return base::forward_error(std::move(view));

    window_ = window;
    web_view_ = *view;
    window_.contentView = web_view_;
    // A window's first responder is the window itself until something is clicked, so keys and the Edit
    // menu's actions would miss the page until then.
    window_.initialFirstResponder = web_view_;
    [window_ makeFirstResponder:web_view_];
    if (description_.drag_to_move) drag_to_move_ = [[ToolkitDragToMove alloc] initWithWindow:window_];
    if (description_.recovery_page) {
        if (auto page = backend::recovery_document_template(app_->context(), *description_.recovery_page)) {
            CocoaApp* app = app_.get();
            recovery_ = [[ToolkitWebViewRecovery alloc] initWithWebView:web_view_
                                                           pageTemplate:std::move(*page)
                                                                address:address_
                                                               quitting:[app] { return app->quitting(); }];
        }
    }

    const std::weak_ptr<CocoaWindow> owner = weak_from_this();
    activity_monitor_ = [[ToolkitUserActivityMonitor alloc] initWithView:web_view_ activity:&user_activity_];
    [(ToolkitDropWatchingWebView*)web_view_ setDropHandler:[owner](const std::vector<std::string>& dropped) {
        if (auto live = owner.lock()) live->drops_.note_drop(dropped);
    }];
    window_delegate_ = [[ToolkitWindowDelegate alloc] initWithWindow:owner];
    window_.delegate = window_delegate_;
    navigation_delegate_ = [[ToolkitNavigationDelegate alloc] initWithWindow:owner];
    web_view_.navigationDelegate = navigation_delegate_;
    ui_delegate_ = [[ToolkitUIDelegate alloc] initWithWindow:owner];
    web_view_.UIDelegate = ui_delegate_;
    auto appearance_changed = [owner](Appearance appearance) {
        if (auto live = owner.lock()) live->deliver(AppearanceChanged{appearance});
    };
    appearance_observer_ = [[ToolkitAppearanceObserver alloc] initWithWindow:window_
                                                                    onChange:appearance_changed];
    download_strip_ = [[ToolkitDownloadStrip alloc] initWithWindow:window_ webView:web_view_];
    if (@available(macOS 11.3, *))
        downloads_ = [[ToolkitDownloadDelegate alloc] initWithStrip:download_strip_];
    if (@available(macOS 11.0, *)) find_ = [[ToolkitPageFind alloc] initWithWebView:web_view_];
    if (description_.remembered_state) {
        memory_ = std::make_unique<WindowStateStore>(std::move(*description_.remembered_state));
        memory_->restore_frame(window_, web_view_);
    }
    return {};
}

void CocoaWindow::start() {
    [web_view_ loadRequest:[NSURLRequest requestWithURL:address_]];
    if (description_.visible) [window_ makeKeyAndOrderFront:nil];
    if (memory_) memory_->restore_mode(window_);
}

void CocoaWindow::present_if_shown() {
    if (!alive_) return;
    if (window_.miniaturized) {
        [window_ deminiaturize:nil];
    } else if (!window_.visible) {
        return;
    }
    [window_ makeKeyAndOrderFront:nil];
}

bool CocoaWindow::allow_navigation(NSURL* target) {
    if (!description_.on_navigation) return true;
    // A target that is not a URL cannot be put to the callback, and WebKit could not load it either.
    const auto parsed = parse_address(target);
    if (!parsed) return false;
    const auto callback = description_.on_navigation;
    return callback(*parsed);
}

void CocoaWindow::request_new_window(NSURL* target, const WindowFeatures& features) {
    if (!description_.on_new_window) return;
    // A target that is not a URL cannot be handed anywhere; the request is refused without asking.
    const auto parsed = parse_address(target);
    if (!parsed) return;
    // A page can ask many times for one click (window.open in a loop); an address refused for what it is
    // spends nothing.
    if (!user_activity_.may_hand_off(backend::UserActivity::Clock::now())) return;
    // No window is created whatever the answer: the caller refuses the request in WebKit.
    const auto callback = description_.on_new_window;
    if (callback(*parsed, features) != NewWindowResponse::refuse) user_activity_.spend_handoff();
}

bool CocoaWindow::hand_off_navigation(NSURL* target, bool may_use_click) {
    const auto parsed = parse_address(target);
    if (!parsed || backend::engine_shows(*parsed)) return false;
    if (may_use_click) request_new_window(target, WindowFeatures{});
    return true;
}

bool CocoaWindow::is_drop_navigation(NSURL* target) {
    const auto parsed = parse_address(target);
    return parsed && drops_.take_drop_navigation(*parsed);
}

void CocoaWindow::report_page_load(PageLoad kind, NSURL* document) {
    if (!description_.on_page_load) return;
    // WebKit gives a URL for every committed document; one that does not parse cannot be reported.
    const auto parsed = parse_address(document);
    if (!parsed) return;
    Window window(shared_from_this());
    const auto callback = description_.on_page_load;
    callback(window, kind, *parsed);
}

bool CocoaWindow::allow_media_capture(NSURL* document, const MediaRequest& what) {
    if (!description_.on_media_permission) return false;
    const auto parsed = parse_address(document);
    if (!parsed) return false;
    const auto callback = description_.on_media_permission;
    return callback(*parsed, what);
}

bool CocoaWindow::allow_download(NSURL* source, NSURL* initiator, bool may_use_click) {
    if (!description_.on_download) return false;
    auto parsed = parse_address(source);
    if (!parsed) return false;
    const bool user_acted =
        may_use_click && downloads_per_action_.take(user_activity_, backend::UserActivity::Clock::now());
    const DownloadRequest request{
        .source = std::move(*parsed),
        .page = parse_address(initiator),
        .user_acted = user_acted,
    };
    const auto callback = description_.on_download;
    return callback(request);
}

void CocoaWindow::refuse_download_on_old_system(NSURLResponse* response, bool may_use_click) {
    // Judged as any other download, so that a page cannot fill the strip with rows.
    if (!allow_download(response.URL, nil, may_use_click)) return;
    NSString* suggested = response.suggestedFilename;
    // Only shown: the longest name APFS and HFS+ take will do.
    const std::string name =
        backend::download_file_name(suggested != nil ? to_std_string(suggested) : "", 255);
    NSString* shown = to_ns_string(name);
    [[download_strip_ addRowNamed:shown != nil ? shown : @"" cancel:nil]
        showFailed:@"This version of macOS cannot save downloads: macOS 11.3 or later is needed"];
}

void CocoaWindow::state_changed() {
    if (memory_ && alive_) memory_->save(window_, web_view_);
}

bool CocoaWindow::can_perform_page_command(StandardAction action) const {
    return alive_ && toolkit::cocoa::can_perform_page_command(action, web_view_);
}

void CocoaWindow::perform_page_command(StandardAction action) {
    if (!alive_) return;
    toolkit::cocoa::perform_page_command(action, web_view_, find_);
    state_changed();  // the page zoom is remembered
}

void CocoaWindow::deliver(const WindowEvent& event) {
    listeners_.deliver(event);
}

void CocoaWindow::native_window_closing() {
    if (!alive_) return;
    state_changed();
    alive_ = false;
    [appearance_observer_ invalidate];
    if (@available(macOS 11.3, *)) [static_cast<ToolkitDownloadDelegate*>(downloads_) cancelAll];
    [drag_to_move_ invalidate];
    drag_to_move_ = nil;
    [recovery_ invalidate];
    recovery_ = nil;
    [activity_monitor_ invalidate];
    activity_monitor_ = nil;
    [(ToolkitDropWatchingWebView*)web_view_ setDropHandler:nullptr];
    [web_view_ stopLoading];
    web_view_.navigationDelegate = nil;
    web_view_.UIDelegate = nil;
    window_.delegate = nil;

    deliver(Destroyed{});
    // Listeners and callbacks may hold handles to this window or the application; dropping them ends
    // those cycles.
    listeners_.clear();
    description_ = WindowDescription{};
    app_->window_closed(label_);
}

Result<> CocoaWindow::show_impl() {
    [window_ makeKeyAndOrderFront:nil];
    if (memory_) memory_->restore_mode(window_);
    return {};
}

Result<> CocoaWindow::focus_impl() {
    if (!window_.visible || window_.miniaturized) return {};
    // From macOS 14 activation is cooperative and the old call does nothing.
    if (@available(macOS 14.0, *)) {
        [NSApp activate];
    } else {
        [NSApp activateIgnoringOtherApps:YES];
    }
    [window_ makeKeyAndOrderFront:nil];
    return {};
}

// As the user's close would, less the close button's highlight (a frameless window has no button). The
// toolkit's window delegate never vetoes a close, so the window is closed when this returns.
Result<> CocoaWindow::close_impl() {
    // A page's alert, confirm, prompt or file chooser that is still up, as a sheet, is ended first as
    // cancelled: that calls WebKit's completion handler, which WebKit raises an exception for when it is
    // freed uncalled.
    if (NSWindow* sheet = window_.attachedSheet) [window_ endSheet:sheet returnCode:NSModalResponseCancel];
    [window_ close];
    return {};
}

Result<Appearance> CocoaWindow::appearance_impl() const {
    if (const auto appearance = appearance_of(window_.effectiveAppearance)) return *appearance;
    return fail("the appearance of window \"" + label_ + "\" is neither light nor dark");
}

Result<> CocoaWindow::set_background_impl(Rgba colour) {
    NSColor* background = [NSColor colorWithSRGBRed:component(colour.red)
                                              green:component(colour.green)
                                               blue:component(colour.blue)
                                              alpha:component(colour.alpha)];
    window_.backgroundColor = background;
    // The web view's part: no page background of its own, so the window's colour shows through, and the
    // same colour around the page when it is scrolled past its edges.
    if (auto unpainted = leave_page_background_unpainted(web_view_); !unpainted) return unpainted;
    if (@available(macOS 12.0, *)) web_view_.underPageBackgroundColor = background;
    return {};
}

void CocoaWindow::add_listener_impl(WindowListener listener) {
    listeners_.add(std::move(listener));
}

AppHandle CocoaWindow::app_impl() const {
    return AppHandle(app_);
}

}  // namespace toolkit::cocoa
