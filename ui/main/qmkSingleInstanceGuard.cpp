#include "ui/main/qmkSingleInstanceGuard.h"

#include "foundation/qmkConstants.h"
#include "foundation/qmkTranslate.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace qmk::ui {

namespace {

const std::string Separator = "\r\r";

std::string Quoted(const std::filesystem::path& Path) {
    return "\"" + Path.string() + "\"";
}

// The user's name for a uid, when the system knows one, and the uid.
std::string UserName(uid_t Uid) {
    std::string name;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(Uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        name = std::string(found->pw_name) + ", ";
    }
    return name + Translate("user id") + " " + std::to_string(Uid);
}

// The permission bits as the shell shows them: four octal digits.
std::string ModeText(mode_t Mode) {
    char digits[8];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(Mode & 07777), 8).ptr;
    std::string text(digits, end);
    return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

// Empty when Folder is a private folder of this user's (after making it, when Make, and taking
// back what others may read of one of this user's own); else why it cannot be used.
std::string PrivateFolderProblem(const std::filesystem::path& Folder, bool Make) {
    const std::string folder = Translate("The folder") + " " + Quoted(Folder) + " ";
    if (Make && ::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return folder + Translate("cannot be made") + ": " + std::strerror(errno);
    }
    struct stat info {};
    if (::lstat(Folder.c_str(), &info) != 0) {
        return folder + Translate("cannot be read") + ": " + std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return folder + Translate("is not a folder");
    }
    if (info.st_uid != ::getuid()) {
        return folder + Translate("belongs to another user") + " (" + UserName(info.st_uid) + ")";
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return folder + Translate("can be changed by other users") + " (" + Translate("mode") +
               " " + ModeText(info.st_mode) + ")";
    }
    if (Make && (info.st_mode & 077) != 0 && ::chmod(Folder.c_str(), 0700) != 0) {
        return folder + Translate("cannot be made private") + ": " + std::strerror(errno);
    }
    return {};
}

std::string Variable(const char* Name) {
    const char* value = std::getenv(Name);
    return value != nullptr ? value : "";
}

} // namespace

TInstanceLockPlace FindInstanceLockFile() {
    const std::string name = std::string(InstanceMutexName) + ".lock";
    std::vector<std::pair<std::filesystem::path, bool>> folders; // with: made when missing
    if (const std::string runtime = Variable("XDG_RUNTIME_DIR"); !runtime.empty()) {
        folders.emplace_back(runtime, false);
    }
    std::error_code error;
    if (const auto temporary = std::filesystem::temp_directory_path(error); !error) {
        folders.emplace_back(temporary / ("quenmark-" + std::to_string(::getuid())), true);
    }
    std::filesystem::path cache = Variable("XDG_CACHE_HOME");
    if (cache.empty() && !Variable("HOME").empty()) {
        cache = std::filesystem::path(Variable("HOME")) / ".cache";
    }
    if (!cache.empty()) {
        std::filesystem::create_directories(cache, error); // the user's own, as the desktop's
        folders.emplace_back(cache / "quenmark", true);
    }
    TInstanceLockPlace place;
    for (const auto& [folder, make] : folders) {
        const std::string problem = PrivateFolderProblem(folder, make);
        if (problem.empty()) {
            place.LockFile = folder / name;
            place.Problem.clear();
            return place;
        }
        place.Problem += (place.Problem.empty() ? "" : "\r") + problem + ".";
    }
    return place;
}

std::filesystem::path DefaultInstanceLockFile() {
    return FindInstanceLockFile().LockFile;
}

TInstanceLockResult AcquireInstanceLock(const std::filesystem::path& LockFile, int* Error) {
    if (LockFile.empty()) {
        return TInstanceLockResult::CannotCreate;
    }
    const int fd = ::open(LockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (Error != nullptr) {
            *Error = errno;
        }
        return TInstanceLockResult::CannotCreate;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        return TInstanceLockResult::Acquired; // the descriptor stays open on purpose
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        return TInstanceLockResult::AlreadyRunning;
    }
    if (Error != nullptr) {
        *Error = error;
    }
    return TInstanceLockResult::CannotCreate;
}

