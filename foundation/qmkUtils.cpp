#include "foundation/qmkUtils.h"

#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkSafeFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string gProgramFolderOverride;
std::string gMachineIdFile = "/etc/machine-id";
std::string gNetworkInterfacesFolder = "/sys/class/net";

std::string WithDelimiter(std::string folder) {
    if (folder.empty() || folder.back() != PathDelim) {
        folder += PathDelim;
    }
    return folder;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The first line of a small text file, empty when it cannot be read.
std::string ReadFirstLine(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {};
    }
    std::array<char, 256> buffer{};
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (count <= 0) {
        return {};
    }
    std::string text(buffer.data(), static_cast<std::size_t>(count));
    return text.substr(0, text.find('\n'));
}

// 12 upper-case hexadecimal digits from the first 12 of `text` (other characters such as the
// colons of an address skipped), or empty when it has fewer or is all zeros.
std::string TwelveHexDigits(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (IsHexDigit(c)) {
            digits += AsciiUpper(c);
            if (digits.size() == 12) {
                break;
            }
        } else if (c != ':' && c != '-') {
            return {};
        }
    }
    if (digits.size() != 12 || digits.find_first_not_of('0') == std::string::npos) {
        return {};
    }
    return digits;
}

// The address of the first network interface by name: of a hardware device when there is one
// (virtual interfaces such as bridges may get a new address at every start), loopback never.
std::string MacOfFirstNetworkInterface() {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(gNetworkInterfacesFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != "lo") {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    for (const bool hardwareOnly : {true, false}) {
        for (const std::string& name : names) {
            const fs::path folder = fs::path(gNetworkInterfacesFolder) / name;
            std::error_code deviceError;
            if (hardwareOnly && !fs::exists(folder / "device", deviceError)) {
                continue;
            }
            std::string mac = TwelveHexDigits(ReadFirstLine(folder / "address"));
            if (!mac.empty()) {
                return mac;
            }
        }
    }
    return {};
}

// Replaces every occurrence of `placeholder` in `text`, letter case ignored.
std::string ReplaceIgnoringCase(const std::string& text, const std::string& placeholder,
                                const std::string& replacement) {
    if (placeholder.empty()) {
        return text;
    }
    std::string lowerText(text.size(), '\0');
    std::transform(text.begin(), text.end(), lowerText.begin(), AsciiLower);
    std::string lowerPlaceholder(placeholder.size(), '\0');
    std::transform(placeholder.begin(), placeholder.end(), lowerPlaceholder.begin(), AsciiLower);

    std::string result;
    std::size_t from = 0;
    for (std::size_t at = lowerText.find(lowerPlaceholder); at != std::string::npos;
         at = lowerText.find(lowerPlaceholder, from)) {
        result.append(text, from, at - from);
        result += replacement;
        from = at + placeholder.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return AsciiLower(x) == AsciiLower(y);
    });
    if (mismatch.first == a.end() || mismatch.second == b.end()) {
        if (a.size() != b.size()) {
            return a.size() < b.size();
        }
        return a < b; // same letters: a fixed order for names that differ only in case
    }
    return static_cast<unsigned char>(AsciiLower(*mismatch.first)) <
           static_cast<unsigned char>(AsciiLower(*mismatch.second));
}

void AddMatchingFiles(const fs::path& folder, const std::string& pattern, bool recurse,
                      std::vector<std::string>& list) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') {
            continue;
        }
        std::error_code typeError;
        if (it->is_regular_file(typeError)) {
            if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
                list.push_back(name);
            }
        } else if (recurse && it->is_directory(typeError)) {
            AddMatchingFiles(it->path(), pattern, recurse, list);
        }
    }
}

} // namespace

// The file or folder `name` beside the program when it is there, else the one of the standard
// data when that one is, else beside the program.
static std::string BesideProgramOrInStandardData(const std::string& name) {
    const std::string beside = GetProgramFolder() + name;
    std::error_code ec;
    if (fs::exists(beside, ec)) {
        return beside;
    }
    const std::string standard = GetStandardDataFolder();
    if (!standard.empty() && fs::exists(standard + name, ec)) {
        return standard + name;
    }
    return beside;
}

std::string GetProgramFolder() {
    if (!gProgramFolderOverride.empty()) {
        return gProgramFolderOverride;
    }
    static const std::string folder = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec || exe.empty()) {
            exe = fs::current_path(ec) / "quenmark";
        }
        return WithDelimiter(exe.parent_path().string());
    }();
    return folder;
}

std::string GetDataPath() {
    const int index = UserDataList.IndexOfName(UserDataPathName);
    if (index < 0) {
        return GetProgramFolder();
    }
    return WithDelimiter(UserDataList.ValueFromIndex(static_cast<std::size_t>(index)));
}

std::string GetConfigPath() {
    return GetDataPath();
}

std::string GetFluidTablesPath(TFluidType /*FluidType*/) {
    return GetDataPath() + FluidTablesFolderName;
}

std::string GetPipeTablesPath(bool /*IsUserFile*/) {
    return GetDataPath() + PipeTablesFolderName;
}

