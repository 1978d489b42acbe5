#include "base/standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace base {

void keep_standard_streams_open() noexcept {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number, which is this one: the lower ones are open by now.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened != fd && opened != -1) ::close(opened);
    }
}

}  // namespace base
