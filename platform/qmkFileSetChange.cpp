#include "platform/qmkFileSetChange.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qmkKeepAside.h"
#include "platform/qmkSafeFile.h"

namespace qmk::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view JournalPrefix = ".qmk-change-";
constexpr std::string_view JournalSuffix = ".journal";
constexpr std::string_view StagedInfix = ".staged-";
constexpr std::string_view JournalHeader = "Quenmark file set change 1";
constexpr std::size_t IdLength = 8;

// How long a refused step waits before it is tried again, and what a test has it do instead.
constexpr std::chrono::milliseconds RefusedStepPause{1000};
std::function<void()> gRefusedStepWait;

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

// The staged file of the Step-th step of a change: the target's name (cut, to stay within the
// usual 255-byte limit of a file name with the safe-replace routine's temporary around it) and
// the step's place, so that two steps never share one, however alike their names.
std::string StagedName(const std::string& Name, std::size_t Step, const std::string& Id) {
    constexpr std::size_t ShownNameBytes = 200;
    return "." + Name.substr(0, ShownNameBytes) + "." + std::to_string(Step) +
           std::string(StagedInfix) + Id;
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

// A name of the folder itself: not empty, not "." or "..", no "/", line break or NUL, and no
// longer than a file system takes.
bool IsBareFileName(std::string_view Name) {
    constexpr std::size_t LongestFileName = 255; // NAME_MAX of the usual file systems
    return !Name.empty() && Name.size() <= LongestFileName && Name != "." && Name != ".." &&
           Name.find_first_of(std::string_view("/\r\n\0", 4)) == std::string_view::npos;
}

void CheckName(const std::string& Name) {
    if (!IsFileSetChangeName(Name)) {
        throw EInputOutputError("Cannot change the file \"" + Name +
                                "\": it is no file name, or the name of a change's record, of "
                                "its new content or of a copy kept aside");
    }
}

bool Exists(const fs::path& File) {
    struct stat info {};
    return ::lstat(File.c_str(), &info) == 0;
}

struct TJournalStep {
    bool Write = false;
    std::string Staged;
    std::string Target;
};

// One step of a journal, done again harmlessly: a staged file that is there goes over its
// target; a file to remove goes when it is there. 0 when done, else the system's error number.
int ApplyJournalStep(const fs::path& Folder, const TJournalStep& Step) {
    if (Step.Write) {
        if (!Exists(Folder / Step.Staged)) {
            return 0; // renamed already
        }
        return ::rename((Folder / Step.Staged).c_str(), (Folder / Step.Target).c_str()) == 0
                   ? 0
                   : errno;
    }
    return ::unlink((Folder / Step.Target).c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// A step the system refused: its place in the journal and the system's error number.
struct TRefusedStep {
    std::size_t Step = 0;
    int Error = 0;
};

// Does every step of a journal in order; a step the system refuses is tried once more, after a
// pause. The targets of the steps done go to Done; the steps refused both times are returned.
std::vector<TRefusedStep> ApplyJournalSteps(const fs::path& Folder,
                                            const std::vector<TJournalStep>& Steps,
                                            std::vector<std::string>& Done) {
    std::vector<TRefusedStep> refused;
    const auto apply = [&](std::size_t Index) {
        SimulatedKillPoint(FileSetChangeStep::ApplyStep);
        if (const int error = ApplyJournalStep(Folder, Steps[Index]); error != 0) {
            refused.push_back({Index, error});
        } else {
            Done.push_back(Steps[Index].Target);
        }
    };
    for (std::size_t index = 0; index < Steps.size(); ++index) {
        apply(index);
    }
    if (!refused.empty()) {
        if (gRefusedStepWait) {
            gRefusedStepWait();
        } else {
            std::this_thread::sleep_for(RefusedStepPause);
        }
        for (const TRefusedStep& step : std::exchange(refused, {})) {
            apply(step.Step);
        }
    }
    FlushFolder(Folder);
    return refused;
}

// The steps of a journal's text (of the change Id); the fault when it is not a whole journal of
// that change's own files.
std::optional<TJournalFault> ParseJournal(std::string_view Text, const std::string& Id,
                                          std::vector<TJournalStep>& Steps) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < Text.size();) {
        const std::size_t end = Text.find('\n', start);
        if (end == std::string_view::npos) {
            return TJournalFault::NotAJournal; // every line of a whole journal ends
        }
        lines.push_back(Text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2 || lines.front() != JournalHeader || lines.back() != "end") {
        return TJournalFault::NotAJournal;
    }
    for (std::size_t i = 1; i + 1 < lines.size();) {
        if (lines[i] == "W" && i + 3 < lines.size()) {
            const std::string_view staged = lines[i + 1];
            const std::string_view target = lines[i + 2];
            if (!IsBareFileName(staged) || StagedId(staged) != Id || !IsFileSetChangeName(target)) {
                return TJournalFault::ForeignName;
            }
            Steps.push_back({true, std::string(staged), std::string(target)});
            i += 3;
        } else if (lines[i] == "R" && i + 2 < lines.size()) {
            if (!IsFileSetChangeName(lines[i + 1])) {
                return TJournalFault::ForeignName;
            }
            Steps.push_back({false, {}, std::string(lines[i + 1])});
            i += 2;
        } else {
            return TJournalFault::NotAJournal;
        }
    }
    return std::nullopt;
}

// The text of a journal, read without following a link, only from a regular file and never
// more than MaxJournalBytes; else the fault (and the system's error number in Error).
std::optional<std::string> ReadJournal(const fs::path& File, TJournalFault& Fault, int& Error) {
    // Not blocking: a named pipe in the journal's place would wait for a writer.
    const int descriptor = ::open(File.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) {
        Error = errno;
        Fault = Error == ELOOP ? TJournalFault::NotAFile : TJournalFault::Unreadable;
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        Error = errno;
        Fault = TJournalFault::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        Fault = TJournalFault::NotAFile;
    } else if (static_cast<std::uintmax_t>(info.st_size) > MaxJournalBytes) {
        Fault = TJournalFault::TooLarge;
    } else {
        text.emplace();
        char buffer[4096];
        while (text) {
            const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
            if (got == 0) {
                break;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                Error = errno;
                Fault = TJournalFault::Unreadable;
                text.reset();
            } else if (text->size() + static_cast<std::size_t>(got) > MaxJournalBytes) {
                Fault = TJournalFault::TooLarge; // it grew while it was read
                text.reset();
            } else {
                text->append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    ::close(descriptor);
    return text;
}

// Whether every staged file that a journal's write steps name and that is there is a regular
// file: a link there would put what it points to, from anywhere, in place of the target.
bool StagedFilesAreFiles(const fs::path& Folder, const std::vector<TJournalStep>& Steps) {
    return std::all_of(Steps.begin(), Steps.end(), [&Folder](const TJournalStep& step) {
        struct stat info {};
        return !step.Write || ::lstat((Folder / step.Staged).c_str(), &info) != 0 ||
               S_ISREG(info.st_mode);
    });
}

// The ids of the changes whose journal, staged files or journal kept aside are in Folder.
std::set<std::string> IdsInUse(const fs::path& Folder) {
    std::set<std::string> ids;
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const std::string& id :
             {JournalId(name), StagedId(name), JournalId(KeptAsideOriginal(name))}) {
            if (!id.empty()) {
                ids.insert(id);
            }
        }
    }
    return ids;
}

// Moves the journal Name of Folder aside: nothing it names is touched any more, and the staged
// files of its change that are there stay beside it.
TSetAsideJournal SetJournalAside(const fs::path& Folder, const std::string& Name,
                                 TSetAsideJournal Journal) {
    SimulatedKillPoint(FileSetChangeStep::SetJournalAside);
    const std::string id = JournalId(Name);
    Journal.Journal = (Folder / Name).string();
    Journal.KeptAs = KeepFileAside(Journal.Journal, &Journal.MoveError);
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string staged = it->path().filename().string();
        if (StagedId(staged) == id) {
            Journal.StagedFiles.push_back(std::move(staged));
        }
    }
    std::sort(Journal.StagedFiles.begin(), Journal.StagedFiles.end());
    FlushFolder(Folder);
    return Journal;
}

// The journal Name of a change whose steps Refused could not be done, moved aside; the files of
// its other steps are Done.
TSetAsideJournal SetRefusedJournalAside(const fs::path& Folder, const std::string& Name,
                                        const std::vector<TJournalStep>& Steps,
                                        const std::vector<TRefusedStep>& Refused,
                                        std::vector<std::string> Done) {
    TSetAsideJournal journal;
    journal.Fault = TJournalFault::StepRefused;
    journal.Error = Refused.front().Error;
    journal.ChangedFiles = std::move(Done);
    for (const TRefusedStep& step : Refused) {
        journal.RefusedFiles.push_back(Steps[step.Step].Target);
    }
    return SetJournalAside(Folder, Name, std::move(journal));
}

} // namespace

bool IsFileSetChangeName(std::string_view Name) {
    return IsBareFileName(Name) && JournalId(Name).empty() && StagedId(Name).empty() &&
           KeptAsideOriginal(Name).empty();
}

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
    // An id of its own: a staged file of another change, also of one whose journal was kept
    // aside, is never replaced.
    const std::set<std::string> idsInUse = IdsInUse(Folder_);
    std::string id;
    do {
        id = NewId();
    } while (idsInUse.count(id) != 0 || Exists(Folder_ / JournalName(id)));

    // The journal's steps; their staged files are removed again when the change fails before
    // its journal is there.
    std::vector<TJournalStep> steps;
    std::string journal = std::string(JournalHeader) + "\n";
    try {
        for (std::size_t index = 0; index < Steps_.size(); ++index) {
            const TStep& step = Steps_[index];
            if (!step.Write) {
                journal += "R\n" + step.Name + "\n";
                steps.push_back({false, {}, step.Name});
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
            SimulatedKillPoint(FileSetChangeStep::StageFile);
            const std::string stagedName = StagedName(step.Name, index + 1, id);
            steps.push_back({true, stagedName, step.Name});
            SafeReplaceFile(Folder_ / stagedName, std::string_view(step.Content));
            if (exists) {
                ::chmod((Folder_ / stagedName).c_str(), existing.st_mode & 07777);
            }
            journal += "W\n" + stagedName + "\n" + step.Name + "\n";
        }
        journal += "end\n";
        SimulatedKillPoint(FileSetChangeStep::WriteJournal);
        SafeReplaceFile(Folder_ / JournalName(id), std::string_view(journal));
    } catch (const TSimulatedKill&) {
        throw; // a kill leaves what it leaves
    } catch (...) {
        for (const TJournalStep& step : steps) {
            if (step.Write) {
                ::unlink((Folder_ / step.Staged).c_str());
            }
        }
        throw;
    }

    // The change is made: what follows only completes it, now or, after a kill, at the next
    // start.
    std::vector<std::string> done;
    const std::vector<TRefusedStep> refused = ApplyJournalSteps(Folder_, steps, done);
    if (!refused.empty()) {
        const TSetAsideJournal aside =
            SetRefusedJournalAside(Folder_, JournalName(id), steps, refused, done);
        std::string message = "The files of \"" + Folder_.string() +
                              "\" could not all be changed: \"" + aside.RefusedFiles.front() +
                              "\" could not be changed, also when tried again (" +
                              SystemErrorText(aside.Error) + "). The other files are changed. ";
        if (aside.KeptAs.empty()) {
            message += "The record of the change could not be moved aside (" +
                       SystemErrorText(aside.MoveError) + ").";
        } else {
            message += "The record of the change is kept as \"" + aside.KeptAs + "\"" +
                       (aside.StagedFiles.empty()
                            ? std::string(".")
                            : ", with the new contents it could not put in place beside it.");
        }
        throw EInputOutputError(message);
    }
    SimulatedKillPoint(FileSetChangeStep::RemoveJournal);
    ::unlink((Folder_ / JournalName(id)).c_str());
    FlushFolder(Folder_);
}

TFileSetRecovery RecoverFileSetChanges(const fs::path& Folder) {
    TFileSetRecovery recovery;
    std::vector<std::string> journals;
    std::vector<std::pair<std::string, std::string>> stagedFiles; // name, id
    std::set<std::string> liveIds; // journals that stay: their staged files stay too
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!JournalId(name).empty()) {
            journals.push_back(name);
        } else if (const std::string id = StagedId(name); !id.empty()) {
            stagedFiles.emplace_back(name, id);
        } else if (const std::string keptId = JournalId(KeptAsideOriginal(name)); !keptId.empty()) {
            liveIds.insert(keptId); // a journal kept aside before
        } else if (IsLeftTemporary(name)) {
            // The safe-replace routine's temporary of a staged file or a journal, left by a
            // kill while it was written: no later save of that name would remove it.
            ::unlink((Folder / name).c_str());
        }
    }
    std::sort(journals.begin(), journals.end());
    for (const std::string& name : journals) {
        const std::string id = JournalId(name);
        std::vector<TJournalStep> steps;
        TSetAsideJournal bad;
        std::optional<std::string> text = ReadJournal(Folder / name, bad.Fault, bad.Error);
        bool usable = text.has_value();
        if (usable) {
            const std::optional<TJournalFault> fault = ParseJournal(*text, id, steps);
            if (fault || !StagedFilesAreFiles(Folder, steps)) {
                usable = false;
                bad.Fault = fault.value_or(TJournalFault::ForeignName);
            }
        }
        if (!usable) {
            // Nothing it names is touched: it goes aside, its staged files stay beside it.
            liveIds.insert(id);
            recovery.SetAside.push_back(SetJournalAside(Folder, name, std::move(bad)));
            continue;
        }
        std::vector<std::string> done;
        const std::vector<TRefusedStep> refused = ApplyJournalSteps(Folder, steps, done);
        recovery.Changed.insert(recovery.Changed.end(), done.begin(), done.end());
        if (!refused.empty()) {
            // Never tried again at a later start, over what the user has done by then.
            liveIds.insert(id);
            recovery.SetAside.push_back(
                SetRefusedJournalAside(Folder, name, steps, refused, std::move(done)));
            continue;
        }
        SimulatedKillPoint(FileSetChangeStep::RemoveJournal);
        ::unlink((Folder / name).c_str());
    }
    // Staged files of changes killed before their journal: the change never happened.
    for (const auto& [name, id] : stagedFiles) {
        if (liveIds.count(id) == 0 && Exists(Folder / name)) {
            ::unlink((Folder / name).c_str());
        }
    }
    FlushFolder(Folder);
    return recovery;
}

ScopedFileSetChangeRetryWait::ScopedFileSetChangeRetryWait(std::function<void()> Wait) {
    gRefusedStepWait = std::move(Wait);
}

ScopedFileSetChangeRetryWait::~ScopedFileSetChangeRetryWait() {
    gRefusedStepWait = nullptr;
}

} // namespace qmk::platform
