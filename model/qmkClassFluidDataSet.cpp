#include "model/qmkClassFluidDataSet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <utility>

#include "foundation/qmkConstants.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkStoredText.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "model/qmkCalculations.h"
#include "platform/qmkDialogs.h"
#include "platform/qmkLocale.h"
#include "platform/qmkUnicode.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view FieldSeparator = "~|~";
constexpr int FluidLineFieldCount = 8;

// Decimals of the fluid line: at least these, and as many more as keep SignificantDigits.
constexpr int ValueDecimals = 3;
constexpr int XDecimals = 6;
constexpr int SignificantDigits = 9;
constexpr int MaxDecimals = 18; // the most FormatFixedDecimals writes

constexpr const char* LineFormatError =
    "TFluidDataSetClass.SetFluidFromString Failed: String format may not be correct";
constexpr const char* V639LineFormatError =
    "TFluidDataSetClass.SetFluidFromV639String Failed: String format may not be correct";
constexpr const char* SetFullError =
    "TFluidDataSet.AddFluidData Failed: May have reached Max number of Fluids allowed";
constexpr const char* BadIdError = "TFluidDataSet.RemoveFluidData Failed: Specified Id may not be "
                                   "valid";
constexpr const char* LineErrorPrefix = "Code -01: Error on line number ";
constexpr const char* ReadIncompleteReason =
    "The fluid files were not read completely, so saving would lose the fluids that could not be "
    "read.";

// What differs between the four files, indexed by the file kind.
struct FileKindTexts {
    bool User;
    bool Gas;
    const char* SaveError;
    const char* TooLarge;
};
constexpr std::array<FileKindTexts, 5> FileKinds = {{
    {false, false, "Code -03: Could not save Standard Liquids file.",
     "Code -02: File too large - Read past max number of Fluid entries."},
    {true, false, "Code -03a: Could not save User Liquids file.",
     "Code -02a: File too large - Read past max number of Fluids."},
    {false, true, "Code -03b: Could not save Standard Gases file.",
     "Code -02b: File too large - Read past max number of Fluid entries."},
    {true, true, "Code -03c: Could not save User Gases file.",
     "Code -02c: File too large - Read past max number of Fluids."},
    // The earlier single file of liquids and gases is only read.
    {false, false, "", "Code -02: File too large - Read past max number of Fluid entries."},
}};

bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The refusal of a fluid whose name or formula its line could not give back
// (CheckDatabaseFieldText); empty when both can be written.
std::string FieldRefusal(const char* operation, const TFluid& fluid) {
    for (const auto& [text, what] :
         {std::pair{&fluid.name, "name"}, std::pair{&fluid.chemicalFormula, "formula"}}) {
        if (const TStoredTextCheck check = CheckDatabaseFieldText(*text); check.Refused()) {
            return StoredTextRefusal(std::string(operation) + " Failed: The " + what +
                                         " of fluid \"" + ShownText(fluid.name) + "\"",
                                     check);
        }
    }
    return {};
}

// The value in fixed notation with at least MinDecimals decimals and, beyond those, as many as
// keep SignificantDigits digits, without the zeros that end them.
std::string FormatFluidNumber(double value, int minDecimals) {
    if (value == 0.0) {
        return FormatFixedDecimals(minDecimals, 0.0);
    }
    // The decimal exponent of the value rounded to SignificantDigits digits.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view scientific(buffer, std::size_t(result.ptr - buffer));
    int exponent = 0;
    const auto e = scientific.find('e');
    std::string_view digits = scientific.substr(e + 1);
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    std::from_chars(digits.data(), digits.data() + digits.size(), exponent);

    const int decimals = std::clamp(SignificantDigits - 1 - exponent, minDecimals, MaxDecimals);
    std::string text = FormatFixedDecimals(decimals, value);
    const auto separator = text.find(qmk::platform::DecimalSeparator());
    if (separator == std::string::npos || text.find('e') != std::string::npos) {
        return text;
    }
    const std::size_t shortest = separator + 1 + std::size_t(minDecimals);
    while (text.size() > shortest && text.back() == '0') {
        text.pop_back();
    }
    return text;
}

