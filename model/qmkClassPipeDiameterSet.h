// A fixed-capacity, 1-based list of pipe sizes, each marked as coming from a standard pipe file
// or from the user, with the readers and writers of the pipe database files.
//
// Pipe files live in the PipeTables folder of the data folder. Line 1 is the header line
// (TFileHeader: version, file name, date, optional "Deleted"); every further line is one pipe
// size in the diameter-line format of TPipe. The writers write version "1.05".
//
//   ".qmpin"  the nominal-size file: the nominal sizes the nominal-size table keeps first
//   ".qmpi"   a standard material file: the sizes of one material and schedule; a user material
//             file ("UserMaterial..." + ".qmpi") holds one line of the material itself, with
//             nominal size -1
//   ".qmpiu"  the user sizes of the material file of the same name
//
// The entries in use are always slots 1 to PipeCount(); slot 0 exists and is never used. Every
// slot owns its pipe for the set's whole life: a reference from GetPipeDiameterData stays on its
// slot, and entries move between slots by moving the pipes' contents. Slot pipes are created on
// first use, so a set of capacity 5000 that reads a file of ten sizes holds ten pipes.
//
// A read that meets a line it cannot parse, that stops for lack of room, or that fails marks the
// set, and the writers then refuse to write it: a pipe file is never rewritten from a set that
// does not hold all of it. Clear forgets the mark.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "foundation/qmkConstants.h"
#include "model/qmkClassPipe.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkException.h"

QMK_DECLARE_EXCEPTION(EPipeDiameterSetClass);

// Where an entry comes from.
enum TPipeFileType : std::uint8_t {
    PipeFileOrvenda = 0, // read from a standard pipe file
    PipeFileUser = 1,    // added by the user or read from a user sizes file
};

// File extensions and the version the writers put in the header line.
inline constexpr const char* PipeNominalSizeFileExt = ".qmpin";
inline constexpr const char* PipeStandardFileExt = ".qmpi";
inline constexpr const char* PipeUserFileExt = ".qmpiu";
inline constexpr const char* PipeFileVersion = "1.05";

// Named in the message shown when a standard pipe file cannot be read.
inline constexpr const char* PipeFileSupportEmail = ProgramSupportEmail;

// One entry.
struct TPipeData {
    TPipe Pipe;
    TPipeFileType PipeFileType = PipeFileOrvenda;
};

class TPipeDiameterSet {
public:
    // Create: capacity PipeDiameterSetSize (a negative size counts as 0), no entries.
    explicit TPipeDiameterSet(int PipeDiameterSetSize);

    int PipeCount() const { return PipeCount_; }
    int MaxPipeCount() const { return MaxPipeCount_; }

    // Every slot's pipe cleared (TPipe::Clear); no entries; the marks stay. Forgets a read that
    // was incomplete.
    void Clear();

    // The operations on one slot take an id of 1 to MaxPipeCount() and raise
    // EPipeDiameterSetClass "TPipeDiameterSet.<operation> Failed: Specified Id may not be valid"
    // for any other.
    // The slot's own pipe, not a copy.
    TPipe& GetPipeDiameterData(int ThePipeDiameterDataId);
    const TPipe& GetPipeDiameterData(int ThePipeDiameterDataId) const;
    // Copies the pipe into the slot (TPipe::Copy); the mark is not changed.
    void ReplacePipeDiameterData(int ThePipeDiameterDataId, const TPipe& The_PipeDiameterData);
    TPipeFileType GetPipeDiameterFileType(int ThePipeDiameterDataId) const;
    void SetPipeFileType(int ThePipeDiameterDataId, TPipeFileType ThePipeFileType);

    // Copies the pipe into slot PipeCount() + 1, marks it PipeFileUser and returns its id.
    // A full set raises "TPipeDiameterSet.AddPipeDiameterData Failed: May have reached Max number
    // of Pipes allowed" and is unchanged.
    int AddPipeDiameterData(const TPipe& The_PipeDiameterData);
    // Removes entry ThePipeDiameterDataId (1 to PipeCount()): later entries move down one slot
    // with their marks and the freed last slot is cleared. Any other id raises
    // "TPipeDiameterSet.RemovePipeDiameterData Failed: Specified Id may not be valid".
    void RemovePipeDiameterData(int ThePipeDiameterDataId);

