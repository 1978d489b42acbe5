// A private dbus-daemon for the whole run (GIO keeps one session bus per process) and a fake portal per test.
#include "toolkit/gtk/appearance/portal_color_scheme.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using toolkit::gtk::ColorScheme;
using toolkit::gtk::PortalColorScheme;

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* settings_interface = "org.freedesktop.portal.Settings";

bool run_loop_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string bus_address;

class PrivateBus : public testing::Environment {
public:
    void SetUp() override {
        const char* argv[] = {DBUS_DAEMON, "--session", "--nofork", "--print-address=1", nullptr};
        int out = -1;
        GError* error = nullptr;
        ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_DEFAULT,
                                             nullptr, nullptr, &pid_, nullptr, &out, nullptr, &error))
            << error->message;
        GIOChannel* channel = g_io_channel_unix_new(out);
        gchar* line = nullptr;
        g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr);
        g_io_channel_shutdown(channel, FALSE, nullptr);
        g_io_channel_unref(channel);
        ASSERT_NE(line, nullptr);
        bus_address = g_strstrip(line);
        g_free(line);
        g_setenv("DBUS_SESSION_BUS_ADDRESS", bus_address.c_str(), TRUE);
    }
    void TearDown() override {
        if (pid_ > 0) kill(pid_, SIGTERM);
    }

private:
    GPid pid_ = 0;
};

// Serves org.freedesktop.portal.Settings with a color-scheme value, from its own bus connection.
class FakePortal {
public:
    explicit FakePortal(guint32 scheme, bool has_read_one = true) : scheme_(scheme) {
        GError* error = nullptr;
        connection_ = g_dbus_connection_new_for_address_sync(
            bus_address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        EXPECT_NE(connection_, nullptr) << (error ? error->message : "");
        const std::string read_one =
            "<method name='ReadOne'><arg type='s' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='v' direction='out'/></method>";
        const std::string xml =
            "<node><interface name='org.freedesktop.portal.Settings'>" + (has_read_one ? read_one : "") +
            "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='v' direction='out'/></method>"
            "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
            "</interface></node>";
        node_ = g_dbus_node_info_new_for_xml(xml.c_str(), nullptr);
        static const GDBusInterfaceVTable vtable{&FakePortal::on_call, nullptr, nullptr, {}};
        registration_ = g_dbus_connection_register_object(connection_, portal_path, node_->interfaces[0],
                                                          &vtable, this, nullptr, nullptr);
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", portal_name, 4u /* DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        EXPECT_NE(reply, nullptr);
        if (reply != nullptr) g_variant_unref(reply);
    }
    ~FakePortal() {
        g_dbus_connection_unregister_object(connection_, registration_);
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
        g_dbus_node_info_unref(node_);
    }

    void change(const char* name_space, const char* key, guint32 scheme) {
        g_dbus_connection_emit_signal(connection_, nullptr, portal_path, settings_interface, "SettingChanged",
                                      g_variant_new("(ssv)", name_space, key, g_variant_new_uint32(scheme)),
                                      nullptr);
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
    }

    std::vector<std::string> calls;

private:
    static void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                        GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto& self = *static_cast<FakePortal*>(data);
        const char* name_space = nullptr;
        const char* key = nullptr;
        g_variant_get(parameters, "(&s&s)", &name_space, &key);
        self.calls.push_back(std::string(method) + " " + name_space + " " + key);
        GVariant* value = g_variant_new_uint32(self.scheme_);
        // Read wraps the value in one more variant than ReadOne.
        if (std::string(method) == "Read") value = g_variant_new_variant(value);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
    }

    guint32 scheme_;
    GDBusConnection* connection_ = nullptr;
    GDBusNodeInfo* node_ = nullptr;
    guint registration_ = 0;
};

struct Heard {
    std::vector<ColorScheme> schemes;
    PortalColorScheme::Listener listener() {
        return [this](ColorScheme scheme) { schemes.push_back(scheme); };
    }
};

struct Answer {
    const char* name;
    guint32 value;
    ColorScheme scheme;
};

class PortalAnswers : public testing::TestWithParam<Answer> {};

TEST_P(PortalAnswers, ReadOneValueIsHeard) {
    FakePortal portal(GetParam().value);
    Heard heard;
    PortalColorScheme watch(heard.listener());
    ASSERT_TRUE(run_loop_until([&] { return !heard.schemes.empty(); }));
    EXPECT_EQ(heard.schemes, std::vector<ColorScheme>{GetParam().scheme});
    EXPECT_EQ(portal.calls, std::vector<std::string>{"ReadOne org.freedesktop.appearance color-scheme"});
}

INSTANTIATE_TEST_SUITE_P(Values, PortalAnswers,
                         testing::Values(Answer{"NoPreference", 0, ColorScheme::no_preference},
                                         Answer{"Dark", 1, ColorScheme::dark},
                                         Answer{"Light", 2, ColorScheme::light},
                                         Answer{"Unknown", 7, ColorScheme::no_preference}),
                         [](const testing::TestParamInfo<Answer>& info) {
                             return std::string(info.param.name);
                         });

TEST(PortalColorScheme, PortalWithoutReadOneIsAskedWithRead) {
    FakePortal portal(1, /*has_read_one=*/false);
    Heard heard;
    PortalColorScheme watch(heard.listener());
    ASSERT_TRUE(run_loop_until([&] { return !heard.schemes.empty(); }));
    EXPECT_EQ(heard.schemes, std::vector<ColorScheme>{ColorScheme::dark});
    EXPECT_EQ(portal.calls.back(), "Read org.freedesktop.appearance color-scheme");
}

TEST(PortalColorScheme, ChangesOfTheColorSchemeAreHeardAndOthersIgnored) {
    FakePortal portal(2);
    Heard heard;
    PortalColorScheme watch(heard.listener());
    ASSERT_TRUE(run_loop_until([&] { return heard.schemes.size() == 1; }));
    portal.change("org.freedesktop.appearance", "accent-color", 1);
    portal.change("org.gnome.desktop.interface", "color-scheme", 1);
    portal.change("org.freedesktop.appearance", "color-scheme", 1);
    portal.change("org.freedesktop.appearance", "color-scheme", 2);
    ASSERT_TRUE(run_loop_until([&] { return heard.schemes.size() >= 3; }));
    EXPECT_EQ(heard.schemes,
              (std::vector<ColorScheme>{ColorScheme::light, ColorScheme::dark, ColorScheme::light}));
}

TEST(PortalColorScheme, WatcherGoneBeforeTheBusAnswersLeavesTheBusUsable) {
    Heard gone;
    { PortalColorScheme early(gone.listener()); }
    FakePortal portal(1);
    Heard heard;
    PortalColorScheme watch(heard.listener());
    ASSERT_TRUE(run_loop_until([&] { return !heard.schemes.empty(); }));
    EXPECT_EQ(heard.schemes, std::vector<ColorScheme>{ColorScheme::dark});
    EXPECT_TRUE(gone.schemes.empty());
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new PrivateBus);
    return RUN_ALL_TESTS();
}
