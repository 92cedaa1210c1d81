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
// qmk::platform::EInputOutputError and leave the folder as it was. A step after the journal that
// the system refuses is tried again by the next recovery; Commit then raises EInputOutputError
// saying so.
//
// Recovery trusts no journal: it reads at most MaxJournalBytes of one, takes only bare names of
// the folder and, in a write step, only a staged file of that journal's own change (a regular
// file, never a link). A journal that cannot be read whole or names anything else changes
// nothing: it is moved aside (KeepFileAside: "<journal>.unreadable"), its staged files stay
// beside it, and the recovery reports it for a message.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qmkInputOutputError.h"

namespace qmk::platform {

// The one rule for the names a change may touch, for the writer and for the recovery alike: a
// bare name of the folder, not empty, not "." or "..", without "/", line breaks or NUL, and of
// at most 255 bytes (longer names no file system takes).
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
    ForeignName, // it names a file outside the folder, or in a write step a file that is not a
                 // staged file of its own change
};

// A journal that the recovery did not use and moved aside.
struct TSetAsideJournal {
    std::string Journal; // its full name as it was found
    std::string KeptAs;  // its full name now; empty when it could not be moved
    TJournalFault Fault = TJournalFault::NotAJournal;
    int Error = 0;                        // the system's error number when it could not be read
    int MoveError = 0;                    // the system's error number when it could not be moved
    std::vector<std::string> StagedFiles; // the bare names of its change's staged files
};

struct TFileSetRecovery {
    std::vector<std::string> Changed;       // the files written or removed
    std::vector<TSetAsideJournal> SetAside; // the journals not used
};

// Completes or undoes, in Folder, every change that a Commit left unfinished (above). Never
// raises; a step the system still refuses stays for the next call. A staged file stays as long
// as its journal is there, as it is or moved aside.
TFileSetRecovery RecoverFileSetChanges(const std::filesystem::path& Folder);

// For tests: the points of a Commit at which a kill may stop it.
enum class FileSetChangeStep {
    StageFile,     // before each staged file is written
    WriteJournal,  // before the journal is written
    ApplyStep,     // before each rename or removal the journal lists
    RemoveJournal, // before the journal goes
};

// Thrown at the armed point in place of a kill: Commit leaves everything as a kill would.
struct TSimulatedKill {};

// While the object lives, the Occurrence-th time a Commit reaches Step (1 for the first) it
// throws TSimulatedKill.
class ScopedFileSetChangeKill {
public:
    ScopedFileSetChangeKill(FileSetChangeStep Step, int Occurrence = 1);
    ~ScopedFileSetChangeKill();
    ScopedFileSetChangeKill(const ScopedFileSetChangeKill&) = delete;
    ScopedFileSetChangeKill& operator=(const ScopedFileSetChangeKill&) = delete;
};

} // namespace qmk::platform
