// The instance lock across processes: the kernel's record locks are per process, so every other holder
// here is a forked child.
#include "toolkit/backend/single_instance/instance_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace toolkit::backend {
namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/instance-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = root_ + "/data/app";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // What a try from another process gives: 'L' locked, 'H' held elsewhere, 'U' unavailable.
    char try_from_child() const {
        int result[2];
        if (pipe(result) != 0) return '?';
        const pid_t child = fork();
        if (child == 0) {
            const auto attempt = try_instance_lock(folder_);
            const char outcome = "LHU"[attempt.outcome.index()];
            (void)!write(result[1], &outcome, 1);
            _exit(0);
        }
        close(result[1]);
        char outcome = '?';
        (void)!read(result[0], &outcome, 1);
        close(result[0]);
        waitpid(child, nullptr, 0);
        return outcome;
    }

    // A child that takes the lock, says so, and then waits to be killed (or execs `program`, when given).
    pid_t holding_child(const char* program = nullptr) const {
        int ready[2];
        if (pipe(ready) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            auto attempt = try_instance_lock(folder_);
            if (attempt.outcome.index() != 0) _exit(1);
            if (program != nullptr) {
                // The pipe is close-on-exec too: the parent reads its end once the exec has happened.
                fcntl(ready[1], F_SETFD, FD_CLOEXEC);
                execl(program, program, "30", static_cast<char*>(nullptr));
                _exit(1);
            }
            (void)!write(ready[1], "x", 1);
            for (;;) pause();
        }
        close(ready[1]);
        char byte;
        while (read(ready[0], &byte, 1) > 0) {
            if (program == nullptr) break;
        }
        close(ready[0]);
        return child;
    }

    std::string root_;
    std::string folder_;
};

TEST_F(InstanceLockTest, TheFirstTryMakesTheFolderAndTakesTheLock) {
    auto attempt = try_instance_lock(folder_);
    ASSERT_TRUE(std::holds_alternative<InstanceLock>(attempt.outcome));
    struct stat status {};
    ASSERT_EQ(stat(folder_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((folder_ + "/" + INSTANCE_LOCK_FILE).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(InstanceLockTest, AnotherProcessFindsItHeldUntilItIsReleased) {
    {
        auto attempt = try_instance_lock(folder_);
        ASSERT_TRUE(std::holds_alternative<InstanceLock>(attempt.outcome));
        EXPECT_EQ(try_from_child(), 'H');
    }
    EXPECT_EQ(try_from_child(), 'L');
}

TEST_F(InstanceLockTest, HeldElsewhereNamesTheHolderAndTheSameFile) {
    const pid_t holder = holding_child();
    ASSERT_GT(holder, 0);
    auto attempt = try_instance_lock(folder_);
    const auto* held = std::get_if<HeldElsewhere>(&attempt.outcome);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->holder, holder);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    // The same file by another spelling of its folder has the same identity.
    auto mine = try_instance_lock(root_ + "/data/../data/app/");
    ASSERT_TRUE(std::holds_alternative<InstanceLock>(mine.outcome));
    EXPECT_EQ(std::get<InstanceLock>(mine.outcome).identity(), held->identity);
}

// What another process learns of a holder that marks itself quitting, and takes it back (a page kept it).
TEST_F(InstanceLockTest, AQuittingHolderIsStillHeldAndSaysSo) {
    auto attempt = try_instance_lock(folder_);
    auto* lock = std::get_if<InstanceLock>(&attempt.outcome);
    ASSERT_NE(lock, nullptr);
    for (const bool quitting : {true, false, true}) {
        ASSERT_TRUE(lock->mark_quitting(quitting));
        int result[2];
        ASSERT_EQ(pipe(result), 0);
        const pid_t child = fork();
        if (child == 0) {
            const auto seen = try_instance_lock(folder_);
            const auto* held = std::get_if<HeldElsewhere>(&seen.outcome);
            const char outcome = held == nullptr ? '?' : held->quitting ? 'Q' : 'H';
            (void)!write(result[1], &outcome, 1);
            _exit(0);
        }
        close(result[1]);
        char outcome = '-';
        (void)!read(result[0], &outcome, 1);
        close(result[0]);
        waitpid(child, nullptr, 0);
        EXPECT_EQ(outcome, quitting ? 'Q' : 'H') << "quitting " << quitting;
    }
}

TEST_F(InstanceLockTest, AKilledHolderLeavesNoLockBehind) {
    for (const int sig : {SIGKILL, SIGABRT, SIGSEGV}) {
        const pid_t holder = holding_child();
        ASSERT_GT(holder, 0);
        EXPECT_TRUE(std::holds_alternative<HeldElsewhere>(try_instance_lock(folder_).outcome));
        kill(holder, sig);
        waitpid(holder, nullptr, 0);
        EXPECT_TRUE(std::holds_alternative<InstanceLock>(try_instance_lock(folder_).outcome))
            << "signal " << sig;
    }
}

TEST_F(InstanceLockTest, AProgramTheHolderStartsDoesNotKeepTheLock) {
    const pid_t holder = holding_child("/bin/sleep");
    ASSERT_GT(holder, 0);
    // The holder is now /bin/sleep: the same process, without the lock's descriptor.
    EXPECT_TRUE(std::holds_alternative<InstanceLock>(try_instance_lock(folder_).outcome));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

TEST_F(InstanceLockTest, AFolderThatCannotBeMadeIsUnavailable) {
    ASSERT_TRUE(std::holds_alternative<InstanceLock>(try_instance_lock(root_ + "/plain").outcome));
    const std::string file = root_ + "/plain/" + INSTANCE_LOCK_FILE;
    for (const std::string& folder : {file, file + "/below"}) {
        const auto attempt = try_instance_lock(folder);
        const auto* unavailable = std::get_if<LockUnavailable>(&attempt.outcome);
        ASSERT_NE(unavailable, nullptr) << folder;
        EXPECT_NE(unavailable->description.find(folder), std::string::npos) << unavailable->description;
    }
}

// A later launch waits out one that is quitting: it gets the lock once the holder has ended.
TEST_F(InstanceLockTest, AWaitTakesTheLockOnceItsHolderHasEnded) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        auto attempt = try_instance_lock(folder_);
        (void)!write(ready[1], "x", 1);
        // Ends on its own a moment later, as a quitting instance does.
        usleep(300 * 1000);
        _exit(attempt.outcome.index() == 0 ? 0 : 1);
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    const auto attempt = wait_for_instance_lock(folder_, std::chrono::seconds(60));
    EXPECT_TRUE(std::holds_alternative<InstanceLock>(attempt.outcome));
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_EQ(status, 0) << "the holder had the lock";
}

TEST_F(InstanceLockTest, AWaitThatRunsOutGivesTheHolder) {
    const pid_t holder = holding_child();
    ASSERT_GT(holder, 0);
    const auto attempt = wait_for_instance_lock(folder_, std::chrono::milliseconds(200));
    const auto* held = std::get_if<HeldElsewhere>(&attempt.outcome);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->holder, holder);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

TEST_F(InstanceLockTest, AWaitEndsAtOnceWhenTheLockCannotBeTried) {
    ASSERT_TRUE(std::holds_alternative<InstanceLock>(try_instance_lock(root_ + "/plain").outcome));
    const auto attempt =
        wait_for_instance_lock(root_ + "/plain/" + INSTANCE_LOCK_FILE, std::chrono::hours(1));
    EXPECT_TRUE(std::holds_alternative<LockUnavailable>(attempt.outcome));
}

}  // namespace
}  // namespace toolkit::backend