// A number of a fluid line: either decimal separator, blanks at either end, an exponent; a value
// that is not finite is refused.
bool ParseFluidNumber(std::string_view field, double& value) {
    std::string text(field);
    ConvertToLocalDecimalSeparator(text);
    const char separator = qmk::platform::DecimalSeparator();
    std::replace(text.begin(), text.end(), separator, '.');
    std::string_view view(text);
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) {
        view.remove_prefix(1);
    }
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t')) {
        view.remove_suffix(1);
    }
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
    }
    if (view.empty()) {
        return false;
    }
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    return ec == std::errc() && end == view.data() + view.size() && std::isfinite(value);
}

// The fields of a line split at every separator, from the left.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto at = line.find(FieldSeparator);
        if (at == std::string_view::npos) {
            fields.push_back(line);
            return fields;
        }
        fields.push_back(line.substr(0, at));
        line.remove_prefix(at + FieldSeparator.size());
    }
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The values of a fluid line, or of a line of the earlier format.
struct ParsedLine {
    std::string name;
    std::string formula;
    double values[5] = {}; // K, bar g, kg/m3, cP, X
    bool isGas = false;
    bool lastIsZero = false;
};

bool ParseLine(std::string_view line, ParsedLine& parsed) {
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() != FluidLineFieldCount) {
        return false;
    }
    const std::string_view kind = TrimBlanks(fields[7]);
    if (kind.empty()) {
        return false;
    }
    // A text the writer would refuse (a NUL, bytes that are no text) is no fluid line either.
    if (CheckDatabaseFieldText(fields[0]).Refused() ||
        CheckDatabaseFieldText(fields[1]).Refused()) {
        return false;
    }
    parsed.name = std::string(fields[0]);
    parsed.formula = std::string(fields[1]);
    for (int i = 0; i < 5; ++i) {
        if (!ParseFluidNumber(fields[std::size_t(i) + 2], parsed.values[i])) {
            return false;
        }
    }
    parsed.lastIsZero = kind.back() == '0';
    parsed.isGas = kind != "0";
    return true;
}

} // namespace

TFluidDataSet::TFluidDataSet(int FluidDataSetSize)
    : FluidDataArray(std::size_t(std::max(0, FluidDataSetSize)) + 1),
      MaxFluidCount_(std::max(0, FluidDataSetSize)) {}

void TFluidDataSet::ClearFluidDataArray() {
    ClearSlots(1, MaxFluidCount_);
    FluidCount_ = 0;
    ReadIncomplete_ = {false, false};
}

void TFluidDataSet::ClearSlots(int First, int Last) {
    for (int id = std::max(1, First); id <= std::min(Last, MaxFluidCount_); ++id) {
        FluidDataArray[std::size_t(id)].Fluid.Clear();
        FluidDataArray[std::size_t(id)].Is_UserFluidData = false;
    }
}

void TFluidDataSet::CheckId(int TheFluidDataId, const char* Operation) const {
    if (TheFluidDataId < 1 || TheFluidDataId > MaxFluidCount_) {
        throw EFluidDataSetClass(std::string("TFluidDataSet.") + Operation +
                                 " Failed: Specified Id may not be valid");
    }
}

void TFluidDataSet::ClearFluidDataRec(int TheFluidDataId) {
    CheckId(TheFluidDataId, "ClearFluidDataRec");
    ClearSlots(TheFluidDataId, TheFluidDataId);
}

void TFluidDataSet::CopyFluidDataRec(int TheFluidDataId, const TFluidDataRec& The_FluidDataRec) {
    CheckId(TheFluidDataId, "CopyFluidDataRec");
    TFluidDataRec& slot = FluidDataArray[std::size_t(TheFluidDataId)];
    slot.Fluid.CopyFluid(The_FluidDataRec.Fluid);
    slot.Is_UserFluidData = The_FluidDataRec.Is_UserFluidData;
}

