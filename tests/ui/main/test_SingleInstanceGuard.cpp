#include "ui/main/qmkSingleInstanceGuard.h"

#include "calculation/qmkClassCalculation.h"
#include "support/qmkTestSupport.h"

#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace qmk::ui;

namespace qmk::ui {
// Messages show the results by name.
void PrintTo(THandOverResult result, std::ostream* out) {
    *out << (result == THandOverResult::Taken          ? "Taken"
             : result == THandOverResult::NotListening ? "NotListening"
             : result == THandOverResult::Closing      ? "Closing"
                                                       : "Failed");
}
} // namespace qmk::ui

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
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // gone with a test that fails hard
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

std::string ModeText(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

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
    EXPECT_EQ(InstanceAlreadyRunningMessage("/data/line.qmkp"),
              "Quenmark is already running.\r\rThe file \"/data/line.qmkp\" could not be handed "
              "over to it and has not been opened.\r\rOnly a single copy of Quenmark is permitted "
              "to run at any one time.\r\rPlease close the existing instance of the program "
              "before trying to run up a new copy of the software.");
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

// A folder that others of its group may write into (mode 0770, or an access list that lets
// another user write, which shows in the group bits) is not private: neither the runtime folder
// nor the temporary one is used, and neither is changed.
TEST(SingleInstanceGuard, ALockFolderThatOthersOfItsGroupCanWriteIsNotUsed) {
    const std::string own = "quenmark-" + std::to_string(::getuid());
    for (const mode_t mode : {0770u, 0730u, 0720u}) {
        SCOPED_TRACE(ModeText(mode));
        qmk::test::TempDir root;
        std::filesystem::create_directory(root / "tmp");
        const ScopedVariable temporary("TMPDIR", (root / "tmp").c_str());
        const ScopedVariable cache("XDG_CACHE_HOME", (root / "cache").c_str());
        const std::filesystem::path inRuntime = root / "runtime";
        const std::filesystem::path inTemporary = root / "tmp" / own;
        for (const auto& folder : {inRuntime, inTemporary}) {
            ::mkdir(folder.c_str(), 0700);
            ::chmod(folder.c_str(), mode);
        }
        {
            const ScopedVariable runtime("XDG_RUNTIME_DIR", inRuntime.c_str());
            const TInstanceLockPlace place = FindInstanceLockFile();
            EXPECT_EQ(place.LockFile,
                      root / "cache" / "quenmark" / "Quenmark9374681773048373.lock");
            EXPECT_EQ(place.Problem, "");
        }
        // The cache folder open to others too: nowhere to go, and the message says why.
        ::mkdir((root / "cache" / "quenmark").c_str(), 0700);
        ::chmod((root / "cache" / "quenmark").c_str(), 0777);
        const ScopedVariable runtime("XDG_RUNTIME_DIR", inRuntime.c_str());
        const TInstanceLockPlace place = FindInstanceLockFile();
        EXPECT_TRUE(place.LockFile.empty());
        const std::string problem = "can be changed by other users (mode " + ModeText(mode) + ").";
        EXPECT_EQ(place.Problem, "The folder \"" + inRuntime.string() + "\" " + problem +
                                     "\rThe folder \"" + inTemporary.string() + "\" " + problem +
                                     "\rThe folder \"" + (root / "cache" / "quenmark").string() +
                                     "\" can be changed by other users (mode 0777).");
        EXPECT_EQ(ModeOf(inRuntime), mode);
        EXPECT_EQ(ModeOf(inTemporary), mode);
    }
}

// The runtime folder is the desktop's: used when it is this user's folder that nobody else may
// change, as it is (not made, its mode never changed), and passed over otherwise.
TEST(SingleInstanceGuard, TheRuntimeFolderIsUsedOnlyWhenPrivateAndIsLeftAsItIs) {
    struct Case {
        const char* Name;
        std::function<std::filesystem::path(const std::filesystem::path& Root)> Prepare;
        bool Used;
        unsigned Mode; // the folder's mode afterwards; 0: not checked
    };
    const auto folderOfMode = [](mode_t mode) {
        return [mode](const std::filesystem::path& root) {
            ::mkdir((root / "runtime").c_str(), 0700);
            ::chmod((root / "runtime").c_str(), mode);
            return root / "runtime";
        };
    };
    const Case cases[] = {
        {"private", folderOfMode(0700), true, 0700},
        {"readable by others", folderOfMode(0755), true, 0755},
        {"writable by others", folderOfMode(0707), false, 0707},
        {"writable by others, sticky", folderOfMode(01703), false, 01703},
        {"another user's",
         [](const std::filesystem::path& root) {
             if (::getuid() != 0) {
                 return std::filesystem::path("/"); // the superuser's
             }
             ::mkdir((root / "runtime").c_str(), 0700);
             EXPECT_EQ(::chown((root / "runtime").c_str(), 12345, 12345), 0);
             return root / "runtime";
         },
         false, 0},
        {"a link to a private folder",
         [](const std::filesystem::path& root) {
             ::mkdir((root / "private").c_str(), 0700);
             std::filesystem::create_directory_symlink(root / "private", root / "runtime");
             return root / "runtime";
         },
         false, 0},
        {"a file",
         [](const std::filesystem::path& root) {
             qmk::test::WriteFileText(root / "runtime", "");
             return root / "runtime";
         },
         false, 0},
        {"missing", [](const std::filesystem::path& root) { return root / "runtime"; }, false, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        qmk::test::TempDir root;
        std::filesystem::create_directory(root / "tmp");
        const ScopedVariable temporary("TMPDIR", (root / "tmp").c_str());
        const ScopedVariable cache("XDG_CACHE_HOME", (root / "cache").c_str());
        const std::filesystem::path folder = test.Prepare(root.path());
        const ScopedVariable runtime("XDG_RUNTIME_DIR", folder.c_str());
        const std::filesystem::path expected =
            test.Used ? folder : root / "tmp" / ("quenmark-" + std::to_string(::getuid()));
        EXPECT_EQ(DefaultInstanceLockFile(), expected / "Quenmark9374681773048373.lock");
        if (test.Mode != 0) {
            EXPECT_EQ(ModeOf(folder), test.Mode);
        }
        if (std::string(test.Name) == "missing") {
            EXPECT_FALSE(std::filesystem::exists(folder));
        }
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == QStringList{file}; }, 5000))
        << received.join(QStringLiteral(", ")).toStdString();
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
        handed = HandFileToRunningInstance(socket, QStringLiteral("/data/line.qmkp"), 5000) ==
                 THandOverResult::Taken;
    });
    for (int i = 0; i < 20; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(QString::fromStdString(socket.string()));
        QTest::qWait(1);
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return received == QStringList{QStringLiteral("/data/line.qmkp")}; }, 10000))
        << received.join(QStringLiteral(", ")).toStdString();
    secondStart.join();
    EXPECT_TRUE(handed);

    // Every idle client is cut off in the end, and closes its end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return receiver.ConnectionCount() == 0; }, 10000));
    for (const auto& client : idle) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return client->state() == QLocalSocket::UnconnectedState; }, 10000));
    }
    idle.clear();
    QTest::qWait(0);
    EXPECT_LE(OpenDescriptors(), before + 2);
}