std::filesystem::path InstanceSocketFile(const std::filesystem::path& LockFile) {
    if (LockFile.empty()) {
        return {};
    }
    std::filesystem::path socket = LockFile;
    return socket.replace_extension(".socket");
}

namespace {

constexpr int MaxFileNameBytes = 64 * 1024;
// The answers, a line each.
constexpr const char* AnswerTaken = "ok";
constexpr const char* AnswerWait = "wait";
constexpr const char* AnswerClosing = "closing";

} // namespace

TInstanceFileReceiver::TInstanceFileReceiver(const std::filesystem::path& SocketFile,
                                             std::function<void(const QString& File)> OpenFile,
                                             int IdleMilliseconds, int MaxConnections)
    : server_(std::make_unique<QLocalServer>()), openFile_(std::move(OpenFile)),
      idleMilliseconds_(IdleMilliseconds), maxConnections_(std::max(1, MaxConnections)) {
    waitTick_ = new QTimer(server_.get());
    waitTick_->setInterval(DefaultWaitTickMilliseconds);
    QObject::connect(waitTick_, &QTimer::timeout, server_.get(), [this] { Tick(); });
    if (SocketFile.empty()) {
        return;
    }
    const QString name = QString::fromStdString(SocketFile.string());
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) {
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* connection = server_->nextPendingConnection()) {
            Accept(connection);
        }
    });
}

TInstanceFileReceiver::~TInstanceFileReceiver() {
    for (QLocalSocket* connection : connections_) {
        QObject::disconnect(connection, nullptr, server_.get(), nullptr);
    }
    // The program ends: the starts that wait are told, so that they wait for its end and then
    // open their files themselves.
    for (const TWaitingFile& waiting : waiting_) {
        QObject::disconnect(waiting.Connection, nullptr, server_.get(), nullptr);
        waiting.Connection->write(QByteArray(AnswerClosing) + '\n');
        waiting.Connection->flush();
        if (waiting.Connection->bytesToWrite() > 0) {
            waiting.Connection->waitForBytesWritten(1000);
        }
    }
}

void TInstanceFileReceiver::SetIntake(std::function<TStartFileIntake()> Intake,
                                      std::function<void()> FileWaits, int WaitTickMilliseconds) {
    intake_ = std::move(Intake);
    fileWaits_ = std::move(FileWaits);
    waitTick_->setInterval(std::max(1, WaitTickMilliseconds));
}

void TInstanceFileReceiver::Accept(QLocalSocket* Connection) {
    if (static_cast<int>(connections_.size()) >= maxConnections_) {
        Drop(connections_.front());
    }
    connections_.push_back(Connection);
    // Whatever ends the connection ends its record.
    QObject::connect(Connection, &QLocalSocket::disconnected, server_.get(),
                     [this, Connection] { Drop(Connection); });
    auto* idle = new QTimer(Connection);
    idle->setSingleShot(true);
    QObject::connect(idle, &QTimer::timeout, server_.get(), [this, Connection] {
        if (std::find(connections_.begin(), connections_.end(), Connection) != connections_.end()) {
            Drop(Connection); // still silent
        }
    });
    idle->start(idleMilliseconds_);
    QObject::connect(Connection, &QLocalSocket::readyRead, server_.get(),
                     [this, Connection] { Receive(Connection); });
}

