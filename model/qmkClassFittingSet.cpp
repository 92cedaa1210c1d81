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

constexpr const char* InvalidIdSuffix =
    " Failed: Specified FittingId may not be valid (or is not a used Fitting)";

// ---- Case-insensitive order of the sort strings ------------------------------------------

// Unicode simple case folding (the C and S mappings of CaseFolding.txt, Unicode 15.0) as runs:
// the code points First, First + Stride, ... up to Last fold to themselves plus Delta. Sorted,
// without overlaps.
struct TFoldRun {
    char32_t First;
    char32_t Last;
    std::int32_t Stride;
    std::int32_t Delta;
};

constexpr TFoldRun FoldRuns[] = {
    {0x41, 0x5A, 1, 32},         {0xB5, 0xB5, 1, 775},        {0xC0, 0xD6, 1, 32},
    {0xD8, 0xDE, 1, 32},         {0x100, 0x12E, 2, 1},        {0x132, 0x136, 2, 1},
    {0x139, 0x147, 2, 1},        {0x14A, 0x176, 2, 1},        {0x178, 0x178, 1, -121},
    {0x179, 0x17D, 2, 1},        {0x17F, 0x17F, 1, -268},     {0x181, 0x181, 1, 210},
    {0x182, 0x184, 2, 1},        {0x186, 0x186, 1, 206},      {0x187, 0x187, 1, 1},
    {0x189, 0x18A, 1, 205},      {0x18B, 0x18B, 1, 1},        {0x18E, 0x18E, 1, 79},
    {0x18F, 0x18F, 1, 202},      {0x190, 0x190, 1, 203},      {0x191, 0x191, 1, 1},
    {0x193, 0x193, 1, 205},      {0x194, 0x194, 1, 207},      {0x196, 0x196, 1, 211},
    {0x197, 0x197, 1, 209},      {0x198, 0x198, 1, 1},        {0x19C, 0x19C, 1, 211},
    {0x19D, 0x19D, 1, 213},      {0x19F, 0x19F, 1, 214},      {0x1A0, 0x1A4, 2, 1},
    {0x1A6, 0x1A6, 1, 218},      {0x1A7, 0x1A7, 1, 1},        {0x1A9, 0x1A9, 1, 218},
    {0x1AC, 0x1AC, 1, 1},        {0x1AE, 0x1AE, 1, 218},      {0x1AF, 0x1AF, 1, 1},
    {0x1B1, 0x1B2, 1, 217},      {0x1B3, 0x1B5, 2, 1},        {0x1B7, 0x1B7, 1, 219},
    {0x1B8, 0x1B8, 1, 1},        {0x1BC, 0x1BC, 1, 1},        {0x1C4, 0x1C4, 1, 2},
    {0x1C5, 0x1C5, 1, 1},        {0x1C7, 0x1C7, 1, 2},        {0x1C8, 0x1C8, 1, 1},
    {0x1CA, 0x1CA, 1, 2},        {0x1CB, 0x1DB, 2, 1},        {0x1DE, 0x1EE, 2, 1},
    {0x1F1, 0x1F1, 1, 2},        {0x1F2, 0x1F4, 2, 1},        {0x1F6, 0x1F6, 1, -97},
    {0x1F7, 0x1F7, 1, -56},      {0x1F8, 0x21E, 2, 1},        {0x220, 0x220, 1, -130},
    {0x222, 0x232, 2, 1},        {0x23A, 0x23A, 1, 10795},    {0x23B, 0x23B, 1, 1},
    {0x23D, 0x23D, 1, -163},     {0x23E, 0x23E, 1, 10792},    {0x241, 0x241, 1, 1},
    {0x243, 0x243, 1, -195},     {0x244, 0x244, 1, 69},       {0x245, 0x245, 1, 71},
    {0x246, 0x24E, 2, 1},        {0x345, 0x345, 1, 116},      {0x370, 0x372, 2, 1},
    {0x376, 0x376, 1, 1},        {0x37F, 0x37F, 1, 116},      {0x386, 0x386, 1, 38},
    {0x388, 0x38A, 1, 37},       {0x38C, 0x38C, 1, 64},       {0x38E, 0x38F, 1, 63},
    {0x391, 0x3A1, 1, 32},       {0x3A3, 0x3AB, 1, 32},       {0x3C2, 0x3C2, 1, 1},
    {0x3CF, 0x3CF, 1, 8},        {0x3D0, 0x3D0, 1, -30},      {0x3D1, 0x3D1, 1, -25},
    {0x3D5, 0x3D5, 1, -15},      {0x3D6, 0x3D6, 1, -22},      {0x3D8, 0x3EE, 2, 1},
    {0x3F0, 0x3F0, 1, -54},      {0x3F1, 0x3F1, 1, -48},      {0x3F4, 0x3F4, 1, -60},
    {0x3F5, 0x3F5, 1, -64},      {0x3F7, 0x3F7, 1, 1},        {0x3F9, 0x3F9, 1, -7},
    {0x3FA, 0x3FA, 1, 1},        {0x3FD, 0x3FF, 1, -130},     {0x400, 0x40F, 1, 80},
    {0x410, 0x42F, 1, 32},       {0x460, 0x480, 2, 1},        {0x48A, 0x4BE, 2, 1},
    {0x4C0, 0x4C0, 1, 15},       {0x4C1, 0x4CD, 2, 1},        {0x4D0, 0x52E, 2, 1},
    {0x531, 0x556, 1, 48},       {0x10A0, 0x10C5, 1, 7264},   {0x10C7, 0x10C7, 1, 7264},
    {0x10CD, 0x10CD, 1, 7264},   {0x13F8, 0x13FD, 1, -8},     {0x1C80, 0x1C80, 1, -6222},
    {0x1C81, 0x1C81, 1, -6221},  {0x1C82, 0x1C82, 1, -6212},  {0x1C83, 0x1C84, 1, -6210},
    {0x1C85, 0x1C85, 1, -6211},  {0x1C86, 0x1C86, 1, -6204},  {0x1C87, 0x1C87, 1, -6180},
    {0x1C88, 0x1C88, 1, 35267},  {0x1C90, 0x1CBA, 1, -3008},  {0x1CBD, 0x1CBF, 1, -3008},
    {0x1E00, 0x1E94, 2, 1},      {0x1E9B, 0x1E9B, 1, -58},    {0x1E9E, 0x1E9E, 1, -7615},
    {0x1EA0, 0x1EFE, 2, 1},      {0x1F08, 0x1F0F, 1, -8},     {0x1F18, 0x1F1D, 1, -8},
    {0x1F28, 0x1F2F, 1, -8},     {0x1F38, 0x1F3F, 1, -8},     {0x1F48, 0x1F4D, 1, -8},
    {0x1F59, 0x1F5F, 2, -8},     {0x1F68, 0x1F6F, 1, -8},     {0x1F88, 0x1F8F, 1, -8},
    {0x1F98, 0x1F9F, 1, -8},     {0x1FA8, 0x1FAF, 1, -8},     {0x1FB8, 0x1FB9, 1, -8},
    {0x1FBA, 0x1FBB, 1, -74},    {0x1FBC, 0x1FBC, 1, -9},     {0x1FBE, 0x1FBE, 1, -7173},
    {0x1FC8, 0x1FCB, 1, -86},    {0x1FCC, 0x1FCC, 1, -9},     {0x1FD8, 0x1FD9, 1, -8},
    {0x1FDA, 0x1FDB, 1, -100},   {0x1FE8, 0x1FE9, 1, -8},     {0x1FEA, 0x1FEB, 1, -112},
    {0x1FEC, 0x1FEC, 1, -7},     {0x1FF8, 0x1FF9, 1, -128},   {0x1FFA, 0x1FFB, 1, -126},
    {0x1FFC, 0x1FFC, 1, -9},     {0x2126, 0x2126, 1, -7517},  {0x212A, 0x212A, 1, -8383},
    {0x212B, 0x212B, 1, -8262},  {0x2132, 0x2132, 1, 28},     {0x2160, 0x216F, 1, 16},
    {0x2183, 0x2183, 1, 1},      {0x24B6, 0x24CF, 1, 26},     {0x2C00, 0x2C2F, 1, 48},
    {0x2C60, 0x2C60, 1, 1},      {0x2C62, 0x2C62, 1, -10743}, {0x2C63, 0x2C63, 1, -3814},
    {0x2C64, 0x2C64, 1, -10727}, {0x2C67, 0x2C6B, 2, 1},      {0x2C6D, 0x2C6D, 1, -10780},
    {0x2C6E, 0x2C6E, 1, -10749}, {0x2C6F, 0x2C6F, 1, -10783}, {0x2C70, 0x2C70, 1, -10782},
    {0x2C72, 0x2C72, 1, 1},      {0x2C75, 0x2C75, 1, 1},      {0x2C7E, 0x2C7F, 1, -10815},
    {0x2C80, 0x2CE2, 2, 1},      {0x2CEB, 0x2CED, 2, 1},      {0x2CF2, 0x2CF2, 1, 1},
    {0xA640, 0xA66C, 2, 1},      {0xA680, 0xA69A, 2, 1},      {0xA722, 0xA72E, 2, 1},
    {0xA732, 0xA76E, 2, 1},      {0xA779, 0xA77B, 2, 1},      {0xA77D, 0xA77D, 1, -35332},
    {0xA77E, 0xA786, 2, 1},      {0xA78B, 0xA78B, 1, 1},      {0xA78D, 0xA78D, 1, -42280},
    {0xA790, 0xA792, 2, 1},      {0xA796, 0xA7A8, 2, 1},      {0xA7AA, 0xA7AA, 1, -42308},
    {0xA7AB, 0xA7AB, 1, -42319}, {0xA7AC, 0xA7AC, 1, -42315}, {0xA7AD, 0xA7AD, 1, -42305},
    {0xA7AE, 0xA7AE, 1, -42308}, {0xA7B0, 0xA7B0, 1, -42258}, {0xA7B1, 0xA7B1, 1, -42282},
    {0xA7B2, 0xA7B2, 1, -42261}, {0xA7B3, 0xA7B3, 1, 928},    {0xA7B4, 0xA7C2, 2, 1},
    {0xA7C4, 0xA7C4, 1, -48},    {0xA7C5, 0xA7C5, 1, -42307}, {0xA7C6, 0xA7C6, 1, -35384},
    {0xA7C7, 0xA7C9, 2, 1},      {0xA7D0, 0xA7D0, 1, 1},      {0xA7D6, 0xA7D8, 2, 1},
    {0xA7F5, 0xA7F5, 1, 1},      {0xAB70, 0xABBF, 1, -38864}, {0xFF21, 0xFF3A, 1, 32},
    {0x10400, 0x10427, 1, 40},   {0x104B0, 0x104D3, 1, 40},   {0x10570, 0x1057A, 1, 39},
    {0x1057C, 0x1058A, 1, 39},   {0x1058C, 0x10592, 1, 39},   {0x10594, 0x10595, 1, 39},
    {0x10C80, 0x10CB2, 1, 64},   {0x118A0, 0x118BF, 1, 32},   {0x16E40, 0x16E5F, 1, 32},
    {0x1E900, 0x1E921, 1, 34},
};

