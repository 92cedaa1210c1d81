// A fixed-capacity, 1-based list of fittings, each entry with a quantity, a position on the pipe
// and a mark saying whether it comes from the standard fitting file or was defined by the user.
// Every pipe owns one of capacity 5 (its kinds of fitting); the fitting manager keeps the fitting
// database in sets of capacity 5000.
//
// The entries in use are always slots 1 to FittingCount(), without gaps; slot 0 exists and is
// never used. Each slot owns its fitting for the set's whole life: entries move by copying field
// values, so a reference from GetFitting stays on its slot. Every operation given an entry id
// accepts only 1 to FittingCount() and raises EFittingSetClass otherwise.
//
// Binary block (inside the pipe block of calculation files): int32 count, then per entry in slot
// order the fitting block, int32 quantity, byte position (0 start, 1 end) and byte file type
// (0 standard, 1 user).
//
// Fitting database files (folder FittingTables): "Qmn_Fittings.qmfi" holds the standard
// fittings, "Qmn_Fittings.qmfiu" the user fittings: a header line, then one fitting line per
// fitting (see TFitting). Neither quantity nor position is stored there. The readers start after
// the header line, which the caller reads; blank lines are skipped.
//
// A read that fails or has to leave lines out (more fittings than the set holds) marks the set,
// and the writers then refuse to write it: a database file is never rewritten from a set that
// does not hold all of it.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "model/qmkClassFitting.h"
#include "model/qmkDamagedFile.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkException.h"

QMK_DECLARE_EXCEPTION(EFittingSetClass);

// Stored as one byte in calculation files.
enum TFittingFileType : std::uint8_t {
    FittingFileOrvenda = 0, // a standard fitting, from the standard file
    FittingFileUser = 1,    // defined by the user
};

// Stored as one byte in calculation files.
enum TFittingPosition : std::uint8_t {
    EntryFitting = 0, // at the start of the pipe
    ExitFitting = 1,  // at the end of the pipe
};

// The display names of TFittingPosition, in order.
inline constexpr std::array<const char*, 2> FittingPositionNames = {"Start of Pipe", "End of Pipe"};

// The schematic symbol of a pipe's fittings.
enum TFittingSetSymbolType : std::uint8_t {
    FittingSetSymbolNone,
    FittingSetSymbolBend,
    FittingSetSymbolValve,
    FittingSetSymbolBendAndValve,
};

// File names and the header version of the user file.
inline constexpr const char* FittingsFileBaseName = "Qmn_Fittings";
inline constexpr const char* StandardFittingsFileExt = ".qmfi";
inline constexpr const char* UserFittingsFileExt = ".qmfiu";
inline constexpr const char* UserFittingsFileVersion = "6.35";

// The report of a fitting file that holds more fittings than the set.
inline constexpr const char* FittingFileTooLargeMessage =
    "Code -02: File too large - Read past max number of Fitting entries.";

// One entry.
struct TFittingData {
    TFitting Fitting;
    std::int32_t Quantity = 0; // how many of this fitting the pipe carries (0 in the database)
    TFittingFileType FittingFileType = FittingFileUser;
    TFittingPosition FittingPosition = EntryFitting;
};

class TFittingSet {
public:
    // Create: capacity FittingSetSize (not negative), every slot cleared, no entries.
    explicit TFittingSet(int FittingSetSize);

    int FittingCount() const { return FittingCount_; }
    int MaxFittingCount() const { return MaxFittingCount_; }

    // Every slot: fitting cleared, quantity 0, FittingFileUser, EntryFitting; no entries. Also
    // forgets a failed or truncated read.
    void Clear();
    // The entries, count and read marks of another set. Raises when its count exceeds this
    // capacity (this set is then unchanged).
    void CopyFittingSet(const TFittingSet& TheFittingSet);

    // Appends a copy of TheFitting marked FittingFileUser and returns its id; raises
    // "TFittingSet.AddFitting Failed: May have reached Max number of Fittings allowed" when full.
    int AddFitting(const TFitting& TheFitting, std::int32_t TheQuantity,
                   TFittingPosition TheFittingPosition);
    // Removes an entry; later entries move down one slot, keeping their order. Raises
    // "TFittingSet.RemoveFitting Failed: Specified FittingId may not be valid (or is not a used
    // Fitting)" for an id outside 1 to the count.
    void RemoveFitting(int TheFittingId);
    void RemoveEntryFittings();
    void RemoveExitFittings();

    // Copies TheFitting into the entry's fitting; quantity, file type and position stay.
    void ReplaceFitting(int TheFittingId, const TFitting& TheFitting);
    void UpdateFittingQuantity(int TheFittingId, std::int32_t TheQuantity);
    void UpdateFittingPosition(int TheFittingId, TFittingPosition TheFittingPosition);
    void SetFittingFileType(int TheFittingId, TFittingFileType TheFittingFileType);

    std::int32_t GetQuantity(int TheFittingId) const;
    TFittingFileType GetFittingFileType(int TheFittingId) const;
    TFittingPosition GetFittingPosition(int TheFittingId) const;
    // The entry's own fitting object, not a copy.
    TFitting& GetFitting(int TheFittingId);
    const TFitting& GetFitting(int TheFittingId) const;

    // Sum of the quantities.
    int GetFittingCountIncludingQuantities() const;
    TFittingSetSymbolType GetFittingSetSymbolType(bool ShowBends, bool ShowValves) const;

