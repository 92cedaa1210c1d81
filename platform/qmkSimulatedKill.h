// For tests: the points at which a kill may stop the program while it changes the files of its
// data folder (a change of several files and its completion at a start, qmkFileSetChange.h; a
// copy kept aside, qmkKeepAside.h), and a way to stop it there as a kill would.
#pragma once

namespace qmk::platform {

enum class FileSetChangeStep {
    StageFile,       // before each staged file of a change is written
    WriteJournal,    // before a change's journal is written
    ApplyStep,       // before each rename or removal a journal lists (a Commit's or a recovery's)
    RemoveJournal,   // before a completed change's journal goes
    SetJournalAside, // before a journal that could not be completed is moved aside
    WriteCopy,       // a new file made whole (a copy kept aside): its temporary is there, empty
    NameCopy,        // its temporary holds every byte and is flushed, before it takes its name
};

// Thrown at the armed point in place of a kill: what was being done is left as a kill would
// leave it (a temporary stays, with its bytes so far).
struct TSimulatedKill {};

// Throws TSimulatedKill when a ScopedFileSetChangeKill armed Step and this is its Occurrence-th
// time; else does nothing.
void SimulatedKillPoint(FileSetChangeStep Step);

// While the object lives, the Occurrence-th time the program reaches Step (1 for the first) it
// throws TSimulatedKill.
class ScopedFileSetChangeKill {
public:
    ScopedFileSetChangeKill(FileSetChangeStep Step, int Occurrence = 1);
    ~ScopedFileSetChangeKill();
    ScopedFileSetChangeKill(const ScopedFileSetChangeKill&) = delete;
    ScopedFileSetChangeKill& operator=(const ScopedFileSetChangeKill&) = delete;
};

} // namespace qmk::platform
