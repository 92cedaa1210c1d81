#include "ui/main/qmkSingleInstanceGuard.h"

#include "support/qmkTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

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

// Points the runtime folder at a folder of the test's own for its lifetime.
class ScopedRuntimeFolder {
public:
    explicit ScopedRuntimeFolder(const std::filesystem::path& folder) {
        if (const char* saved = std::getenv("XDG_RUNTIME_DIR")) {
            saved_ = saved;
            hadOne_ = true;
        }
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~ScopedRuntimeFolder() {
        if (hadOne_) {
            ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

private:
    std::string saved_;
    bool hadOne_ = false;
};

} // namespace

TEST(SingleInstanceGuard, SecondInstanceIsRefusedUntilTheFirstHasGone) {
    qmk::test::TempDir folder;
    const ScopedRuntimeFolder runtime(folder.path());
    FirstInstance first(DefaultInstanceLockFile());
    ASSERT_TRUE(first.Acquired());

    std::vector<std::string> shown;
    const auto show = [&shown](const std::string& text) { shown.push_back(text); };
    EXPECT_TRUE(IsApplicationAlreadyRunning(show));
    EXPECT_EQ(shown, std::vector<std::string>{InstanceAlreadyRunningMessage()});

    first.Crash();
    shown.clear();
    EXPECT_FALSE(IsApplicationAlreadyRunning(show));
    EXPECT_TRUE(shown.empty());
    // This process holds it now.
    EXPECT_EQ(AcquireInstanceLock(DefaultInstanceLockFile()), TInstanceLockResult::AlreadyRunning);
}

TEST(SingleInstanceGuard, ALockThatCannotBeMadeIsReportedAsSuch) {
    qmk::test::TempDir folder;
    EXPECT_EQ(AcquireInstanceLock(folder / "missing" / "x.lock"),
              TInstanceLockResult::CannotCreate);
    EXPECT_EQ(AcquireInstanceLock({}), TInstanceLockResult::CannotCreate);
}

TEST(SingleInstanceGuard, LockFileLivesInTheUsersRuntimeFolder) {
    qmk::test::TempDir folder;
    {
        const ScopedRuntimeFolder runtime(folder.path());
        EXPECT_EQ(DefaultInstanceLockFile(), folder / "Quenmark9374681773048373.lock");
    }
    const ScopedRuntimeFolder runtime("");
    EXPECT_EQ(DefaultInstanceLockFile().parent_path().filename().string(),
              "quenmark-" + std::to_string(::getuid()));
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
