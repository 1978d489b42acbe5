#pragma once
// The desktop portal's colour-scheme preference (org.freedesktop.appearance color-scheme), read and watched
// on the session bus without ever blocking the main loop.

#include <gio/gio.h>

#include <functional>

#include "toolkit/gtk/appearance/appearance_order.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"

namespace toolkit::gtk {

class PortalColorScheme {
public:
    using Listener = std::function<void(ColorScheme scheme)>;

    // Starts asynchronously on the thread-default main context. The listener hears the portal's value once it
    // answers and every change after; with no session bus or no portal it is never called.
    explicit PortalColorScheme(Listener listener);
    ~PortalColorScheme();
    PortalColorScheme(const PortalColorScheme&) = delete;
    PortalColorScheme& operator=(const PortalColorScheme&) = delete;

private:
    struct PendingBus {
        GObjectPtr<GCancellable> cancellable;  // cancelled once `owner` is gone
        PortalColorScheme* owner;
    };

    static void on_bus(GObject* source, GAsyncResult* result, gpointer self);
    static void on_read_one(GObject* source, GAsyncResult* result, gpointer self);
    static void on_read(GObject* source, GAsyncResult* result, gpointer self);
    static void on_setting_changed(GDBusConnection*, const char* sender, const char* path,
                                   const char* interface, const char* signal, GVariant* parameters,
                                   gpointer self);
    void read(const char* method, GAsyncReadyCallback done);
    void report(GVariant* value);

    Listener listener_;
    GObjectPtr<GCancellable> cancellable_;
    GObjectPtr<GDBusConnection> connection_;
    guint subscription_ = 0;  // on connection_
};

}  // namespace toolkit::gtk
