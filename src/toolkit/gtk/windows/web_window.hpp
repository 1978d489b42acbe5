#pragma once
// One native window holding one web view: a GtkWindow with a vertical box, the web view filling the box.
// Whatever belongs above the web view (a menu bar) is packed at the start of content_box().

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

#include "toolkit/backend/windows/window_registry.hpp"
#include "toolkit/gtk/downloads/downloads.hpp"
#include "toolkit/gtk/navigation/navigation_decisions.hpp"
#include "toolkit/gtk/navigation/new_window_requests.hpp"
#include "toolkit/gtk/navigation/page_load_reports.hpp"
#include "toolkit/gtk/page/clipboard_permission.hpp"
#include "toolkit/gtk/page/desktop_notifications.hpp"
#include "toolkit/gtk/page/page_close.hpp"
#include "toolkit/gtk/page/page_printing.hpp"
#include "toolkit/gtk/recovery/web_view_recovery.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"
#include "toolkit/gtk/user_activity/user_activity_feed.hpp"
#include "toolkit/gtk/window_state/window_state_store.hpp"
#include "toolkit/gtk/windows/uncomposited_shape.hpp"
#include "toolkit/window.hpp"
#include "toolkit/window_description.hpp"

namespace toolkit::gtk {

class GtkApp;

class WebWindow final : public WindowBackend, public std::enable_shared_from_this<WebWindow> {
public:
    // Creates the window, starts loading its content and shows it when the description asks for it.
    static Result<std::shared_ptr<WebWindow>> create(std::shared_ptr<GtkApp> app, WebKitWebContext* context,
                                                     WindowDescription description);

    // Use create(): the window's callbacks need a shared owner.
    WebWindow(std::shared_ptr<GtkApp> app, std::string label, GObjectPtr<GtkWindow> window,
              GObjectPtr<GtkBox> content_box, GObjectPtr<WebKitWebView> view);

    // Writes the window's remembered state now, when it has one.
    void save_state();
    // Delivers an event to the window's listeners, in the order they were added.
    void raise(const WindowEvent& event);

    // For the backend's own parts; null once the native window is destroyed.
    GtkWindow* native_window() const noexcept { return window_.get(); }
    GtkBox* content_box() const noexcept { return content_box_.get(); }
    WebKitWebView* web_view() const noexcept { return view_.get(); }
    // The user's clicks and key presses on the web view.
    backend::UserActivity& user_activity() noexcept { return user_activity_; }
    // A window that shows a page (not a packaged document) asks the page before it closes.
    bool asks_page_before_closing() const noexcept { return asks_page_; }

private:
    const std::string& label_impl() const noexcept override { return label_; }
    bool alive_impl() const noexcept override { return window_.get() != nullptr; }
    Result<> show_impl() override;
    Result<> focus_impl() override;
    Result<> close_impl() override;
    Result<Appearance> appearance_impl() const override;
    Result<> set_background_impl(Rgba colour) override;
    void add_listener_impl(WindowListener listener) override;
    AppHandle app_impl() const override;

    // Signal wiring, one group per concern.
    void connect_web_view(WindowDescription& description, WebKitWebContext* context);
    void connect_window_events();

    static gboolean on_delete_event(GtkWidget* widget, GdkEvent* event, gpointer self);
    static void on_destroy(GtkWidget* widget, gpointer self);
    static void on_size_allocate(GtkWidget* widget, GdkRectangle* allocation, gpointer self);
    static void on_active_changed(GObject* window, GParamSpec* property, gpointer self);
    void destroyed();

    std::shared_ptr<GtkApp> app_;
    const std::string label_;
    backend::WindowListeners listeners_;
    std::optional<Size> last_size_;
    bool asks_page_ = false;

    GObjectPtr<GtkWindow> window_;
    GObjectPtr<GtkBox> content_box_;
    GObjectPtr<WebKitWebView> view_;
    GObjectPtr<GtkCssProvider> background_;
    backend::UserActivity user_activity_;
    std::unique_ptr<WindowStateStore> memory_;  // for a window with a remembered state

    // Declared after the objects they connect to, so they are disconnected first.
    std::unique_ptr<UserActivityFeed> activity_feed_;
    std::unique_ptr<NewWindowRequests> new_windows_;
    std::unique_ptr<PagePrinting> printing_;
    std::unique_ptr<NavigationDecisions> navigations_;
    std::unique_ptr<PageLoadReports> page_loads_;
    std::unique_ptr<WebViewRecovery> recovery_;  // only for a description with a recovery page
    std::unique_ptr<Downloads> downloads_;
    std::unique_ptr<DesktopNotifications> notifications_;
    std::unique_ptr<ClipboardReads> clipboard_reads_;
    std::unique_ptr<PageCloseRequest> close_request_;
    std::unique_ptr<UncompositedShape> shape_;  // only for a transparent window
    SignalConnection delete_event_;
    SignalConnection destroy_;
    SignalConnection size_allocate_;
    SignalConnection active_changed_;
};

}  // namespace toolkit::gtk