// A start with a file that finds the lock taken and nobody to take its file: it tries again while
// nobody listens or the program is closing, up to its bound, and its message names the file; a
// start without a file is told at once; a start whose first instance ends meanwhile (killed while
// closing, too) takes the lock and goes on with its file.
TEST(SingleInstanceGuard, AStartThatCannotHandItsFileOverNamesIt) {
    const std::string file = "/data/line.qmkp";
    struct Case {
        const char* Name;
        std::string File;
        THandOverResult Answer; // every attempt's
        int EndFirstAtPause;    // 0: the first instance keeps running
        int Attempts;
        bool Stop;
        std::string Message; // empty: none shown
    };
    const Case cases[] = {
        {"nobody ever listens", file, THandOverResult::NotListening, 0, HandOverAttempts, true,
         InstanceAlreadyRunningMessage(file)},
        {"the running program did not take it", file, THandOverResult::Failed, 0, 1, true,
         InstanceAlreadyRunningMessage(file)},
        {"no file", "", THandOverResult::NotListening, 0, 0, true, InstanceAlreadyRunningMessage()},
        {"the first instance ends meanwhile", file, THandOverResult::NotListening, 3, 3, false, ""},
        {"the running program is closing and ends meanwhile", file, THandOverResult::Closing, 3, 3,
         false, ""},
        {"the running program is closing and never ends", file, THandOverResult::Closing, 0,
         HandOverAttempts, true, InstanceAlreadyRunningMessage(file)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        qmk::test::TempDir folder;
        const ScopedRuntimeFolder runtime(folder.path());
        FirstInstance first(DefaultInstanceLockFile());
        ASSERT_TRUE(first.Acquired());
        int attempts = 0;
        int pauses = 0;
        std::vector<std::string> shown;
        const bool stop = IsApplicationAlreadyRunning(
            [&shown](const std::string& text) { shown.push_back(text); }, test.File,
            [&](const std::string& name) {
                EXPECT_EQ(name, test.File);
                ++attempts;
                return test.Answer;
            },
            [&] {
                if (++pauses == test.EndFirstAtPause) {
                    first.Crash();
                }
            });
        EXPECT_EQ(stop, test.Stop);
        EXPECT_EQ(attempts, test.Attempts);
        EXPECT_EQ(shown, test.Message.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{test.Message});
        if (!test.Stop) {
            // This process holds the lock now.
            EXPECT_EQ(AcquireInstanceLock(DefaultInstanceLockFile()),
                      TInstanceLockResult::AlreadyRunning);
        }
    }
}

namespace {

// A socket file as a program that crashed leaves it: bound once, nobody listening.
void LeaveStaleSocket(const std::filesystem::path& file) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, file.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

} // namespace

// Nobody listening (no socket file, or one left by a crash) is told apart from a program that
// listens: only its "ok" is a file taken, however many times it says "wait" first; a program
// that is closing, or hangs up unanswered (it ended, or was killed), is worth waiting for; one
// that answers something else, or nothing in time, did not take the file.
TEST(SingleInstanceGuard, AHandOverTellsNobodyListeningFromARefusal) {
    qmk::test::TempDir folder;
    const std::filesystem::path missing = folder / "missing.socket";
    const std::filesystem::path stale = folder / "stale.socket";
    LeaveStaleSocket(stale);
    ASSERT_TRUE(std::filesystem::is_socket(stale));
    // Programs that listen and answer every start with these lines, then hang up (an answer
    // without its line feed: one that never comes whole).
    const std::pair<const char*, QByteArray> programs[] = {
        {"hangs-up", ""},
        {"closing", "closing\n"},
        {"waits-then-takes", "wait\nwait\nok\n"},
        {"waits-then-closes", "wait\nclosing\n"},
        {"waits-then-hangs-up", "wait\n"},
        {"answers-otherwise", "no\n"},
    };
    std::vector<std::unique_ptr<QLocalServer>> servers;
    for (const auto& [name, answer] : programs) {
        servers.push_back(std::make_unique<QLocalServer>());
        QLocalServer* server = servers.back().get();
        ASSERT_TRUE(server->listen(QString::fromStdString((folder / name).string())));
        QObject::connect(server, &QLocalServer::newConnection, [server, answer = answer] {
            while (QLocalSocket* connection = server->nextPendingConnection()) {
                QObject::connect(connection, &QLocalSocket::readyRead, [connection, answer] {
                    if (connection->canReadLine()) {
                        connection->write(answer);
                        connection->disconnectFromServer();
                    }
                });
                QObject::connect(connection, &QLocalSocket::disconnected, connection,
                                 &QObject::deleteLater);
            }
        });
    }
    // One that listens and never says a word (a hung program).
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(QString::fromStdString((folder / "silent").string())));
    const std::pair<std::filesystem::path, THandOverResult> cases[] = {
        {missing, THandOverResult::NotListening},
        {stale, THandOverResult::NotListening},
        {folder / "hangs-up", THandOverResult::Closing},
        {folder / "closing", THandOverResult::Closing},
        {folder / "waits-then-takes", THandOverResult::Taken},
        {folder / "waits-then-closes", THandOverResult::Closing},
        {folder / "waits-then-hangs-up", THandOverResult::Closing},
        {folder / "answers-otherwise", THandOverResult::Failed},
        {folder / "silent", THandOverResult::Failed},
    };
    for (const auto& [socket, expected] : cases) {
        SCOPED_TRACE(socket.filename().string());
        std::atomic<bool> done = false;
        THandOverResult result = THandOverResult::Taken;
        std::thread secondStart([&, socket = socket] {
            // The silent one is waited for a short while only.
            const int timeout = socket.filename() == "silent" ? 500 : 20000;
            result = HandFileToRunningInstance(socket, QStringLiteral("/data/line.qmkp"), timeout);
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 20000));
        secondStart.join();
        EXPECT_EQ(result, expected);
    }
}