void TFluidDataSet::ReplaceFluidDataRec(int TheFluidDataId, const TFluidDataRec& The_FluidDataRec) {
    CheckId(TheFluidDataId, "ReplaceFluidDataRec");
    CopyFluidDataRec(TheFluidDataId, The_FluidDataRec);
}

TFluidDataRec& TFluidDataSet::GetFluidDataRec(int TheFluidDataId) {
    CheckId(TheFluidDataId, "GetFluidDataRec");
    return FluidDataArray[std::size_t(TheFluidDataId)];
}

const TFluidDataRec& TFluidDataSet::GetFluidDataRec(int TheFluidDataId) const {
    CheckId(TheFluidDataId, "GetFluidDataRec");
    return FluidDataArray[std::size_t(TheFluidDataId)];
}

int TFluidDataSet::AddFluidDataRec(const TFluidDataRec& The_FluidDataRec) {
    if (FluidCount_ >= MaxFluidCount_) {
        throw EFluidDataSetClass(SetFullError);
    }
    if (const std::string refusal =
            FieldRefusal("TFluidDataSet.AddFluidData", The_FluidDataRec.Fluid);
        !refusal.empty()) {
        throw EFluidDataSetClass(refusal);
    }
    CopyFluidDataRec(FluidCount_ + 1, The_FluidDataRec);
    return ++FluidCount_;
}

void TFluidDataSet::RemoveFluidDataRec(int TheFluidDataId) {
    if (TheFluidDataId < 1 || TheFluidDataId > FluidCount_) {
        throw EFluidDataSetClass(BadIdError);
    }
    for (int id = TheFluidDataId; id < MaxFluidCount_; ++id) {
        std::swap(FluidDataArray[std::size_t(id)], FluidDataArray[std::size_t(id) + 1]);
    }
    ClearSlots(MaxFluidCount_, MaxFluidCount_);
    --FluidCount_;
}

int TFluidDataSet::FindEntryNameId(const std::string& s) const {
    for (int id = FluidCount_; id >= 1; --id) {
        if (FluidDataArray[std::size_t(id)].Fluid.name == s) {
            return id;
        }
    }
    return -1;
}

int TFluidDataSet::FindSameFluid(const TFluid& TheFluid) const {
    constexpr double Tolerance = 1e-5;
    const auto lower = [](const std::string& text) {
        return qmk::platform::FoldedCodePoints(text);
    };
    const std::u32string name = lower(TheFluid.name);
    for (int id = FluidCount_; id >= 1; --id) {
        const TFluid& fluid = FluidDataArray[std::size_t(id)].Fluid;
        if (std::fabs(fluid.degrees_K - TheFluid.degrees_K) <= Tolerance &&
            std::fabs(fluid.pressure_bar_g - TheFluid.pressure_bar_g) <= Tolerance &&
            lower(fluid.name) == name) {
            return id;
        }
    }
    return -1;
}

int TFluidDataSet::FindEntryNameIDAndTemperaturePressure(const std::string& s,
                                                         double temperature_deg_K,
                                                         double pressure_bar_g,
                                                         bool IsUserFluid) const {
    for (int id = FluidCount_; id >= 1; --id) {
        const TFluidDataRec& rec = FluidDataArray[std::size_t(id)];
        if (rec.Fluid.name == s && rec.Fluid.degrees_K == temperature_deg_K &&
            rec.Fluid.pressure_bar_g == pressure_bar_g && rec.Is_UserFluidData == IsUserFluid) {
            return id;
        }
    }
    return -1;
}

