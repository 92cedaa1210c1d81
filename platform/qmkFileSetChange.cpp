#include "platform/qmkFileSetChange.h"

#include <atomic>
#include <cerrno>
#include <random>
#include <set>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qmkSafeFile.h"

namespace qmk::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view JournalPrefix = ".qmk-change-";
constexpr std::string_view JournalSuffix = ".journal";
constexpr std::string_view StagedInfix = ".staged-";
constexpr std::string_view JournalHeader = "Quenmark file set change 1";
constexpr std::size_t IdLength = 8;

std::atomic<int> gKillStep{-1};
std::atomic<int> gKillCountdown{0};

void KillPoint(FileSetChangeStep Step) {
    if (gKillStep.load() == static_cast<int>(Step) && --gKillCountdown == 0) {
        gKillStep = -1;
        throw TSimulatedKill{};
    }
}

bool IsHexId(std::string_view Text) {
    if (Text.size() != IdLength) {
        return false;
    }
    for (const char c : Text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string NewId() {
    std::random_device random;
    const unsigned value = random();
    std::string id(IdLength, '0');
    for (std::size_t i = 0; i < IdLength; ++i) {
        id[i] = "0123456789abcdef"[(value >> (4 * i)) & 0xF];
    }
    return id;
}

std::string JournalName(const std::string& Id) {
    return std::string(JournalPrefix) + Id + std::string(JournalSuffix);
}

std::string StagedName(const std::string& Name, const std::string& Id) {
    // Within the usual 255-byte limit of a file name.
    return "." + Name.substr(0, 200) + std::string(StagedInfix) + Id;
}

// The id of a journal's name, or empty.
std::string JournalId(std::string_view Name) {
    if (!Name.starts_with(JournalPrefix) || !Name.ends_with(JournalSuffix) ||
        Name.size() != JournalPrefix.size() + IdLength + JournalSuffix.size()) {
        return {};
    }
    const std::string_view id = Name.substr(JournalPrefix.size(), IdLength);
    return IsHexId(id) ? std::string(id) : std::string();
}

// The id of a staged file's name, or empty.
std::string StagedId(std::string_view Name) {
    if (!Name.starts_with('.') || Name.size() < StagedInfix.size() + IdLength + 2) {
        return {};
    }
    const std::string_view tail = Name.substr(Name.size() - IdLength - StagedInfix.size());
    if (!tail.starts_with(StagedInfix)) {
        return {};
    }
    const std::string_view id = tail.substr(StagedInfix.size());
    return IsHexId(id) ? std::string(id) : std::string();
}

// A temporary of the safe-replace routine (".<target>.tmp-<8 hex digits>") whose target is a
// staged file or a journal.
bool IsLeftTemporary(std::string_view Name) {
    constexpr std::string_view Tmp = ".tmp-";
    if (Name.size() < Tmp.size() + IdLength || !IsHexId(Name.substr(Name.size() - IdLength)) ||
        Name.substr(Name.size() - IdLength - Tmp.size(), Tmp.size()) != Tmp) {
        return false;
    }
    const std::string_view target = Name.substr(0, Name.size() - IdLength - Tmp.size());
    return target.starts_with(".") &&
           (!JournalId(target.substr(1)).empty() || !StagedId(target.substr(1)).empty());
}

void CheckName(const std::string& Name) {
    if (Name.empty() || Name == "." || Name == ".." ||
        Name.find_first_of("/\r\n") != std::string::npos) {
        throw EInputOutputError("Cannot change the file \"" + Name + "\": not a file name");
    }
}

bool Exists(const fs::path& File) {
    struct stat info {};
    return ::lstat(File.c_str(), &info) == 0;
}

// One step of a journal, done again harmlessly: a staged file that is there goes over its
// target; a file to remove goes when it is there. False when the system refused.
bool ApplyStep(const fs::path& Folder, bool Write, const std::string& Staged,
               const std::string& Target) {
    if (Write) {
        if (!Exists(Folder / Staged)) {
            return true; // renamed already
        }
        return ::rename((Folder / Staged).c_str(), (Folder / Target).c_str()) == 0;
    }
    return ::unlink((Folder / Target).c_str()) == 0 || errno == ENOENT;
}

struct TJournalStep {
    bool Write = false;
    std::string Staged;
    std::string Target;
};

// The lines of a journal's text; false when it is not a whole journal.
bool ParseJournal(const std::string& Text, std::vector<TJournalStep>& Steps) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < Text.size()) {
        const std::size_t end = Text.find('\n', start);
        if (end == std::string::npos) {
            return false; // every line of a whole journal ends
        }
        lines.push_back(Text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2 || lines.front() != JournalHeader || lines.back() != "end") {
        return false;
    }
    for (std::size_t i = 1; i + 1 < lines.size();) {
        if (lines[i] == "W" && i + 3 < lines.size()) {
            Steps.push_back({true, lines[i + 1], lines[i + 2]});
            i += 3;
        } else if (lines[i] == "R" && i + 2 < lines.size()) {
            Steps.push_back({false, {}, lines[i + 1]});
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

std::string ReadSmallFile(const fs::path& File) {
    std::string text;
    const int descriptor = ::open(File.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) {
        return text;
    }
    char buffer[4096];
    for (ssize_t got; (got = ::read(descriptor, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            text.clear();
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return text;
}

} // namespace

TFileSetChange::TFileSetChange(fs::path Folder) : Folder_(std::move(Folder)) {}

void TFileSetChange::Write(const std::string& Name, std::string Content) {
    CheckName(Name);
    Steps_.push_back({true, Name, std::move(Content)});
}

void TFileSetChange::Remove(const std::string& Name) {
    CheckName(Name);
    Steps_.push_back({false, Name, {}});
}

void TFileSetChange::Commit() {
    if (Committed_) {
        throw EInputOutputError("Cannot change the files of \"" + Folder_.string() +
                                "\" twice with one change");
    }
    Committed_ = true;
    std::string id;
    do {
        id = NewId();
    } while (Exists(Folder_ / JournalName(id)));

    // Staged files, removed again when the change fails before its journal is there.
    std::vector<fs::path> staged;
    const auto removeStaged = [&staged] {
        for (const fs::path& file : staged) {
            ::unlink(file.c_str());
        }
    };
    std::string journal = std::string(JournalHeader) + "\n";
    try {
        for (const TStep& step : Steps_) {
            if (!step.Write) {
                journal += "R\n" + step.Name + "\n";
                continue;
            }
            const fs::path target = Folder_ / step.Name;
            struct stat existing {};
            const bool exists = ::stat(target.c_str(), &existing) == 0;
            if (exists && !S_ISREG(existing.st_mode)) {
                throw EInputOutputError("Cannot save \"" + target.string() +
                                        "\": it is no regular file");
            }
            if (exists && (existing.st_mode & 0222) == 0) {
                throw EInputOutputError("Cannot save \"" + target.string() +
                                        "\": the file is read-only");
            }
            KillPoint(FileSetChangeStep::StageFile);
            const std::string stagedName = StagedName(step.Name, id);
            staged.push_back(Folder_ / stagedName);
            SafeReplaceFile(staged.back(), std::string_view(step.Content));
            if (exists) {
                ::chmod(staged.back().c_str(), existing.st_mode & 07777);
            }
            journal += "W\n" + stagedName + "\n" + step.Name + "\n";
        }
        journal += "end\n";
        KillPoint(FileSetChangeStep::WriteJournal);
        SafeReplaceFile(Folder_ / JournalName(id), std::string_view(journal));
    } catch (const TSimulatedKill&) {
        throw; // a kill leaves what it leaves
    } catch (...) {
        removeStaged();
        throw;
    }

    // The change is made: what follows only completes it, now or at the next start.
    bool complete = true;
    std::size_t stagedIndex = 0;
    for (const TStep& step : Steps_) {
        KillPoint(FileSetChangeStep::ApplyStep);
        const std::string stagedName =
            step.Write ? staged[stagedIndex++].filename().string() : std::string();
        complete = ApplyStep(Folder_, step.Write, stagedName, step.Name) && complete;
    }
    FlushFolder(Folder_);
    if (!complete) {
        throw EInputOutputError("The files of \"" + Folder_.string() +
                                "\" could not all be changed yet: the change is completed at the "
                                "next start");
    }
    KillPoint(FileSetChangeStep::RemoveJournal);
    ::unlink((Folder_ / JournalName(id)).c_str());
    FlushFolder(Folder_);
}

std::vector<std::string> RecoverFileSetChanges(const fs::path& Folder) {
    std::vector<std::string> changed;
    std::vector<std::string> journals;
    std::vector<std::pair<std::string, std::string>> stagedFiles; // name, id
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!JournalId(name).empty()) {
            journals.push_back(name);
        } else if (const std::string id = StagedId(name); !id.empty()) {
            stagedFiles.emplace_back(name, id);
        } else if (IsLeftTemporary(name)) {
            // The safe-replace routine's temporary of a staged file or a journal, left by a
            // kill while it was written: no later save of that name would remove it.
            ::unlink((Folder / name).c_str());
        }
    }
    std::set<std::string> liveIds; // journals that must stay: their staged files stay too
    for (const std::string& name : journals) {
        std::vector<TJournalStep> steps;
        if (!ParseJournal(ReadSmallFile(Folder / name), steps)) {
            liveIds.insert(JournalId(name)); // not ours to undo: left as it is
            continue;
        }
        bool complete = true;
        for (const TJournalStep& step : steps) {
            const bool done = ApplyStep(Folder, step.Write, step.Staged, step.Target);
            complete = done && complete;
            if (done) {
                changed.push_back(step.Target);
            }
        }
        FlushFolder(Folder);
        if (complete) {
            ::unlink((Folder / name).c_str());
        } else {
            liveIds.insert(JournalId(name));
        }
    }
    // Staged files of changes killed before their journal: the change never happened.
    for (const auto& [name, id] : stagedFiles) {
        if (liveIds.count(id) == 0 && Exists(Folder / name)) {
            ::unlink((Folder / name).c_str());
        }
    }
    FlushFolder(Folder);
    return changed;
}

ScopedFileSetChangeKill::ScopedFileSetChangeKill(FileSetChangeStep Step, int Occurrence) {
    gKillCountdown = Occurrence;
    gKillStep = static_cast<int>(Step);
}

ScopedFileSetChangeKill::~ScopedFileSetChangeKill() {
    gKillStep = -1;
    gKillCountdown = 0;
}

} // namespace qmk::platform
