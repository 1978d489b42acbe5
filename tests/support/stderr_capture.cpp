/*
 * Redirects descriptor 2 into one reusable temporary file and reads it back by descriptor. The
 * constructor empties the file and swaps it in, text() reads without disturbing the capture, and
 * finish() puts the saved descriptor back.
 */
#include "stderr_capture.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_support {
namespace {

// A temporary file, unlinked at once, so nothing of it outlives the process.
int capture_file() {
    static const int file = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string path =
            std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/marbleck-stderr-XXXXXX";
        const int fd = mkstemp(path.data());
        if (fd < 0) {
            std::perror("mkstemp");
            std::abort();
        }
        unlink(path.c_str());
        if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) std::abort();
        return fd;
    }();
    return file;
}

}  // namespace

StderrCapture::StderrCapture() {
    const int file = capture_file();
    // The offset is shared with descriptor 2 after dup2, so it must return to zero along with the
    // length.
    if (ftruncate(file, 0) != 0 || lseek(file, 0, SEEK_SET) != 0) std::abort();
    // Text buffered earlier goes to the old target, not into this capture.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(file, STDERR_FILENO) < 0) std::abort();
    active_ = true;
}

StderrCapture::~StderrCapture() {
    if (active_) finish();
}

std::string StderrCapture::text() const {
    std::fflush(stderr);
    std::string text;
    char chunk[4096];
    ssize_t n;
    // pread leaves the shared offset alone, so later writes still land at the end.
    for (off_t offset = 0; (n = pread(capture_file(), chunk, sizeof chunk, offset)) > 0; offset += n) {
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

std::string StderrCapture::finish() {
    std::string written = text();
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    active_ = false;
    return written;
}

}  // namespace test_support