void TFluidDataSet::SortFluidDataSet(bool AscDec) {
    const auto padded = [](double value) {
        std::string text = FormatFixedDecimals(3, value);
        PadLeft(text, 16);
        return text;
    };
    std::vector<std::pair<std::u16string, int>> keys;
    keys.reserve(std::size_t(FluidCount_));
    for (int id = 1; id <= FluidCount_; ++id) {
        const TFluid& fluid = FluidDataArray[std::size_t(id)].Fluid;
        std::string key = fluid.FluidIsGas ? "Gas" : "Fluid";
        key += fluid.name;
        key += padded(fluid.degrees_K);
        key += padded(fluid.pressure_bar_g);
        key += '\t';
        key += std::to_string(id);
        keys.emplace_back(qmk::platform::Utf8ToUtf16(key), id);
    }
    // Ordinal comparison of UTF-16 code units; the keys end with their distinct ids.
    std::sort(keys.begin(), keys.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!AscDec) {
        std::reverse(keys.begin(), keys.end());
    }
    std::vector<TFluidDataRec> buffer(FluidDataArray.begin() + 1,
                                      FluidDataArray.begin() + 1 + FluidCount_);
    for (int k = 1; k <= FluidCount_; ++k) {
        FluidDataArray[std::size_t(k)] =
            std::move(buffer[std::size_t(keys[std::size_t(k - 1)].second - 1)]);
    }
}

std::string TFluidDataSet::GetStringFromFluid(const TFluid& TheFluid) {
    if (const std::string refusal = FieldRefusal("TFluidDataSet.GetStringFromFluid", TheFluid);
        !refusal.empty()) {
        throw EFluidDataSetClass(refusal);
    }
    const double x =
        TheFluid.FluidIsGas ? TheFluid.specificHeatRatio : TheFluid.vapourPressure_bar_a * 100.0;
    for (double value : {TheFluid.degrees_K, TheFluid.pressure_bar_g, TheFluid.density_kgs_m3,
                         TheFluid.centipoise, x}) {
        if (!std::isfinite(value)) {
            throw EFluidDataSetClass(
                "TFluidDataSet.GetStringFromFluid Failed: A value of fluid \"" + TheFluid.name +
                "\" is not a number");
        }
    }
    std::string line = TheFluid.name;
    const auto add = [&line](const std::string& field) {
        line += FieldSeparator;
        line += field;
    };
    add(TheFluid.chemicalFormula);
    add(FormatFluidNumber(TheFluid.degrees_K, ValueDecimals));
    add(FormatFluidNumber(TheFluid.pressure_bar_g, ValueDecimals));
    add(FormatFluidNumber(TheFluid.density_kgs_m3, ValueDecimals));
    add(FormatFluidNumber(TheFluid.centipoise, ValueDecimals));
    add(FormatFluidNumber(x, XDecimals));
    add(TheFluid.FluidIsGas ? "1" : "0");
    return line;
}

void TFluidDataSet::SetFluidFromString(const std::string& Line, TFluidDataRec& TheFluidDataRec) {
    ParsedLine parsed;
    if (!ParseLine(Line, parsed)) {
        throw EFluidDataSetClass(LineFormatError);
    }
    TFluid& fluid = TheFluidDataRec.Fluid;
    fluid.FluidIsGas = !parsed.lastIsZero;
    fluid.name = std::move(parsed.name);
    fluid.chemicalFormula = std::move(parsed.formula);
    fluid.degrees_K = parsed.values[0];
    fluid.pressure_bar_g = parsed.values[1];
    fluid.density_kgs_m3 = parsed.values[2];
    fluid.centipoise = parsed.values[3];
    if (fluid.FluidIsGas) {
        fluid.specificHeatRatio = parsed.values[4];
    } else {
        fluid.vapourPressure_bar_a = parsed.values[4] / 100.0;
    }
    fluid.centistokes =
        Centipoise_To_Centistokes(fluid.centipoise, TDensity_kgs_m3{fluid.density_kgs_m3});
}

