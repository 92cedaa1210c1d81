// The pump: its block in calculation files, the import file of pump points and the printout.
#include "model/qmkClassPump.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <string_view>

#include "foundation/qmkClassFileStreamer.h"
#include "foundation/qmkInputValidation.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkLocale.h"

namespace {

constexpr const char* VersionMarker = "qmpmwithversion";

// The number in general format: up to 15 significant digits, the locale's decimal separator.
std::string FormatGeneral(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', qmk::platform::DecimalSeparator());
    return text;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The text before the first "," and the text after it (all of it, and nothing, without one).
void SplitAtFirstComma(std::string_view text, std::string_view& before, std::string_view& after) {
    const auto at = text.find(',');
    if (at == std::string_view::npos) {
        before = text;
        after = {};
    } else {
        before = text.substr(0, at);
        after = text.substr(at + 1);
    }
}

// ---- The stream forms of the pump block ----

void WriteUnit(std::ostream& stream, TUnit value) {
    StreamWriteByte(stream, static_cast<std::uint8_t>(value));
}

void ReadUnit(std::istream& stream, TUnit& value) {
    std::uint8_t byte = 0;
    StreamReadByte(stream, byte);
    value = static_cast<TUnit>(byte);
}

// A 4-byte picture position: the bits of a single-precision number.
void WriteSingle(std::ostream& stream, float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    StreamWriteInteger(stream, bits);
}

float ReadSingle(std::istream& stream) {
    std::int32_t bits = 0;
    StreamReadInteger(stream, bits);
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ReadCount(std::istream& stream, std::int32_t& count, std::int32_t max) {
    std::int32_t value = 0;
    StreamReadInteger(stream, value);
    if (value < 0 || value > max) {
        throw qmk::platform::EInputOutputError(
            "TPump.Load Failed: a number of points is out of range.");
    }
    count = value;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Lines end at CR LF, LF or CR; a line break at the very end starts no further line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text, start, i - start);
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        lines.emplace_back(text, start, std::string::npos);
    }
    return lines;
}

void WritePoints(std::ostream& stream, const TPumpPoints& set) {
    for (int i = 1; i <= MaxPumpPoints; ++i) {
        const TPumpPoint& p = set.Points[i];
        StreamWriteDouble(stream, p.Flow_m3s);
        StreamWriteDouble(stream, p.Flow_kgs);
        StreamWriteDouble(stream, p.Head_mHd);
        StreamWriteDouble(stream, p.EfficiencyPercent);
        StreamWriteDouble(stream, p.NPSHr_mHd);
    }
}

void ReadPoints(std::istream& stream, TPumpPoints& set) {
    for (int i = 1; i <= MaxPumpPoints; ++i) {
        TPumpPoint& p = set.Points[i];
        StreamReadDouble(stream, p.Flow_m3s);
        StreamReadDouble(stream, p.Flow_kgs);
        StreamReadDouble(stream, p.Head_mHd);
        StreamReadDouble(stream, p.EfficiencyPercent);
        StreamReadDouble(stream, p.NPSHr_mHd);
    }
}

} // namespace

// =============================================================================================
// Pump block, import file and printout

