// Calculation files: the byte layout, round trips of every kind, the version rules, damaged,
// empty and missing files, and saves that fail.
#include "calculation/qmkClassCalculation.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/qmkClassFileStreamer.h"
#include "support/qmkTestSupport.h"

using qmk::test::ReadFileBytes;
using qmk::test::TempDir;
using qmk::test::WriteFileBytes;

namespace {

// A calculation with every stored field away from its default: a gas in imperial units.
void Fill(TCalculation& c) {
    // SetToAir makes the fluid a gas, which BytesOutOfRangeAreRepaired asserts through FluidIsGas
    // after Fill. The name is then changed away from the default, and its non-ASCII character puts
    // a multi-byte string into the round trip.
    c.Fluid.SetToAir();
    c.Fluid.name = "Nitrogen ±";
    c.Pipe.Name = "Line 7";
    c.Pipe.Length_m = 1234.5;
    c.Pipe.InnerDiameter_m = 0.1541;
    c.Pipe.InnerRoughness_m = 4.57e-5;
    c.Pipe.Material = "Carbon Steel";
    c.Pipe.ScheduleClass = "Sch 40";
    c.Pipe.NominalDiameterMetric = 150;
    c.Pipe.NominalDiameterMetricString = "150 mm";
    c.Pipe.NominalDiameterImperialString = "6\"";
    // The bend has a nominal size and both size strings, so the saved pipe holds a non-empty
    // fitting set. It is added four times at the exit, and ExpectSameStoredFields compares its
    // description, quantity and position.
    TFitting bend;
    bend.SetFittingData(150, 3, "LR90", "150 mm", "6\"", "Long radius bend", 0.2);
    c.Pipe.FittingSet.AddFitting(bend, 4, ExitFitting);
    c.ElevationChange_m = 12.5;
    c.ElevationChangeType = ElevationFall;
    c.FlowRateType = GasFlow;
    c.UncompressedFlow_m3s = 1.5;
    c.FlowAtStartOfNode_m3_sec = 0.25;
    c.Flow_kg_sec = 1.8;
    c.Flow_SCMH = 5400;
    c.Temperature_k = 300.5;
    c.EntryDensity_kgs_m3 = 7.2;
    c.Pressure_bar_g = 5.5;
    c.GasMethodOfCalculation = PanhandleBIsomthermalFlowEquation;
    c.PipelineEfficiency = 0.95;
    c.ZCompressibilityModel = CustomZModel;
    c.ZCompressibilityFactor = 0.93;
    c.ZCompressibilityFactorUsed = 0.91;
    c.GasFlowTemperaturePressureModel = std_60degF_14pt696Psi;
    c.AtmosphericPressure_bar_a = 0.98;
    c.PressureLoss_bar_a = 0.75;
    c.UnitsSystem = UnitsSystemImperial;
    c.InternalRoughnessUnit = unt_inch;
    c.InternalDiameterUnit = unt_inch;
    c.LengthUnit = unt_ft;
    c.ElevationChangeUnit = unt_ft;
    c.GasFlowUnit = unt_MMSCFD;
    c.VolumeFlowUnit = unt_ft3_sec;
    c.MassFlowUnit = unt_lb_sec;
    c.PressureUnit = unt_Psi_G;
    c.PressureLossUnit = unt_Psi_A;
    c.AtmosphericPressureUnit = unt_Psi_A;
    c.VelocityUnit = unt_ft_Sec;
    c.TemperatureUnit = unt_degrees_F;
    c.DensityUnit = unt_lb_ft3;
    c.ViscosityUnit = unt_CENTISTOKES;
    // Some results units differ from the imperial defaults checked in VersionsCompareAsTexts (kPa
    // a, lb/hour, inch, ft). This is how that test tells a unit read from the file from one left
    // at its default.
    c.ResultsPressureLossUnit = unt_kPa_A;
    c.ResultsFlowUnit = unt_ft3_sec;
    c.ResultsMassFlowUnit = unt_lb_hour;
    c.ResultsGasFlowUnit = unt_SCFM;
    c.ResultsLengthUnit = unt_inch;
    c.ResultsDiameterUnit = unt_ft;
}

// The fields 4 to 42 of two calculations, the pipe's stored fields and the fluid are equal.
void ExpectSameStoredFields(const TCalculation& a, const TCalculation& b) {
    // Doubles are compared exactly, because these tests expect the file to carry each double
    // without rounding.
    EXPECT_EQ(a.ElevationChange_m, b.ElevationChange_m);
    EXPECT_EQ(a.ElevationChangeType, b.ElevationChangeType);
    EXPECT_EQ(a.FlowRateType, b.FlowRateType);
    EXPECT_EQ(a.UncompressedFlow_m3s, b.UncompressedFlow_m3s);
    EXPECT_EQ(a.FlowAtStartOfNode_m3_sec, b.FlowAtStartOfNode_m3_sec);
    EXPECT_EQ(a.Flow_kg_sec, b.Flow_kg_sec);
    EXPECT_EQ(a.Flow_SCMH, b.Flow_SCMH);
    EXPECT_EQ(a.Temperature_k, b.Temperature_k);
    EXPECT_EQ(a.EntryDensity_kgs_m3, b.EntryDensity_kgs_m3);
    EXPECT_EQ(a.Pressure_bar_g, b.Pressure_bar_g);
    EXPECT_EQ(a.GasMethodOfCalculation, b.GasMethodOfCalculation);
    EXPECT_EQ(a.PipelineEfficiency, b.PipelineEfficiency);
    EXPECT_EQ(a.ZCompressibilityModel, b.ZCompressibilityModel);
    EXPECT_EQ(a.ZCompressibilityFactor, b.ZCompressibilityFactor);
    EXPECT_EQ(a.ZCompressibilityFactorUsed, b.ZCompressibilityFactorUsed);
    EXPECT_EQ(a.GasFlowTemperaturePressureModel, b.GasFlowTemperaturePressureModel);
    EXPECT_EQ(a.AtmosphericPressure_bar_a, b.AtmosphericPressure_bar_a);
    EXPECT_EQ(a.PressureLoss_bar_a, b.PressureLoss_bar_a);
    EXPECT_EQ(a.UnitsSystem, b.UnitsSystem);
    // Pointers to members let one loop compare nineteen units in file order, and the index in the
    // failure message names which one differs. ViscosityUnit is left out of the table and checked
    // on its own: in the file it is the single byte written between DensityUnit and the results
    // units.
    const TUnit TCalculation::*units[] = {&TCalculation::InternalRoughnessUnit,
                                          &TCalculation::InternalDiameterUnit,
                                          &TCalculation::LengthUnit,
                                          &TCalculation::ElevationChangeUnit,
                                          &TCalculation::GasFlowUnit,
                                          &TCalculation::VolumeFlowUnit,
                                          &TCalculation::MassFlowUnit,
                                          &TCalculation::PressureUnit,
                                          &TCalculation::PressureLossUnit,
                                          &TCalculation::AtmosphericPressureUnit,
                                          &TCalculation::VelocityUnit,
                                          &TCalculation::TemperatureUnit,
                                          &TCalculation::DensityUnit,
                                          &TCalculation::ResultsPressureLossUnit,
                                          &TCalculation::ResultsFlowUnit,
                                          &TCalculation::ResultsMassFlowUnit,
                                          &TCalculation::ResultsGasFlowUnit,
                                          &TCalculation::ResultsLengthUnit,
                                          &TCalculation::ResultsDiameterUnit};
    for (std::size_t i = 0; i < std::size(units); ++i) {
        EXPECT_EQ(a.*units[i], b.*units[i]) << "unit field " << i;
    }
    EXPECT_EQ(a.ViscosityUnit, b.ViscosityUnit);
    // The fluid is compared as a whole through IsEqual, not field by field.
    EXPECT_TRUE(a.Fluid.IsEqual(b.Fluid));
    // Only some pipe fields are compared here. Roughness, schedule, metric nominal size and its
    // string are not checked.
    EXPECT_EQ(a.Pipe.Name, b.Pipe.Name);
    EXPECT_EQ(a.Pipe.Length_m, b.Pipe.Length_m);
    EXPECT_EQ(a.Pipe.InnerDiameter_m, b.Pipe.InnerDiameter_m);
    EXPECT_EQ(a.Pipe.Material, b.Pipe.Material);
    EXPECT_EQ(a.Pipe.NominalDiameterImperialString, b.Pipe.NominalDiameterImperialString);
    // ASSERT leaves the helper when the counts differ, so GetFitting is called only with ids that
    // both sets hold. Ids run from 1 to the count.
    ASSERT_EQ(a.Pipe.FittingSet.FittingCount(), b.Pipe.FittingSet.FittingCount());
    for (int id = 1; id <= a.Pipe.FittingSet.FittingCount(); ++id) {
        EXPECT_EQ(a.Pipe.FittingSet.GetFitting(id).Description,
                  b.Pipe.FittingSet.GetFitting(id).Description);
        EXPECT_EQ(a.Pipe.FittingSet.GetQuantity(id), b.Pipe.FittingSet.GetQuantity(id));
        EXPECT_EQ(a.Pipe.FittingSet.GetFittingPosition(id),
                  b.Pipe.FittingSet.GetFittingPosition(id));
    }
}

// Which of the optional fields a composed file holds.
struct Layout {
    // The trailing numbers are the positions of the fields in the file's field order.
    bool pressureLoss = true;  // 21
    bool laterUnits = true;    // 33 to 35 and 37 to 42
    bool viscosityUnit = true; // 36
    // The default -1 writes the calculation's own value. Any value of 0 or more is written as the
    // byte instead, so the reader can be fed values out of range.
    int unitsSystemByte = -1;  // another byte in place of the units system
    int pressureUnitByte = -1; // another byte in place of the pressure unit
};

// The bytes of a calculation file, written field by field in the documented order.
std::string Compose(const TCalculation& c, const std::string& version, Layout layout = {}) {
    // Binary mode keeps the bytes exactly as written, so the result can be compared byte for byte
    // with a file made by SaveToFile.
    std::ostringstream s(std::ios::binary);
    // Each value is cut to one byte by the cast. For example, 200 passes unchanged, while 300
    // would be written as 44.
    const auto byte = [&s](int value) { StreamWriteByte(s, static_cast<std::uint8_t>(value)); };
    // The version goes first and is also passed to Pipe.Save, so the pipe section has the layout
    // that version writes.
    StreamWriteString(s, version);
    c.Pipe.Save(s, version);
    c.Fluid.Save(s);
    StreamWriteDouble(s, c.ElevationChange_m);
    byte(c.ElevationChangeType);
    byte(c.FlowRateType);
    for (double v : {c.UncompressedFlow_m3s, c.FlowAtStartOfNode_m3_sec, c.Flow_kg_sec, c.Flow_SCMH,
                     c.Temperature_k, c.EntryDensity_kgs_m3, c.Pressure_bar_g}) {
        StreamWriteDouble(s, v);
    }
    byte(c.GasMethodOfCalculation);
    StreamWriteDouble(s, c.PipelineEfficiency);
    byte(c.ZCompressibilityModel);
    StreamWriteDouble(s, c.ZCompressibilityFactor);
    StreamWriteDouble(s, c.ZCompressibilityFactorUsed);
    byte(c.GasFlowTemperaturePressureModel);
    StreamWriteDouble(s, c.AtmosphericPressure_bar_a);
    // Leaving out this double shifts every later byte forward, as a file of an older version lays
    // them out.
    if (layout.pressureLoss) {
        StreamWriteDouble(s, c.PressureLoss_bar_a);
    }
    byte(layout.unitsSystemByte >= 0 ? layout.unitsSystemByte : c.UnitsSystem);
    for (TUnit u : {c.InternalRoughnessUnit, c.InternalDiameterUnit, c.LengthUnit,
                    c.ElevationChangeUnit, c.GasFlowUnit, c.VolumeFlowUnit, c.MassFlowUnit}) {
        byte(u);
    }
    byte(layout.pressureUnitByte >= 0 ? layout.pressureUnitByte : c.PressureUnit);
    byte(c.PressureLossUnit);
    byte(c.AtmosphericPressureUnit);
    // Clearing laterUnits also drops the viscosity byte, whatever viscosityUnit says. The
    // viscosity byte alone is dropped only when laterUnits stays true.
    if (layout.laterUnits) {
        byte(c.VelocityUnit);
        byte(c.TemperatureUnit);
        byte(c.DensityUnit);
        if (layout.viscosityUnit) {
            byte(c.ViscosityUnit);
        }
        for (TUnit u : {c.ResultsPressureLossUnit, c.ResultsFlowUnit, c.ResultsMassFlowUnit,
                        c.ResultsGasFlowUnit, c.ResultsLengthUnit, c.ResultsDiameterUnit}) {
            byte(u);
        }
    }
    return s.str();
}

// Copies the string's chars into the byte vector that WriteFileBytes takes; ReadText does the
// reverse.
void WriteText(const std::filesystem::path& file, const std::string& bytes) {
    WriteFileBytes(file, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::string ReadText(const std::filesystem::path& file) {
    const std::vector<unsigned char> bytes = ReadFileBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// Whether a calculation is a new one of its kind (as Clear(true) leaves it).
void ExpectNew(const TCalculation& c) {
    // A new calculation of the same kind is the reference. Matching every stored field shows that
    // the load reset c instead of keeping the Fill values.
    const TCalculation fresh(c.CalculationName);
    ExpectSameStoredFields(fresh, c);
}

} // namespace

TEST(CalculationFile, TheFileIsTheDocumentedSequenceOfFields) {
    TempDir dir;
    TCalculation c(CalculationFindLength);
    Fill(c);
    c.SaveToFile((dir / "a.qmkl").string());
    // The saved bytes must equal Compose with "2.1.3" and the full layout, so the saver writes
    // that version and every optional field.
    EXPECT_EQ(ReadText(dir / "a.qmkl"), Compose(c, "2.1.3"));

    // And the reader takes such a sequence field by field.
    WriteText(dir / "b.qmkl", Compose(c, "2.1.3"));
    TCalculation back(CalculationFindLength);
    // Both outputs start at values that show what a successful load does to them: it must clear
    // the flag and leave the message untouched.
    bool versionError = true;
    std::string versionMsg = "kept";
    EXPECT_TRUE(back.LoadFromFile((dir / "b.qmkl").string(), versionError, versionMsg));
    EXPECT_FALSE(versionError);
    EXPECT_EQ(versionMsg, "kept");
    ExpectSameStoredFields(c, back);
}

TEST(CalculationFile, EveryKindRoundTripsItsStoredFieldsOnly) {
    TempDir dir;
    // Each kind is saved under the file extension that CalculationFileExtensions gives for its
    // index.
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        SCOPED_TRACE(kind);
        const auto name = static_cast<TEnumCalculations>(kind);
        TCalculation c(name);
        Fill(c);
        // These fields are not stored. The saved side sets them and the loading side holds values
        // of its own. The checks below show the load sets MassFlowAtSonicCondition to -1 and
        // leaves the other three as the loading object had them.
        c.MassFlowAtSonicCondition_kg_sec = 3;
        c.CurrentFilenameFullPath = "elsewhere";
        c.SetZCompressibilityFactor(0.8);
        const std::string file =
            (dir / (std::string("calc") + CalculationFileExtensions[kind])).string();
        c.SaveToFile(file);

        TCalculation back(name);
        back.ZCompressibilityFactorPreviously = 0.5;
        back.CurrentFilenameFullPath = "mine";
        back.UpdatedSinceLoad = true;
        bool versionError = true;
        std::string msg;
        ASSERT_TRUE(back.LoadFromFile(file, versionError, msg));
        EXPECT_FALSE(versionError);
        ExpectSameStoredFields(c, back);
        EXPECT_EQ(back.MassFlowAtSonicCondition_kg_sec, -1.0);
        EXPECT_EQ(back.ZCompressibilityFactorPreviously, 0.5);
        EXPECT_EQ(back.CurrentFilenameFullPath, "mine");
        EXPECT_TRUE(back.UpdatedSinceLoad);
    }
}

// Versions compare character by character. "2.0.10" is older than "2.0.2" because '1' < '2' at the
// fifth character, and "10.0.0" is older than "2.0.1" because '1' < '2' at the first.
TEST(CalculationFile, VersionsCompareAsTexts) {
    TempDir dir;
    const std::string file = (dir / "v.qmkf").string();
    TCalculation stored(CalculationFindFlow);
    Fill(stored);

    struct Case {
        const char* version;
        Layout layout;
        bool readsLoss, readsLaterUnits, readsViscosity;
    };
    const Case cases[] = {
        {"2.0.0", {false, false, false}, false, false, false},
        {"2.0.1", {false, true, false}, false, true, false},
        {"2.0.2", {true, true, false}, true, true, false},
        {"2.0.3", {true, true, false}, true, true, false},
        {"2.0.10", {false, true, false}, false, true, false}, // older than "2.0.2"
        {"2.0.4", {}, true, true, true},
        {"2.1.3", {}, true, true, true},
        {"10.0.0", {false, false, false}, false, false, false}, // older than "2.0.1"
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.version);
        WriteText(file, Compose(stored, k.version, k.layout));
        TCalculation c(CalculationFindFlow);
        // These are sentinels. A field the reader skips keeps 42 or centipoise; a field it reads
        // gets the stored 0.75 or centistokes.
        c.PressureLoss_bar_a = 42;
        c.ViscosityUnit = unt_CENTIPOISE;
        bool versionError = true;
        std::string msg;
        ASSERT_TRUE(c.LoadFromFile(file, versionError, msg));
        EXPECT_FALSE(versionError);
        EXPECT_EQ(c.Pipe.Name, "Line 7");
        EXPECT_EQ(c.PressureUnit, unt_Psi_G);
        EXPECT_EQ(c.PressureLoss_bar_a, k.readsLoss ? 0.75 : 42);
        EXPECT_EQ(c.ViscosityUnit, k.readsViscosity ? unt_CENTISTOKES : unt_CENTIPOISE);
        if (k.readsLaterUnits) {
            EXPECT_EQ(c.VelocityUnit, unt_ft_Sec);
            EXPECT_EQ(c.ResultsPressureLossUnit, unt_kPa_A);
            EXPECT_EQ(c.ResultsDiameterUnit, unt_ft);
        } else {
            // The defaults of the stored (imperial) units system; a gas loss unit.
            EXPECT_EQ(c.VelocityUnit, unt_ft_Sec);
            EXPECT_EQ(c.TemperatureUnit, unt_degrees_F);
            EXPECT_EQ(c.DensityUnit, unt_lb_ft3);
            EXPECT_EQ(c.ResultsPressureLossUnit, unt_Psi_A);
            EXPECT_EQ(c.ResultsFlowUnit, unt_ft3_sec);
            EXPECT_EQ(c.ResultsMassFlowUnit, unt_lb_sec);
            EXPECT_EQ(c.ResultsGasFlowUnit, unt_SCFM);
            EXPECT_EQ(c.ResultsLengthUnit, unt_ft);
            EXPECT_EQ(c.ResultsDiameterUnit, unt_inch);
        }
    }
}

TEST(CalculationFile, AFileOfALaterVersionIsRefusedAndChangesNothing) {
    TempDir dir;
    const std::string file = (dir / "later.qmkd").string();
    TCalculation stored(CalculationFindDiameter);
    Fill(stored);
    // Each of these is greater than "2.1.3" as text, the version this copy reports in its message.
    for (const char* version : {"2.1.4", "3.0", "2.2"}) {
        SCOPED_TRACE(version);
        WriteText(file, Compose(stored, version));
        TCalculation c(CalculationFindDiameter);
        c.PressureLoss_bar_a = 42;
        c.ViscosityUnit = unt_CENTISTOKES;
        TCalculation before(CalculationFindDiameter);
        // A copy taken before the load lets the check show that a refused file changes no stored
        // field.
        before.Copy(c);
        bool versionError = false;
        std::string msg;
        EXPECT_FALSE(c.LoadFromFile(file, versionError, msg));
        EXPECT_TRUE(versionError);
        // The message uses single \r as line breaks and names the kind, the version found in the
        // file and this copy's version.
        EXPECT_EQ(msg, "Cannot load Find Diameter Calculation.\r\rThis file was produced by "
                       "Quenmark version " +
                           std::string(version) +
                           "\rand cannot be read with this copy of Quenmark, version 2.1.3.");
        ExpectSameStoredFields(before, c);
    }
}

TEST(CalculationFile, DamagedEmptyAndMissingFilesGiveANewCalculation) {
    TempDir dir;
    TCalculation stored(CalculationFindPressure);
    Fill(stored);
    const std::string whole = Compose(stored, "2.1.3");
    const std::string file = (dir / "cut.qmkp").string();

    std::vector<std::string> damaged;
    // The length stays below the whole size, so every strict prefix is tested, from zero bytes up
    // to one byte short.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        damaged.push_back(whole.substr(0, length)); // every cut, the empty file included
    }
    std::string corrupt = whole;
    corrupt[0] = '\xff'; // a negative string length
    corrupt[3] = '\xff';
    damaged.push_back(corrupt);
    // Bytes after the last field: one, or a kilobyte of garbage.
    damaged.push_back(whole + '\0');
    damaged.push_back(whole + std::string(1024, '\x5a'));
    for (const std::string& bytes : damaged) {
        WriteText(file, bytes);
        TCalculation c(CalculationFindPressure);
        Fill(c);
        bool versionError = true;
        std::string msg = "kept";
        // A damaged file must fail, clear versionError and leave msg alone. The checks below match
        // a new Find Pressure calculation, not the Fill values.
        ASSERT_FALSE(c.LoadFromFile(file, versionError, msg)) << bytes.size() << " bytes";
        EXPECT_FALSE(versionError);
        EXPECT_EQ(msg, "kept");
        EXPECT_EQ(c.Pipe.Name, "Find Pressure Drop");
        EXPECT_EQ(c.UnitsSystem, UnitsSystemMetric);
        EXPECT_EQ(c.PressureUnit, unt_Bar_G);
        EXPECT_EQ(c.Pipe.FittingSet.FittingCount(), 0);
    }

