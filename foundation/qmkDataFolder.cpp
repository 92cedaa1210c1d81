#include "foundation/qmkDataFolder.h"

#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkSafeFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PublicDocumentsPlaceholders[] = {"{PUBLICDOCUMENTSDIR}",
                                                            "{APPLICATIONSUPPORTDIR}"};

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return lower;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The folder a "datapath" value names when it starts with a public-documents placeholder (and
// holds no other placeholder); empty otherwise.
std::string PublicDataFolder(std::string_view value) {
    const std::string lower = LowerAscii(value);
    for (const std::string_view placeholder : PublicDocumentsPlaceholders) {
        if (lower.rfind(LowerAscii(placeholder), 0) == 0) {
            const std::string rest(value.substr(placeholder.size()));
            if (rest.find('{') != std::string::npos || rest.find("..") != std::string::npos) {
                return {};
            }
            return GetPublicDocumentsPath() + rest;
        }
    }
    return {};
}

constexpr const char* DatabaseFolderNames[] = {"FluidTables", "PipeTables", "FittingTables"};

// Gives `target` the bytes of `source` unless a file of that name is there: the copy is written
// without a name (O_TMPFILE) and linked in under the name, which the system refuses when the
// name is taken. Where the file system has no such files, through a hidden temporary name.
bool CopyFileNoReplace(const fs::path& source, const fs::path& target) {
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        return false;
    }
    const std::string folder = target.parent_path().string();
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const bool copied =
            qmk::platform::WriteWholeAndFlush(fd, bytes) == 0 &&
            ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
        ::close(fd);
        return copied;
    }
    const std::string partial = folder + "/." + target.filename().string() + ".copying";
    fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool written = qmk::platform::WriteWholeAndFlush(fd, bytes) == 0;
    ::close(fd);
    const bool copied = written && ::link(partial.c_str(), target.c_str()) == 0;
    ::unlink(partial.c_str());
    return copied;
}

} // namespace

int CopyStandardDatabasesAsNeeded(const std::string& StandardFolder, const std::string& Folder) {
    if (StandardFolder.empty() || Folder.empty()) {
        return 0;
    }
    int copied = 0;
    std::error_code ec;
    for (const char* name : DatabaseFolderNames) {
        const fs::path from = fs::path(StandardFolder) / name;
        const fs::path to = fs::path(Folder) / name;
        if (!fs::is_directory(from, ec) || !fs::is_directory(to, ec) ||
            fs::equivalent(from, to, ec)) {
            continue;
        }
        for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path target = to / it->path().filename();
            if (!it->is_regular_file(ec) ||
                fs::symlink_status(target, ec).type() != fs::file_type::not_found) {
                continue;
            }
            copied += CopyFileNoReplace(it->path(), target) ? 1 : 0;
        }
    }
    return copied;
}

bool CreateDataFolderAsNeeded(const std::string& Folder) {
    if (Folder.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(Folder, ec);
    bool complete = fs::is_directory(Folder, ec);
    for (const char* name : DataSubFolderNames) {
        const fs::path sub = fs::path(Folder) / name;
        fs::create_directory(sub, ec);
        complete = fs::is_directory(sub, ec) && complete;
    }
    return complete;
}

void CreatePublicDataFolderAsNeeded() {
    try {
        const std::string filename = GetUserDataFilename();
        std::error_code ec;
        if (!fs::is_regular_file(filename, ec)) {
            return;
        }
        for (const std::string& line : qmk::platform::ReadTextFile(filename)) {
            const std::size_t colon = line.find(TUserDataList::NameValueSeparator);
            if (colon == std::string::npos ||
                LowerAscii(Trimmed(std::string_view(line).substr(0, colon))) != UserDataPathName) {
                continue;
            }
            const std::string folder =
                PublicDataFolder(Trimmed(std::string_view(line).substr(colon + 1)));
            if (!folder.empty()) {
                CreateDataFolderAsNeeded(folder);
                CopyStandardDatabasesAsNeeded(GetStandardDataFolder(), folder);
            }
            return; // the first data path is the one in use
        }
    } catch (...) {
        // The data-path file's own reading reports what is wrong with it.
    }
}
