/*
 * Takes a write lock on a file in a given folder and reports one of three outcomes: the lock
 * itself, a holder elsewhere, or a failure to try. On success the open descriptor moves into an
 * InstanceLock, whose lifetime is then the lock's; on every other path it is closed before
 * returning. A holder signals that it is quitting by changing the lock's type, which another
 * process's failed attempt reads back with a probe. Waiting is a loop of such attempts.
 */
#include "toolkit/backend/single_instance/instance_lock.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

namespace toolkit::backend {
namespace {

std::string describe_errno(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// mkdir -p with mode 0700 for what it creates.
bool make_folders(const std::string& folder, int& error) {
    std::string path;
    std::size_t start = 0;
    while (start <= folder.size()) {
        // For "/home/u/app" the first slash gives an empty path, which is skipped; then "/home",
        // "/home/u" and "/home/u/app" are made in turn, each parent before its child.
        const std::size_t end = folder.find('/', start);
        path = folder.substr(0, end == std::string::npos ? folder.size() : end);
        if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the loop alone does not
    // prove there is a folder.
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        error = errno != 0 ? errno : ENOTDIR;
        return false;
    }
    return true;
}

// Device and inode in hexadecimal: device 0x803 and inode 0x1f give "d803_i1f". Two 64-bit numbers
// take at most 35 characters and the terminator, which fits the buffer.
std::string identity_of(const struct stat& status) {
    char text[64];
    std::snprintf(text, sizeof text, "d%llx_i%llx", static_cast<unsigned long long>(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    return text;
}

struct flock whole_file(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however long the file grows
    return lock;
}

}  // namespace

InstanceLock::InstanceLock(int descriptor, std::string identity) noexcept
    : descriptor_(descriptor), identity_(std::move(identity)) {}

// The source is left with -1, so its destructor closes nothing and the lock has one owner.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), identity_(std::move(other.identity_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here is released before the other is taken over.
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        identity_ = std::move(other.identity_);
    }
    return *this;
}

// Closing the descriptor drops the record lock.
InstanceLock::~InstanceLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// A quitting holder keeps a read lock in place of its write lock: a later launch's write lock is refused
// all the same, and its probe reports which of the two it met.
bool InstanceLock::mark_quitting(bool quitting) noexcept {
    // Setting a lock over a range this process already holds replaces its type, so no unlock comes
    // first. On a moved-from object the descriptor is -1, fcntl fails and the result is false.
    struct flock lock = whole_file(quitting ? F_RDLCK : F_WRLCK);
    int result = 0;
    do {
        result = ::fcntl(descriptor_, F_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

InstanceLockAttempt try_instance_lock(const std::string& folder) {
    int error = 0;
    if (!make_folders(folder, error))
        return {LockUnavailable{describe_errno("cannot make " + folder, error)}};
    const std::string path = folder + "/" + INSTANCE_LOCK_FILE;
    // A link in the lock's place is refused, not followed: a dangling one would make its target.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return {LockUnavailable{describe_errno("cannot open " + path, errno)}};

    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        // Saved before close, which may overwrite errno.
        const int failed = errno;
        ::close(descriptor);
        return {LockUnavailable{describe_errno("cannot read " + path, failed)}};
    }
    // Read before locking, because a refused attempt reports the identity too.
    std::string identity = identity_of(status);

    struct flock lock = whole_file(F_WRLCK);
    while (::fcntl(descriptor, F_SETLK, &lock) != 0) {
        if (errno == EINTR) continue;
        const int failed = errno;
        // POSIX allows either error for a lock that another process holds; anything else means
        // locking itself failed.
        if (failed != EACCES && failed != EAGAIN) {
            ::close(descriptor);
            return {LockUnavailable{describe_errno("cannot lock " + path, failed)}};
        }
        // The probe asks for a write lock because that conflicts with both kinds; a read-lock
        // probe would not meet the read lock of a quitting holder.
        struct flock probe = whole_file(F_WRLCK);
        std::optional<pid_t> holder;
        bool quitting = false;
        // The holder may let go between the refusal and the probe, which then finds F_UNLCK. The
        // attempt still counts as held elsewhere, with no holder named.
        if (::fcntl(descriptor, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
            if (probe.l_pid > 0) holder = probe.l_pid;
            quitting = probe.l_type == F_RDLCK;
        }
        ::close(descriptor);
        return {HeldElsewhere{.holder = holder, .identity = std::move(identity), .quitting = quitting}};
    }
    // From here the InstanceLock owns the descriptor; closing it anywhere else would drop the
    // lock.
    return {InstanceLock(descriptor, std::move(identity))};
}

InstanceLockAttempt wait_for_instance_lock(const std::string& folder, std::chrono::milliseconds limit,
                                           std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto attempt = try_instance_lock(folder);
        // Both a taken lock and one that cannot be tried end the wait; only a held one is worth
        // another attempt.
        if (!std::holds_alternative<HeldElsewhere>(attempt.outcome)) return attempt;
        const auto now = std::chrono::steady_clock::now();
        // Checked after the attempt, so a limit of zero still tries once.
        if (now >= deadline) return attempt;
        // The last sleep is cut to the time left: with a limit of 120 ms and an interval of 50 ms,
        // attempts start at about 0, 50, 100 and 120 ms.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(interval, deadline - now));
    }
}

}  // namespace toolkit::backend
