#include "ui/main/qmkSingleInstanceGuard.h"

#include "support/qmkTestSupport.h"

#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <thread>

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

// Sets (or, with nullptr, unsets) an environment variable for its lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* saved = std::getenv(name)) {
            saved_ = saved;
            hadOne_ = true;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (hadOne_) {
            ::setenv(name_, saved_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::string saved_;
    bool hadOne_ = false;
};

// Points the runtime folder at a folder of the test's own for its lifetime.
class ScopedRuntimeFolder : public ScopedVariable {
public:
    explicit ScopedRuntimeFolder(const std::filesystem::path& folder)
        : ScopedVariable("XDG_RUNTIME_DIR", folder.c_str()) {}
};

unsigned ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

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

// With no runtime folder the lock lives in <tmp>/quenmark-<uid>; a folder of that name that is
// not this user's private one (made first by another user, or open to others) is passed over for
// the user's cache folder, and when that cannot be used either the message says which folders
// and why.
TEST(SingleInstanceGuard, AFolderThatIsNotOursIsPassedOverOrNamed) {
    const std::string own = "quenmark-" + std::to_string(::getuid());
    struct Case {
        const char* Name;
        std::function<void(const std::filesystem::path& Folder)> Prepare;
        bool InTemporary;    // else in the cache folder
        const char* Problem; // in the message when no folder can be used; nullptr: one can
    };
    const Case cases[] = {
        {"missing: made private", [](const std::filesystem::path&) {}, true, nullptr},
        {"ours and readable by others: made private",
         [](const std::filesystem::path& folder) { ::mkdir(folder.c_str(), 0755); }, true, nullptr},
        {"writable by others",
         [](const std::filesystem::path& folder) {
             ::mkdir(folder.c_str(), 0700);
             ::chmod(folder.c_str(), 0777);
         },
         false, "can be changed by other users (mode 0777)"},
        {"a link to another folder",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directory(folder.parent_path() / "elsewhere");
             std::filesystem::create_directory_symlink(folder.parent_path() / "elsewhere", folder);
         },
         false, "is not a folder"},
        {"another user's",
         [](const std::filesystem::path& folder) {
             ::mkdir(folder.c_str(), 0700);
             if (::getuid() == 0) {
                 EXPECT_EQ(::chown(folder.c_str(), 12345, 12345), 0);
             }
         },
         false, "belongs to another user (user id 12345)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        if (std::string(test.Name) == "another user's" && ::getuid() != 0) {
            continue; // only the superuser can give a folder away
        }
        qmk::test::TempDir root;
        std::filesystem::create_directory(root / "tmp");
        const ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
        const ScopedVariable temporary("TMPDIR", (root / "tmp").c_str());
        const ScopedVariable cache("XDG_CACHE_HOME", (root / "cache").c_str());
        const std::filesystem::path inTemporary = root / "tmp" / own;
        const std::filesystem::path inCache = root / "cache" / "quenmark";
        test.Prepare(inTemporary);

        const std::filesystem::path folder = test.InTemporary ? inTemporary : inCache;
        EXPECT_EQ(DefaultInstanceLockFile(), folder / "Quenmark9374681773048373.lock");
        EXPECT_EQ(ModeOf(folder), 0700u);
        std::vector<std::string> shown;
        EXPECT_FALSE(IsApplicationAlreadyRunning(
            [&shown](const std::string& text) { shown.push_back(text); }));
        EXPECT_TRUE(shown.empty());
        if (test.Problem == nullptr) {
            continue;
        }
        // The cache folder open to others too: nowhere to go, and the message says why.
        qmk::test::TempDir other;
        const ScopedVariable otherCache("XDG_CACHE_HOME", other.path().c_str());
        ::mkdir((other / "quenmark").c_str(), 0700);
        ::chmod((other / "quenmark").c_str(), 0757);
        EXPECT_TRUE(FindInstanceLockFile().LockFile.empty());
        EXPECT_TRUE(IsApplicationAlreadyRunning(
            [&shown](const std::string& text) { shown.push_back(text); }));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], InstanceLaunchProblemMessage(
                                "The folder \"" + inTemporary.string() + "\" " + test.Problem +
                                ".\rThe folder \"" + (other / "quenmark").string() +
                                "\" can be changed by other users (mode 0757)."));
    }
}

// A start with a file, while the program runs, hands the file over and ends with success.
TEST(SingleInstanceGuard, ASecondStartThatHandsItsFileOverEndsWithSuccess) {
    qmk::test::TempDir folder;
    const ScopedRuntimeFolder runtime(folder.path());
    FirstInstance first(DefaultInstanceLockFile());
    ASSERT_TRUE(first.Acquired());
    QStringList received;
    const TInstanceFileReceiver receiver(InstanceSocketFile(DefaultInstanceLockFile()),
                                         [&received](const QString& file) { received << file; });
    ASSERT_TRUE(receiver.IsListening());

    QProcess start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(folder.path()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    start.setProcessEnvironment(environment);
    const QString file = QString::fromStdString((folder / "line.qmkp").string());
    start.start(QStringLiteral(QMK_PROGRAM), {file});
    // The receiver answers from this event loop.
    const bool ended =
        QTest::qWaitFor([&] { return start.state() == QProcess::NotRunning; }, 60000);
    if (!ended) {
        start.kill();
        start.waitForFinished();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.exitCode(), 0);
    QTRY_COMPARE(received, QStringList{file});
}

namespace {

int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir) != nullptr) {
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

} // namespace

// Clients that connect and never speak are held only for a while and only so many at once:
// a real start still gets through, and once they are dropped the descriptors are back.
TEST(SingleInstanceGuard, IdleClientsAreDroppedAndTheirNumberCapped) {
    qmk::test::TempDir folder;
    const std::filesystem::path socket = folder / "instance.socket";
    QStringList received;
    const TInstanceFileReceiver receiver(
        socket, [&received](const QString& file) { received << file; }, 200, 8);
    ASSERT_TRUE(receiver.IsListening());
    const int before = OpenDescriptors();

    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 300; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(QString::fromStdString(socket.string()));
        QCoreApplication::processEvents();
        EXPECT_LE(receiver.ConnectionCount(), 8);
    }
    QTest::qWait(0);
    EXPECT_LE(receiver.ConnectionCount(), 8);

    // While the idle ones keep coming, a start that speaks is answered.
    bool handed = false;
    std::thread secondStart([&] {
        handed = HandFileToRunningInstance(socket, QStringLiteral("/data/line.qmkp"), 5000);
    });
    for (int i = 0; i < 20; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(QString::fromStdString(socket.string()));
        QTest::qWait(1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(received, QStringList{QStringLiteral("/data/line.qmkp")}, 10000);
    secondStart.join();
    EXPECT_TRUE(handed);

    // Every idle client is cut off in the end, and closes its end.
    QTRY_COMPARE_WITH_TIMEOUT(receiver.ConnectionCount(), 0, 10000);
    for (const auto& client : idle) {
        QTRY_COMPARE_WITH_TIMEOUT(client->state(), QLocalSocket::UnconnectedState, 10000);
    }
    idle.clear();
    QTest::qWait(0);
    EXPECT_LE(OpenDescriptors(), before + 2);
}
