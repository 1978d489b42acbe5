#include "toolkit/gtk/single_instance/instance_handover.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "toolkit/backend/single_instance/activation_token.hpp"
#include "toolkit/backend/single_instance/instance_lock.hpp"
#include "toolkit/gtk/engine/web_context.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"
#include "toolkit/instance.hpp"

namespace toolkit::gtk {
namespace {

constexpr const char* interface_name = "org.freedesktop.Application";
constexpr const char* interface_xml =
    "<node><interface name='org.freedesktop.Application'>"
    "<method name='Activate'><arg type='a{sv}' name='platform_data' direction='in'/></method>"
    "</interface></node>";
// A later launch gives up on one call to the first after this: a first that hangs never holds it up.
constexpr int call_timeout_ms = 500;
// A quit waits at most 5 s for a page and 5 s for the website data; the rest is for a loaded machine.
constexpr std::chrono::seconds quit_wait_limit{20};
// While it waits, a later launch asks again now and then: Stay on a page ends the quit, not the first.
constexpr std::chrono::seconds ask_again_after{1};

// Held from the claim to the end of the process.
struct FirstInstance {
    backend::InstanceLock lock;
    GDBusConnection* bus = nullptr;
    std::function<bool(const std::string&)> presenter;
    std::string application_id;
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

// What the first answers while it quits. An error name, so '-' cannot stay; the rest is valid wherever
// bus_name is.
std::string quitting_error_name(const std::string& application_id) {
    std::string name = application_id + ".Error.Quitting";
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

std::string error_text(const GError* error, const char* fallback) {
    return error != nullptr ? error->message : fallback;
}

void on_method_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    if (g_strcmp0(method, "Activate") != 0) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                   "only Activate is answered");
        return;
    }
    // Any local process can call: what it sends is checked before it goes to the display server.
    g_autoptr(GVariant) platform_data = g_variant_get_child_value(parameters, 0);
    const char* activation_token = nullptr;
    const char* startup_id = nullptr;
    // Left null when absent or not a string.
    g_variant_lookup(platform_data, "activation-token", "&s", &activation_token);
    g_variant_lookup(platform_data, "desktop-startup-id", "&s", &startup_id);
    const std::string token =
        backend::launch_activation_token(activation_token != nullptr ? activation_token : "",
                                         startup_id != nullptr ? startup_id : "")
            .value_or(std::string());
    auto& first = first_instance();
    if (first && first->presenter) {
        const auto presenter = first->presenter;
        if (!presenter(token)) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, quitting_error_name(first->application_id).c_str(), "this instance is quitting");
            return;
        }
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// Listening is best effort: without a bus, a later launch still finds the lock and ends.
void listen_for_later_launches(FirstInstance& first, const std::string& application_id) {
    const std::string name = bus_name(application_id, first.lock.identity());
    if (name.empty()) return;
    first.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (first.bus == nullptr) return;

    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(interface_xml, nullptr);
    static const GDBusInterfaceVTable vtable{on_method_call, nullptr, nullptr, {}};
    const guint registered =
        g_dbus_connection_register_object(first.bus, object_path(application_id).c_str(), node->interfaces[0],
                                          &vtable, nullptr, nullptr, nullptr);
    if (registered == 0) return;
    // Owned synchronously, so that a launch that comes a moment after this one already finds it. Queued when
    // taken: a launch that waited out a quit can get here before the bus has seen the last owner go.
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        first.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name.c_str(), 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        nullptr);
}

// Gone: the first's name went, or the first went while asked, which only its end does.
enum class Answer { presented, quitting, gone, failed };

struct FirstAnswer {
    Answer answer;
    std::string error;  // unless presented
};

