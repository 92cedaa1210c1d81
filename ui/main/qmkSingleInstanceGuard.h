// The guard against a second copy of the program for the same user: an exclusive lock on a
// file in the user's runtime folder, held until the process ends. The kernel drops the lock
// when the process goes, however it ends, so a crashed instance never blocks the next start.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace qmk::ui {

// The name the lock is known by.
inline constexpr const char* InstanceMutexName = "Quenmark9374681773048373";

enum class TInstanceLockResult {
    Acquired,       // this process holds the lock until it ends
    AlreadyRunning, // another process holds it
    CannotCreate,   // the lock file could not be opened or locked
};

// Where the lock file is, or why there is no place for it.
struct TInstanceLockPlace {
    std::filesystem::path LockFile; // empty when no folder could be used
    std::string Problem;            // then: each folder tried and what is wrong with it
};

// The lock file: the name above in the first private folder of this user's of
//   $XDG_RUNTIME_DIR (when set and not empty),
//   <temporary folder>/quenmark-<uid>,
//   $XDG_CACHE_HOME/quenmark (~/.cache/quenmark when that variable is unset or empty).
// A folder is private when it is a folder (not a link), this user's and no other user may change
// it: a folder that another user made first, or that others may write into, is passed over, as
// anything in it could be theirs. The last two are made when missing (mode 0700), and one of
// them that is this user's and only readable by others is made private.
TInstanceLockPlace FindInstanceLockFile();
// FindInstanceLockFile's lock file (empty when there is none).
std::filesystem::path DefaultInstanceLockFile();

// Opens (creating when needed) and locks the file without waiting. On success the descriptor
// stays open, and the lock held, for the rest of the process. Child processes do not inherit it.
// When the file could not be opened or locked, Error (when given) receives errno.
TInstanceLockResult AcquireInstanceLock(const std::filesystem::path& LockFile,
                                        int* Error = nullptr);

// The local socket beside the lock file ("<name>.socket" in its folder), over which a second
// start hands its file to the running program.
std::filesystem::path InstanceSocketFile(const std::filesystem::path& LockFile);

// What the running program does with a file that a later start hands it, at the moment.
enum class TStartFileIntake {
    Open,    // it opens the file now
    Wait,    // it cannot yet (one of its dialogs is open, the quit question among them)
    Closing, // it is closing and opens no more files
};

// The running program's end of that socket. Each start that connects sends one file's full name
// (UTF-8, ending in a line feed) and is answered, a line each:
//   "ok"      the program opens the file: OpenFile is called with it as the answer goes;
//   "wait"    again and again (every WaitTickMilliseconds) while the program cannot open it yet;
//   "closing" the program is closing, or ending, and will not open it.
// Intake tells which; without one every file is opened at once. When the receiver goes (the
// program ends) the starts still waiting are told "closing". Listening replaces a socket file
// left by an instance that crashed (only the holder of the lock listens). A socket that cannot
// be made leaves the program as it was without it.
//
// A client that has not sent its name within IdleMilliseconds is dropped, and at most
// MaxConnections such are held at once: a further one drops the oldest, so that clients that
// never speak cannot use up the program's descriptors nor keep a real start out for long.
class TInstanceFileReceiver {
public:
    static constexpr int DefaultIdleMilliseconds = 5000;
    static constexpr int DefaultMaxConnections = 8;
    static constexpr int DefaultWaitTickMilliseconds = 250;

    TInstanceFileReceiver(const std::filesystem::path& SocketFile,
                          std::function<void(const QString& File)> OpenFile,
                          int IdleMilliseconds = DefaultIdleMilliseconds,
                          int MaxConnections = DefaultMaxConnections);
    ~TInstanceFileReceiver();
    TInstanceFileReceiver(const TInstanceFileReceiver&) = delete;
    TInstanceFileReceiver& operator=(const TInstanceFileReceiver&) = delete;
    bool IsListening() const;
    // The clients held now: those that have not spoken yet and those whose file waits.
    int ConnectionCount() const;
    // The files that wait for the program to be able to open them.
    int WaitingCount() const;

    // Intake is asked when a file arrives and at every tick while one waits; FileWaits (when
    // given) is called when a file that has to wait arrives.
    void SetIntake(std::function<TStartFileIntake()> Intake, std::function<void()> FileWaits = {},
                   int WaitTickMilliseconds = DefaultWaitTickMilliseconds);
    // Answers the files that wait, in the order they came, as Intake says now.
    void Serve();

private:
    struct TWaitingFile {
        QLocalSocket* Connection;
        QString File;
    };
    void Accept(QLocalSocket* Connection);
    void Receive(QLocalSocket* Connection);
    void Drop(QLocalSocket* Connection);
    void Answer(QLocalSocket* Connection, const char* Line);
    void Tick();

    std::unique_ptr<QLocalServer> server_;
    std::function<void(const QString&)> openFile_;
    std::function<TStartFileIntake()> intake_;
    std::function<void()> fileWaits_;
    int idleMilliseconds_;
    int maxConnections_;
    std::vector<QLocalSocket*> connections_; // that have not spoken yet, oldest first
    std::vector<TWaitingFile> waiting_;      // in the order they came
    QTimer* waitTick_ = nullptr;
    bool serving_ = false;
};

// How one attempt to hand a file to the running program went.
enum class THandOverResult {
    Taken,        // the running program opens the file
    NotListening, // nobody listens on the socket (yet: the running program may still be starting)
    Closing,      // the program that listened is closing, or ended the connection unanswered
                  // (it ended, or was killed): it will not open the file
    Failed,       // the file could not be sent, or the program that listens did not answer
};

// The second start's end: sends File to the program listening on SocketFile and waits for the
// answer, for as long as the program answers "wait", and at most TimeoutMs for each line.
THandOverResult HandFileToRunningInstance(const std::filesystem::path& SocketFile,
                                          const QString& File, int TimeoutMs = 5000);

// A start with a file that finds the lock taken tries to hand its file over this many times, with
// a pause of this length between attempts: the running program takes the lock before it listens,
// and a start just after it finds nobody listening yet; a program that is closing holds the lock
// until it has ended.
inline constexpr int HandOverAttempts = 100;
inline constexpr int HandOverPauseMilliseconds = 50;

// The messages, translated, with CR CR between sentences; the launch problem with its cause
// (when known) after the first sentence; the already-running message with the file that the
// start could not hand over (when it had one) after the first sentence.
std::string InstanceLaunchProblemMessage(const std::string& Cause = {});
std::string InstanceAlreadyRunningMessage(const std::string& File = {});

} // namespace qmk::ui

// True when the program must stop: another instance of this user runs, or the lock cannot be
// made; the reason has then been shown through ShowMessage, which waits for the user (for a lock
// that cannot be made, with the folders and what keeps each from use). False when start-up may
// go on. Called once, by the main block, before any window exists.
//
// When another instance runs and the start has a file (StartFile, its full name in UTF-8, not
// empty), HandOver is asked to hand it over; nothing is shown when the running instance took it.
// While nobody listens yet, or the program that holds the lock is closing, HandOver is asked
// again after Pause (by default a sleep of HandOverPauseMilliseconds), up to HandOverAttempts
// times in all; when the lock has been let go meanwhile, this start takes it and goes on as the
// first, with its file. A file that could not be handed over is named in the message.
bool IsApplicationAlreadyRunning(
    const std::function<void(const std::string&)>& ShowMessage, const std::string& StartFile = {},
    const std::function<qmk::ui::THandOverResult(const std::string& File)>& HandOver = {},
    const std::function<void()>& Pause = {});