// The first start takes the lock before it listens: a second start with a file in between finds
// nobody listening, tries again until the first listens, and hands its file over.
TEST(SingleInstanceGuard, AStartBeforeTheFirstListensWaitsAndHandsItsFileOver) {
    qmk::test::TempDir folder;
    const ScopedRuntimeFolder runtime(folder.path());
    FirstInstance first(DefaultInstanceLockFile());
    ASSERT_TRUE(first.Acquired());
    const std::filesystem::path socket = InstanceSocketFile(DefaultInstanceLockFile());
    const std::string file = (folder / "line.qmkp").string();

    // The first listens once the second has found nobody there twice (and a socket file left
    // by a crash the second time).
    std::mutex mutex;
    std::condition_variable changed;
    int pauses = 0;
    bool listening = false;
    bool ended = false;
    std::vector<THandOverResult> attempts;
    std::vector<std::string> shown;
    bool stop = false;
    std::thread secondStart([&] {
        stop = IsApplicationAlreadyRunning(
            [&shown](const std::string& text) { shown.push_back(text); }, file,
            [&](const std::string& name) {
                attempts.push_back(HandFileToRunningInstance(socket, QString::fromStdString(name)));
                return attempts.back();
            },
            [&] {
                std::unique_lock lock(mutex);
                if (++pauses == 1) {
                    LeaveStaleSocket(socket);
                }
                changed.notify_all();
                changed.wait_for(lock, std::chrono::seconds(60),
                                 [&] { return pauses < 2 || listening; });
            });
        const std::lock_guard lock(mutex);
        ended = true;
        changed.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return pauses >= 2 || ended; });
    }
    QStringList received;
    const TInstanceFileReceiver receiver(socket,
                                         [&received](const QString& name) { received << name; });
    EXPECT_TRUE(receiver.IsListening());
    {
        const std::lock_guard lock(mutex);
        listening = true;
        changed.notify_all();
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return received == QStringList{QString::fromStdString(file)}; }, 20000))
        << received.join(QStringLiteral(", ")).toStdString();
    secondStart.join();
    EXPECT_TRUE(stop);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(attempts, (std::vector<THandOverResult>{THandOverResult::NotListening,
                                                      THandOverResult::NotListening,
                                                      THandOverResult::Taken}));
}

