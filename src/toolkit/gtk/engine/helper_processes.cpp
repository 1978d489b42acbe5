#include "toolkit/gtk/engine/helper_processes.hpp"

#include <glib.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace toolkit::gtk {
namespace {

std::string read_text(const std::string& path) {
    g_autofree gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) return {};
    return std::string(contents, length);
}

// /proc/<pid>/stat is "pid (name) state ...", where the name (cut to 15 bytes) may itself hold ") ".
struct ProcessStatus {
    std::string name;
    char state = '?';
};

ProcessStatus status_of(pid_t pid) {
    const std::string stat = read_text("/proc/" + std::to_string(pid) + "/stat");
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open || close + 2 >= stat.size()) {
        return {};
    }
    return {stat.substr(open + 1, close - open - 1), stat[close + 2]};
}

// A sandboxed helper runs under bubblewrap, which WebKit starts as "bwrap ... -- <program> ..." and which
// lasts as long as the helper; so does the one that runs WebKit's D-Bus proxy, which is no helper.
std::string sandboxed_program(pid_t pid) {
    const std::string command = read_text("/proc/" + std::to_string(pid) + "/cmdline");
    std::string_view rest(command);
    while (!rest.empty()) {
        const auto end = rest.find('\0');
        const std::string_view argument = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (argument == "--") {
            const std::string_view program = rest.substr(0, rest.find('\0'));
            const auto slash = program.rfind('/');
            return std::string(slash == std::string_view::npos ? program : program.substr(slash + 1));
        }
    }
    return {};
}

}  // namespace

std::vector<HelperProcess> running_webkit_helpers() {
    std::vector<HelperProcess> helpers;
    g_autoptr(GDir) tasks = g_dir_open("/proc/self/task", 0, nullptr);
    if (tasks == nullptr) return helpers;
    while (const char* task = g_dir_read_name(tasks)) {
        const std::string children = read_text(std::string("/proc/self/task/") + task + "/children");
        std::string_view rest(children);
        while (!rest.empty()) {
            const auto end = rest.find(' ');
            const std::string word(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (word.empty()) continue;
            const auto pid = static_cast<pid_t>(std::strtol(word.c_str(), nullptr, 10));
            const ProcessStatus status = status_of(pid);
            const std::string name = status.name == "bwrap" ? sandboxed_program(pid) : status.name;
            // An ended child waits as a zombie until WebKit's child watch collects it.
            if (!std::string_view(name).starts_with("WebKit") || status.state == 'Z' || status.state == 'X')
                continue;
            helpers.push_back(
                {pid, name.starts_with("WebKitNetwork") ? HelperKind::network : HelperKind::other});
        }
    }
    return helpers;
}

}  // namespace toolkit::gtk
