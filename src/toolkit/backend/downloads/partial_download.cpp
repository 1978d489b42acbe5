/*
 * Reserves a hidden partial file for a download, then either gives its bytes a visible name or
 * deletes them. create() makes the empty file and returns an object that stays on a process-wide
 * list until it is settled. finish() tries one final name after another and, once the bytes have
 * one, ends in discard(), which the destructor and remove_unfinished_downloads() also call.
 * Settling happens once: after it discard() does nothing and finish() returns an error. The list
 * has no lock.
 */
#include "toolkit/backend/downloads/partial_download.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "toolkit/backend/downloads/download_name.hpp"

namespace toolkit::backend {
namespace {

// ".part-" and six letters after the name, and room for an engine's own suffix on the partial name.
constexpr std::string_view part_marker = ".part-";
// stale_partials.cpp recognises leftovers by the same marker, letter count and alphabet, so a
// change here or in random_suffix() needs the same change there.
constexpr std::size_t random_letters = 6;
constexpr std::size_t engine_room = 16;
constexpr unsigned max_number = 9999;
constexpr int max_tries = 100;

// The pointers own nothing: the constructor adds one and discard() takes it off, so every entry
// refers to a living object.
std::vector<PartialDownload*>& unfinished() {
    static std::vector<PartialDownload*> downloads;
    return downloads;
}

std::string os_error(std::string_view what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

std::string random_suffix() {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < random_letters; ++i) suffix += letters[pick(generator)];
    return suffix;
}

// O_EXCL makes an existing name, even a dangling symbolic link, fail with EEXIST, which callers
// take as the cue to try another name.
int open_new(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        // A write may take only part of the data, so the loop advances by what was taken. Zero
        // counts as failure, since retrying it could loop forever.
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The bytes of `from` into `to`, a file this process has just created.
bool copy_into(const std::string& from, int to) {
    const int source = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0) return false;
    char buffer[64 * 1024];
    bool copied = true;
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the end of the file and leaves `copied` true; only a negative result is a
        // failure.
        if (got < 0) copied = false;
        if (got <= 0) break;
        if (!write_all(to, buffer, static_cast<std::size_t>(got))) {
            copied = false;
            break;
        }
    }
    ::close(source);
    return copied;
}

// File systems without hard links (FAT, exFAT, some network and FUSE file systems) say so with one of these.
bool links_unsupported(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

}  // namespace

PartialDownload::PartialDownload(std::string folder, std::string name, std::size_t max_bytes,
                                 std::string partial)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      max_bytes_(max_bytes),
      partial_(std::move(partial)) {
    unfinished().push_back(this);
}

PartialDownload::~PartialDownload() {
    discard();
}

base::Expected<std::unique_ptr<PartialDownload>, std::string> PartialDownload::create(std::string folder,
                                                                                      std::string name,
                                                                                      std::size_t max_bytes) {
    // With max_bytes 255 the overhead is 1 + 6 + 6 + 16 = 29, which leaves 226 bytes for the stem.
    // A limit of 29 or less gives an empty stem, as the unsigned subtraction would wrap.
    const std::size_t overhead = 1 + part_marker.size() + random_letters + engine_room;
    const std::string_view stem = cut_utf8(name, max_bytes > overhead ? max_bytes - overhead : 0);
    for (int attempt = 0; attempt < max_tries; ++attempt) {
        std::string partial = folder + "/.";
        partial.append(stem).append(part_marker).append(random_suffix());
        const int fd = open_new(partial);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return base::Unexpected<std::string>{os_error("cannot create " + partial, errno)};
        ::close(fd);
        return std::unique_ptr<PartialDownload>(
            new PartialDownload(std::move(folder), std::move(name), max_bytes, std::move(partial)));
    }
    return base::Unexpected<std::string>{"no free name for a partial file in " + folder};
}

void PartialDownload::remove_placeholder() noexcept {
    ::unlink(partial_.c_str());
}

void PartialDownload::add_companion(std::string path) {
    companions_.push_back(std::move(path));
}

base::Expected<std::string, std::string> PartialDownload::finish() {
    // A finish() that failed has not settled the download, so it can be tried again or followed by
    // discard().
    if (settled_) return base::Unexpected<std::string>{"the download has already ended"};
    for (unsigned number = 0; number <= max_number; ++number) {
        const std::string final_path =
            folder_ + "/" + (number == 0 ? name_ : numbered_file_name(name_, number, max_bytes_));
        int linked;
        do {
            linked = ::link(partial_.c_str(), final_path.c_str()) == 0 ? 0 : errno;
        } while (linked == EINTR);
        if (linked == 0) {
            discard();  // the partial name only: the bytes stay under the final one
            return final_path;
        }
        // The name is taken, so the next number is tried: after "a.txt" comes "a (1).txt", up to
        // 9999.
        if (linked == EEXIST) continue;
        if (!links_unsupported(linked))
            return base::Unexpected<std::string>{os_error("cannot save " + final_path, linked)};

        const int fd = open_new(final_path);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return base::Unexpected<std::string>{os_error("cannot save " + final_path, errno)};
        const bool copied = copy_into(partial_, fd);
        const int failed = errno;
        // Some file systems report a failed write only at close, so the partial file is given up
        // only after close succeeds too.
        const bool closed = ::close(fd) == 0;
        if (!copied || !closed) {
            ::unlink(final_path.c_str());  // made by the line above, exclusively
            return base::Unexpected<std::string>{os_error("cannot save " + final_path, failed)};
        }
        discard();
        return final_path;
    }
    return base::Unexpected<std::string>{"no free name for " + name_ + " in " + folder_};
}

void PartialDownload::discard() noexcept {
    if (settled_) return;
    settled_ = true;
    ::unlink(partial_.c_str());
    // Companions go after a successful finish() as well, since that path also ends here. One that
    // does not exist only makes unlink fail, which is ignored.
    for (const auto& companion : companions_) ::unlink(companion.c_str());
    auto& downloads = unfinished();
    downloads.erase(std::remove(downloads.begin(), downloads.end(), this), downloads.end());
}

void remove_unfinished_downloads() noexcept {
    // discard() takes each download off the list.
    while (!unfinished().empty()) unfinished().back()->discard();
}

}  // namespace toolkit::backend