// A real start with a file while the program that holds the lock is closing (here one that
// refuses every file as a closing program does): it is not told that its file was taken; it
// waits for that program to end, then takes the lock and becomes the program with its file.
TEST(SingleInstanceGuard, AStartWhileTheProgramClosesBecomesTheProgramOnceItHasEnded) {
    qmk::test::TempDir folder;
    const ScopedRuntimeFolder runtime(folder.path());
    const std::filesystem::path lockFile = DefaultInstanceLockFile();
    auto first = std::make_unique<FirstInstance>(lockFile);
    ASSERT_TRUE(first->Acquired());
    const std::filesystem::path socket = InstanceSocketFile(lockFile);
    // A file that opens without a word, so that nothing keeps the new program waiting.
    const std::filesystem::path file = folder / "line.qmkp";
    TCalculation(CalculationFindPressure).SaveToFile(file.string());
    QStringList opened;
    int refused = 0;
    auto receiver = std::make_unique<TInstanceFileReceiver>(
        socket, [&opened](const QString& name) { opened << name; });
    receiver->SetIntake([&refused] {
        ++refused;
        return TStartFileIntake::Closing;
    });

    QProcess start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(folder.path()));
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       QString::fromStdString((folder / "data").string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    start.setProcessEnvironment(environment);
    start.start(QStringLiteral(QMK_PROGRAM), {QString::fromStdString(file.string())});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return refused > 0 || start.state() == QProcess::NotRunning; }, 60000));
    // The first program ends: its socket goes, then its lock.
    receiver.reset();
    first->Crash();
    // The start has become the program: it listens (only the holder of the lock does).
    const auto listening = [&socket] {
        QLocalSocket probe;
        probe.connectToServer(QString::fromStdString(socket.string()));
        return probe.waitForConnected(1000);
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return start.state() == QProcess::NotRunning || listening(); }, 60000));
    EXPECT_EQ(start.state(), QProcess::Running)
        << "ended with " << start.exitCode() << ": " << start.readAllStandardError().toStdString();
    EXPECT_EQ(AcquireInstanceLock(lockFile), TInstanceLockResult::AlreadyRunning);
    EXPECT_TRUE(opened.isEmpty());
    start.kill();
    start.waitForFinished();
}

