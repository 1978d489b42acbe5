#pragma once
// Shows a web view's notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus), under the application's name and icon. A click on one presents the window and tells
// the page; a notification closed on either side is closed on the other.

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <vector>

#include "toolkit/gtk/support/gobject_ptr.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

struct NotificationSender {
    std::string icon_name;      // the application's icon in the icon theme
    std::string desktop_entry;  // the application's desktop file, without ".desktop"
};

class DesktopNotifications {
public:
    DesktopNotifications(WebKitWebView* view, GtkWindow* window, NotificationSender sender);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

private:
    struct Shown {
        GObjectPtr<WebKitNotification> notification;
        SignalConnection closed_by_page;
        guint32 desktop_id = 0;  // 0 until the service has answered
        std::optional<std::string> activation_token;
    };

    static gboolean on_show(WebKitWebView* view, WebKitNotification* notification, gpointer self);
    static void on_page_closed(WebKitNotification* notification, gpointer self);
    static void on_bus(GObject* source, GAsyncResult* result, gpointer call);
    static void on_notified(GObject* source, GAsyncResult* result, gpointer call);
    static void on_service_signal(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                  const gchar* interface, const gchar* signal, GVariant* parameters,
                                  gpointer self);

    void notify(GDBusConnection* connection, guint64 key);
    void close_on_desktop(guint32 desktop_id);
    void invoked(guint32 desktop_id);
    void closed_on_desktop(guint32 desktop_id);
    // The page learns that its notification is gone, as when the desktop closed it.
    void withdraw(guint64 key);
    Shown* by_key(guint64 key);
    Shown* by_desktop_id(guint32 desktop_id);
    void forget(guint64 key);

    GtkWindow* window_;  // outlives this: the window owns its web view and this with it
    NotificationSender sender_;
    GObjectPtr<GCancellable> cancellable_;
    GObjectPtr<GDBusConnection> bus_;
    guint subscription_ = 0;
    std::vector<Shown> shown_;  // a few at once
    SignalConnection show_;
};

}  // namespace toolkit::gtk
