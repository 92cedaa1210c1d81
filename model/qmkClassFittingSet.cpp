/*
 * Keeps an ordered, 1-based list of fitting entries in a vector of MaxFittingCount_ + 1 slots.
 * Slot 0 is never used, and slots past FittingCount_ are kept cleared by ClearSlots after each
 * removal, copy, load and read. Entries are reached through Entry, which checks that an id lies in
 * 1..FittingCount_. Counts and K totals scan the used slots with predicates. Sorting builds folded
 * text keys and reorders the slots. The binary block and the database text files both read into a
 * temporary list first and only then fill the slots, with Truncated_ and ReadFailed_ recording an
 * incomplete or failed read.
 */
#include "model/qmkClassFittingSet.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <numeric>
#include <string_view>

#include "foundation/qmkClassFileStreamer.h"
#include "platform/qmkUnicode.h"

namespace {

// Every invalid-id error is built as "TFittingSet.", then the operation name, then this suffix.
constexpr const char* InvalidIdSuffix =
    " Failed: Specified FittingId may not be valid (or is not a used Fitting)";

// The three fields of the sort string of each column of the database grid.
struct TSortFields {
    int First, Second, Third;
};

// Each number is a GetSizedField field. Column 8 also gets the entry's position digit in front of
// its key in SortFittingSet. Columns 1 and 2, and any unlisted column, fall to the default.
TSortFields SortFieldsOfColumn(int SortCol) {
    switch (SortCol) {
    case 0:
        return {0, 1, 2}; // symbol id, size, part type
    case 3:
        return {2, 1, 5}; // part type, size, description
    case 4:
    case 5:
        return {1, 2, 5}; // size, part type, description
    case 6:
        return {5, 1, 2}; // description, size, part type
    case 7:
        return {6, 5, 2}; // K value, description, part type
    case 8:
        return {1, 1, 1}; // after the position: size
    default:
        return {1, 0, 5}; // size, symbol id, description
    }
}

bool IsContraction(const TFitting& f) {
    // Only fittings without a nominal size (MetricSize 0 or less) count as contractions or
    // expansions.
    return f.MetricSize <= 0 && (f.PartTypeStr == "SuCon" || f.PartTypeStr == "GrCon");
}

bool IsExpansion(const TFitting& f) {
    return f.MetricSize <= 0 && (f.PartTypeStr == "SuEn" || f.PartTypeStr == "GrEn");
}

std::string LineNumberText(int lineNumber) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, lineNumber);
    return std::string(buffer, result.ptr);
}

