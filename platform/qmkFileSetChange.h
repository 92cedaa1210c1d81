// A change of several files of one folder made as one step: after a kill or a crash at any point
// of it, the next start (RecoverFileSetChanges) leaves every file either as it was before the
// change or as the change made it, never some of each.
//
// How: Commit first writes each new content to a staged file beside its target
// (".<name>.staged-<id>", flushed to disk), then the journal ".qmk-change-<id>.journal" that lists
// the renames of the staged files over their targets and the files to remove, through the
// safe-replace routine. The journal's arrival on disk is the moment of the change: before it,
// recovery removes the staged files and nothing changed; after it, recovery completes the
// renames and removals the journal lists (each step may be done again without harm) and then
// removes the journal. Hidden names keep staged files and journals out of every file list of
// the program.
//
// Names are bare file names of the folder (no "/"), without line breaks. Failures before the
// journal is written raise qmk::platform::EInputOutputError and leave the folder as it was. A
// step after the journal that the system refuses is tried again by the next recovery; Commit then
// raises EInputOutputError saying so.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/qmkInputOutputError.h"

namespace qmk::platform {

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

// Completes or undoes, in Folder, every change that a Commit left unfinished (above). Returns
// the names of the files it wrote or removed. Never raises; a step the system still refuses stays
// for the next call.
std::vector<std::string> RecoverFileSetChanges(const std::filesystem::path& Folder);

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
