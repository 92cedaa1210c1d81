#include "ui/main/qmkSingleInstanceGuard.h"

#include "foundation/qmkConstants.h"
#include "foundation/qmkTranslate.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmk::ui {

namespace {

const std::string Separator = "\r\r";

// The user's own folder under the temporary folder: created private, and accepted only when it
// belongs to this user and nobody else may write to it.
std::filesystem::path PrivateTemporaryFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quenmark-" + std::to_string(::getuid()));
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return {};
    }
    return folder;
}

} // namespace

std::filesystem::path DefaultInstanceLockFile() {
    std::filesystem::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        folder = runtime;
    } else {
        folder = PrivateTemporaryFolder();
        if (folder.empty()) {
            return {};
        }
    }
    return folder / (std::string(InstanceMutexName) + ".lock");
}

TInstanceLockResult AcquireInstanceLock(const std::filesystem::path& LockFile) {
    if (LockFile.empty()) {
        return TInstanceLockResult::CannotCreate;
    }
    const int fd = ::open(LockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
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
    return error == EWOULDBLOCK ? TInstanceLockResult::AlreadyRunning
                                : TInstanceLockResult::CannotCreate;
}

std::string InstanceLaunchProblemMessage() {
    return Translate("There was a problem launching Quenmark") + "." + Separator +
           Translate("If this message continues to appear then contact") + " " +
           ProgramSupportEmail + ".";
}

std::string InstanceAlreadyRunningMessage() {
    return Translate("Quenmark is already running") + "." + Separator +
           Translate("Only a single copy of Quenmark is permitted to run at any one time") + "." +
           Separator +
           Translate("Please close the existing instance of the program before trying to run up "
                     "a new copy of the software") +
           ".";
}

} // namespace qmk::ui

bool IsApplicationAlreadyRunning(const std::function<void(const std::string&)>& ShowMessage) {
    using namespace qmk::ui;
    switch (AcquireInstanceLock(DefaultInstanceLockFile())) {
    case TInstanceLockResult::Acquired:
        return false;
    case TInstanceLockResult::AlreadyRunning:
        ShowMessage(InstanceAlreadyRunningMessage());
        return true;
    case TInstanceLockResult::CannotCreate:
        break;
    }
    ShowMessage(InstanceLaunchProblemMessage());
    return true;
}