    // Counters over the entries.
    int countBespokeNominalSizeZeroFittings() const; // MetricSize below 1
    int countContractionFittings() const; // MetricSize <= 0, part type "SuCon" or "GrCon"
    int countContractionFittingsAtStartOfPipe() const;
    int countExpansionFittings() const; // MetricSize <= 0, part type "SuEn" or "GrEn"
    int countExpansionFittingsAtStartOfPipe() const;
    int countEntryFittings() const;
    int countExitFittings() const;
    int countEntryFittingsValves() const; // symbol ids 7 to 20
    int countExitFittingsValves() const;
    int countUserFittings() const;

    // A fitting of the same part type (exact) and file type whose metric size lies in
    // (92.5 %, 100 %] of TheMetricSize_mm: copied into TheFitting, FittingFound true. The last
    // matching entry wins; TheFitting is untouched when none matches.
    void GetFittingSameTypeNewSize(TFittingFileType TheFittingFileType, int TheMetricSize_mm,
                                   TFitting& TheFitting, bool& FittingFound) const;
    // Whether an entry has exactly this part type and metric size.
    bool CheckForDuplicateFittingReference(const std::string& The_PartType,
                                           int The_SizeIndex) const;
    // The highest id with exactly this part type and metric size; -1 when none.
    int FindFittingReference(const std::string& The_PartType, int The_SizeIndex) const;
    // The highest id of an entry of this metric size whose description is Description, letter
    // case (Unicode simple case folding) and blanks at either end aside; -1 when none.
    int FindSameDescription(int The_SizeIndex, const std::string& Description) const;

    // Sorts the entries by the columns of the database grid (SortCol 0, 3, 4, 5, 6, 7, 8; any
    // other sorts by size, symbol id and description); SortCol 8 puts entry fittings first,
    // then sorts by size. Texts compare case-insensitively by Unicode simple case folding,
    // then code point, the same on every machine; equal keys keep the textual order of their
    // ids. AscDec false gives exactly the reverse order.
    void SortFittingSet(int SortCol, bool AscDec);

    // Sums of quantity x K: all entries, the entries at the start, at the end of the pipe.
    double CalculateTotal_KValue() const;
    double CalculateEntryFittingsKValue() const;
    double CalculateExitFittingsKValue() const;

    // The binary block; FileVersion is not consulted. Load raises EFittingSetClass for a stored
    // count below 0 or above the capacity, for a position or file-type byte other than 0 and 1,
    // and passes on what the stream primitives raise; the set is unchanged unless the whole
    // block was read.
    void Save(std::ostream& TheFileStream, const std::string& FileVersion) const;
    void Load(std::istream& TheFileStream, const std::string& FileVersion);

    // Reads the standard fitting lines of an open text file into slots 1 on (quantity 0,
    // FittingFileOrvenda, EntryFitting) until the file ends or the set is full. Returns true
    // when every line was read; false when lines were left out because the set was full or the
    // file could not be read completely (AnsiTextReader::IsComplete); the set is then marked
    // truncated. A line that cannot be read raises EFittingClass
    // "Code -01: Error on line number <n>", n counting from the first line after the header;
    // the entries are then unchanged and the set marked as failed.
    bool LoadFromTextWithoutQuantity(qmk::platform::AnsiTextReader& F);
    // The same for the user fitting lines, appended after the entries (FittingFileUser);
    // "Code -01u: Error on line number <n>". Keeps the marks of the earlier reads.
    // With BadLines, nothing is raised: every line that can be read is appended, and a line
    // that cannot goes to BadLines with its number in the file; a file not read completely does not
    // mark the set then (the caller keeps such a file, qmkDamagedFile.h). Returns true when every
    // line was read.
    bool LoadUserFittings_FromTextWithoutQuantity(
        qmk::platform::AnsiTextReader& F,
        std::vector<TDamagedFileNote::TBadLine>* BadLines = nullptr);
    // Write the line of every standard (resp. user) entry in slot order. Raise EFittingClass
    // "Code -03: Could not save file." (resp. "Code -03u: ...") writing nothing when an entry
    // cannot be written (followed by two CR and the entry's reason) or the set's read failed
    // or was truncated.
    void SaveToTextWithoutQuantity(qmk::platform::AnsiTextWriter& F) const;
    void SaveUserFittings_ToTextWithoutQuantity(qmk::platform::AnsiTextWriter& F) const;

    // The marks left by the readers.
    bool IsTruncated() const { return Truncated_; }
    bool HasReadFailure() const { return ReadFailed_; }
    // Whether the set holds every line of the files read into it, so that it may be written.
    bool CanSaveToText() const { return !Truncated_ && !ReadFailed_; }

private:
    TFittingData& Entry(int TheFittingId, const char* Operation);
    const TFittingData& Entry(int TheFittingId, const char* Operation) const;
    bool ReadLines(qmk::platform::AnsiTextReader& F, TFittingFileType FileType,
                   const char* ErrorCode, bool FromFirstSlot,
                   std::vector<TDamagedFileNote::TBadLine>* BadLines = nullptr);
    void WriteLines(qmk::platform::AnsiTextWriter& F, TFittingFileType FileType,
                    const char* ErrorMessage) const;
    void RemoveIf(TFittingPosition Position);
    void ClearSlots(int First, int Last);

    // Slots 0 to capacity; slot 0 is never used.
    std::vector<TFittingData> FittingArray_;
    int FittingCount_ = 0;
    int MaxFittingCount_ = 0;
    bool Truncated_ = false;
    bool ReadFailed_ = false;
};
