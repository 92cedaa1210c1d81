// A change of several files of one folder made as one step: after a kill or a crash at any point
// of it, the next start (RecoverFileSetChanges) leaves every file either as it was before the
// change or as the change made it, never some of each.
//
// How: Commit first writes each new content to a staged file beside its target
// (".<name>.<step>.staged-<id>", the name cut to 200 bytes, flushed to disk), then the journal
// ".qmk-change-<id>.journal" that lists the renames of the staged files over their targets and the
// files to remove, through the safe-replace routine. The journal's arrival on disk is the moment of
// the change: before it, recovery removes the staged files and nothing changed; after it, recovery
// completes the renames and removals the journal lists (each step may be done again without harm)
// and then removes the journal. Hidden names keep staged files and journals out of every file list
// of the program.
//
// Names are bare file names of the folder (IsFileSetChangeName), and a staged file's name is
// made from the step's place in the change, so no two steps of a change share one whatever the
// length of their names. Failures before the journal is written raise
// qmk::platform::EInputOutputError and leave the folder as it was.
//
// A step after the journal that the system refuses is tried once more after a pause (a file held
// for a moment); refused again, the change cannot be completed. Its journal is then moved aside
// like an unusable one (below), at once, by the Commit or the recovery that met the refusal: a
// journal is completed only before the user could do anything since it was written, never later
// over what the user did in between (a journal that removes a file would remove the file the user
// made since under that name). What its other steps changed stays; Commit raises
// EInputOutputError saying so, the recovery reports it for a message.
//
// Recovery trusts no journal: it reads at most MaxJournalBytes of one, takes only bare names of
// the folder and, in a write step, only a staged file of that journal's own change (a regular
// file, never a link). A journal that cannot be read whole or names anything else changes
// nothing: it is moved aside (KeepFileAside: "<journal>.unreadable"), its staged files stay
// beside it, and the recovery reports it for a message.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qmkInputOutputError.h"
#include "platform/qmkSimulatedKill.h"

namespace qmk::platform {

// The one rule for the names a change may write or remove, for the writer and for the recovery
// alike: a bare name of the folder, not empty, not "." or "..", without "/", line breaks or NUL,
// and of at most 255 bytes (longer names no file system takes); and none of the names the
// changes keep for themselves and for the user: a journal, a staged file (of any change) or a
// copy kept aside ("<file>.unreadable", qmkKeepAside.h).
bool IsFileSetChangeName(std::string_view Name);

// A journal is never larger than this; anything larger is no journal.
inline constexpr std::size_t MaxJournalBytes = 1024 * 1024;

class TFileSetChange {
public:
    explicit TFileSetChange(std::filesystem::path Folder);

    // The file Name of the folder gets exactly these bytes (created or replaced).
    void Write(const std::string& Name, std::string Content);
    // The file Name of the folder goes; a file that is not there is no failure.
    void Remove(const std::string& Name);

    // Makes every change, or none (above). A change may be committed once.
    void Commit();

private:
    struct TStep {
        bool Write = false;
        std::string Name;
        std::string Content;
    };
    std::filesystem::path Folder_;
    std::vector<TStep> Steps_;
    bool Committed_ = false;
};

// Why a journal was not used.
enum class TJournalFault {
    Unreadable,  // the system refused to read it (TSetAsideJournal::Error)
    NotAFile,    // a folder, a link or other no regular file stands in its place
    TooLarge,    // it is larger than MaxJournalBytes
    NotAJournal, // it is not a whole journal: cut short, other bytes, steps it does not know
    ForeignName, // it names a file outside the folder or one no change may touch
                 // (IsFileSetChangeName), or in a write step a file that is not a staged file of
                 // its own change
    StepRefused, // the system refused a step of it, also when tried again (RefusedFiles)
};

// A journal that the recovery did not use and moved aside.
struct TSetAsideJournal {
    std::string Journal; // its full name as it was found
    std::string KeptAs;  // its full name now; empty when it could not be moved
    TJournalFault Fault = TJournalFault::NotAJournal;
    int Error = 0;     // the system's error number when it could not be read, or when it
                       // refused the first of RefusedFiles
    int MoveError = 0; // the system's error number when it could not be moved
    std::vector<std::string> StagedFiles;  // the bare names of its change's staged files
    std::vector<std::string> RefusedFiles; // the bare names of the files it could not change
    std::vector<std::string> ChangedFiles; // the bare names of the files it did change
};

struct TFileSetRecovery {
    std::vector<std::string> Changed;       // the files written or removed
    std::vector<TSetAsideJournal> SetAside; // the journals not used
};

// Completes or undoes, in Folder, every change that a Commit left unfinished (above). Never
// raises. A journal that cannot be completed is moved aside; a staged file stays as long as its
// journal is there, as it is or moved aside. The kill points of a Commit and of a recovery are
// those of qmkSimulatedKill.h.
TFileSetRecovery RecoverFileSetChanges(const std::filesystem::path& Folder);

// For tests: while the object lives, Wait runs in place of the pause before a refused step is
// tried again (it may take the obstacle away, or leave it).
class ScopedFileSetChangeRetryWait {
public:
    explicit ScopedFileSetChangeRetryWait(std::function<void()> Wait);
    ~ScopedFileSetChangeRetryWait();
    ScopedFileSetChangeRetryWait(const ScopedFileSetChangeRetryWait&) = delete;
    ScopedFileSetChangeRetryWait& operator=(const ScopedFileSetChangeRetryWait&) = delete;
};

} // namespace qmk::platform