void TInstanceFileReceiver::Receive(QLocalSocket* Connection) {
    if (!Connection->canReadLine()) {
        if (Connection->bytesAvailable() > MaxFileNameBytes) {
            Drop(Connection);
        }
        return;
    }
    const QString file = QString::fromUtf8(Connection->readLine(MaxFileNameBytes)).chopped(1);
    // One name per start: what follows it is not read.
    QObject::disconnect(Connection, &QLocalSocket::readyRead, server_.get(), nullptr);
    connections_.erase(std::find(connections_.begin(), connections_.end(), Connection));
    waiting_.push_back({Connection, file});
    Serve();
    const bool waits = std::any_of(waiting_.begin(), waiting_.end(), [Connection](const auto& w) {
        return w.Connection == Connection;
    });
    if (waits && fileWaits_) {
        fileWaits_();
    }
}

void TInstanceFileReceiver::Serve() {
    if (serving_) {
        // An open under way (it may ask the user) finishes first; meanwhile the starts that wait
        // hear that the program is alive.
        if (!waitTick_->isActive()) {
            waitTick_->start();
        }
        return;
    }
    serving_ = true;
    while (!waiting_.empty()) {
        const TStartFileIntake intake = intake_ ? intake_() : TStartFileIntake::Open;
        if (intake == TStartFileIntake::Wait) {
            break;
        }
        const TWaitingFile next = waiting_.front();
        waiting_.erase(waiting_.begin());
        if (intake == TStartFileIntake::Closing) {
            Answer(next.Connection, AnswerClosing);
            continue;
        }
        // Answered before the open, which may ask the user first; nothing comes between the
        // answer and the open.
        Answer(next.Connection, AnswerTaken);
        if (openFile_ && !next.File.isEmpty()) {
            openFile_(next.File);
        }
    }
    serving_ = false;
    if (waiting_.empty()) {
        waitTick_->stop();
    } else if (!waitTick_->isActive()) {
        waitTick_->start();
    }
}

void TInstanceFileReceiver::Tick() {
    // The starts that wait hear that the program is alive, then are answered if they can be.
    for (const TWaitingFile& waiting : std::vector<TWaitingFile>(waiting_)) {
        waiting.Connection->write(QByteArray(AnswerWait) + '\n');
        waiting.Connection->flush();
    }
    Serve();
}

void TInstanceFileReceiver::Answer(QLocalSocket* Connection, const char* Line) {
    QObject::disconnect(Connection, nullptr, server_.get(), nullptr);
    Connection->write(QByteArray(Line) + '\n');
    Connection->flush();
    // Gone once the answer has been written (at once when the start has gone already).
    QObject::connect(Connection, &QLocalSocket::disconnected, Connection, &QObject::deleteLater);
    Connection->disconnectFromServer();
    if (Connection->state() == QLocalSocket::UnconnectedState) {
        Connection->deleteLater();
    }
}

void TInstanceFileReceiver::Drop(QLocalSocket* Connection) {
    const auto held = std::find(connections_.begin(), connections_.end(), Connection);
    const auto waits = std::find_if(waiting_.begin(), waiting_.end(), [Connection](const auto& w) {
        return w.Connection == Connection;
    });
    if (held != connections_.end()) {
        connections_.erase(held);
    } else if (waits != waiting_.end()) {
        waiting_.erase(waits); // the start went away
    } else {
        return; // dropped already
    }
    QObject::disconnect(Connection, nullptr, server_.get(), nullptr);
    Connection->abort();
    Connection->deleteLater();
}

bool TInstanceFileReceiver::IsListening() const {
    return server_->isListening();
}

int TInstanceFileReceiver::ConnectionCount() const {
    return static_cast<int>(connections_.size() + waiting_.size());
}

int TInstanceFileReceiver::WaitingCount() const {
    return static_cast<int>(waiting_.size());
}