std::string GetFittingTablesPath(bool /*IsUserFile*/) {
    return GetDataPath() + FittingTablesFolderName;
}

std::string GetRecentFilesPath() {
    return GetDataPath() + RecentFilesFolderName;
}

std::string GetAutoSavePath() {
    return GetDataPath() + AutoSaveFilesFolderName + PathDelim;
}

std::string GetDocumentationPath() {
    return BesideProgramOrInStandardData(DocumentationFolderName);
}

std::string GetPublicDocumentsPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == PathDelim) {
        return WithDelimiter(dataHome);
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] == PathDelim) {
        home = env;
    } else if (const passwd* user = ::getpwuid(::getuid());
               user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == PathDelim) {
        home = user->pw_dir;
    }
    if (home.empty()) {
        return GetProgramFolder();
    }
    return WithDelimiter(home) + ".local/share/";
}

std::string GetStandardDataFolder() {
    std::error_code ec;
    const fs::path folder =
        fs::weakly_canonical(fs::path(GetProgramFolder()) / ".." / "share" / "quenmark", ec);
    if (ec || !fs::is_directory(folder, ec)) {
        return {};
    }
    return WithDelimiter(folder.string());
}

std::string GetUserDataFilename() {
    return BesideProgramOrInStandardData(UserDataFileName);
}

std::string GetFluidDataFilename(TFluidType FluidType, bool IsUserFile) {
    const std::size_t kind = FluidType == FluidTypeGas ? 1 : 0;
    return GetFluidTablesPath(FluidType) + PathDelim + FluidDataFileStems[kind] +
           (IsUserFile ? FluidUserDataFileExtensions[kind] : FluidDataFileExtensions[kind]);
}

namespace {

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

std::string WithoutFinalDelimiter(std::string folder) {
    if (!folder.empty() && folder.back() == PathDelim) {
        folder.pop_back();
    }
    return folder;
}

// Replaces the folder placeholders in every value; a relative data path is taken relative to
// the program folder.
void ResolveUserDataValues() {
    const std::string programFolder = GetProgramFolder();
    const std::string publicDocuments = GetPublicDocumentsPath();
    for (std::size_t i = 0; i < UserDataList.Count(); ++i) {
        if (UserDataList.Strings(i).find(TUserDataList::NameValueSeparator) == std::string::npos) {
            continue;
        }
        std::string value = UserDataList.ValueFromIndex(i);
        value = ReplaceIgnoringCase(value, "{INSTALLDIR}", programFolder);
        value = ReplaceIgnoringCase(value, "{PUBLICDOCUMENTSDIR}", publicDocuments);
        value = ReplaceIgnoringCase(value, "{APPLICATIONSUPPORTDIR}", publicDocuments);
        if (SameTextIgnoringCase(UserDataList.Names(i), UserDataPathName) && !value.empty() &&
            value.front() != PathDelim) {
            value = programFolder + value;
        }
        UserDataList.SetValueFromIndex(i, value);
    }
}

// Drops every "datapath" entry that names no existing folder and says so in errorText, naming
// the folder used instead (with several such entries, the one in use after all are dropped).
void DropMissingDataPaths(bool& errorFlag, std::string& errorText) {
    std::vector<std::string> dropped;
    for (std::size_t i = 0; i < UserDataList.Count();) {
        const std::string value = UserDataList.ValueFromIndex(i);
        std::error_code ec;
        if (!SameTextIgnoringCase(UserDataList.Names(i), UserDataPathName) ||
            (!value.empty() && fs::is_directory(value, ec))) {
            ++i;
            continue;
        }
        UserDataList.Delete(i);
        dropped.push_back(value);
    }
    const std::string used = WithoutFinalDelimiter(GetDataPath());
    for (const std::string& value : dropped) {
        errorFlag = true;
        if (!errorText.empty()) {
            errorText += "\r\r\r";
        }
        errorText += Translate("The user defined data path does not exist") + ":" + "\r" + value +
                     "\r\r" + Translate("Using default path") + ":" + "\r" + used;
    }
}

} // namespace

void LoadUserDataFile(bool& ErrorFlag, std::string& ErrorText) {
    ErrorFlag = false;
    ErrorText.clear();
    UserDataList.Clear();
    const std::string filename = GetUserDataFilename();
    std::error_code ec;
    // A file that is there but cannot be examined or read is reported, never taken as missing.
    if (fs::exists(filename, ec) || ec) {
        try {
            if (ec) {
                throw qmk::platform::EInputOutputError(ec.message());
            }
            bool complete = true;
            std::vector<std::string> lines = qmk::platform::ReadTextFile(filename, &complete);
            if (!complete) {
                throw qmk::platform::EInputOutputError("the file could not be read completely");
            }
            for (std::string& line : lines) {
                UserDataList.Add(std::move(line));
            }
            ResolveUserDataValues();
            DropMissingDataPaths(ErrorFlag, ErrorText);
        } catch (...) {
            UserDataList.Clear();
            ErrorFlag = true;
            ErrorText = Translate("Failed to process user data file") + ":" + "\r\r" + filename;
        }
    }
    // The folders the program writes into, so that a new data folder works at once.
    CreateFolderIfMissing(GetRecentFilesPath());
    CreateFolderIfMissing(GetAutoSavePath());
}

