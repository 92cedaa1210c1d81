#include "foundation/qmkDataFolder.h"

#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "platform/qmkAnsiTextFile.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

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

} // namespace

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
            }
            return; // the first data path is the one in use
        }
    } catch (...) {
        // The data-path file's own reading reports what is wrong with it.
    }
}
