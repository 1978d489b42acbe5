#pragma once
// The lock that makes one process the only instance of an application on one website-data folder.
//
// A POSIX record lock on a file in that folder: the kernel drops it when the holding process ends in any
// way, a crash or a kill included, so no stale lock is ever left behind. The descriptor is close-on-exec,
// so no child process (WebKit's helpers, a launched browser) keeps the lock after the holder is gone.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>

namespace toolkit::backend {

struct InstanceLockAttempt;

class InstanceLock {
public:
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();  // releases the lock

    // Names the locked file, the same for every path that reaches it: a D-Bus name element ("d…_i…").
    const std::string& identity() const noexcept { return identity_; }

    // Tells later launches, through the lock itself, whether this process is quitting: they then wait for
    // it to end, with or without a bus to ask. The lock is swapped in one step and is never free between.
    // False when the system refused the swap; the lock is then as it was.
    bool mark_quitting(bool quitting) noexcept;

private:
    friend InstanceLockAttempt try_instance_lock(const std::string& folder);
    InstanceLock(int descriptor, std::string identity) noexcept;

    int descriptor_ = -1;
    std::string identity_;
};

// Another process holds the lock.
struct HeldElsewhere {
    std::optional<pid_t> holder;  // as the system reports it; none when it does not
    std::string identity;         // the locked file's identity, as InstanceLock::identity gives it
    bool quitting = false;        // the holder has marked itself quitting (InstanceLock::mark_quitting)
};

// The lock could not be tried at all (the folder cannot be made, the file cannot be opened).
struct LockUnavailable {
    std::string description;
};

struct InstanceLockAttempt {
    std::variant<InstanceLock, HeldElsewhere, LockUnavailable> outcome;
};

// The name of the lock file inside the folder.
inline constexpr const char* INSTANCE_LOCK_FILE = "instance.lock";

// Makes `folder` (and its parents, mode 0700) when missing, and takes the lock on its instance.lock at
// once, without waiting.
InstanceLockAttempt try_instance_lock(const std::string& folder);

// Tries again every `interval` until the lock is taken, cannot be tried, or `limit` has passed; then gives
// the last attempt (held elsewhere, when the holder kept it that long).
InstanceLockAttempt wait_for_instance_lock(
    const std::string& folder, std::chrono::milliseconds limit,
    std::chrono::milliseconds interval = std::chrono::milliseconds(50));

}  // namespace toolkit::backend