std::string GetMachineIdentifier() {
    std::string identifier = TwelveHexDigits(ReadFirstLine(gMachineIdFile));
    if (identifier.empty()) {
        identifier = MacOfFirstNetworkInterface();
    }
    return identifier.empty() ? std::string(FallbackMachineIdentifier) : identifier;
}

std::string GetRandomFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const int fields[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           local.tm_hour,        local.tm_min,     local.tm_sec};
    std::string name;
    for (int i = 0; i < 6; ++i) {
        char digits[8];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, fields[i]);
        const std::string text(digits, end);
        const std::size_t width = i == 0 ? 4 : 2;
        name += std::string(width > text.size() ? width - text.size() : 0, '0') + text;
    }
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> nineDigits(100000000, 999999999);
    for (int i = 0; i < 2; ++i) {
        char digits[12];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, nineDigits(generator));
        name.append(digits, end);
    }
    return name;
}

bool IsFolderWritable(const std::string& Folder, std::string* Reason) {
    const auto fail = [Reason](int error) {
        if (Reason != nullptr) {
            *Reason = qmk::platform::SystemErrorText(error);
        }
        return false;
    };
    if (Reason != nullptr) {
        Reason->clear();
    }
    if (Folder.empty()) {
        return fail(ENOENT);
    }
    // A file without a name in the folder (O_TMPFILE): it asks the system for the same rights as
    // a named one and goes with the descriptor, so a process killed while probing leaves nothing.
    // A file system that has no such files is asked for the rights to write there instead.
    const std::string probe = WithDelimiter(Folder);
    const int fd = ::open(probe.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR) {
            return fail(errno);
        }
        struct stat info {};
        if (::stat(probe.c_str(), &info) != 0) {
            return fail(errno);
        }
        if (!S_ISDIR(info.st_mode)) {
            return fail(ENOTDIR);
        }
        return ::faccessat(AT_FDCWD, probe.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? true
                                                                                  : fail(errno);
    }
    int error = qmk::platform::WriteWholeAndFlush(fd, "Quenmark\n");
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? true : fail(error);
}

std::string GetAutoSaveFileName(TEnumCalculations Calculation) {
    return std::string(CalculationNames[Calculation]) + GetMachineIdentifier() +
           CalculationFileExtensions[Calculation];
}

void CreateFolderIfMissing(const std::string& Folder) {
    std::error_code ec;
    if (!Folder.empty() && !fs::exists(Folder, ec)) {
        fs::create_directory(Folder, ec);
    }
}

void DeleteAllFilesInFolder(const std::string& Folder) {
    std::error_code ec;
    if (Folder.empty() || !fs::is_directory(Folder, ec)) {
        return;
    }
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_directory(fileError)) {
            fs::remove(it->path(), fileError);
        }
    }
}

void GetFileNameListSortAlphabeticallyAsc(const std::string& Folder, const std::string& Pattern,
                                          TSearchOption SearchOption,
                                          std::vector<std::string>& List) {
    std::error_code ec;
    if (Folder.empty() || !fs::is_directory(Folder, ec)) {
        return;
    }
    AddMatchingFiles(Folder, Pattern, SearchOption == soAllDirectories, List);
    std::sort(List.begin(), List.end(), LessIgnoringCase);
}

std::string ReplaceInvalidFileNameChars(const std::string& Text) {
    std::string result = Text;
    for (char& c : result) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' ||
            c == '?' || c == '\\' || c == '|') {
            c = '_';
        }
    }
    return result;
}

void GetCalculationFromFileExtension(const std::string& FileName, TEnumCalculations& Calculation,
                                     bool& Found) {
    Found = false;
    const std::size_t point = FileName.rfind('.');
    if (point == std::string::npos) {
        return;
    }
    const std::size_t delimiter = FileName.rfind(PathDelim);
    if (delimiter != std::string::npos && delimiter > point) {
        return; // the point belongs to a folder's name
    }
    const std::string extension = FileName.substr(point);
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        if (extension == CalculationFileExtensions[kind]) {
            Calculation = static_cast<TEnumCalculations>(kind);
            Found = true;
            return;
        }
    }
}

namespace qmk {

ScopedProgramFolder::ScopedProgramFolder(const std::string& folder)
    : previous_(gProgramFolderOverride) {
    gProgramFolderOverride = folder.empty() ? std::string() : WithDelimiter(folder);
}

ScopedProgramFolder::~ScopedProgramFolder() {
    gProgramFolderOverride = previous_;
}

ScopedMachineIdentifierSources::ScopedMachineIdentifierSources(
    const std::string& machineIdFile, const std::string& networkInterfacesFolder)
    : previousFile_(gMachineIdFile), previousFolder_(gNetworkInterfacesFolder) {
    gMachineIdFile = machineIdFile;
    gNetworkInterfacesFolder = networkInterfacesFolder;
}

ScopedMachineIdentifierSources::~ScopedMachineIdentifierSources() {
    gMachineIdFile = previousFile_;
    gNetworkInterfacesFolder = previousFolder_;
}

} // namespace qmk
