#include "toolkit/gtk/page/desktop_notifications.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace toolkit::gtk {
namespace {

constexpr const char* service_name = "org.freedesktop.Notifications";
constexpr const char* service_path = "/org/freedesktop/Notifications";
constexpr const char* service_interface = "org.freedesktop.Notifications";
constexpr const char* default_action = "default";

// One call under way for one notification. The cancellable is cancelled when the view goes, and a
// cancelled call never reaches `self`.
struct Call {
    DesktopNotifications* self;
    guint64 key;
};

bool cancelled(const GError* error) {
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

}  // namespace

DesktopNotifications::DesktopNotifications(WebKitWebView* view, GtkWindow* window, NotificationSender sender)
    : window_(window),
      sender_(std::move(sender)),
      cancellable_(GObjectPtr<GCancellable>::adopt(g_cancellable_new())),
      show_(view, "show-notification", G_CALLBACK(on_show), this) {}

DesktopNotifications::~DesktopNotifications() {
    show_.disconnect();
    g_cancellable_cancel(cancellable_.get());
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

gboolean DesktopNotifications::on_show(WebKitWebView*, WebKitNotification* notification, gpointer data) {
    auto& self = *static_cast<DesktopNotifications*>(data);
    const guint64 key = webkit_notification_get_id(notification);
    self.forget(key);  // WebKit shows a notification again under the same id when its page replaces it
    self.shown_.push_back(Shown{
        .notification = GObjectPtr<WebKitNotification>::retain(notification),
        .closed_by_page = SignalConnection(notification, "closed", G_CALLBACK(on_page_closed), data),
        .desktop_id = 0,
        .activation_token = std::nullopt,
    });
    // The bus is asked for on the first notification only: a page that never notifies costs no connection.
    if (self.bus_) {
        self.notify(self.bus_.get(), key);
    } else {
        g_bus_get(G_BUS_TYPE_SESSION, self.cancellable_.get(), on_bus, new Call{.self = &self, .key = key});
    }
    return TRUE;
}

void DesktopNotifications::on_bus(GObject*, GAsyncResult* result, gpointer data) {
    const Call call = *static_cast<Call*>(data);
    delete static_cast<Call*>(data);
    g_autoptr(GError) error = nullptr;
    auto connection = GObjectPtr<GDBusConnection>::adopt(g_bus_get_finish(result, &error));
    if (!connection) {
        if (cancelled(error)) return;
        // No session bus: the page learns that its notification is gone.
        call.self->withdraw(call.key);
        return;
    }
    auto& self = *call.self;
    // A second answer is the same shared connection, asked for twice, and is dropped.
    if (!self.bus_) {
        self.bus_ = std::move(connection);
        self.subscription_ = g_dbus_connection_signal_subscribe(
            self.bus_.get(), service_name, service_interface, nullptr, service_path, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, on_service_signal, &self, nullptr);
    }
    self.notify(self.bus_.get(), call.key);
}

void DesktopNotifications::notify(GDBusConnection* connection, guint64 key) {
    Shown* shown = by_key(key);
    if (shown == nullptr) return;  // closed by its page before the bus was there
    WebKitNotification* notification = shown->notification.get();
    const char* app_name = g_get_application_name();
    const char* title = webkit_notification_get_title(notification);
    const char* body = webkit_notification_get_body(notification);
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // The default action is the click on the notification itself; its label is seldom shown.
    g_variant_builder_add(&actions, "s", default_action);
    g_variant_builder_add(&actions, "s", "Open");
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                          g_variant_new_string(sender_.desktop_entry.c_str()));
    g_dbus_connection_call(
        connection, service_name, service_path, service_interface, "Notify",
        g_variant_new("(susssasa{sv}i)", app_name != nullptr ? app_name : "", 0u, sender_.icon_name.c_str(),
                      title != nullptr ? title : "", body != nullptr ? body : "", &actions, &hints, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(), on_notified,
        new Call{.self = this, .key = key});
}

void DesktopNotifications::on_notified(GObject* source, GAsyncResult* result, gpointer data) {
    const Call call = *static_cast<Call*>(data);
    delete static_cast<Call*>(data);
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply == nullptr) {
        if (cancelled(error)) return;
        // No notification service, or one that refused: as if the desktop had closed it at once.
        call.self->withdraw(call.key);
        return;
    }
    guint32 desktop_id = 0;
    g_variant_get(reply, "(u)", &desktop_id);
    Shown* shown = call.self->by_key(call.key);
    if (shown == nullptr) {
        call.self->close_on_desktop(
            desktop_id);  // its page closed it, or replaced it, while it was on its way
        return;
    }
    shown->desktop_id = desktop_id;
}

void DesktopNotifications::on_page_closed(WebKitNotification* notification, gpointer data) {
    auto& self = *static_cast<DesktopNotifications*>(data);
    const guint64 key = webkit_notification_get_id(notification);
    Shown* shown = self.by_key(key);
    if (shown == nullptr) return;
    const guint32 desktop_id = shown->desktop_id;
    self.forget(key);
    if (desktop_id != 0) self.close_on_desktop(desktop_id);
}

void DesktopNotifications::close_on_desktop(guint32 desktop_id) {
    if (!bus_) return;
    g_dbus_connection_call(bus_.get(), service_name, service_path, service_interface, "CloseNotification",
                           g_variant_new("(u)", desktop_id), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           nullptr, nullptr);
}

void DesktopNotifications::on_service_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                             const gchar* signal, GVariant* parameters, gpointer data) {
    auto& self = *static_cast<DesktopNotifications*>(data);
    const std::string_view name = signal;
    guint32 desktop_id = 0;
    if (name == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        const char* action = nullptr;
        g_variant_get(parameters, "(u&s)", &desktop_id, &action);
        if (std::string_view(action) == default_action) self.invoked(desktop_id);
    } else if (name == "ActivationToken" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        const char* token = nullptr;
        g_variant_get(parameters, "(u&s)", &desktop_id, &token);
        if (Shown* shown = self.by_desktop_id(desktop_id)) shown->activation_token = token;
    } else if (name == "NotificationClosed" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
        guint32 reason = 0;
        g_variant_get(parameters, "(uu)", &desktop_id, &reason);
        self.closed_on_desktop(desktop_id);
    }
}