bool IsBlankLine(std::string_view line) {
    // An empty line also counts as blank, because find_first_not_of returns npos on it.
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

// ---- Life, copies and entries ---------------------------------------------------------------

TFittingSet::TFittingSet(int FittingSetSize) {
    // Refused because FittingSetSize + 1 slots are allocated and slot 0 is unused, so ids run
    // 1..FittingSetSize.
    if (FittingSetSize < 0) {
        throw EFittingSetClass("TFittingSet.Create Failed: FittingSetSize may not be negative");
    }
    MaxFittingCount_ = FittingSetSize;
    FittingArray_.resize(static_cast<std::size_t>(FittingSetSize) + 1);
}

void TFittingSet::ClearSlots(int First, int Last) {
    // When First > Last the loop does nothing, so callers may pass an empty range such as (count +
    // 1, count).
    for (int id = First; id <= Last; ++id) {
        FittingArray_[id] = TFittingData{};
    }
}

void TFittingSet::Clear() {
    ClearSlots(1, MaxFittingCount_);
    FittingCount_ = 0;
    Truncated_ = false;
    ReadFailed_ = false;
}

void TFittingSet::CopyFittingSet(const TFittingSet& TheFittingSet) {
    if (this == &TheFittingSet) {
        return;
    }
    const int count = TheFittingSet.FittingCount_;
    // Only the other set's used entries are copied, and this set's capacity stays as it is. For
    // example, copying 12 entries into a set of 10 slots is refused before anything changes.
    if (count < 0 || count > MaxFittingCount_) {
        throw EFittingSetClass(
            "TFittingSet.CopyFittingSet Failed: The other set holds more Fittings than allowed");
    }
    for (int id = 1; id <= count; ++id) {
        FittingArray_[id] = TheFittingSet.FittingArray_[id];
    }
    // Slots past the copied entries are left cleared, so no stale entry can come back.
    ClearSlots(count + 1, FittingCount_);
    FittingCount_ = count;
    Truncated_ = TheFittingSet.Truncated_;
    ReadFailed_ = TheFittingSet.ReadFailed_;
}

TFittingData& TFittingSet::Entry(int TheFittingId, const char* Operation) {
    // Ids are 1-based, so 0 and anything above the current count, including a slot that exists but
    // is unused, are refused.
    if (TheFittingId < 1 || TheFittingId > FittingCount_) {
        throw EFittingSetClass(std::string("TFittingSet.") + Operation + InvalidIdSuffix);
    }
    return FittingArray_[TheFittingId];
}

const TFittingData& TFittingSet::Entry(int TheFittingId, const char* Operation) const {
    // The const overload reuses the same check and error message as the non-const one.
    return const_cast<TFittingSet*>(this)->Entry(TheFittingId, Operation);
}

int TFittingSet::AddFitting(const TFitting& TheFitting, std::int32_t TheQuantity,
                            TFittingPosition TheFittingPosition) {
    // A set is full at MaxFittingCount_ entries. A full set, or one with zero slots, refuses the
    // addition without changing anything.
    if (FittingCount_ >= MaxFittingCount_) {
        throw EFittingSetClass(
            "TFittingSet.AddFitting Failed: May have reached Max number of Fittings allowed");
    }
    TFittingData& entry = FittingArray_[FittingCount_ + 1];
    entry.Fitting.CopyFitting(TheFitting);
    entry.Quantity = TheQuantity;
    entry.FittingPosition = TheFittingPosition;
    // Every added entry is marked as a user fitting, whatever its source. The caller can change
    // this with SetFittingFileType.
    entry.FittingFileType = FittingFileUser;
    // The new entry's id, which is the new count, is returned. For example, adding to a set of 3
    // entries returns 4.
    return ++FittingCount_;
}

void TFittingSet::RemoveFitting(int TheFittingId) {
    // Called only for its id check, which throws before any entry moves.
    Entry(TheFittingId, "RemoveFitting");
    // Later entries shift down by one, so their ids change. With 4 entries, removing id 2 moves 3
    // to 2 and 4 to 3, clears slot 4 and leaves the count at 3.
    for (int id = TheFittingId; id < FittingCount_; ++id) {
        FittingArray_[id] = FittingArray_[id + 1];
    }
    ClearSlots(FittingCount_, FittingCount_);
    --FittingCount_;
}

void TFittingSet::RemoveIf(TFittingPosition Position) {
    // A stable compaction: kept entries keep their order and move down over the removed ones, and
    // the vacated tail is cleared.
    int kept = 0;
    for (int id = 1; id <= FittingCount_; ++id) {
        if (FittingArray_[id].FittingPosition != Position) {
            ++kept;
            if (kept != id) {
                FittingArray_[kept] = FittingArray_[id];
            }
        }
    }
    ClearSlots(kept + 1, FittingCount_);
    FittingCount_ = kept;
}

void TFittingSet::RemoveEntryFittings() {
    RemoveIf(EntryFitting);
}

void TFittingSet::RemoveExitFittings() {
    RemoveIf(ExitFitting);
}

void TFittingSet::ReplaceFitting(int TheFittingId, const TFitting& TheFitting) {
    Entry(TheFittingId, "ReplaceFitting").Fitting.CopyFitting(TheFitting);
}

void TFittingSet::UpdateFittingQuantity(int TheFittingId, std::int32_t TheQuantity) {
    Entry(TheFittingId, "UpdateFittingQuantity").Quantity = TheQuantity;
}

void TFittingSet::UpdateFittingPosition(int TheFittingId, TFittingPosition TheFittingPosition) {
    Entry(TheFittingId, "UpdateFittingPosition").FittingPosition = TheFittingPosition;
}

void TFittingSet::SetFittingFileType(int TheFittingId, TFittingFileType TheFittingFileType) {
    Entry(TheFittingId, "SetFittingFileType").FittingFileType = TheFittingFileType;
}

std::int32_t TFittingSet::GetQuantity(int TheFittingId) const {
    return Entry(TheFittingId, "GetQuantity").Quantity;
}

TFittingFileType TFittingSet::GetFittingFileType(int TheFittingId) const {
    return Entry(TheFittingId, "GetFittingFileType").FittingFileType;
}

TFittingPosition TFittingSet::GetFittingPosition(int TheFittingId) const {
    return Entry(TheFittingId, "GetFittingPosition").FittingPosition;
}

TFitting& TFittingSet::GetFitting(int TheFittingId) {
    return Entry(TheFittingId, "GetFitting").Fitting;
}

const TFitting& TFittingSet::GetFitting(int TheFittingId) const {
    return Entry(TheFittingId, "GetFitting").Fitting;
}

// ---- Counts and totals ----------------------------------------------------------------------

int TFittingSet::GetFittingCountIncludingQuantities() const {
    int total = 0;
    for (int id = 1; id <= FittingCount_; ++id) {
        // The sum of Quantity over all entries, not the number of entries. For example, two
        // entries with quantities 3 and 2 give 5.
        total += FittingArray_[id].Quantity;
    }
    return total;
}

TFittingSetSymbolType TFittingSet::GetFittingSetSymbolType(bool ShowBends, bool ShowValves) const {
    bool bend = false;
    bool valve = false;
    for (int id = 1; id <= FittingCount_; ++id) {
        if (FittingArray_[id].Fitting.IsValve()) {
            // A kind counts only when its Show flag is set, so with both flags false the result is
            // FittingSetSymbolNone whatever the set holds.
            valve = valve || ShowValves;
        } else {
            bend = bend || ShowBends;
        }
    }
    if (bend && valve) {
        return FittingSetSymbolBendAndValve;
    }
    return bend ? FittingSetSymbolBend : valve ? FittingSetSymbolValve : FittingSetSymbolNone;
}

namespace {

template <typename Predicate>
int CountEntries(const std::vector<TFittingData>& slots, int count, Predicate predicate) {
    int n = 0;
    for (int id = 1; id <= count; ++id) {
        n += predicate(slots[id]) ? 1 : 0;
    }
    return n;
}

template <typename Predicate>
double SumK(const std::vector<TFittingData>& slots, int count, Predicate predicate) {
    double total = 0.0;
    for (int id = 1; id <= count; ++id) {
        if (predicate(slots[id])) {
            // Each entry adds Quantity times K. For example, 3 bends of K 0.40 add 1.2, and an
            // entry with quantity 0 adds nothing.
            total += slots[id].Quantity * slots[id].Fitting.KValue;
        }
    }
    return total;
}

} // namespace

int TFittingSet::countBespokeNominalSizeZeroFittings() const {
    // Matches MetricSize 0 or less, which is the same "no nominal size" range that IsContraction
    // and IsExpansion use.
    return CountEntries(FittingArray_, FittingCount_,
                        [](const TFittingData& e) { return e.Fitting.MetricSize < 1; });
}

int TFittingSet::countContractionFittings() const {
    return CountEntries(FittingArray_, FittingCount_,
                        [](const TFittingData& e) { return IsContraction(e.Fitting); });
}

int TFittingSet::countContractionFittingsAtStartOfPipe() const {
    return CountEntries(FittingArray_, FittingCount_, [](const TFittingData& e) {
        return e.FittingPosition == EntryFitting && IsContraction(e.Fitting);
    });
}

int TFittingSet::countExpansionFittings() const {
    return CountEntries(FittingArray_, FittingCount_,
                        [](const TFittingData& e) { return IsExpansion(e.Fitting); });
}

int TFittingSet::countExpansionFittingsAtStartOfPipe() const {
    return CountEntries(FittingArray_, FittingCount_, [](const TFittingData& e) {
        return e.FittingPosition == EntryFitting && IsExpansion(e.Fitting);
    });
}

int TFittingSet::countEntryFittings() const {
    return CountEntries(FittingArray_, FittingCount_,
                        [](const TFittingData& e) { return e.FittingPosition == EntryFitting; });
}

int TFittingSet::countExitFittings() const {
    return CountEntries(FittingArray_, FittingCount_,
                        [](const TFittingData& e) { return e.FittingPosition == ExitFitting; });
}

int TFittingSet::countEntryFittingsValves() const {
    return CountEntries(FittingArray_, FittingCount_, [](const TFittingData& e) {
        return e.FittingPosition == EntryFitting && e.Fitting.IsValve();
    });
}

int TFittingSet::countExitFittingsValves() const {
    return CountEntries(FittingArray_, FittingCount_, [](const TFittingData& e) {
        return e.FittingPosition == ExitFitting && e.Fitting.IsValve();
    });
}

int TFittingSet::countUserFittings() const {
    return CountEntries(FittingArray_, FittingCount_,
                        [](const TFittingData& e) { return e.FittingFileType == FittingFileUser; });
}

double TFittingSet::CalculateTotal_KValue() const {
    return SumK(FittingArray_, FittingCount_, [](const TFittingData&) { return true; });
}

double TFittingSet::CalculateEntryFittingsKValue() const {
    return SumK(FittingArray_, FittingCount_,
                [](const TFittingData& e) { return e.FittingPosition == EntryFitting; });
}

double TFittingSet::CalculateExitFittingsKValue() const {
    return SumK(FittingArray_, FittingCount_,
                [](const TFittingData& e) { return e.FittingPosition == ExitFitting; });
}

// ---- Searches -------------------------------------------------------------------------------

void TFittingSet::GetFittingSameTypeNewSize(TFittingFileType TheFittingFileType,
                                            int TheMetricSize_mm, TFitting& TheFitting,
                                            bool& FittingFound) const {
    // FittingFound is false unless a match is copied, and TheFitting is changed only when one is
    // found.
    FittingFound = false;
    // 0.925 x size < MetricSize <= size, in whole numbers so that no rounding moves the edge.
    const std::int64_t size = TheMetricSize_mm;
    const TFitting* match = nullptr;
    for (int id = 1; id <= FittingCount_; ++id) {
        const TFittingData& e = FittingArray_[id];
        const std::int64_t metric = e.Fitting.MetricSize;
        if (e.FittingFileType == TheFittingFileType &&
            e.Fitting.PartTypeStr == TheFitting.PartTypeStr && 1000 * metric > 925 * size &&
            metric <= size) {
            // The scan goes forward and keeps overwriting, so the highest matching id wins.
            match = &e.Fitting;
        }
    }
    if (match) {
        TheFitting.CopyFitting(*match);
        FittingFound = true;
    }
}

bool TFittingSet::CheckForDuplicateFittingReference(const std::string& The_PartType,
                                                    int The_SizeIndex) const {
    return FindFittingReference(The_PartType, The_SizeIndex) != -1;
}

int TFittingSet::FindFittingReference(const std::string& The_PartType, int The_SizeIndex) const {
    // The scan goes backward, so the highest id with this part type and size is returned, and -1
    // means none.
    for (int id = FittingCount_; id >= 1; --id) {
        const TFitting& f = FittingArray_[id].Fitting;
        if (f.PartTypeStr == The_PartType && f.MetricSize == The_SizeIndex) {
            return id;
        }
    }
    return -1;
}

int TFittingSet::FindSameDescription(int The_SizeIndex, const std::string& Description) const {
    // Leading and trailing blanks are dropped and the rest is compared as FoldedCodePoints. An
    // all-blank description becomes the key of an empty text.
    const auto key = [](std::string_view text) {
        const auto first = text.find_first_not_of(" \t");
        const auto last = text.find_last_not_of(" \t");
        return qmk::platform::FoldedCodePoints(first == std::string_view::npos
                                                   ? std::string_view()
                                                   : text.substr(first, last - first + 1));
    };
    const std::u32string wanted = key(Description);
    for (int id = FittingCount_; id >= 1; --id) {
        const TFitting& f = FittingArray_[id].Fitting;
        if (f.MetricSize == The_SizeIndex && key(f.Description) == wanted) {
            return id;
        }
    }
    return -1;
}

// ---- Sorting --------------------------------------------------------------------------------

void TFittingSet::SortFittingSet(int SortCol, bool AscDec) {
    const int count = FittingCount_;
    const TSortFields fields = SortFieldsOfColumn(SortCol);
    struct TKey {
        std::u32string Folded;
        int Id;
    };
    std::vector<TKey> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int id = 1; id <= count; ++id) {
        const TFittingData& e = FittingArray_[id];
        std::string key = e.Fitting.GetSortString(fields.First, fields.Second, fields.Third, id);
        // Column 8 puts the position digit first, so entries group by position and then sort by
        // size.
        if (SortCol == 8) {
            key.insert(key.begin(), static_cast<char>('0' + e.FittingPosition));
        }
        keys.push_back({qmk::platform::FoldedCodePoints(key), id});
    }
    // Every key ends with its id, so no two are equal and the order is total.
    std::sort(keys.begin(), keys.end(),
              [](const TKey& a, const TKey& b) { return a.Folded < b.Folded; });
    if (!AscDec) {
        // Descending order is the ascending order reversed.
        std::reverse(keys.begin(), keys.end());
    }
    // The buffer holds slots 0..count, so buffer[Id] is the entry that had that id before sorting,
    // and every entry gets a new id.
    const std::vector<TFittingData> buffer(FittingArray_.begin(),
                                           FittingArray_.begin() + count + 1);
    for (int k = 1; k <= count; ++k) {
        FittingArray_[k] = buffer[keys[k - 1].Id];
    }
}

