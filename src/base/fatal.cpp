#include "base/fatal.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace base {

void fatal(std::string_view message) noexcept {
    std::string line;
    line.reserve(message.size() + 1);
    line.append(message);
    line.push_back('\n');
    // A reader that has gone must not turn the abort into a death by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // A failed write changes nothing: the abort follows regardless.
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    std::abort();
}

}  // namespace base
