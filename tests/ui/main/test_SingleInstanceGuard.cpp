#include "ui/main/qmkSingleInstanceGuard.h"

#include "support/qmkTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace qmk::ui;

namespace {

// A first instance in a child process: it takes the lock, reports its result through a pipe
// and waits until it is killed.
class FirstInstance {
public:
    explicit FirstInstance(const std::filesystem::path& lockFile) {
        int channel[2];
        if (::pipe(channel) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(channel[0]);
            const char acquired =
                AcquireInstanceLock(lockFile) == TInstanceLockResult::Acquired ? 'y' : 'n';
            [[maybe_unused]] const auto written = ::write(channel[1], &acquired, 1);
            for (;;) {
                ::pause();
            }
        }
        ::close(channel[1]);
        char answer = 0;
        if (pid_ > 0 && ::read(channel[0], &answer, 1) == 1) {
            acquired_ = answer == 'y';
        }
        ::close(channel[0]);
    }
    ~FirstInstance() { Crash(); }

    bool Acquired() const { return acquired_; }
    // Ends the process without any clean-up of its own, as a crash does.
    void Crash() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool acquired_ = false;
};

} // namespace

TEST(SingleInstanceGuard, SecondInstanceIsRefusedUntilTheFirstHasGone) {
    qmk::test::TempDir folder;
    const auto lockFile = folder / "Quenmark9374681773048373.lock";
    FirstInstance first(lockFile);
    ASSERT_TRUE(first.Acquired());

    EXPECT_EQ(AcquireInstanceLock(lockFile), TInstanceLockResult::AlreadyRunning);

    first.Crash();
    EXPECT_EQ(AcquireInstanceLock(lockFile), TInstanceLockResult::Acquired);
}

TEST(SingleInstanceGuard, ALockThatCannotBeMadeIsReportedAsSuch) {
    qmk::test::TempDir folder;
    EXPECT_EQ(AcquireInstanceLock(folder / "missing" / "x.lock"),
              TInstanceLockResult::CannotCreate);
    EXPECT_EQ(AcquireInstanceLock({}), TInstanceLockResult::CannotCreate);
}

TEST(SingleInstanceGuard, LockFileLivesInTheUsersRuntimeFolder) {
    qmk::test::TempDir folder;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    EXPECT_EQ(DefaultInstanceLockFile(), folder / "Quenmark9374681773048373.lock");
    ::unsetenv("XDG_RUNTIME_DIR");
    const auto fallback = DefaultInstanceLockFile();
    EXPECT_EQ(fallback.parent_path().filename().string(), "quenmark-" + std::to_string(::getuid()));
    if (saved) {
        ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    }
}

TEST(SingleInstanceGuard, MessagesKeepTheirSeparatorsAndEndInTheSupportAddress) {
    EXPECT_EQ(InstanceAlreadyRunningMessage(),
              "Quenmark is already running.\r\rOnly a single copy of Quenmark is permitted to "
              "run at any one time.\r\rPlease close the existing instance of the program before "
              "trying to run up a new copy of the software.");
    EXPECT_EQ(InstanceLaunchProblemMessage(),
              "There was a problem launching Quenmark.\r\rIf this message continues to appear "
              "then contact support@quenmark.example.");
}