void TPump::Save(std::ostream& TheFileStream, const std::string& FileVersion,
                 double /*FluidDensity_kgs_m3*/, bool SaveFileVersion) {
    std::ostream& s = TheFileStream;
    PumpFileVersionString = FileVersion;
    if (SaveFileVersion) {
        PumpFileVersionMarker = VersionMarker;
        StreamWriteString(s, PumpFileVersionMarker);
        StreamWriteString(s, PumpFileVersionString);
    }
    StreamWriteString(s, Name);
    StreamWriteByte(s, static_cast<std::uint8_t>(PumpType));
    StreamWriteDouble(s, SetFlowRate_m3s);
    StreamWriteDouble(s, SetFlowRate_kgs);
    WriteUnit(s, SetFlowRateDisplayUnit);
    // The head is kept in metres of water exactly when it is shown as a water column or pressure.
    SetFixedHead_Stored_mH2O = !IsFluidHeadUnit(SetFixedHeadDisplayUnit);
    StreamWriteDouble(s, SetFixedHead_FluidHead_m);
    WriteUnit(s, SetFixedHeadDisplayUnit);
    for (std::int32_t value : {Speed_rpm, PreferredOpRegionFromPercent, PreferredOpRegionToPercent,
                               x, y, PumpImageIndex, PumpColorIndex}) {
        StreamWriteInteger(s, value);
    }
    StreamWriteDouble(s, PumpScale);
    WriteUnit(s, PumpPoints.FlowDisplayUnit);
    WriteUnit(s, PumpPoints.HeadDisplayUnit);
    WriteUnit(s, PumpPoints.NPSHrDisplayUnit);
    StreamWriteBoolean(s, PumpPoints.SetHead_Stored_mH2O);
    StreamWriteBoolean(s, PumpPoints.SetNPSHr_Stored_mH2O);
    StreamWriteInteger(s, PumpPoints.PointsCount);
    WritePoints(s, PumpPoints);
    StreamWriteInteger(s, BaseDataSpeed_rpm);
    StreamWriteDouble(s, BaseDataImpellerDiameter_m);
    WritePoints(s, BaseDataPumpPoints);
    StreamWriteDouble(s, ImpellerDiameter_m);
    WriteUnit(s, ImpellerDiameterDisplayUnit);
    StreamWriteString(s, PumpCatalog);
    StreamWriteString(s, PumpManufacturer);
    StreamWriteString(s, PumpTypeKind);
    StreamWriteInteger(s, PumpMotorRpm);
    StreamWriteInteger(s, PumpSpeedMinRpm);
    StreamWriteInteger(s, PumpSpeedMaxRpm);
    StreamWriteString(s, PumpSize);
    StreamWriteDouble(s, PumpImpellerDiameterMin_m);
    StreamWriteDouble(s, PumpImpellerDiameterMax_m);
    StreamWriteInteger(s, PumpStages);
    StreamWriteInteger(s, PumpSpeedRpmGraph);
    StreamWriteDouble(s, PumpImpellerDiameterGraph_m);
    for (const TPumpMultiplierPair* pair :
         {&FlowHeadCurveMaxImpellerMultipliers, &EfficiencyCurveMaxImpellerMultipliers,
          &FlowHeadCurveMinImpellerMultipliers, &EfficiencyCurveMinImpellerMultipliers}) {
        StreamWriteDouble(s, (*pair)[1]);
        StreamWriteDouble(s, (*pair)[2]);
    }
    for (int i = 1; i <= MaxPumpPoints; ++i) {
        StreamWriteDouble(s, EfficiencyMinImpellerPointMultipliers[i]);
    }
    for (int i = 1; i <= MaxPumpPoints; ++i) {
        StreamWriteDouble(s, EfficiencyMaxImpellerPointMultipliers[i]);
    }
    for (double value :
         {PumpEfficiencyMaxSpeedEfficPercentIncrease, PumpNPSHStartMinDiamNpshPercentIncrease,
          PumpNPSHEndMinDiamNpshPercentIncrease, PumpNPSHStartMaxDiamNpshPercentIncrease,
          PumpNPSHEndMaxDiamNpshPercentIncrease}) {
        StreamWriteDouble(s, value);
    }

    const TImportedPumpSheet& sheet = ImportedPumpSheet;
    StreamWriteBoolean(s, sheet.Imported);
    StreamWriteInteger(s, sheet.PumpSheetOpacity);
    StreamWriteBoolean(s, sheet.SaveImportedBitmap);
    for (std::int32_t value :
         {sheet.xAxisMinImageX, sheet.xAxisMinImageY, sheet.xAxisMaxImageX, sheet.xAxisMaxImageY,
          sheet.yAxisMinImageX, sheet.yAxisMinImageY, sheet.yAxisMaxImageX, sheet.yAxisMaxImageY}) {
        StreamWriteInteger(s, value);
    }
    for (double value : {sheet.xMin, sheet.xMax, sheet.yMin, sheet.yMax}) {
        StreamWriteDouble(s, value);
    }
    WriteUnit(s, sheet.xUnits);
    WriteUnit(s, sheet.yUnits);
    StreamWriteInteger(s, sheet.PumpSpeed_rpm);
    StreamWriteDouble(s, sheet.PumpImpellerDiameter_m);
    StreamWriteInteger(s, sheet.pointsCount);
    // Each sheet point takes 32 bytes: its two values, its second value again followed by the
    // first value of the next point (four zero bytes after the last point), then its efficiency
    // and NPSHr.
    for (int i = 1; i <= MaxPumpPoints; ++i) {
        WriteSingle(s, sheet.Points[i].X);
        WriteSingle(s, sheet.Points[i].Y);
        WriteSingle(s, sheet.Points[i].Y);
        if (i < MaxPumpPoints) {
            WriteSingle(s, sheet.Points[i + 1].X);
        } else {
            StreamWriteInteger(s, 0);
        }
        StreamWriteDouble(s, sheet.EfficPoints[i]);
        StreamWriteDouble(s, sheet.NPSHrPoints_mHd[i]);
    }
    StreamWriteBoolean(s, ImportedLogoLoaded);

    const TPumpGraphOptions& g = PumpGraphOptions;
    StreamWriteBoolean(s, g.ShowDesignCurve);
    StreamWriteBoolean(s, g.ShowEnvelope);
    StreamWriteBoolean(s, g.ShowPrefOpRange);
    StreamWriteBoolean(s, g.ShowEfficiencyIso);
    StreamWriteDouble(s, g.EfficiencyIsoPercent);
    StreamWriteBoolean(s, g.ShowEfficiencyLine);
    StreamWriteBoolean(s, g.ShowPower);
    StreamWriteBoolean(s, g.ShowNPSHr);
    StreamWriteBoolean(s, g.ShowDesignPoint);
    StreamWriteBoolean(s, g.ShowSystemCurve);
    StreamWriteDouble(s, g.SystemCurveHeadStart_mHd);
    StreamWriteBoolean(s, g.ShowImportedPumpSheet);
    StreamWriteBoolean(s, g.ShowImportedLogo);
    StreamWriteBoolean(s, g.ShowMinFlowLine);
    StreamWriteDouble(s, g.MinDiamMinFlowPercent);
    StreamWriteDouble(s, g.MaxDiamMinFlowPercent);

    StreamWriteString(s, JoinLines(Notes));
}