    TCalculation c(CalculationFindPressure);
    Fill(c);
    bool versionError = true;
    std::string msg;
    // A missing file fails like a damaged one and also resets c to a new calculation.
    EXPECT_FALSE(c.LoadFromFile((dir / "missing.qmkp").string(), versionError, msg));
    EXPECT_FALSE(versionError);
    ExpectNew(c);

    // A folder in place of the file.
    Fill(c);
    EXPECT_FALSE(c.LoadFromFile(dir.path().string(), versionError, msg));
    ExpectNew(c);

    // An empty name does nothing at all.
    Fill(c);
    versionError = true;
    // The flag is cleared, but the Fill values stay; see the pipe name below.
    EXPECT_FALSE(c.LoadFromFile("", versionError, msg));
    EXPECT_FALSE(versionError);
    EXPECT_EQ(c.Pipe.Name, "Line 7");
}

TEST(CalculationFile, BytesOutOfRangeAreRepaired) {
    TempDir dir;
    const std::string file = (dir / "bytes.qmkf").string();
    TCalculation stored(CalculationFindFlow);
    Fill(stored);

    Layout layout;
    // The loader replaces the 200 in the pressure unit byte with unt_Bar_G, and the load still
    // succeeds.
    layout.pressureUnitByte = 200;
    WriteText(file, Compose(stored, "2.1.3", layout));
    TCalculation c(CalculationFindFlow);
    bool versionError = false;
    std::string msg;
    ASSERT_TRUE(c.LoadFromFile(file, versionError, msg));
    EXPECT_EQ(c.PressureUnit, unt_Bar_G);

    // A units-system byte of 7 in an old file: the later units take the metric defaults (no
    // table is read past its end) and the units system is repaired to metric.
    layout = Layout{false, false, false, 7};
    WriteText(file, Compose(stored, "2.0.0", layout));
    ASSERT_TRUE(c.LoadFromFile(file, versionError, msg));
    EXPECT_EQ(c.UnitsSystem, UnitsSystemMetric);
    EXPECT_EQ(c.VelocityUnit, unt_m_Sec);
    EXPECT_EQ(c.ResultsPressureLossUnit, unt_Bar_A);
    EXPECT_EQ(c.ResultsDiameterUnit, unt_mm);

    // A head of the fluid as a gas's loss unit, which no gas list of a panel holds: bar a, or
    // psi a for one in feet.
    ASSERT_TRUE(stored.Fluid.FluidIsGas);
    // These are saved with SaveToFile, not Compose, so they are written as the current version
    // writes them. The loader then swaps each one for a gas loss unit.
    stored.PressureLossUnit = unt_ft_hd_fluid;
    stored.ResultsPressureLossUnit = unt_m_hd_fluid;
    stored.SaveToFile(file);
    ASSERT_TRUE(c.LoadFromFile(file, versionError, msg));
    EXPECT_EQ(c.PressureLossUnit, unt_Psi_A);
    EXPECT_EQ(c.ResultsPressureLossUnit, unt_Bar_A);
}

TEST(CalculationFile, AFailedSaveKeepsTheOldFile) {
    TempDir dir;
    const std::filesystem::path file = dir / "keep.qmkp";
    TCalculation c(CalculationFindPressure);
    Fill(c);
    // The first save must succeed, so there is an old file whose bytes the failed save must keep.
    c.SaveToFile(file.string());
    const std::string before = ReadText(file);

    // A name too long for the string primitive fails the write half-way through.
    TCalculation big(CalculationFindPressure);
    big.Pipe.Name = std::string(5'000'001, 'x');
    // The exception comes through as EClassFileStreamer. The two checks below require that the old
    // bytes survive and that the folder still holds exactly one entry.
    EXPECT_THROW(big.SaveToFile(file.string()), EClassFileStreamer);
    EXPECT_EQ(ReadText(file), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left behind

    // A folder that does not exist.
    EXPECT_ANY_THROW(c.SaveToFile((dir / "no" / "such.qmkp").string()));
    // An empty name does nothing.
    c.SaveToFile("");
}