void TFluidDataSet::SaveToText(qmk::platform::AnsiTextWriter& F, FileKind Kind) const {
    const FileKindTexts& kind = FileKinds[std::size_t(Kind)];
    if (ReadIncomplete_[kind.User]) {
        throw EFluidDataSetClass(std::string(kind.SaveError) + "\r\r" + ReadIncompleteReason);
    }
    std::vector<std::string> lines;
    try {
        for (int id = 1; id <= FluidCount_; ++id) {
            const TFluidDataRec& rec = FluidDataArray[std::size_t(id)];
            if (rec.Is_UserFluidData == kind.User && rec.Fluid.FluidIsGas == kind.Gas) {
                lines.push_back(GetStringFromFluid(rec.Fluid));
            }
        }
    } catch (const EFluidDataSetClass& e) {
        throw EFluidDataSetClass(std::string(kind.SaveError) + "\r\r" + e.what());
    }
    for (const std::string& line : lines) {
        F.WriteLine(line);
    }
}

void TFluidDataSet::SaveToText_LiquidsDataSet(qmk::platform::AnsiTextWriter& F) const {
    SaveToText(F, FileKind::StandardLiquids);
}

void TFluidDataSet::SaveToText_UserLiquidsDataSet(qmk::platform::AnsiTextWriter& F) const {
    SaveToText(F, FileKind::UserLiquids);
}

void TFluidDataSet::SaveToText_GasesDataSet(qmk::platform::AnsiTextWriter& F) const {
    SaveToText(F, FileKind::StandardGases);
}

void TFluidDataSet::SaveToText_UserGasesDataSet(qmk::platform::AnsiTextWriter& F) const {
    SaveToText(F, FileKind::UserGases);
}

void TFluidDataSet::LoadFromText(qmk::platform::AnsiTextReader& F, FileKind Kind,
                                 std::vector<TDamagedFileNote::TBadLine>* BadLines) {
    const FileKindTexts& kind = FileKinds[std::size_t(Kind)];
    bool& incomplete = ReadIncomplete_[kind.User];
    int slot = FluidCount_ + 1;
    int lineNumber = 0;
    std::string line;
    if (!F.IsComplete() && BadLines == nullptr) {
        incomplete = true;
    }
    while (!F.AtEnd()) {
        if (slot > MaxFluidCount_) {
            ClearSlots(FluidCount_ + 1, MaxFluidCount_);
            incomplete = true;
            MessageDlg(Translate(kind.TooLarge), mtError, {mbAbort}, mbAbort, IgnoreDialogResult);
            return;
        }
        F.ReadLine(line);
        ++lineNumber;
        TFluidDataRec& rec = FluidDataArray[std::size_t(slot)];
        try {
            if (Kind == FileKind::V639) {
                SetFluidFromV639String(line, rec);
            } else {
                SetFluidFromString(line, rec);
                rec.Is_UserFluidData = kind.User;
            }
        } catch (const EFluidDataSetClass&) {
            if (BadLines != nullptr) {
                ClearSlots(slot, slot);
                if (!IsBlankText(line)) {
                    BadLines->push_back({F.LineNumber(), line});
                }
                continue; // the slot takes the next line
            }
            ClearSlots(FluidCount_ + 1, slot);
            incomplete = true;
            throw EFluidDataSetClass(LineErrorPrefix + std::to_string(lineNumber));
        }
        ++slot;
    }
    FluidCount_ = slot - 1;
}

void TFluidDataSet::LoadFromText_LiquidsDataSet(qmk::platform::AnsiTextReader& F) {
    LoadFromText(F, FileKind::StandardLiquids);
}

void TFluidDataSet::LoadFromText_UserLiquidsDataSet(qmk::platform::AnsiTextReader& F) {
    LoadFromText(F, FileKind::UserLiquids);
}

void TFluidDataSet::LoadFromText_GasesDataSet(qmk::platform::AnsiTextReader& F) {
    LoadFromText(F, FileKind::StandardGases);
}

void TFluidDataSet::LoadFromText_UserGasesDataSet(qmk::platform::AnsiTextReader& F) {
    LoadFromText(F, FileKind::UserGases);
}

