/*
 * Keeps pipe sizes in slots of a deque that grows on demand, and reads and writes them as diameter
 * lines. Slot creates missing slots, CheckId guards the public ids, and Dirty_ records the highest
 * slot that may hold a changed pipe so that Clear touches only those. The loaders skip blank
 * lines, read each line through ReadLineInto into slot PipeCount_ + 1 onwards, and move to the
 * next slot only when the line is kept. Any incomplete read sets ReadIncomplete_, which makes
 * WriteLines refuse until Clear.
 */
#include "model/qmkClassPipeDiameterSet.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/qmkGlobals.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUnits.h"
#include "platform/qmkDialogs.h"

namespace {

constexpr const char* SetFullError =
    "TPipeDiameterSet.AddPipeDiameterData Failed: May have reached Max number of Pipes allowed";
constexpr const char* StandardSaveError = "Code -03: Could not save file.";
constexpr const char* UserSaveError = "Code -03a: Could not save file.";
constexpr const char* UserFileTooLarge =
    "Code -02: File too large - Read past max number of Fluid entries.";

// to_chars writes no terminator and uses no locale; 24 bytes hold any long long with its sign, so
// the result is never cut.
std::string IntegerText(long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// An empty line counts as blank too; only blanks and tabs are skipped, so a line holding a CR or
// other whitespace is not blank.
bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

void Warn(const std::string& Text) {
    MessageDlg(Text, mtWarning, {mbOK}, mbOK, IgnoreDialogResult);
}

} // namespace

// Slot 0 is created at once so that ids index the deque directly.
TPipeDiameterSet::TPipeDiameterSet(int PipeDiameterSetSize)
    : Slots_(1), MaxPipeCount_(std::max(0, PipeDiameterSetSize)) {}

// Grows by default pipes up to Id; emplace_back on a deque keeps earlier references valid, so
// references already returned stay on their slots. The method is const because new slots are
// cleared pipes marked PipeFileOrvenda, which is what the set reports for slots it has not
// created.
TPipeData& TPipeDiameterSet::Slot(int Id) const {
    while (Slots_.size() <= std::size_t(Id)) {
        Slots_.emplace_back();
    }
    return Slots_[std::size_t(Id)];
}

void TPipeDiameterSet::CheckId(int Id, const char* Operation) const {
    if (Id < 1 || Id > MaxPipeCount_) {
        throw EPipeDiameterSetClass(std::string("TPipeDiameterSet.") + Operation +
                                    " Failed: Specified Id may not be valid");
    }
}

void TPipeDiameterSet::Clear() {
    // The min keeps the loop inside the deque; slots above Dirty_ already hold cleared pipes.
    const int last = std::min(Dirty_, int(Slots_.size()) - 1);
    for (int id = 1; id <= last; ++id) {
        Slots_[std::size_t(id)].Pipe.Clear();
    }
    Dirty_ = 0;
    PipeCount_ = 0;
    ReadIncomplete_ = false;
    MalformedLineCount_ = 0;
}

TPipe& TPipeDiameterSet::GetPipeDiameterData(int ThePipeDiameterDataId) {
    CheckId(ThePipeDiameterDataId, "GetPipeDiameterData");
    // The caller may change the pipe through this reference, so the slot now counts as dirty.
    Dirty_ = std::max(Dirty_, ThePipeDiameterDataId);
    return Slot(ThePipeDiameterDataId).Pipe;
}

const TPipe& TPipeDiameterSet::GetPipeDiameterData(int ThePipeDiameterDataId) const {
    CheckId(ThePipeDiameterDataId, "GetPipeDiameterData");
    return Slot(ThePipeDiameterDataId).Pipe;
}

void TPipeDiameterSet::ReplacePipeDiameterData(int ThePipeDiameterDataId,
                                               const TPipe& The_PipeDiameterData) {
    CheckId(ThePipeDiameterDataId, "ReplacePipeDiameterData");
    Dirty_ = std::max(Dirty_, ThePipeDiameterDataId);
    Slot(ThePipeDiameterDataId).Pipe.Copy(The_PipeDiameterData);
}

TPipeFileType TPipeDiameterSet::GetPipeDiameterFileType(int ThePipeDiameterDataId) const {
    CheckId(ThePipeDiameterDataId, "GetPipeDiameterFileType");
    // Does not grow the deque: a slot not yet created reports the mark a new slot would get.
    if (std::size_t(ThePipeDiameterDataId) >= Slots_.size()) {
        return PipeFileOrvenda;
    }
    return Slots_[std::size_t(ThePipeDiameterDataId)].PipeFileType;
}

void TPipeDiameterSet::SetPipeFileType(int ThePipeDiameterDataId, TPipeFileType ThePipeFileType) {
    CheckId(ThePipeDiameterDataId, "SetPipeFileType");
    Slot(ThePipeDiameterDataId).PipeFileType = ThePipeFileType;
}

int TPipeDiameterSet::AddPipeDiameterData(const TPipe& The_PipeDiameterData) {
    // Example: with capacity 3 and 3 entries this raises before any slot is touched; with 2
    // entries the pipe goes to slot 3.
    if (PipeCount_ >= MaxPipeCount_) {
        throw EPipeDiameterSetClass(SetFullError);
    }
    const int id = PipeCount_ + 1;
    TPipeData& slot = Slot(id);
    slot.Pipe.Copy(The_PipeDiameterData);
    slot.PipeFileType = PipeFileUser;
    Dirty_ = std::max(Dirty_, id);
    PipeCount_ = id;
    return id;
}

void TPipeDiameterSet::RemovePipeDiameterData(int ThePipeDiameterDataId) {
    if (ThePipeDiameterDataId < 1 || ThePipeDiameterDataId > PipeCount_) {
        throw EPipeDiameterSetClass(
            "TPipeDiameterSet.RemovePipeDiameterData Failed: Specified Id may not be valid");
    }
    // Slots beyond the deque's end already are cleared pipes: the move stops at its end.
    const int last = int(Slots_.size()) - 1;
    // Bubbles the removed slot to the deque's end. Example: slots 0 to 4, removing 2 swaps 2 with
    // 3 and then 3 with 4, so slot 4 ends up holding the removed pipe, which is then cleared.
    for (int id = ThePipeDiameterDataId; id < last; ++id) {
        std::swap(Slots_[std::size_t(id)], Slots_[std::size_t(id) + 1]);
    }
    Slots_[std::size_t(last)].Pipe.Clear();
    --PipeCount_;
}

void TPipeDiameterSet::SortPipeSet(bool AscDec) {
    std::vector<std::pair<std::string, int>> keys;
    keys.reserve(std::size_t(PipeCount_));
    for (int id = 1; id <= PipeCount_; ++id) {
        // Example: 0.05 m becomes "0.0500" padded with blanks to 16 characters; a blank sorts
        // before any digit, so for diameters of 0 or more a longer number sorts later, as numeric
        // order needs.
        std::string key = FormatFixedDecimals(4, Slot(id).Pipe.OuterDiameter_m);
        PadLeft(key, 16);
        key += '\t';
        key += IntegerText(id);
        keys.emplace_back(std::move(key), id);
    }
    // The keys hold digits, blanks, a sign and a separator only: letter case does not enter.
    std::sort(keys.begin(), keys.end());
    // Reversing the whole list also reverses the order of equal diameters.
    if (!AscDec) {
        std::reverse(keys.begin(), keys.end());
    }
    std::vector<TPipeData> sorted;
    sorted.reserve(keys.size());
    for (const auto& key : keys) {
        // Whole TPipeData values move, so each mark travels with its pipe.
        sorted.push_back(std::move(Slots_[std::size_t(key.second)]));
    }
    for (int id = 1; id <= PipeCount_; ++id) {
        Slots_[std::size_t(id)] = std::move(sorted[std::size_t(id - 1)]);
    }
}

void TPipeDiameterSet::WriteLines(qmk::platform::AnsiTextWriter& F, TPipeFileType FileType,
                                  const char* ErrorMessage) const {
    if (ReadIncomplete_) {
        throw EPipeDiameterSetClass(ErrorMessage);
    }
    // Lines go to a separate writer first, so F receives nothing when any pipe's line raises.
    qmk::platform::AnsiTextWriter lines;
    try {
        for (int id = 1; id <= PipeCount_; ++id) {
            const TPipeData& slot = Slot(id);
            if (slot.PipeFileType == FileType) {
                slot.Pipe.SaveDiameterDataToText(lines);
            }
        }
    } catch (const std::exception& e) {
        throw EPipeDiameterSetClass(std::string(ErrorMessage) + "\r\r" + e.what());
    }
    for (const std::string& line : lines.Lines()) {
        F.WriteLine(line);
    }
}

void TPipeDiameterSet::SaveToText_DiameterData(qmk::platform::AnsiTextWriter& F) const {
    WriteLines(F, PipeFileOrvenda, StandardSaveError);
}

void TPipeDiameterSet::SaveUserPipes_DiameterData_ToText(qmk::platform::AnsiTextWriter& F) const {
    WriteLines(F, PipeFileUser, UserSaveError);
}

void TPipeDiameterSet::SkipBlankLines(qmk::platform::AnsiTextReader& F) {
    // Peeks at the next line by index without consuming it; AtEnd is checked first, so the index
    // stays in range.
    while (!F.AtEnd() && IsBlank(F.Lines()[F.LineNumber()])) {
        F.ReadLine();
    }
}

bool TPipeDiameterSet::ReadLineInto(qmk::platform::AnsiTextReader& F, int Id,
                                    const std::string& ThePath, const std::string& TheVersion) {
    // Raised before the load because the load writes the slot even when parsing fails.
    Dirty_ = std::max(Dirty_, Id);
    bool parsed = false;
    Slot(Id).Pipe.LoadDiameterDataFromText(F, ThePath, TheVersion, parsed);
    if (!parsed) {
        ++MalformedLineCount_;
        ReadIncomplete_ = true;
    }
    return parsed;
}

bool TPipeDiameterSet::LoadFromText_DiameterData(qmk::platform::AnsiTextReader& F,
                                                 const std::string& ThePath,
                                                 const std::string& TheVersion) {
    // Only lines that are malformed in this call decide the result.
    const int malformedBefore = MalformedLineCount_;
    int i = PipeCount_ + 1;
    // A truncated file marks the set before any line is read, so the writers refuse even when
    // every line that was read parses.
    if (!F.IsComplete()) {
        ReadIncomplete_ = true;
    }
    try {
        for (SkipBlankLines(F); !F.AtEnd(); SkipBlankLines(F)) {
            // Capacity is checked before each non-blank line, so a file that exactly fills the set
            // loads without the warning.
            if (i > MaxPipeCount_) {
                PipeCount_ = 0;
                ReadIncomplete_ = true;
                Warn(Translate("File too large. Max Pipes allowed in file is ") +
                     IntegerText(MaxPipeCount_) + ".");
                return false;
            }
            if (!ReadLineInto(F, i, ThePath, TheVersion)) {
                continue; // the slot takes the next line
            }
            TPipeData& slot = Slot(i);
            slot.PipeFileType = PipeFileOrvenda;
            // A material line (nominal size -1) leaves i as it is, so the next line overwrites
            // that slot.
            if (slot.Pipe.NominalDiameterMetric >= 1) {
                ++i;
            }
        }
    } catch (const std::exception&) {
        PipeCount_ = 0;
        ReadIncomplete_ = true;
        // i still 1 means no size was kept, so the format message is chosen; otherwise the
        // blank-lines one.
        Warn(Translate("Error in File: ") + ThePath + "\r\r" +
             Translate(i <= 1 ? "Format of data file in not valid. Please report error to "
                              : "Possible blank lines at end of file. Please report error "
                                "to ") +
             PipeFileSupportEmail);
        return false;
    }
    // i is one past the last kept slot.
    PipeCount_ = i - 1;
    return MalformedLineCount_ == malformedBefore && F.IsComplete();
}

bool TPipeDiameterSet::LoadUserPipes_DiameterData_FromText(qmk::platform::AnsiTextReader& F,
                                                           const std::string& ThePath,
                                                           const std::string& TheVersion) {
    const int malformedBefore = MalformedLineCount_;
    // The line at which this read starts, so the error can give a number relative to it.
    const std::size_t firstLine = F.LineNumber();
    int i = PipeCount_ + 1;
    if (!F.IsComplete()) {
        ReadIncomplete_ = true;
    }
    try {
        for (SkipBlankLines(F); !F.AtEnd(); SkipBlankLines(F)) {
            // PipeCount_ is left unchanged here, so the sizes already read stay in their slots but
            // are not counted as entries.
            if (i > MaxPipeCount_) {
                ReadIncomplete_ = true;
                Warn(Translate(UserFileTooLarge));
                return false;
            }
            if (ReadLineInto(F, i, ThePath, TheVersion)) {
                Slot(i).PipeFileType = PipeFileUser;
                ++i;
            }
        }
    } catch (const std::exception&) {
        ReadIncomplete_ = true;
        throw EPipeDiameterSetClass(
            "Code -01: Error on line number " +
            IntegerText(std::max<long long>(1, (long long)(F.LineNumber() - firstLine))));
    }
    PipeCount_ = i - 1;
    return MalformedLineCount_ == malformedBefore && F.IsComplete();
}
