#include "toolkit/gtk/appearance/portal_color_scheme.hpp"

#include <cstring>
#include <memory>
#include <utility>

namespace toolkit::gtk {
namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* settings_interface = "org.freedesktop.portal.Settings";
constexpr const char* appearance_namespace = "org.freedesktop.appearance";
constexpr const char* color_scheme_key = "color-scheme";

bool cancelled(const GError* error) {
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

}  // namespace

PortalColorScheme::PortalColorScheme(Listener listener)
    : listener_(std::move(listener)), cancellable_(GObjectPtr<GCancellable>::adopt(g_cancellable_new())) {
    // GIO's shared session bus stays failed for the whole process once its first g_bus_get is cancelled, so
    // the bus is fetched without the cancellable; the pending request tells whether this object still exists.
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, &PortalColorScheme::on_bus,
              new PendingBus{GObjectPtr<GCancellable>::retain(cancellable_.get()), this});
}

PortalColorScheme::~PortalColorScheme() {
    // Pending calls still finish, with a cancelled error, after this object is gone: they must not touch it.
    g_cancellable_cancel(cancellable_.get());
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(connection_.get(), subscription_);
}

void PortalColorScheme::on_bus(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<PendingBus> pending(static_cast<PendingBus*>(data));
    // No session bus: GtkSettings alone decides.
    auto connection = GObjectPtr<GDBusConnection>::adopt(g_bus_get_finish(result, nullptr));
    if (!connection) return;
    if (g_cancellable_is_cancelled(pending->cancellable.get())) return;
    PortalColorScheme& self = *pending->owner;
    self.connection_ = std::move(connection);
    self.subscription_ = g_dbus_connection_signal_subscribe(
        self.connection_.get(), portal_name, settings_interface, "SettingChanged", portal_path,
        appearance_namespace, G_DBUS_SIGNAL_FLAGS_NONE, &PortalColorScheme::on_setting_changed, &self,
        nullptr);
    self.read("ReadOne", &PortalColorScheme::on_read_one);
}

void PortalColorScheme::read(const char* method, GAsyncReadyCallback done) {
    g_dbus_connection_call(connection_.get(), portal_name, portal_path, settings_interface, method,
                           g_variant_new("(ss)", appearance_namespace, color_scheme_key),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(), done, this);
}

void PortalColorScheme::on_read_one(GObject* source, GAsyncResult* result, gpointer data) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply == nullptr) {
        // Portals before version 2 of the interface have only Read.
        const bool old_portal = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
        if (!cancelled(error) && old_portal)
            static_cast<PortalColorScheme*>(data)->read("Read", &PortalColorScheme::on_read);
        return;
    }
    static_cast<PortalColorScheme*>(data)->report(reply);
}

void PortalColorScheme::on_read(GObject* source, GAsyncResult* result, gpointer data) {
    // No portal, or none that knows the key: GtkSettings alone decides.
    g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (reply != nullptr) static_cast<PortalColorScheme*>(data)->report(reply);
}

void PortalColorScheme::on_setting_changed(GDBusConnection*, const char*, const char*, const char*,
                                           const char*, GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
    const char* key = nullptr;
    g_variant_get_child(parameters, 1, "&s", &key);
    if (std::strcmp(key, color_scheme_key) != 0) return;
    static_cast<PortalColorScheme*>(data)->report(parameters);
}

// The value sits in the last child, wrapped in one variant (ReadOne, SettingChanged) or two (Read).
void PortalColorScheme::report(GVariant* container) {
    g_autoptr(GVariant) value = g_variant_get_child_value(container, g_variant_n_children(container) - 1);
    while (g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
        g_autoptr(GVariant) outer = g_steal_pointer(&value);
        value = g_variant_get_variant(outer);
    }
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) {
        switch (g_variant_get_uint32(value)) {
            case 1:
                listener_(ColorScheme::dark);
                break;
            case 2:
                listener_(ColorScheme::light);
                break;
            default:
                listener_(ColorScheme::no_preference);
                break;
        }
    }
}

}  // namespace toolkit::gtk