void TFluidDataSet::SetFluidFromV639String(const std::string& Line,
                                           TFluidDataRec& TheFluidDataRec) {
    // Fields: name, formula, K, bar g, kg/m3, cP, vapour pressure x 100, "0" for a liquid and
    // anything else for a gas; the line's last character "0" marks a standard entry.
    ParsedLine parsed;
    if (!ParseLine(Line, parsed)) {
        throw EFluidDataSetClass(V639LineFormatError);
    }
    TFluid& fluid = TheFluidDataRec.Fluid;
    fluid.name = std::move(parsed.name);
    fluid.chemicalFormula = std::move(parsed.formula);
    fluid.degrees_K = parsed.values[0];
    fluid.pressure_bar_g = parsed.values[1];
    fluid.density_kgs_m3 = parsed.values[2];
    fluid.centipoise = parsed.values[3];
    fluid.FluidIsGas = parsed.isGas;
    if (fluid.FluidIsGas) {
        fluid.vapourPressure_bar_a = 0.0;
        fluid.specificHeatRatio = 0.0;
    } else {
        fluid.vapourPressure_bar_a = parsed.values[4] / 100.0;
    }
    fluid.centistokes =
        Centipoise_To_Centistokes(fluid.centipoise, TDensity_kgs_m3{fluid.density_kgs_m3});
    TheFluidDataRec.Is_UserFluidData = !parsed.lastIsZero;
}

void TFluidDataSet::LoadFromText_V639FluidsDataSet(qmk::platform::AnsiTextReader& F) {
    LoadFromText(F, FileKind::V639);
}

bool TFluidDataSet::LoadFluidDataFile(const std::string& FileName, TFileHeader& TheFileHeader,
                                      TDamagedFileNote* Damage) {
    std::error_code ec;
    if (!fs::exists(FileName, ec)) {
        return false;
    }
    const std::string extension = fs::path(FileName).extension().string();
    const bool user =
        extension == FluidUserDataFileExtensions[0] || extension == FluidUserDataFileExtensions[1];
    std::vector<TDamagedFileNote::TBadLine>* badLines =
        Damage != nullptr ? &Damage->BadLines : nullptr;
    try {
        auto reader = qmk::platform::AnsiTextReader::Open(FileName);
        TheFileHeader.LoadFromText(reader);
        if (extension == FluidDataFileExtensions[0]) {
            LoadFromText(reader, FileKind::StandardLiquids, badLines);
        } else if (extension == FluidUserDataFileExtensions[0]) {
            LoadFromText(reader, FileKind::UserLiquids, badLines);
        } else if (extension == FluidDataFileExtensions[1]) {
            LoadFromText(reader, FileKind::StandardGases, badLines);
        } else if (extension == FluidUserDataFileExtensions[1]) {
            LoadFromText(reader, FileKind::UserGases, badLines);
        }
        if (Damage != nullptr) {
            Damage->File = FileName;
            Damage->NotText = !reader.IsComplete();
        }
    } catch (...) {
        ReadIncomplete_[user] = true;
        throw;
    }
    return true;
}

void TFluidDataSet::SaveFluidDataFile(TFluidType TheFluidType, bool User,
                                      const std::string& FileName) const {
    const bool gas = TheFluidType == FluidTypeGas;
    const FileKind kind = gas ? (User ? FileKind::UserGases : FileKind::StandardGases)
                              : (User ? FileKind::UserLiquids : FileKind::StandardLiquids);
    const std::string file = FileName.empty() ? GetFluidDataFilename(TheFluidType, User) : FileName;

    qmk::platform::AnsiTextWriter writer;
    TFileHeader header;
    header.SetData(FluidFileVersion, "", "", false);
    header.SaveToText(writer);
    SaveToText(writer, kind);
    try {
        writer.Save(file);
    } catch (const std::exception& e) {
        throw EFluidDataSetClass(std::string(FileKinds[std::size_t(kind)].SaveError) + "\r\r" +
                                 e.what());
    }
}
