#include "platform/qmkSafeFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qmkSimulatedKill.h"

namespace qmk::platform {

namespace {

// The fault a test asked for: the step (-1 for none) and its error.
std::atomic<int> gFaultStep{-1};
std::atomic<int> gFaultError{0};

// The error a test injects at `step`, 0 when none.
int InjectedError(SafeFileStep step) {
    return gFaultStep.load() == static_cast<int>(step) ? gFaultError.load() : 0;
}

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int error) {
    std::string message = what + " \"" + file.string() + "\"";
    if (error != 0) {
        message += ": ";
        message += SystemErrorText(error);
    }
    throw EInputOutputError(message);
}

// The prefix of the temporaries of a target, and whether `name` is one of them.
std::string TemporaryPrefix(const std::string& targetName) {
    // Keep the temporary's name within the usual 255-byte limit of a file name.
    return "." + targetName.substr(0, 200) + ".tmp-";
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + 8 || !name.starts_with(prefix)) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// An output buffer over a file descriptor that remembers the first write error.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor), buffer_(64 * 1024) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    int Error() const { return error_; }

protected:
    int_type overflow(int_type ch) override {
        if (!Drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return Drain() ? 0 : -1; }

    std::streamsize xsputn(const char* data, std::streamsize count) override {
        // Large blocks go straight to the file rather than through the buffer.
        if (count >= static_cast<std::streamsize>(buffer_.size())) {
            if (!Drain() || !WriteAll(data, static_cast<std::size_t>(count))) {
                return 0;
            }
            return count;
        }
        return std::streambuf::xsputn(data, count);
    }

private:
    bool Drain() {
        const auto pending = static_cast<std::size_t>(pptr() - pbase());
        const bool ok = WriteAll(pbase(), pending);
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return ok;
    }

    bool WriteAll(const char* data, std::size_t count) {
        if (error_ != 0) {
            return false;
        }
        if (const int injected = InjectedError(SafeFileStep::Write); injected != 0 && count > 0) {
            error_ = injected;
            return false;
        }
        while (count > 0) {
            const ssize_t written = ::write(descriptor_, data, count);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                error_ = errno;
                return false;
            }
            data += written;
            count -= static_cast<std::size_t>(written);
        }
        return true;
    }

    int descriptor_;
    std::vector<char> buffer_;
    int error_ = 0;
};

// The temporary file, locked while it lives: closed when it goes, and removed unless committed
// (renamed over the target).
class TemporaryFile {
public:
    // Error() tells whether it could be made, and why not.
    TemporaryFile(const std::filesystem::path& folder, const std::string& targetName) {
        if (const int injected = InjectedError(SafeFileStep::CreateTemporary); injected != 0) {
            error_ = injected;
            return;
        }
        std::random_device random;
        const std::string base = TemporaryPrefix(targetName);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::array<char, 9> suffix{};
            const unsigned value = random();
            for (int i = 0; i < 8; ++i) {
                suffix[i] = "0123456789abcdef"[(value >> (4 * i)) & 0xF];
            }
            path_ = folder / (base + suffix.data());
            descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor_ < 0) {
                if (errno != EEXIST) {
                    error_ = errno;
                    path_.clear();
                    return;
                }
                continue;
            }
            // The lock tells the saves of other processes that this temporary is alive. Another
            // save may have taken the name for a stale one between the open and the lock: then
            // the name no longer leads to this file, and a new name is tried.
            struct stat opened {};
            struct stat named {};
            if (::flock(descriptor_, LOCK_EX) == 0 && ::fstat(descriptor_, &opened) == 0 &&
                ::lstat(path_.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
                opened.st_dev == named.st_dev) {
                return;
            }
            ::close(descriptor_);
            descriptor_ = -1;
        }
        error_ = EEXIST;
        path_.clear();
    }

    ~TemporaryFile() {
        if (!committed_ && !path_.empty()) {
            ::unlink(path_.c_str());
        }
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Error() const { return error_; }
    int Descriptor() const { return descriptor_; }
    const std::filesystem::path& Path() const { return path_; }

    // It has its target's name now, or a simulated kill leaves it where it is.
    void Commit() { committed_ = true; }

    // A simulated kill at Step leaves the temporary as it is.
    void KillPoint(FileSetChangeStep Step) {
        try {
            SimulatedKillPoint(Step);
        } catch (const TSimulatedKill&) {
            committed_ = true;
            throw;
        }
    }

private:
    std::filesystem::path path_;
    int descriptor_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

// The file that is really replaced: the target itself or, for a symbolic link, the file it
// points to in the end. A link that leads to no file or into a loop is refused.
std::filesystem::path ResolveTarget(const std::filesystem::path& file) {
    struct stat link {};
    if (::lstat(file.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return file;
    }
    char* resolved = ::realpath(file.c_str(), nullptr);
    if (resolved == nullptr) {
        const int error = errno;
        if (error == ELOOP) {
            Fail("Cannot save over the symbolic link", file, error);
        }
        if (error == ENOENT) {
            throw EInputOutputError("Cannot save over the symbolic link \"" + file.string() +
                                    "\": it points to no existing file");
        }
        Fail("Cannot save over the symbolic link", file, error);
    }
    std::filesystem::path target(resolved);
    std::free(resolved);
    return target;
}

// Removes the temporaries of `targetName` in `folder` that no live save holds: those a process
// left when it was killed while saving. Failures are of no consequence here.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& targetName) {
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        return;
    }
    const std::string prefix = TemporaryPrefix(targetName);
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(directory)) {
        if (IsTemporaryName(entry->d_name, prefix)) {
            stale.emplace_back(entry->d_name);
        }
    }
    ::closedir(directory);
    for (const std::string& name : stale) {
        const std::filesystem::path path = folder / name;
        // A temporary takes the permission bits of its target: one may be write-only.
        int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0 && errno == EACCES) {
            descriptor = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        }
        if (descriptor < 0) {
            continue;
        }
        struct stat info {};
        if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        ::close(descriptor);
    }
}

} // namespace

void FlushFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

void RequireRegularFileForReading(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        Fail("Cannot read", file, EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        throw EInputOutputError("Cannot read \"" + file.string() + "\": it is no regular file");
    }
}

void SafeReplaceFile(const std::filesystem::path& file, const SafeFileWriter& writer) {
    if (file.empty() || !file.has_filename()) {
        Fail("Cannot save", file, EINVAL);
    }
    const std::filesystem::path target = ResolveTarget(file);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        Fail("Cannot save", file, EISDIR);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        throw EInputOutputError("Cannot save \"" + file.string() + "\": it is no regular file");
    }
    // A read-only file stays, also for the superuser, whom the system would let write it.
    if (exists) {
        int refusal = (existing.st_mode & 0222) == 0 ? EACCES : 0;
        if (refusal == 0 && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 &&
            (errno == EACCES || errno == EPERM || errno == EROFS)) {
            refusal = errno;
        }
        if (refusal != 0) {
            throw EInputOutputError("Cannot save \"" + file.string() +
                                    "\": the file is read-only (" + SystemErrorText(refusal) + ")");
        }
    }

    RemoveStaleTemporaries(folder, target.filename().string());
    TemporaryFile temporary(folder, target.filename().string());
    if (temporary.Error() != 0) {
        Fail("Cannot create a temporary file to save", file, temporary.Error());
    }
    if (exists) {
        // Keep the owner and group where the process may set them (the superuser may, others
        // at most the group), then the permission bits, which a change of owner may clear.
        // A failure here costs nothing worse than the process's own owner and the default bits.
        if (::fchown(temporary.Descriptor(), existing.st_uid, existing.st_gid) != 0) {
            [[maybe_unused]] const int ignored =
                ::fchown(temporary.Descriptor(), static_cast<uid_t>(-1), existing.st_gid);
        }
        ::fchmod(temporary.Descriptor(), existing.st_mode & 07777);
    }

    DescriptorBuffer buffer(temporary.Descriptor());
    std::ostream stream(&buffer);
    try {
        writer(stream);
        stream.flush();
    } catch (...) {
        // The writer's stream failed because the system refused its bytes: say so, and why.
        if (buffer.Error() != 0) {
            Fail("Cannot write", file, buffer.Error());
        }
        throw;
    }
    if (!stream || buffer.Error() != 0) {
        Fail("Cannot write", file, buffer.Error());
    }
    if (const int injected = InjectedError(SafeFileStep::Flush); injected != 0) {
        Fail("Cannot write", file, injected);
    }
    if (::fsync(temporary.Descriptor()) != 0) {
        Fail("Cannot write", file, errno);
    }
    if (const int injected = InjectedError(SafeFileStep::Rename); injected != 0) {
        Fail("Cannot replace", file, injected);
    }
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
        Fail("Cannot replace", file, errno);
    }
    // The temporary's lock goes with its descriptor, after its name has become the target's.
    temporary.Commit();
    FlushFolder(folder);
}

void SafeReplaceFile(const std::filesystem::path& file, std::string_view content) {
    SafeReplaceFile(file, [content](std::ostream& stream) {
        stream.write(content.data(), static_cast<std::streamsize>(content.size()));
    });
}

int CreateWholeFile(const std::filesystem::path& file, std::string_view content) {
    struct stat existing {};
    if (::lstat(file.c_str(), &existing) == 0) {
        return EEXIST;
    }
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string name = file.filename().string();
    RemoveStaleTemporaries(folder, name);
    TemporaryFile temporary(folder, name);
    if (temporary.Error() != 0) {
        return temporary.Error();
    }
    temporary.KillPoint(FileSetChangeStep::WriteCopy);
    if (const int error = WriteWholeAndFlush(temporary.Descriptor(), content); error != 0) {
        return error;
    }
    temporary.KillPoint(FileSetChangeStep::NameCopy);
    if (const int error = RenameWithoutReplacing(temporary.Path(), file); error != 0) {
        return error;
    }
    temporary.Commit();
    FlushFolder(folder);
    return 0;
}

int RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) {
        return error;
    }
    // A file system without the no-replace rename: a name that is free now.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int WriteWholeAndFlush(int descriptor, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count < 0 ? errno : ENOSPC;
        }
        done += static_cast<std::size_t>(count);
    }
    // Written data may meet a full disk only when it is flushed.
    return ::fsync(descriptor) == 0 || errno == EINVAL ? 0 : errno;
}

std::string SystemErrorText(int error) {
    const std::string text = std::strerror(error);
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return text + " (the disk is full)";
    case EACCES:
    case EPERM:
        return text + " (no permission to write there)";
    case EROFS:
        return text + " (the file system is read-only)";
    default:
        return text;
    }
}

ScopedSafeFileFault::ScopedSafeFileFault(SafeFileStep step, int error) {
    gFaultError = error;
    gFaultStep = static_cast<int>(step);
}

ScopedSafeFileFault::~ScopedSafeFileFault() {
    gFaultStep = -1;
    gFaultError = 0;
}

} // namespace qmk::platform
