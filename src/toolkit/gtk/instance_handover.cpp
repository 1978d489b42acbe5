#include "toolkit/gtk/instance_handover.hpp"

#include <gio/gio.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "toolkit/backend/instance_lock.hpp"
#include "toolkit/gtk/web_context.hpp"
#include "toolkit/instance.hpp"

namespace toolkit::gtk {
namespace {

constexpr const char* interface_name = "org.freedesktop.Application";
constexpr const char* interface_xml =
    "<node><interface name='org.freedesktop.Application'>"
    "<method name='Activate'><arg type='a{sv}' name='platform_data' direction='in'/></method>"
    "</interface></node>";
// A later launch gives up on the first after this, so that it always ends within a second.
constexpr int call_timeout_ms = 500;

// Held from the claim to the end of the process.
struct FirstInstance {
    backend::InstanceLock lock;
    GDBusConnection* bus = nullptr;
    std::function<void(const std::string&)> presenter;
};

std::optional<FirstInstance>& first_instance() {
    static std::optional<FirstInstance> instance;
    return instance;
}

// One bus name per locked file, so that launches on other website data never meet. Empty when the
// application's identifier cannot start a D-Bus name.
std::string bus_name(const std::string& application_id, const std::string& identity) {
    std::string name = application_id + ".Instance_" + identity;
    return g_dbus_is_name(name.c_str()) && !g_dbus_is_unique_name(name.c_str()) ? name : std::string();
}

// GApplication's convention: the identifier with '.' as '/' and '-' as '_'.
std::string object_path(const std::string& application_id) {
    std::string path = "/" + application_id;
    for (char& c : path) {
        if (c == '.') c = '/';
        if (c == '-') c = '_';
    }
    return g_variant_is_object_path(path.c_str()) ? path : std::string("/");
}

std::string error_text(GError* error, const char* fallback) {
    std::string text = error != nullptr ? error->message : fallback;
    g_clear_error(&error);
    return text;
}

void on_method_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    if (g_strcmp0(method, "Activate") != 0) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                   "only Activate is answered");
        return;
    }
    std::string startup_id;
    GVariant* platform_data = g_variant_get_child_value(parameters, 0);
    const char* id = nullptr;
    if (g_variant_lookup(platform_data, "desktop-startup-id", "&s", &id) && id != nullptr) startup_id = id;
    g_variant_unref(platform_data);
    // Answered first: the caller waits for nothing but the answer.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    auto& first = first_instance();
    if (first && first->presenter) {
        const auto presenter = first->presenter;
        presenter(startup_id);
    }
}

// Listening is best effort: without a bus, a later launch still finds the lock and ends.
void listen_for_later_launches(FirstInstance& first, const std::string& application_id) {
    const std::string name = bus_name(application_id, first.lock.identity());
    if (name.empty()) return;
    GError* error = nullptr;
    first.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    g_clear_error(&error);
    if (first.bus == nullptr) return;

    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(interface_xml, nullptr);
    static const GDBusInterfaceVTable vtable{on_method_call, nullptr, nullptr, {}};
    const guint registered =
        g_dbus_connection_register_object(first.bus, object_path(application_id).c_str(), node->interfaces[0],
                                          &vtable, nullptr, nullptr, nullptr);
    if (registered == 0) return;
    // Owned synchronously, so that a launch that comes a moment after this one already finds it.
    GVariant* reply = g_dbus_connection_call_sync(
        first.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name.c_str(), 0x4u /* DBUS_NAME_FLAG_DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply != nullptr) g_variant_unref(reply);
}

Result<> ask_first_to_present(const std::string& application_id, const std::string& identity) {
    const std::string name = bus_name(application_id, identity);
    if (name.empty())
        return fail("the application identifier \"" + application_id + "\" cannot name a bus service");
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) return fail("no session bus: " + error_text(error, "unknown error"));

    GVariantBuilder platform_data;
    g_variant_builder_init(&platform_data, G_VARIANT_TYPE_VARDICT);
    const char* startup_id = std::getenv("DESKTOP_STARTUP_ID");
    if (startup_id != nullptr && g_utf8_validate(startup_id, -1, nullptr)) {
        g_variant_builder_add(&platform_data, "{sv}", "desktop-startup-id", g_variant_new_string(startup_id));
    }
    GVariant* reply =
        g_dbus_connection_call_sync(bus, name.c_str(), object_path(application_id).c_str(), interface_name,
                                    "Activate", g_variant_new("(a{sv})", &platform_data), nullptr,
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, call_timeout_ms, nullptr, &error);
    g_object_unref(bus);
    if (reply == nullptr)
        return fail("the running instance did not answer: " + error_text(error, "unknown error"));
    g_variant_unref(reply);
    return {};
}

}  // namespace

void set_instance_presenter(std::function<void(const std::string& startup_id)> presenter) {
    if (auto& first = first_instance()) first->presenter = std::move(presenter);
}

}  // namespace toolkit::gtk

namespace toolkit {

InstanceClaim claim_instance(const Context& context) {
    // Without a usable folder there is nothing to share, and the build reports why.
    const auto folder = gtk::website_data_directory(context.package_name);
    if (!folder) return {};
    auto attempt = backend::try_instance_lock(*folder);
    if (auto* held = std::get_if<backend::HeldElsewhere>(&attempt.outcome)) {
        return {false, gtk::ask_first_to_present(context.application_id, held->identity), std::nullopt};
    }
    if (auto* unavailable = std::get_if<backend::LockUnavailable>(&attempt.outcome)) {
        return {true, {}, unavailable->description};
    }
    if (auto* lock = std::get_if<backend::InstanceLock>(&attempt.outcome)) {
        auto& first = gtk::first_instance();
        first.emplace(gtk::FirstInstance{std::move(*lock), nullptr, nullptr});
        gtk::listen_for_later_launches(*first, context.application_id);
    }
    return {};
}

}  // namespace toolkit