bool TPump::Load(std::istream& TheFileStream, const std::string& FileVersion,
                 double /*FluidDensity_kgs_m3*/, bool LoadFileVersion) {
    std::istream& s = TheFileStream;
    Clear();
    PumpFileVersionString.clear();
    try {
        const std::string version =
            StreamReadVersionMarkedName(s, VersionMarker, LoadFileVersion, FileVersion, Name);
        PumpFileVersionString = version;

        std::uint8_t type = 0;
        StreamReadByte(s, type);
        PumpType = static_cast<TPumpType>(type);
        StreamReadDouble(s, SetFlowRate_m3s);
        StreamReadDouble(s, SetFlowRate_kgs);
        ReadUnit(s, SetFlowRateDisplayUnit);
        StreamReadDouble(s, SetFixedHead_FluidHead_m);
        ReadUnit(s, SetFixedHeadDisplayUnit);
        for (std::int32_t* value :
             {&Speed_rpm, &PreferredOpRegionFromPercent, &PreferredOpRegionToPercent, &x, &y,
              &PumpImageIndex, &PumpColorIndex}) {
            StreamReadInteger(s, *value);
        }
        StreamReadDouble(s, PumpScale);
        ReadUnit(s, PumpPoints.FlowDisplayUnit);
        ReadUnit(s, PumpPoints.HeadDisplayUnit);
        ReadUnit(s, PumpPoints.NPSHrDisplayUnit);
        StreamReadBoolean(s, PumpPoints.SetHead_Stored_mH2O);
        StreamReadBoolean(s, PumpPoints.SetNPSHr_Stored_mH2O);
        SetFixedHead_Stored_mH2O = !IsFluidHeadUnit(SetFixedHeadDisplayUnit);
        BaseDataPumpPoints.SetHead_Stored_mH2O = PumpPoints.SetHead_Stored_mH2O;
        BaseDataPumpPoints.SetNPSHr_Stored_mH2O = PumpPoints.SetNPSHr_Stored_mH2O;

        ReadCount(s, PumpPoints.PointsCount, MaxPumpPoints);
        ReadPoints(s, PumpPoints);
        CopyBaseDataFromRunningData();
        StreamReadInteger(s, BaseDataSpeed_rpm);
        StreamReadDouble(s, BaseDataImpellerDiameter_m);
        ReadPoints(s, BaseDataPumpPoints);
        BaseDataPumpPoints.FlowDisplayUnit =
            IsMassFlowUnit(PumpPoints.FlowDisplayUnit) ? unt_m3_sec : PumpPoints.FlowDisplayUnit;
        BaseDataPumpPoints.HeadDisplayUnit = PumpPoints.HeadDisplayUnit;
        BaseDataPumpPoints.NPSHrDisplayUnit = PumpPoints.NPSHrDisplayUnit;
        BaseDataPumpPoints.SetHead_Stored_mH2O = PumpPoints.SetHead_Stored_mH2O;
        BaseDataPumpPoints.SetNPSHr_Stored_mH2O = PumpPoints.SetNPSHr_Stored_mH2O;

        StreamReadDouble(s, ImpellerDiameter_m);
        ReadUnit(s, ImpellerDiameterDisplayUnit);
        StreamReadString(s, PumpCatalog);
        StreamReadString(s, PumpManufacturer);
        StreamReadString(s, PumpTypeKind);
        StreamReadInteger(s, PumpMotorRpm);
        StreamReadInteger(s, PumpSpeedMinRpm);
        StreamReadInteger(s, PumpSpeedMaxRpm);
        StreamReadString(s, PumpSize);
        StreamReadDouble(s, PumpImpellerDiameterMin_m);
        StreamReadDouble(s, PumpImpellerDiameterMax_m);
        StreamReadInteger(s, PumpStages);
        StreamReadInteger(s, PumpSpeedRpmGraph);
        StreamReadDouble(s, PumpImpellerDiameterGraph_m);
        for (TPumpMultiplierPair* pair :
             {&FlowHeadCurveMaxImpellerMultipliers, &EfficiencyCurveMaxImpellerMultipliers,
              &FlowHeadCurveMinImpellerMultipliers, &EfficiencyCurveMinImpellerMultipliers}) {
            StreamReadDouble(s, (*pair)[1]);
            StreamReadDouble(s, (*pair)[2]);
        }
        for (int i = 1; i <= MaxPumpPoints; ++i) {
            StreamReadDouble(s, EfficiencyMinImpellerPointMultipliers[i]);
        }
        for (int i = 1; i <= MaxPumpPoints; ++i) {
            StreamReadDouble(s, EfficiencyMaxImpellerPointMultipliers[i]);
        }
        for (double* value :
             {&PumpEfficiencyMaxSpeedEfficPercentIncrease, &PumpNPSHStartMinDiamNpshPercentIncrease,
              &PumpNPSHEndMinDiamNpshPercentIncrease, &PumpNPSHStartMaxDiamNpshPercentIncrease,
              &PumpNPSHEndMaxDiamNpshPercentIncrease}) {
            StreamReadDouble(s, *value);
        }

        TImportedPumpSheet& sheet = ImportedPumpSheet;
        StreamReadBoolean(s, sheet.Imported);
        StreamReadInteger(s, sheet.PumpSheetOpacity);
        StreamReadBoolean(s, sheet.SaveImportedBitmap);
        for (std::int32_t* value :
             {&sheet.xAxisMinImageX, &sheet.xAxisMinImageY, &sheet.xAxisMaxImageX,
              &sheet.xAxisMaxImageY, &sheet.yAxisMinImageX, &sheet.yAxisMinImageY,
              &sheet.yAxisMaxImageX, &sheet.yAxisMaxImageY}) {
            StreamReadInteger(s, *value);
        }
        for (double* value : {&sheet.xMin, &sheet.xMax, &sheet.yMin, &sheet.yMax}) {
            StreamReadDouble(s, *value);
        }
        ReadUnit(s, sheet.xUnits);
        ReadUnit(s, sheet.yUnits);
        StreamReadInteger(s, sheet.PumpSpeed_rpm);
        StreamReadDouble(s, sheet.PumpImpellerDiameter_m);
        ReadCount(s, sheet.pointsCount, MaxPumpPoints);
        for (int i = 1; i <= MaxPumpPoints; ++i) {
            sheet.Points[i].X = ReadSingle(s);
            sheet.Points[i].Y = ReadSingle(s);
            sheet.Points[i].Y = ReadSingle(s);
            ReadSingle(s); // the next point's first value, or nothing after the last point
            StreamReadDouble(s, sheet.EfficPoints[i]);
            StreamReadDouble(s, sheet.NPSHrPoints_mHd[i]);
        }
        StreamReadBoolean(s, ImportedLogoLoaded);

        TPumpGraphOptions& g = PumpGraphOptions;
        StreamReadBoolean(s, g.ShowDesignCurve);
        StreamReadBoolean(s, g.ShowEnvelope);
        StreamReadBoolean(s, g.ShowPrefOpRange);
        StreamReadBoolean(s, g.ShowEfficiencyIso);
        StreamReadDouble(s, g.EfficiencyIsoPercent);
        StreamReadBoolean(s, g.ShowEfficiencyLine);
        StreamReadBoolean(s, g.ShowPower);
        StreamReadBoolean(s, g.ShowNPSHr);
        StreamReadBoolean(s, g.ShowDesignPoint);
        StreamReadBoolean(s, g.ShowSystemCurve);
        StreamReadDouble(s, g.SystemCurveHeadStart_mHd);
        StreamReadBoolean(s, g.ShowImportedPumpSheet);
        StreamReadBoolean(s, g.ShowImportedLogo);
        StreamReadBoolean(s, g.ShowMinFlowLine);
        StreamReadDouble(s, g.MinDiamMinFlowPercent);
        StreamReadDouble(s, g.MaxDiamMinFlowPercent);

        std::string notes;
        StreamReadString(s, notes);
        Notes = SplitLines(notes);
        return true;
    } catch (...) {
        ResetAfterFailedRead();
        return false;
    }
}