void DesktopNotifications::invoked(guint32 desktop_id) {
    Shown* shown = by_desktop_id(desktop_id);
    if (shown == nullptr) return;  // another window's, or another program's on a shared connection
    // The service's activation token lets a Wayland compositor raise the window; on X11 it carries the
    // click's time. Without one, the window asks with the current time.
    gtk_widget_show(GTK_WIDGET(window_));
    if (shown->activation_token) gtk_window_set_startup_id(window_, shown->activation_token->c_str());
    gtk_window_present(window_);
    auto notification = GObjectPtr<WebKitNotification>::retain(shown->notification.get());
    webkit_notification_clicked(notification.get());
}

void DesktopNotifications::closed_on_desktop(guint32 desktop_id) {
    if (Shown* shown = by_desktop_id(desktop_id))
        withdraw(webkit_notification_get_id(shown->notification.get()));
}

void DesktopNotifications::withdraw(guint64 key) {
    Shown* shown = by_key(key);
    if (shown == nullptr) return;
    auto notification = GObjectPtr<WebKitNotification>::retain(shown->notification.get());
    forget(key);  // first: the page's close below is not sent back
    webkit_notification_close(notification.get());
}

DesktopNotifications::Shown* DesktopNotifications::by_key(guint64 key) {
    for (Shown& shown : shown_) {
        if (webkit_notification_get_id(shown.notification.get()) == key) return &shown;
    }
    return nullptr;
}

DesktopNotifications::Shown* DesktopNotifications::by_desktop_id(guint32 desktop_id) {
    if (desktop_id == 0) return nullptr;
    for (Shown& shown : shown_) {
        if (shown.desktop_id == desktop_id) return &shown;
    }
    return nullptr;
}

void DesktopNotifications::forget(guint64 key) {
    std::erase_if(shown_, [key](const Shown& shown) {
        return webkit_notification_get_id(shown.notification.get()) == key;
    });
}

}  // namespace toolkit::gtk