// ---- Binary block ---------------------------------------------------------------------------

void TFittingSet::Save(std::ostream& TheFileStream, const std::string& /*FileVersion*/) const {
    // The block is the count, then for each entry its fitting, its quantity and two bytes for
    // position and file type.
    StreamWriteInteger(TheFileStream, FittingCount_);
    for (int id = 1; id <= FittingCount_; ++id) {
        const TFittingData& e = FittingArray_[id];
        e.Fitting.Save(TheFileStream);
        StreamWriteInteger(TheFileStream, e.Quantity);
        StreamWriteByte(TheFileStream, e.FittingPosition);
        StreamWriteByte(TheFileStream, e.FittingFileType);
    }
}

void TFittingSet::Load(std::istream& TheFileStream, const std::string& /*FileVersion*/) {
    std::int32_t count = 0;
    StreamReadInteger(TheFileStream, count);
    // The count is checked against this set's capacity before any entry is read.
    if (count < 0 || count > MaxFittingCount_) {
        throw EFittingSetClass("TFittingSet.Load Failed: Stored FittingCount may not be valid");
    }
    std::vector<TFittingData> read(static_cast<std::size_t>(count));
    for (TFittingData& e : read) {
        e.Fitting.Load(TheFileStream);
        StreamReadInteger(TheFileStream, e.Quantity);
        std::uint8_t position = 0;
        std::uint8_t fileType = 0;
        StreamReadByte(TheFileStream, position);
        StreamReadByte(TheFileStream, fileType);
        // Bytes above the highest position or file type value are refused before they are cast to
        // the enums.
        if (position > ExitFitting || fileType > FittingFileUser) {
            throw EFittingSetClass(
                "TFittingSet.Load Failed: Stored Fitting position or file type may not be valid");
        }
        e.FittingPosition = static_cast<TFittingPosition>(position);
        e.FittingFileType = static_cast<TFittingFileType>(fileType);
    }
    // Only after the whole block has been read and checked are the slots overwritten. Any error
    // before this point leaves the set unchanged.
    for (int id = 1; id <= count; ++id) {
        FittingArray_[id] = std::move(read[id - 1]);
    }
    ClearSlots(count + 1, FittingCount_);
    FittingCount_ = count;
}