char32_t FoldCase(char32_t c) {
    if (c < 0x41) {
        return c;
    }
    const auto* run =
        std::upper_bound(std::begin(FoldRuns), std::end(FoldRuns), c,
                         [](char32_t code, const TFoldRun& r) { return code < r.First; });
    if (run == std::begin(FoldRuns)) {
        return c;
    }
    --run;
    if (c <= run->Last && (c - run->First) % static_cast<char32_t>(run->Stride) == 0) {
        return static_cast<char32_t>(static_cast<std::int32_t>(c) + run->Delta);
    }
    return c;
}

std::u32string FoldedCodePoints(std::string_view text) {
    std::u32string folded;
    folded.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        folded.push_back(FoldCase(qmk::platform::DecodeUtf8(text, pos)));
    }
    return folded;
}

// The three fields of the sort string of each column of the database grid.
struct TSortFields {
    int First, Second, Third;
};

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
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

// ---- Life, copies and entries ---------------------------------------------------------------

TFittingSet::TFittingSet(int FittingSetSize) {
    if (FittingSetSize < 0) {
        throw EFittingSetClass("TFittingSet.Create Failed: FittingSetSize may not be negative");
    }
    MaxFittingCount_ = FittingSetSize;
    FittingArray_.resize(static_cast<std::size_t>(FittingSetSize) + 1);
}