FirstAnswer ask_first_to_present(const std::string& application_id, const std::string& identity) {
    const std::string name = bus_name(application_id, identity);
    if (name.empty())
        return {Answer::failed,
                "the application identifier \"" + application_id + "\" cannot name a bus service"};
    g_autoptr(GError) error = nullptr;
    auto bus = GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (!bus) return {Answer::failed, "no session bus: " + error_text(error, "unknown error")};

    GVariantBuilder platform_data;
    g_variant_builder_init(&platform_data, G_VARIANT_TYPE_VARDICT);
    // GApplication's keys: the Wayland token and the X11 startup id, each when the launcher gave one.
    const std::pair<const char*, const char*> tokens[] = {{"activation-token", "XDG_ACTIVATION_TOKEN"},
                                                          {"desktop-startup-id", "DESKTOP_STARTUP_ID"}};
    for (const auto& [key, variable] : tokens) {
        const char* value = std::getenv(variable);
        if (const auto token = backend::checked_activation_token(value != nullptr ? value : "")) {
            g_variant_builder_add(&platform_data, "{sv}", key, g_variant_new_string(token->c_str()));
        }
    }
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus.get(), name.c_str(), object_path(application_id).c_str(), interface_name, "Activate",
        g_variant_new("(a{sv})", &platform_data), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, call_timeout_ms,
        nullptr, &error);
    bus.reset();
    if (reply != nullptr) return {Answer::presented, {}};
    g_autofree gchar* remote = error != nullptr ? g_dbus_error_get_remote_error(error) : nullptr;
    const std::string error_name = remote != nullptr ? remote : "";
    Answer answer = Answer::failed;
    if (error_name == quitting_error_name(application_id)) {
        answer = Answer::quitting;
    } else if (error_name == "org.freedesktop.DBus.Error.ServiceUnknown" ||
               error_name == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
               error_name == "org.freedesktop.DBus.Error.NoReply") {
        answer = Answer::gone;
    }
    return {answer, "the running instance did not answer: " + error_text(error, "unknown error")};
}

std::string still_quitting(const backend::HeldElsewhere& held) {
    const std::string who = held.holder ? "process " + std::to_string(*held.holder) : std::string("it");
    return "the running instance (" + who + ") was still quitting after " +
           std::to_string(quit_wait_limit.count()) + " s";
}

}  // namespace

void set_instance_presenter(std::function<bool(const std::string& activation_token)> presenter) {
    if (auto& first = first_instance()) first->presenter = std::move(presenter);
}

void mark_instance_quitting(bool quitting) {
    // A failed swap leaves a later launch to ask over the bus, which also learns of the quit.
    if (auto& first = first_instance()) (void)first->lock.mark_quitting(quitting);
}

}  // namespace toolkit::gtk

namespace toolkit {

InstanceClaim gtk::claim_instance(const Context& context) {
    // Without a usable folder there is nothing to share, and the build reports why.
    const auto folder = gtk::website_data_directory(context.package_name);
    if (!folder) return {};
    const auto give_up_at = std::chrono::steady_clock::now() + gtk::quit_wait_limit;
    auto attempt = backend::try_instance_lock(*folder);
    bool asked_after_gone = false;
    for (;;) {
        if (auto* unavailable = std::get_if<backend::LockUnavailable>(&attempt.outcome)) {
            return {true, {}, unavailable->description, std::nullopt};
        }
        if (auto* lock = std::get_if<backend::InstanceLock>(&attempt.outcome)) {
            auto& first = gtk::first_instance();
            first.emplace(gtk::FirstInstance{std::move(*lock), nullptr, nullptr, context.application_id});
            gtk::listen_for_later_launches(*first, context.application_id);
            return {};
        }
        const auto& held = std::get<backend::HeldElsewhere>(attempt.outcome);
        // A first that says through its lock that it quits is not asked: that needs no bus.
        if (!held.quitting) {
            auto answer = gtk::ask_first_to_present(context.application_id, held.identity);
            if (answer.answer == gtk::Answer::presented) return {false, {}, std::nullopt, std::nullopt};
            if (answer.answer == gtk::Answer::failed)
                return {false, fail(std::move(answer.error)), std::nullopt, std::nullopt};
            if (answer.answer == gtk::Answer::gone) {
                // The bus and the kernel see a process end each in its own time, so the lock may go a moment
                // later; or the holder has only just started, and owns its name a moment later. Asked once
                // more.
                if (asked_after_gone)
                    return {false, fail(std::move(answer.error)), std::nullopt, std::nullopt};
                asked_after_gone = true;
                attempt = backend::wait_for_instance_lock(*folder, gtk::ask_again_after);
                continue;
            }
        }
        // Quitting: the lock comes free once the first has ended.
        const auto now = std::chrono::steady_clock::now();
        if (now >= give_up_at) return {false, {}, std::nullopt, gtk::still_quitting(held)};
        attempt = backend::wait_for_instance_lock(
            *folder,
            std::chrono::duration_cast<std::chrono::milliseconds>(
                std::min<std::chrono::steady_clock::duration>(gtk::ask_again_after, give_up_at - now)));
    }
}

}  // namespace toolkit