// ---- Fitting database files -----------------------------------------------------------------

bool TFittingSet::ReadLines(qmk::platform::AnsiTextReader& F, TFittingFileType FileType,
                            const char* ErrorCode, bool FromFirstSlot,
                            std::vector<TDamagedFileNote::TBadLine>* BadLines) {
    // The lines are read aside and become entries only when all of them could be read, or, when
    // the bad lines are wanted, every line that could be.
    std::vector<TFitting> read;
    // When reading from the first slot, the whole capacity is available. When appending, only the
    // free slots are.
    const int room = FromFirstSlot ? MaxFittingCount_ : MaxFittingCount_ - FittingCount_;
    int lineNumber = 0;
    bool complete = true;
    bool anyBad = false;
    std::string line;
    while (F.ReadLine(line)) {
        ++lineNumber;
        // Blank lines are skipped but still counted, so lineNumber in an error message matches the
        // line in the file.
        if (IsBlankLine(line)) {
            continue;
        }
        // Reading stops at the first fitting line that has no slot. Blank lines after that point
        // are never reached.
        if (static_cast<int>(read.size()) >= room) {
            complete = false; // a fitting line the set has no slot for
            Truncated_ = true;
            break;
        }
        try {
            TFitting fitting;
            fitting.SetFromTextLine(line);
            read.push_back(std::move(fitting));
        } catch (const std::exception&) {
            // Without a bad-line list, the first refused line sets ReadFailed_ and throws "Code
            // ...: Error on line number N". No entry is added in that case.
            if (BadLines == nullptr) {
                ReadFailed_ = true;
                throw EFittingClass(std::string(ErrorCode) + ": Error on line number " +
                                    LineNumberText(lineNumber));
            }
            anyBad = true;
            // With a bad-line list, the line is recorded with the reader's own line number and
            // reading goes on.
            BadLines->push_back({F.LineNumber(), line});
        }
    }
    if (FromFirstSlot) {
        // The old tail past the new entries is cleared, and slots 1..read.size() are overwritten
        // below, so no old entry survives.
        ClearSlots(static_cast<int>(read.size()) + 1, FittingCount_);
        FittingCount_ = 0;
        Truncated_ = !complete;
        ReadFailed_ = false;
    }
    for (TFitting& fitting : read) {
        // New entries get quantity 0, the given file type and position EntryFitting. When
        // appending, they follow the existing entries.
        TFittingData& e = FittingArray_[++FittingCount_];
        e.Fitting = std::move(fitting);
        e.Quantity = 0;
        e.FittingFileType = FileType;
        e.FittingPosition = EntryFitting;
    }
    // A file that could not be read completely may hold fittings that are not in the set; the
    // caller that takes the bad lines keeps such a file itself.
    if (!F.IsComplete() && BadLines == nullptr) {
        Truncated_ = true;
    }
    // The result is true only if every line fitted, none was refused and the reader reports the
    // file complete.
    return complete && !anyBad && F.IsComplete();
}