bool TPump::LoadFromPumpImportFile(const std::filesystem::path& TheFileName) {
    ClearPumpCurves();
    PumpType = PumpFixedSpeed;
    SetFlowRate_m3s = 0.0;
    SetFlowRate_kgs = 0.0;
    SetFixedHead_Stored_mH2O = false;
    SetFixedHead_FluidHead_m = 0.0;
    PumpPoints.SetHead_Stored_mH2O = false;
    PumpPoints.SetNPSHr_Stored_mH2O = false;
    PreferredOpRegionFromPercent = 0;
    PreferredOpRegionToPercent = 0;

    constexpr int ImportPoints = 7;
    try {
        const std::vector<std::string> lines = qmk::platform::ReadAnsiTextFile(TheFileName);
        if (lines.size() < 10) {
            throw EPumpClass("TPump.LoadFromPumpImportFile Failed: the file has too few lines.");
        }
        const std::string name(TrimBlanks(lines[0]));
        const std::string description =
            std::string(TrimBlanks(lines[1])) + ": " + std::string(TrimBlanks(lines[2]));

        std::string_view speedUnit;
        std::string_view impellerUnit;
        SplitAtFirstComma(lines[3], speedUnit, impellerUnit);
        std::string_view speedText;
        std::string_view impellerText;
        SplitAtFirstComma(lines[4], speedText, impellerText);
        bool ok = false;
        const std::int32_t speed = GetEditIntegerValue(TrimBlanks(speedText), ok, true, true);
        if (!ok) {
            throw EPumpClass("TPump.LoadFromPumpImportFile Failed: the speed is not an integer.");
        }

        // Lines 7 to 10: flows in m³/h, heads, efficiencies and NPSHr, seven values each.
        std::array<std::array<double, ImportPoints>, 4> values{};
        for (int row = 0; row < 4; ++row) {
            std::string_view rest = lines[6 + row];
            for (int k = 0; k < ImportPoints; ++k) {
                std::string_view field = rest;
                if (k < ImportPoints - 1) {
                    SplitAtFirstComma(rest, field, rest);
                }
                // The values are separated by commas, so a comma left in the last value is
                // an extra value, not a decimal comma.
                values[row][k] = GetTextFloatValue(TrimBlanks(field), ok, true, true);
                if (!ok || field.find(',') != std::string_view::npos) {
                    throw EPumpClass(
                        "TPump.LoadFromPumpImportFile Failed: a value is not a number.");
                }
            }
        }

        Name = name;
        Speed_rpm = speed;
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, speed);
        Notes = {description,
                 "Speed: " + std::string(digits, written.ptr) + " " +
                     std::string(TrimBlanks(speedUnit)),
                 "Impeller Size: " + std::string(TrimBlanks(impellerText)) + " " +
                     std::string(TrimBlanks(impellerUnit))};
        PumpPoints.PointsCount = ImportPoints;
        for (int k = 0; k < ImportPoints; ++k) {
            TPumpPoint& p = PumpPoints.Points[k + 1];
            p.Flow_m3s = values[0][k] / 3600.0;
            p.Head_mHd = values[1][k];
            p.EfficiencyPercent = values[2][k];
            p.NPSHr_mHd = values[3][k];
        }
        return true;
    } catch (...) {
        ResetAfterFailedRead();
        return false;
    }
}

void TPump::PrintData(std::vector<std::string>& TheMemo) const {
    for (std::int32_t i = 1; i <= RunningCount(); ++i) {
        const TPumpPoint& p = PumpPoints.Points[i];
        TheMemo.push_back("Points=" + FormatGeneral(p.Flow_m3s) + "," + FormatGeneral(p.Head_mHd) +
                          "," + FormatGeneral(p.EfficiencyPercent) + "," +
                          FormatGeneral(p.NPSHr_mHd));
    }
}
