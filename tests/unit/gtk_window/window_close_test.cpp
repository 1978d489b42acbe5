/*
 * Checks that a window closed from inside its own resize listener leaves GTK with nothing freed to
 * use. One private X server serves the whole suite, and the application runs in a forked child on
 * that display, so a GTK complaint ends the child and not the test program. The child reports back
 * through its exit status, while the parent polls for it up to a deadline and then removes the
 * child's temporary home. When the server gave no display name, the test is skipped.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <variant>

#include "toolkit/builder.hpp"

namespace {

// The child's exit status after a GTK warning. It must differ from 0, a normal end, and from 2, a
// failed build; the message in the test spells the same number out.
constexpr int gtk_complained = 3;

// A private X server for the whole suite, on a display number it picks itself.
class PrivateDisplay {
public:
    // Blocks until Xvfb has written its display number to the pipe or has gone away. On failure
    // name_ stays empty, which the fixture's SetUp takes as the sign to skip.
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            // Reached only when execlp fails. _exit keeps the forked copy from running the test
            // program's exit handlers or flushing its buffered output a second time.
            _exit(127);
        }
        // While the parent still held the write end, read would never see end of file if Xvfb
        // failed to start, and the loop below would hang.
        close(fds[1]);
        char number[16] = {};
        ssize_t got = 0, total = 0;
        // The number may arrive in pieces, so reading goes on to the newline, end of file or 15
        // bytes. The last byte stays zero and ends the text for strcspn: "99\n" becomes ":99".
        while (total < static_cast<ssize_t>(sizeof number) - 1 &&
               (got = read(fds[0], number + total, sizeof number - 1 - total)) > 0) {
            total += got;
            if (std::memchr(number, '\n', static_cast<std::size_t>(total)) != nullptr) break;
        }
        close(fds[0]);
        if (total > 0 && number[0] >= '0' && number[0] <= '9')
            name_ = ":" + std::string(number, std::strcspn(number, "\n"));
    }
    ~PrivateDisplay() {
        // The check matters because kill with a pid of -1 signals every process the user may
        // signal. waitpid then reaps the server, so no zombie is left.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Gtk and GObject warn when they are handed a freed object; the child stops on the first such warning.
void fail_on_warning(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
    std::fprintf(stderr, "%s: %s\n", domain != nullptr ? domain : "", message);
    _exit(gtk_complained);
}

// Runs `setup` as the setup hook of a toolkit application in a child process on `display`, and returns the
// child's wait status; the application ends the child when its last window goes.
int run_application(const std::string& display, std::function<toolkit::Result<>(toolkit::AppHandle&)> setup) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char home[] = "/tmp/gtk-window-test-XXXXXX";
    if (mkdtemp(home) == nullptr) return -1;
    const pid_t child = fork();
    if (child == 0) {
        // The environment is changed after the fork, so the test program keeps its own. The home
        // and XDG directories all lie under the temporary one and go with it at the end.
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", home, 1);
        setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (std::string(home) + "/cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
        // The directory is fresh and nothing listens at this path, so the child cannot reach the
        // user's session bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", (std::string("unix:path=") + home + "/no-bus").c_str(), 1);
        for (const char* domain : {"Gtk", "Gdk", "GLib-GObject"}) {
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                              fail_on_warning, nullptr);
        }
        toolkit::Context context;
        context.product_name = "Window test";
        context.version = "1";
        context.package_name = "gtk-window-test";
        toolkit::Builder builder = toolkit::Builder::with_defaults();
        builder.setup(std::move(setup));
        auto app = std::move(builder).build(std::move(context));
        if (!app) {
            std::fprintf(stderr, "build: %s\n", app.error().describe().c_str());
            _exit(2);
        }
        app->run();
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // WNOHANG makes waitpid return 0 while the child still runs, which lets the loop enforce the
    // limit of 60 seconds. A killed child is waited for again, and its status then tells of a
    // signal, not an exit.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // With an error code passed in, a failed removal does not throw and the child's status is
    // still returned.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}

class GtkWindowClose : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new PrivateDisplay(); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        if (display_->name().empty()) GTEST_SKIP() << "needs Xvfb (script/bootstrap installs it)";
    }
    static PrivateDisplay* display_;
};

PrivateDisplay* GtkWindowClose::display_ = nullptr;

// Returns null when no toplevel has this title. Only the list is freed; the windows in it still
// belong to GTK.
GtkWindow* toplevel_titled(const char* title) {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* each = toplevels; each != nullptr && found == nullptr; each = each->next) {
        const char* shown = gtk_window_get_title(GTK_WINDOW(each->data));
        if (shown != nullptr && std::strcmp(shown, title) == 0) found = GTK_WINDOW(each->data);
    }
    g_list_free(toplevels);
    return found;
}

TEST_F(GtkWindowClose, AResizedListenerThatClosesItsOwnWindowLeavesGtkNothingFreedToTouch) {
    const int status = run_application(display_->name(), [](toolkit::AppHandle& app) -> toolkit::Result<> {
        toolkit::WindowDescription description;
        description.label = "closing";
        description.title = "closing";
        auto window = app.create_window(std::move(description));
        if (!window) return base::forward_error(std::move(window));
        toolkit::Window handle = *window;
        window->on_event([handle](const toolkit::WindowEvent& event) mutable {
            if (std::holds_alternative<toolkit::Resized>(event)) (void)handle.close();
        });
        // The resize comes back from the X server as a configure event, and GTK allocates the new size in it.
        return app.post([] { gtk_window_resize(toplevel_titled("closing"), 900, 700); });
    });
    // WEXITSTATUS means something only for a child that exited, so a crash or a timeout has to
    // stop the test here.
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: GTK used the destroyed window after the listener returned";
}

}  // namespace