    // Orders the entries by outer diameter (in m, 4 decimals), ascending or, with AscDec false,
    // descending; equal diameters keep the order of their slot numbers compared as text (slot 10
    // before slot 2), reversed when descending. Marks move with their pipes.
    void SortPipeSet(bool AscDec);

    // Write, in slot order, the diameter line of every entry marked PipeFileOrvenda (resp.
    // PipeFileUser) to a file whose header line the caller has written. Nothing is written and
    // EPipeDiameterSetClass "Code -03: Could not save file." (resp. "Code -03a: ...") is raised
    // when a line cannot be written (followed by two CR and the line's reason) or the set's
    // read was incomplete.
    void SaveToText_DiameterData(qmk::platform::AnsiTextWriter& F) const;
    void SaveUserPipes_DiameterData_ToText(qmk::platform::AnsiTextWriter& F) const;

    // Append the lines of a standard (resp. user) file whose header line the caller has read,
    // after the entries, marked PipeFileOrvenda (resp. PipeFileUser). ThePath becomes each pipe's
    // PipeDataFilename; TheVersion is the header's version. Blank lines are passed over; a line
    // that cannot be parsed is skipped (counted in MalformedLineCount). Each returns true when
    // it read every line of the file; a file that could not be read completely
    // (AnsiTextReader::IsComplete) gives false and marks the read incomplete.
    //
    // Standard file: a line whose nominal size is below 1 (a material line) is not kept as an
    // entry, though its slot keeps the pipe until the next line is read into it. More sizes than
    // free slots: the warning "File too large. Max Pipes allowed in file is <n>." and the set is
    // left empty. Any other failure empties the set and shows the warning "Error in File: " ...
    // with the support address. Nothing is raised.
    bool LoadFromText_DiameterData(qmk::platform::AnsiTextReader& F, const std::string& ThePath,
                                   const std::string& TheVersion);
    // User file: every parsed line is kept. More sizes than free slots: the warning "Code -02:
    // File too large - Read past max number of Fluid entries." and PipeCount() stays as before
    // the call. Any other failure raises "Code -01: Error on line number <n>" (n counting from
    // the line after the header) and PipeCount() stays as before the call.
    bool LoadUserPipes_DiameterData_FromText(qmk::platform::AnsiTextReader& F,
                                             const std::string& ThePath,
                                             const std::string& TheVersion);

    // Whether a read since the last Clear was incomplete; the writers then refuse.
    bool IsReadIncomplete() const { return ReadIncomplete_; }
    // Lines skipped since the last Clear because they could not be parsed.
    int MalformedLineCount() const { return MalformedLineCount_; }

private:
    TPipeData& Slot(int Id) const;
    void CheckId(int Id, const char* Operation) const;
    void WriteLines(qmk::platform::AnsiTextWriter& F, TPipeFileType FileType,
                    const char* ErrorMessage) const;
    // Reads the next line into slot Id; false, counted as malformed, when it cannot be parsed.
    bool ReadLineInto(qmk::platform::AnsiTextReader& F, int Id, const std::string& ThePath,
                      const std::string& TheVersion);
    static void SkipBlankLines(qmk::platform::AnsiTextReader& F);

    // Slots 0 to the highest slot used so far; a deque keeps references to its elements when
    // it grows. Slots beyond its end are cleared pipes marked PipeFileOrvenda.
    mutable std::deque<TPipeData> Slots_;
    int PipeCount_ = 0;
    int MaxPipeCount_ = 0;
    // Slots above this hold cleared pipes: Clear clears only slots 1 to it.
    mutable int Dirty_ = 0;
    bool ReadIncomplete_ = false;
    int MalformedLineCount_ = 0;
};