// A later start whose file comes while the program opens the file of an earlier one, an open
// that asks the user first (in a dialog of its own, here for three times as long as a start
// waits for a line), hears all along that the program is alive: it does not give up, and its
// file is opened once that open has ended.
TEST(SingleInstanceGuard, AFileThatComesWhileAnotherOpensWaitsForThatOpen) {
    qmk::test::TempDir folder;
    const std::filesystem::path socket = folder / "instance.socket";
    constexpr int LineTimeout = 400; // how long the second start waits for each line
    const QString first = QStringLiteral("/data/first.qmkp");
    const QString second = QStringLiteral("/data/second.qmkp");
    std::atomic<bool> secondDone = false;
    THandOverResult secondResult = THandOverResult::Failed;
    std::thread secondStart;
    QStringList opened;
    TInstanceFileReceiver receiver(socket, [&](const QString& file) {
        opened << file;
        if (file == first) {
            // The question's own event loop, while the second start hands its file over.
            secondStart = std::thread([&] {
                secondResult = HandFileToRunningInstance(socket, second, LineTimeout);
                secondDone = true;
            });
            [[maybe_unused]] const bool given =
                QTest::qWaitFor([&] { return secondDone.load(); }, 3 * LineTimeout);
        }
    });
    receiver.SetIntake([] { return TStartFileIntake::Open; }, {}, 20);
    ASSERT_TRUE(receiver.IsListening());

    std::atomic<bool> firstDone = false;
    THandOverResult firstResult = THandOverResult::Failed;
    std::thread firstStart([&] {
        firstResult = HandFileToRunningInstance(socket, first, 20000);
        firstDone = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstDone.load() && secondDone.load(); }, 20000));
    firstStart.join();
    if (secondStart.joinable()) {
        secondStart.join();
    }
    EXPECT_EQ(firstResult, THandOverResult::Taken);
    EXPECT_EQ(secondResult, THandOverResult::Taken);
    EXPECT_EQ(opened.join(QStringLiteral(", ")).toStdString(),
              "/data/first.qmkp, /data/second.qmkp");
}
