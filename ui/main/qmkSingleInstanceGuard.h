// The guard against a second copy of the program for the same user: an exclusive lock on a
// file in the user's runtime folder, held until the process ends. The kernel drops the lock
// when the process goes, however it ends, so a crashed instance never blocks the next start.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace qmk::ui {

// The name the lock is known by.
inline constexpr const char* InstanceMutexName = "Quenmark9374681773048373";

enum class TInstanceLockResult {
    Acquired,       // this process holds the lock until it ends
    AlreadyRunning, // another process holds it
    CannotCreate,   // the lock file could not be opened or locked
};

// The lock file: the name above in $XDG_RUNTIME_DIR, or in a folder of this user's own under
// the temporary folder when that variable is unset or empty.
std::filesystem::path DefaultInstanceLockFile();

// Opens (creating when needed) and locks the file without waiting. On success the descriptor
// stays open, and the lock held, for the rest of the process. Child processes do not inherit it.
TInstanceLockResult AcquireInstanceLock(const std::filesystem::path& LockFile);

// The messages, translated, with CR CR between sentences.
std::string InstanceLaunchProblemMessage();
std::string InstanceAlreadyRunningMessage();

} // namespace qmk::ui

// True when the program must stop: another instance of this user runs, or the lock cannot be
// made; the reason has then been shown through ShowMessage, which waits for the user. False
// when start-up may go on. Called once, by the main block, before any window exists.
bool IsApplicationAlreadyRunning(const std::function<void(const std::string&)>& ShowMessage);