bool TFittingSet::LoadFromTextWithoutQuantity(qmk::platform::AnsiTextReader& F) {
    return ReadLines(F, FittingFileOrvenda, "Code -01", true);
}

bool TFittingSet::LoadUserFittings_FromTextWithoutQuantity(
    qmk::platform::AnsiTextReader& F, std::vector<TDamagedFileNote::TBadLine>* BadLines) {
    return ReadLines(F, FittingFileUser, "Code -01u", false, BadLines);
}

void TFittingSet::WriteLines(qmk::platform::AnsiTextWriter& F, TFittingFileType FileType,
                             const char* ErrorMessage) const {
    // The check runs before anything is written, so a refused set writes no line.
    if (!CanSaveToText()) {
        throw EFittingClass(ErrorMessage);
    }
    // All lines are built first, so if any fitting refuses its text, nothing reaches the file. The
    // message is then this error, two CRs and the fitting's own message.
    std::vector<std::string> lines;
    try {
        for (int id = 1; id <= FittingCount_; ++id) {
            // Only entries of the given file type are written, so database and user fittings go to
            // separate files.
            if (FittingArray_[id].FittingFileType == FileType) {
                lines.push_back(FittingArray_[id].Fitting.GetTextLine());
            }
        }
    } catch (const std::exception& e) {
        throw EFittingClass(std::string(ErrorMessage) + "\r\r" + e.what());
    }
    for (const std::string& line : lines) {
        F.WriteLine(line);
    }
}

void TFittingSet::SaveToTextWithoutQuantity(qmk::platform::AnsiTextWriter& F) const {
    WriteLines(F, FittingFileOrvenda, "Code -03: Could not save file.");
}

void TFittingSet::SaveUserFittings_ToTextWithoutQuantity(qmk::platform::AnsiTextWriter& F) const {
    WriteLines(F, FittingFileUser, "Code -03u: Could not save file.");
}