THandOverResult HandFileToRunningInstance(const std::filesystem::path& SocketFile,
                                          const QString& File, int TimeoutMs) {
    if (SocketFile.empty() || File.isEmpty() || File.contains(QLatin1Char('\n'))) {
        return THandOverResult::Failed;
    }
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(SocketFile.string()));
    if (!socket.waitForConnected(TimeoutMs)) {
        // No socket file, or one that a program starting (or one that crashed) has not listened
        // on (yet).
        const bool notListening = socket.error() == QLocalSocket::ServerNotFoundError ||
                                  socket.error() == QLocalSocket::ConnectionRefusedError;
        return notListening ? THandOverResult::NotListening : THandOverResult::Failed;
    }
    // A connection that ends unanswered is a program that ended or was killed; one that stays
    // silent for longer than TimeoutMs, a program that does not answer.
    const auto unanswered = [&socket] {
        return socket.error() == QLocalSocket::SocketTimeoutError ? THandOverResult::Failed
                                                                  : THandOverResult::Closing;
    };
    socket.write(File.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(TimeoutMs)) {
        return unanswered();
    }
    for (;;) {
        while (!socket.canReadLine()) {
            if (!socket.waitForReadyRead(TimeoutMs)) {
                return unanswered();
            }
        }
        const QByteArray answer = socket.readLine().trimmed();
        if (answer == AnswerTaken) {
            return THandOverResult::Taken;
        }
        if (answer == AnswerClosing) {
            return THandOverResult::Closing;
        }
        if (answer != AnswerWait) {
            return THandOverResult::Failed;
        }
    }
}

std::string InstanceLaunchProblemMessage(const std::string& Cause) {
    return Translate("There was a problem launching Quenmark") + "." + Separator +
           (Cause.empty() ? std::string() : Cause + Separator) +
           Translate("If this message continues to appear then contact") + " " +
           ProgramSupportEmail + ".";
}

std::string InstanceAlreadyRunningMessage(const std::string& File) {
    return Translate("Quenmark is already running") + "." + Separator +
           (File.empty() ? std::string()
                         : Translate("The file") + " " + Quoted(File) + " " +
                               Translate("could not be handed over to it and has not been opened") +
                               "." + Separator) +
           Translate("Only a single copy of Quenmark is permitted to run at any one time") + "." +
           Separator +
           Translate("Please close the existing instance of the program before trying to run up "
                     "a new copy of the software") +
           ".";
}

} // namespace qmk::ui

bool IsApplicationAlreadyRunning(
    const std::function<void(const std::string&)>& ShowMessage, const std::string& StartFile,
    const std::function<qmk::ui::THandOverResult(const std::string& File)>& HandOver,
    const std::function<void()>& Pause) {
    using namespace qmk::ui;
    const TInstanceLockPlace place = FindInstanceLockFile();
    int error = 0;
    TInstanceLockResult lock = AcquireInstanceLock(place.LockFile, &error);
    if (lock == TInstanceLockResult::AlreadyRunning) {
        if (StartFile.empty() || !HandOver) {
            ShowMessage(InstanceAlreadyRunningMessage());
            return true;
        }
        // The running program takes the lock before it listens: a start just after it waits
        // for it, and takes the lock itself when the running one ends meanwhile.
        for (int attempt = 1; lock == TInstanceLockResult::AlreadyRunning; ++attempt) {
            const THandOverResult handed = HandOver(StartFile);
            if (handed == THandOverResult::Taken) {
                return true; // the running program opens the file and comes to the front
            }
            // Nobody listening yet, or a program that is closing: once it has ended, this start
            // takes the lock.
            if (handed == THandOverResult::Failed || attempt >= HandOverAttempts) {
                ShowMessage(InstanceAlreadyRunningMessage(StartFile));
                return true;
            }
            if (Pause) {
                Pause();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(HandOverPauseMilliseconds));
            }
            lock = AcquireInstanceLock(place.LockFile, &error);
        }
    }
    if (lock == TInstanceLockResult::Acquired) {
        return false;
    }
    std::string cause = place.Problem;
    if (!place.LockFile.empty()) {
        cause = Translate("The file") + " \"" + place.LockFile.string() + "\" " +
                Translate("cannot be locked") + ": " + std::strerror(error) + ".";
    }
    ShowMessage(InstanceLaunchProblemMessage(cause));
    return true;
}
