// GIO caches the XDG directories on first use, so every call runs in a forked child whose environment
// points at a private handler set; the parent never touches GIO.
#include "toolkit/gtk/navigation/external_opener.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "{root}" stands for the handler home, so that a command that ran would leave a file there.
std::string with_root(std::string text, const fs::path& root) {
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;) text.replace(at, 6, root.string());
    return text;
}

// The one handler of a home, for https, mailto and tel: its desktop-entry keys besides the name and the
// types, and the recorder script in the home, which records "{argc}|{first argument}" per launch and then
// exits.
struct HandlerEntry {
    std::string keys = "Exec={root}/recorder %u\n";
    fs::perms recorder_mode = fs::perms::owner_all;
    int recorder_status = 0;
};

// A private XDG home whose only handler is `entry`.
class HandlerHome {
public:
    explicit HandlerHome(const HandlerEntry& entry = {}) {
        std::string pattern = (fs::temp_directory_path() / "marbleck-opener-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        const fs::path recorder = root_ / "recorder";
        write_file(recorder, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + received().string() +
                                 "'\nexit " + std::to_string(entry.recorder_status) + "\n");
        fs::permissions(recorder, entry.recorder_mode);
        write_file(root_ / "data/applications/recorder.desktop",
                   "[Desktop Entry]\nType=Application\nName=Recorder\nNoDisplay=true\n" +
                       with_root(entry.keys, root_) +
                       "MimeType=x-scheme-handler/https;x-scheme-handler/mailto;x-scheme-handler/tel;\n");
        write_file(root_ / "config/mimeapps.list",
                   "[Default Applications]\nx-scheme-handler/https=recorder.desktop\n"
                   "x-scheme-handler/mailto=recorder.desktop\nx-scheme-handler/tel=recorder.desktop\n");
        fs::create_directories(root_ / "system-data");
        fs::create_directories(root_ / "system-config");
    }
    ~HandlerHome() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const fs::path& root() const { return root_; }
    fs::path received() const { return root_ / "received"; }

    // The facility's answer in a child set up like a user session without a display or a session bus:
    // "ok", or "error: " and the description.
    std::string open_in_child(const std::string& url) const {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return "pipe failed";
        const pid_t child = fork();
        if (child == 0) {
            close(pipe_fds[0]);
            setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
            setenv("XDG_DATA_DIRS", (root_ / "system-data").c_str(), 1);
            setenv("XDG_CONFIG_DIRS", (root_ / "system-config").c_str(), 1);
            setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root_ / "no-bus").string()).c_str(), 1);
            setenv("GIO_USE_VFS", "local", 1);
            unsetenv("XDG_CURRENT_DESKTOP");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            auto opened = toolkit::gtk::open_uri_with_default_handler(url);
            const std::string answer = opened ? "ok" : "error: " + opened.error().describe();
            [[maybe_unused]] auto written = write(pipe_fds[1], answer.data(), answer.size());
            _exit(0);
        }
        close(pipe_fds[1]);
        std::string answer;
        char chunk[256];
        for (ssize_t n; (n = read(pipe_fds[0], chunk, sizeof chunk)) > 0;)
            answer.append(chunk, std::size_t(n));
        close(pipe_fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return answer;
    }

    // The handler runs on after GIO returns: wait until it has recorded `count` launches.
    std::vector<std::string> wait_for_launches(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::vector<std::string> lines;
        do {
            lines.clear();
            std::istringstream text(read_file(received()));
            for (std::string line; std::getline(text, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return lines;
    }

private:
    fs::path root_;
};

struct HandedOver {
    const char* name;
    std::string url;  // may name "{root}"
};

class ReachesHandlerUnchanged : public testing::TestWithParam<HandedOver> {};

TEST_P(ReachesHandlerUnchanged, AsOneArgumentAndRunsNothing) {
    const HandlerHome home;
    const std::string url = with_root(GetParam().url, home.root());
    EXPECT_EQ(home.open_in_child(url), "ok");
    const auto launches = home.wait_for_launches(1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], "1|" + url);
    for (const char* marker : {"ran-dollar", "ran-backtick", "ran-semicolon", "ran-quote"}) {
        EXPECT_FALSE(fs::exists(home.root() / marker)) << marker;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ReachesHandlerUnchanged,
    testing::Values(HandedOver{"UserInfoPortQueryFragment",
                               "https://user:pa%20ss@example.com:8443/a/b?q=1&r=two#frag"},
                    HandedOver{"CommandSubstitution", "https://example.com/$(touch {root}/ran-dollar)"},
                    HandedOver{"Backticks", "https://example.com/?q=`touch {root}/ran-backtick`"},
                    HandedOver{"Semicolons", "https://example.com/a;touch {root}/ran-semicolon;b"},
                    HandedOver{"Quotes", "https://example.com/?s='x'\"y\"&t=';touch {root}/ran-quote;'"},
                    HandedOver{"Spaces", "https://example.com/a b?c d#e f"},
                    HandedOver{"Mailto", "mailto:someone@example.com?subject=Hello%20there&body=a;b"},
                    HandedOver{"Tel", "tel:+1-555-0100;ext=7"}),
    [](const testing::TestParamInfo<HandedOver>& info) { return std::string(info.param.name); });

TEST(ExternalOpener, SchemeWithoutHandlerFailsWithOneLine) {
    const HandlerHome home;
    const std::string answer = home.open_in_child("marbleck-unhandled-scheme:thing");
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer;
    EXPECT_GT(answer.size(), std::string("error: ").size());
    EXPECT_EQ(answer.find_first_of("\r\n"), std::string::npos) << answer;
    EXPECT_FALSE(fs::exists(home.received()));
}

// A handler that is registered as the default but cannot be started. GIO checks an entry's program when it
// loads the entry and drops an entry whose program is missing or not executable, so the URL then has no
// handler at all; a working directory that is not there fails the launch itself.
struct BrokenHandler {
    const char* name;
    HandlerEntry entry;
    std::string description;  // may name "{root}"
};

void PrintTo(const BrokenHandler& handler, std::ostream* out) {
    *out << handler.name;
}

class BrokenHandlerFails : public testing::TestWithParam<BrokenHandler> {};

TEST_P(BrokenHandlerFails, WithOneLineAndRunsNothing) {
    const HandlerHome home(GetParam().entry);
    const std::string answer = home.open_in_child("https://user:pa%20ss@example.com:8443/a/b?q=1&r=two#frag");
    EXPECT_EQ(answer, "error: " + with_root(GetParam().description, home.root()));
    EXPECT_EQ(answer.find_first_of("\r\n"), std::string::npos) << answer;
    EXPECT_FALSE(fs::exists(home.received()));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, BrokenHandlerFails,
    testing::Values(
        BrokenHandler{
            "ProgramMissing", {.keys = "Exec={root}/no-such-handler %u\n"}, "Operation not supported"},
        BrokenHandler{"ProgramNotExecutable",
                      {.recorder_mode = fs::perms::owner_read | fs::perms::owner_write},
                      "Operation not supported"},
        BrokenHandler{
            "WorkingDirectoryMissing",
            {.keys = "Exec={root}/recorder %u\nPath={root}/no-such-dir\n"},
            "Failed to change to directory \u201c{root}/no-such-dir\u201d (No such file or directory)"},
        // The key file unescapes "\n", so GIO's message spans two lines: the facility still answers in one.
        BrokenHandler{
            "WorkingDirectoryWithLineBreak",
            {.keys = "Exec={root}/recorder %u\nPath={root}/no\\nsuch-dir\n"},
            "Failed to change to directory \u201c{root}/no such-dir\u201d (No such file or directory)"}),
    [](const testing::TestParamInfo<BrokenHandler>& info) { return std::string(info.param.name); });

// GIO starts the handler and does not wait for it: once the system has accepted the URL the hand-off is done,
// and how the handler later exits is the handler's business (a browser may run for hours). So a handler that
// starts and then fails is a success here, and the hand-off writes no line for it.
struct FailingHandler {
    const char* name;
    HandlerEntry entry;
    std::vector<std::string>
        recorded;  // what the recorder records (nothing when the entry runs another program)
};

void PrintTo(const FailingHandler& handler, std::ostream* out) {
    *out << handler.name;
}

class HandlerThatStartsAndFails : public testing::TestWithParam<FailingHandler> {};

TEST_P(HandlerThatStartsAndFails, IsStillASuccess) {
    const HandlerHome home(GetParam().entry);
    EXPECT_EQ(home.open_in_child("https://example.com/page"), "ok");
    EXPECT_EQ(home.wait_for_launches(GetParam().recorded.size()), GetParam().recorded);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HandlerThatStartsAndFails,
    testing::Values(FailingHandler{"BinFalse", {.keys = "Exec=/bin/false %u\n"}, {}},
                    FailingHandler{
                        "ScriptExitsThree", {.recorder_status = 3}, {"1|https://example.com/page"}}),
    [](const testing::TestParamInfo<FailingHandler>& info) { return std::string(info.param.name); });

TEST(ExternalOpener, UrlWithNulByteIsRefused) {
    const HandlerHome home;
    EXPECT_EQ(home.open_in_child(std::string("https://example.com/a\0b", 23)),
              "error: the URL contains a NUL byte");
    EXPECT_FALSE(fs::exists(home.received()));
}

TEST(ExternalOpener, TwoHandOffsReachTheHandlerInOrder) {
    const HandlerHome home;
    EXPECT_EQ(home.open_in_child("https://example.com/first"), "ok");
    EXPECT_EQ(home.wait_for_launches(1).size(), 1u);
    EXPECT_EQ(home.open_in_child("https://example.com/second"), "ok");
    const auto launches = home.wait_for_launches(2);
    EXPECT_EQ(launches,
              (std::vector<std::string>{"1|https://example.com/first", "1|https://example.com/second"}));
}

}  // namespace
