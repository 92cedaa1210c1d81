// Safe replacement of a file: the one way the program rewrites any file it keeps.
//
// The new content goes to a temporary file in the target's folder (".<name>.tmp-<8 hex digits>");
// that file is flushed to disk (fsync), renamed over the target in one step, and the folder is
// flushed too. Readers therefore see either the old file or the complete new one, never a
// half-written file, also after a crash or a full disk. A temporary left by a process that was
// killed while saving the same target is removed by the next save of that target (a save in
// progress holds a lock on its temporary, so one process never removes another's live one).
//
// The file replaced keeps what it was: its permission bits and, where the process may set them
// (as the superuser), its owner and group; a new file gets the usual bits (0666 less the umask).
// A target that is a symbolic link has the file it points to replaced and the link stays; a
// link that points to no file (dangling) or to itself through others (a loop) is an error and
// stays as it is. A file that nobody may write (no write permission bit), or that this process
// may not write, is not replaced: the superuser does not overwrite a read-only file either.
//
// Errors: on any failure the target stays exactly as it was, the temporary file is removed and
// the caller gets an exception:
// - qmk::platform::EInputOutputError when the system refuses a step (the folder is missing or
//   read-only, the disk is full, the target is a folder or read-only, the stream was left
//   failed), with a message naming the file and the system's reason (SystemErrorText); a writer
//   whose stream failed because the system refused the bytes gets this one in place of its own;
// - whatever else the writer callback throws, passed on unchanged.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/qmkInputOutputError.h"

namespace qmk::platform {

// Replaces `file` with exactly the bytes of `content`.
void SafeReplaceFile(const std::filesystem::path& file, std::string_view content);

// Replaces `file` with what `writer` writes to the binary stream it is given. The stream reports
// write errors through its state (badbit); a failed stream after the writer returns is a failure.
using SafeFileWriter = std::function<void(std::ostream& stream)>;
void SafeReplaceFile(const std::filesystem::path& file, const SafeFileWriter& writer);

// The system's text of an error number with, where it is not plain, what it means for a save:
// "No space left on device (the disk is full)", "Permission denied (no permission to write
// there)", "Read-only file system (the file system is read-only)".
std::string SystemErrorText(int error);

// Makes the new file `file` with exactly the bytes of `content`, never over an existing one: the
// bytes go to a temporary beside it (named as a save's), are flushed to disk, and the temporary
// then takes the name `file` in one step. So a kill leaves either no file of that name or the
// whole one, never an empty or partial file; a temporary it leaves is removed by the next save
// or creation of `file`. 0 when done, else the system's error number (EEXIST when the name is
// taken); nothing is left behind then.
int CreateWholeFile(const std::filesystem::path& file, std::string_view content);

// Renames `from` to `to` (the entries themselves, never what a link points to) unless `to`
// exists. 0 when done, else the system's error number (EEXIST when `to` is taken).
int RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes every byte of `bytes` to the open file `descriptor` and flushes it to disk. 0 when
// done, else the system's error number (ENOSPC where the system takes no more bytes). A file
// system that cannot flush such a file (EINVAL) is no failure.
int WriteWholeAndFlush(int descriptor, std::string_view bytes);

// Makes the renames and removals made in `folder` durable. A file system that cannot flush a
// folder is no failure: the files themselves are already on disk and in place.
void FlushFolder(const std::filesystem::path& folder);

// Reading: a file that exists but is no regular file (a folder, a named pipe, a device, a socket)
// is refused before it is opened, since opening or reading some of them waits for ever. Throws
// EInputOutputError naming the file; a missing file passes, for the opening to report.
void RequireRegularFileForReading(const std::filesystem::path& file);

// The steps of a save at which a test may make the system refuse.
enum class SafeFileStep { CreateTemporary, Write, Flush, Rename };

// For tests: while the object lives, every save fails at `step` with the system error `error`, as
// if the system had refused it there (ENOSPC at Write: a full disk).
class ScopedSafeFileFault {
public:
    ScopedSafeFileFault(SafeFileStep step, int error);
    ~ScopedSafeFileFault();
    ScopedSafeFileFault(const ScopedSafeFileFault&) = delete;
    ScopedSafeFileFault& operator=(const ScopedSafeFileFault&) = delete;
};

} // namespace qmk::platform