void TFittingSet::ClearSlots(int First, int Last) {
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
    if (TheFittingId < 1 || TheFittingId > FittingCount_) {
        throw EFittingSetClass(std::string("TFittingSet.") + Operation + InvalidIdSuffix);
    }
    return FittingArray_[TheFittingId];
}

const TFittingData& TFittingSet::Entry(int TheFittingId, const char* Operation) const {
    return const_cast<TFittingSet*>(this)->Entry(TheFittingId, Operation);
}

int TFittingSet::AddFitting(const TFitting& TheFitting, std::int32_t TheQuantity,
                            TFittingPosition TheFittingPosition) {
    if (FittingCount_ >= MaxFittingCount_) {
        throw EFittingSetClass(
            "TFittingSet.AddFitting Failed: May have reached Max number of Fittings allowed");
    }
    TFittingData& entry = FittingArray_[FittingCount_ + 1];
    entry.Fitting.CopyFitting(TheFitting);
    entry.Quantity = TheQuantity;
    entry.FittingPosition = TheFittingPosition;
    entry.FittingFileType = FittingFileUser;
    return ++FittingCount_;
}

void TFittingSet::RemoveFitting(int TheFittingId) {
    Entry(TheFittingId, "RemoveFitting");
    for (int id = TheFittingId; id < FittingCount_; ++id) {
        FittingArray_[id] = FittingArray_[id + 1];
    }
    ClearSlots(FittingCount_, FittingCount_);
    --FittingCount_;
}

