#include "platform/qmkKeepAside.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qmkSafeFile.h"

namespace qmk::platform {

namespace {

constexpr std::string_view KeptSuffix = ".unreadable";

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadKeptBytes(const std::string& File) {
    const int fd = ::open(File.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string content;
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ok ? std::optional<std::string>(std::move(content)) : std::nullopt;
}

// Whether the regular file Kept holds exactly Content.
bool KeptCopyHolds(const std::string& Kept, const std::string& Content) {
    struct stat info {};
    if (::lstat(Kept.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) != Content.size()) {
        return false;
    }
    const std::optional<std::string> kept = ReadKeptBytes(Kept);
    return kept && *kept == Content;
}

} // namespace

std::string KeptAsideName(const std::string& File, int N) {
    return File + (N <= 1 ? std::string() : "." + std::to_string(N)) + std::string(KeptSuffix);
}

std::string KeptAsideOriginal(std::string_view Name) {
    if (!Name.ends_with(KeptSuffix)) {
        return {};
    }
    Name.remove_suffix(KeptSuffix.size());
    // "<name>.N" with N from 2 to KeepAsideTries, else "<name>" itself.
    const std::size_t dot = Name.rfind('.');
    if (dot != std::string_view::npos && dot + 1 < Name.size() && Name[dot + 1] != '0' &&
        Name.size() - dot - 1 <= 4) {
        int n = 0;
        bool digits = true;
        for (const char c : Name.substr(dot + 1)) {
            digits = digits && c >= '0' && c <= '9';
            n = n * 10 + (c - '0');
        }
        if (digits && n >= 2 && n <= KeepAsideTries) {
            return std::string(Name.substr(0, dot));
        }
    }
    return std::string(Name);
}

std::string KeepFileAside(const std::string& File, int* Error) {
    int error = 0;
    for (int n = 1; n <= KeepAsideTries; ++n) {
        const std::string target = KeptAsideName(File, n);
        error = RenameWithoutReplacing(File, target);
        if (error == 0) {
            return target;
        }
        if (error != EEXIST) {
            break;
        }
    }
    if (Error != nullptr) {
        *Error = error;
    }
    return {};
}

std::string KeepFileCopyAside(const std::string& File) {
    // The bytes as they are (the text layer's reader would decode them).
    const std::optional<std::string> content = ReadKeptBytes(File);
    if (!content) {
        return {};
    }
    for (int n = 1; n <= KeepAsideTries; ++n) {
        const std::string target = KeptAsideName(File, n);
        if (KeptCopyHolds(target, *content)) {
            return target; // kept before, as it is now
        }
        // Written whole under a temporary name first: a kill never leaves a copy cut short.
        const int error = CreateWholeFile(target, *content);
        if (error == 0) {
            return target;
        }
        if (error != EEXIST) {
            return {};
        }
    }
    return {};
}

} // namespace qmk::platform