void TFittingSet::RemoveIf(TFittingPosition Position) {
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
        total += FittingArray_[id].Quantity;
    }
    return total;
}

TFittingSetSymbolType TFittingSet::GetFittingSetSymbolType(bool ShowBends, bool ShowValves) const {
    bool bend = false;
    bool valve = false;
    for (int id = 1; id <= FittingCount_; ++id) {
        if (FittingArray_[id].Fitting.IsValve()) {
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
            total += slots[id].Quantity * slots[id].Fitting.KValue;
        }
    }
    return total;
}

} // namespace

int TFittingSet::countBespokeNominalSizeZeroFittings() const {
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
    for (int id = FittingCount_; id >= 1; --id) {
        const TFitting& f = FittingArray_[id].Fitting;
        if (f.PartTypeStr == The_PartType && f.MetricSize == The_SizeIndex) {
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
        if (SortCol == 8) {
            key.insert(key.begin(), static_cast<char>('0' + e.FittingPosition));
        }
        keys.push_back({FoldedCodePoints(key), id});
    }
    // Every key ends with its id, so no two are equal and the order is total.
    std::sort(keys.begin(), keys.end(),
              [](const TKey& a, const TKey& b) { return a.Folded < b.Folded; });
    if (!AscDec) {
        std::reverse(keys.begin(), keys.end());
    }
    const std::vector<TFittingData> buffer(FittingArray_.begin(),
                                           FittingArray_.begin() + count + 1);
    for (int k = 1; k <= count; ++k) {
        FittingArray_[k] = buffer[keys[k - 1].Id];
    }
}

// ---- Binary block ---------------------------------------------------------------------------

void TFittingSet::Save(std::ostream& TheFileStream, const std::string& /*FileVersion*/) const {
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
        if (position > ExitFitting || fileType > FittingFileUser) {
            throw EFittingSetClass(
                "TFittingSet.Load Failed: Stored Fitting position or file type may not be valid");
        }
        e.FittingPosition = static_cast<TFittingPosition>(position);
        e.FittingFileType = static_cast<TFittingFileType>(fileType);
    }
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
    const int room = FromFirstSlot ? MaxFittingCount_ : MaxFittingCount_ - FittingCount_;
    int lineNumber = 0;
    bool complete = true;
    bool anyBad = false;
    std::string line;
    while (F.ReadLine(line)) {
        ++lineNumber;
        if (IsBlankLine(line)) {
            continue;
        }
        if (static_cast<int>(read.size()) >= room) {
            complete = false; // a fitting line the set has no slot for
            Truncated_ = true;
            break;
        }
        try {
            TFitting fitting;
            fitting.SetFromTextLine(line);
            if (BadLines != nullptr) {
                // Read, but not to be written back as it was read: bad as well.
                (void)fitting.GetTextLine();
            }
            read.push_back(std::move(fitting));
        } catch (const std::exception&) {
            if (BadLines == nullptr) {
                ReadFailed_ = true;
                throw EFittingClass(std::string(ErrorCode) + ": Error on line number " +
                                    LineNumberText(lineNumber));
            }
            anyBad = true;
            BadLines->push_back({F.LineNumber(), line});
        }
    }
    if (FromFirstSlot) {
        ClearSlots(static_cast<int>(read.size()) + 1, FittingCount_);
        FittingCount_ = 0;
        Truncated_ = !complete;
        ReadFailed_ = false;
    }
    for (TFitting& fitting : read) {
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
    if (!CanSaveToText()) {
        throw EFittingClass(ErrorMessage);
    }
    std::vector<std::string> lines;
    try {
        for (int id = 1; id <= FittingCount_; ++id) {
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
