#include "model/qmkClassFluidDataSet.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkLocale.h"
#include "platform/qmkSafeFile.h"
#include "platform/qmkScriptedDialogs.h"
#include "support/qmkTestSupport.h"

using qmk::platform::AnsiTextReader;
using qmk::platform::ReadAnsiTextFile;
using qmk::platform::ScopedDecimalSeparator;
using qmk::platform::ScopedDialogService;
using qmk::platform::ScriptedDialogService;
using qmk::test::DataDir;
using qmk::test::FixturesDir;
using qmk::test::ReadFileText;
using qmk::test::TempDir;
using qmk::test::WriteFileText;

namespace fs = std::filesystem;

namespace {

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EFluidDataSetClass& e) {
        return e.what();
    }
    return "no error";
}

// Fluid lines named N1, N2 ... of one kind.
std::vector<std::string> Lines(int count, bool gas) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back("N" + std::to_string(i) + "~|~F~|~293.150~|~0.000~|~1.200~|~0.018~|~" +
                        (gas ? "1.400000~|~1" : "2.400000~|~0"));
    }
    return lines;
}

// Every dialog must be scripted; the data folder is a temporary one.
class FluidDataSetFiles : public ::testing::Test {
protected:
    FluidDataSetFiles() {
        UserDataList.Clear();
        fs::create_directory(dir_ / "FluidTables");
        dialogs_.OnFault = [](const std::string& fault) { ADD_FAILURE() << fault; };
    }

    TempDir dir_;
    qmk::ScopedProgramFolder program_{dir_.path().string()};
    ScriptedDialogService dialogs_;
    ScopedDialogService installed_{dialogs_};
    ScopedDecimalSeparator separator_{'.'};
};

} // namespace

TEST_F(FluidDataSetFiles, StandardThenUserEntriesWithEitherSeparator) {
    TFluidDataSet set(2000);
    TFileHeader header;
    ASSERT_TRUE(
        set.LoadFluidDataFile((FixturesDir() / "fluids" / "qmn_Liquids.qmli").string(), header));
    EXPECT_EQ(header.VersionReference, "1.03");
    ASSERT_TRUE(
        set.LoadFluidDataFile((FixturesDir() / "fluids" / "qmn_Liquids.qmliu").string(), header));
    ASSERT_EQ(set.FluidCount(), 5);
    const std::vector<std::string> names = {"Water", "Ethanol", "Mercury", "Brine 20%",
                                            "Glycol mix"};
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(set.GetFluidDataRec(id).Fluid.name, names[std::size_t(id - 1)]);
        EXPECT_EQ(set.GetFluidDataRec(id).Is_UserFluidData, id > 3);
        EXPECT_FALSE(set.GetFluidDataRec(id).Fluid.FluidIsGas);
    }
    EXPECT_EQ(set.GetFluidDataRec(4).Fluid.density_kgs_m3, 1148.0); // written with ","
    EXPECT_EQ(set.GetFluidDataRec(5).Fluid.pressure_bar_g, 0.5);
    EXPECT_FALSE(set.IsReadIncomplete());
    EXPECT_FALSE(set.LoadFluidDataFile((dir_ / "missing.qmliu").string(), header));
    EXPECT_EQ(set.FluidCount(), 5);
}

TEST_F(FluidDataSetFiles, BadLineIsReportedByItsNumberAndAddsNothing) {
    TFluidDataSet set(2000);
    TFileHeader header;
    set.LoadFluidDataFile((FixturesDir() / "fluids" / "qmn_Liquids.qmli").string(), header);
    EXPECT_EQ(ErrorOf([&] {
                  set.LoadFluidDataFile(
                      (FixturesDir() / "fluids" / "bad_second_line.qmliu").string(), header);
              }),
              "Code -01: Error on line number 2");
    EXPECT_EQ(set.FluidCount(), 3);
    EXPECT_TRUE(set.GetFluidDataRec(4).Fluid.IsEqual(TFluid())); // the slot read is freed again
    EXPECT_TRUE(set.IsReadIncomplete());

    // The program never writes this set back: the user's file keeps its fluids.
    const fs::path userFile = dir_ / "FluidTables" / "qmn_Liquids.qmliu";
    fs::copy_file(FixturesDir() / "fluids" / "bad_second_line.qmliu", userFile);
    const std::string before = ReadFileText(userFile);
    set.AddFluidDataRec(TFluidDataRec{TFluid(), true});
    const std::string error = ErrorOf([&] { set.SaveFluidDataFile(FluidTypeLiquid, true); });
    EXPECT_EQ(error.rfind("Code -03a: Could not save User Liquids file.\r\r", 0), 0u) << error;
    EXPECT_EQ(ReadFileText(userFile), before);

    set.ClearFluidDataArray(); // a fresh start may save again
    EXPECT_FALSE(set.IsReadIncomplete());
}

TEST_F(FluidDataSetFiles, FileAtTheFreeCapacityAndOneLineOver) {
    struct Case {
        bool gas, user;
        std::function<void(TFluidDataSet&, AnsiTextReader&)> load;
        std::string tooLarge;
    };
    const std::vector<Case> cases = {
        {false, false, [](auto& s, auto& f) { s.LoadFromText_LiquidsDataSet(f); },
         "Code -02: File too large - Read past max number of Fluid entries."},
        {false, true, [](auto& s, auto& f) { s.LoadFromText_UserLiquidsDataSet(f); },
         "Code -02a: File too large - Read past max number of Fluids."},
        {true, false, [](auto& s, auto& f) { s.LoadFromText_GasesDataSet(f); },
         "Code -02b: File too large - Read past max number of Fluid entries."},
        {true, true, [](auto& s, auto& f) { s.LoadFromText_UserGasesDataSet(f); },
         "Code -02c: File too large - Read past max number of Fluids."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooLarge);
        TFluidDataSet set(5);
        set.AddFluidDataRec(TFluidDataRec{TFluid(), false});
        set.AddFluidDataRec(TFluidDataRec{TFluid(), false});

        AnsiTextReader exact(Lines(3, c.gas));
        c.load(set, exact);
        EXPECT_EQ(set.FluidCount(), 5);
        EXPECT_EQ(set.GetFluidDataRec(5).Fluid.name, "N3");
        EXPECT_EQ(set.GetFluidDataRec(5).Is_UserFluidData, c.user);
        EXPECT_EQ(set.GetFluidDataRec(5).Fluid.FluidIsGas, c.gas);
        EXPECT_TRUE(dialogs_.Dialogs().empty());

        set.RemoveFluidDataRec(5);
        set.RemoveFluidDataRec(4);
        dialogs_.Clear();
        dialogs_.Answer(mrAbort, c.tooLarge);
        AnsiTextReader over(Lines(4, c.gas));
        c.load(set, over);
        ASSERT_EQ(dialogs_.Dialogs().size(), 1u);
        EXPECT_EQ(dialogs_.Dialogs()[0].Type, mtError);
        EXPECT_EQ(dialogs_.Dialogs()[0].Buttons, (TMsgDlgButtons{mbAbort}));
        EXPECT_EQ(set.FluidCount(), 3);
        EXPECT_TRUE(set.GetFluidDataRec(4).Fluid.IsEqual(TFluid()));
        EXPECT_TRUE(set.IsReadIncomplete());
        dialogs_.Clear();
    }
}

TEST_F(FluidDataSetFiles, EachFileHoldsItsKindOnlyAndReadsBack) {
    TFluidDataSet set(10);
    TFluid water;
    TFluid brine;
    brine.name = "Brine";
    brine.density_kgs_m3 = 1148.25;
    TFluid air;
    air.SetToAir();
    TFluid flue;
    flue.SetToAir();
    flue.name = "Flue gas \xE2\x82\xAC"; // a character Windows-1252 holds at 0x80
    flue.centipoise = 0.0181234567;
    set.AddFluidDataRec(TFluidDataRec{air, false});
    set.AddFluidDataRec(TFluidDataRec{brine, true});
    set.AddFluidDataRec(TFluidDataRec{water, false});
    set.AddFluidDataRec(TFluidDataRec{flue, true});

    struct Case {
        TFluidType type;
        bool user;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {FluidTypeLiquid,
         false,
         {"1.03~|~~|~", "Water~|~H2O~|~293.150~|~0.000~|~998.000~|~1.002~|~2.400000~|~0"}},
        {FluidTypeLiquid,
         true,
         {"1.03~|~~|~", "Brine~|~H2O~|~293.150~|~0.000~|~1148.250~|~1.002~|~2.400000~|~0"}},
        {FluidTypeGas,
         false,
         {"1.03~|~~|~", "Air~|~N/A~|~293.150~|~0.000~|~1.204~|~0.018~|~1.401968~|~1"}},
        {FluidTypeGas,
         true,
         {"1.03~|~~|~", "Flue gas \xE2\x82\xAC~|~N/A~|~293.150~|~0.000~|~1.204~|~0.0181234567~|~"
                        "1.401968~|~1"}},
    };
    for (const Case& c : cases) {
        const std::string file = GetFluidDataFilename(c.type, c.user);
        SCOPED_TRACE(file);
        set.SaveFluidDataFile(c.type, c.user);
        EXPECT_EQ(ReadAnsiTextFile(file), c.lines);
        EXPECT_EQ(ReadFileText(file).substr(0, 12), "1.03~|~~|~\r\n");
    }

    TFluidDataSet liquids(10);
    TFluidDataSet gases(10);
    TFileHeader header;
    for (bool user : {false, true}) {
        liquids.LoadFluidDataFile(GetFluidDataFilename(FluidTypeLiquid, user), header);
        gases.LoadFluidDataFile(GetFluidDataFilename(FluidTypeGas, user), header);
    }
    ASSERT_EQ(liquids.FluidCount(), 2);
    ASSERT_EQ(gases.FluidCount(), 2);
    EXPECT_EQ(liquids.GetFluidDataRec(2).Fluid.density_kgs_m3, 1148.25);
    EXPECT_TRUE(liquids.GetFluidDataRec(2).Is_UserFluidData);
    EXPECT_EQ(gases.GetFluidDataRec(2).Fluid.name, flue.name);
    EXPECT_EQ(gases.GetFluidDataRec(2).Fluid.centipoise, 0.0181234567);
}

TEST_F(FluidDataSetFiles, FailedSaveLeavesTheOldFileWhole) {
    TFluidDataSet set(10);
    set.AddFluidDataRec(TFluidDataRec{TFluid(), false});
    set.SaveFluidDataFile(FluidTypeLiquid, false);
    const std::string file = GetFluidDataFilename(FluidTypeLiquid, false);
    const std::string before = ReadFileText(file);

    // A name that would break the file, put in past the checks of AddFluidDataRec.
    TFluidDataRec broken{TFluid(), false};
    broken.Fluid.name = "Oil~|~heavy";
    set.ReplaceFluidDataRec(1, broken);
    const std::string error = ErrorOf([&] { set.SaveFluidDataFile(FluidTypeLiquid, false); });
    EXPECT_EQ(error.rfind("Code -03: Could not save Standard Liquids file.\r\r", 0), 0u) << error;
    EXPECT_NE(error.find("~|~"), std::string::npos) << error;
    EXPECT_EQ(ReadFileText(file), before);

    // The target cannot be replaced: a folder stands in its place.
    const std::string gasFile = GetFluidDataFilename(FluidTypeGas, false);
    fs::create_directory(gasFile);
    EXPECT_EQ(ErrorOf([&] {
                  set.SaveFluidDataFile(FluidTypeGas, false);
              }).rfind("Code -03b: Could not save Standard Gases file.\r\r", 0),
              0u);
    EXPECT_TRUE(fs::is_directory(gasFile));
}

TEST_F(FluidDataSetFiles, EarlierSingleFileOfLiquidsAndGases) {
    TFluidDataSet set(10);
    set.AddFluidDataRec(TFluidDataRec{TFluid(), true});
    auto reader = AnsiTextReader::Open(FixturesDir() / "fluids" / "earlier_format.txt");
    set.LoadFromText_V639FluidsDataSet(reader);
    ASSERT_EQ(set.FluidCount(), 3);
    const TFluidDataRec& water = set.GetFluidDataRec(2);
    EXPECT_FALSE(water.Fluid.FluidIsGas);
    EXPECT_FALSE(water.Is_UserFluidData);
    EXPECT_NEAR(water.Fluid.vapourPressure_bar_a, 0.02339, 1e-15);
    const TFluidDataRec& air = set.GetFluidDataRec(3);
    EXPECT_TRUE(air.Fluid.FluidIsGas);
    EXPECT_TRUE(air.Is_UserFluidData);
    EXPECT_EQ(air.Fluid.vapourPressure_bar_a, 0.0);
    EXPECT_EQ(air.Fluid.specificHeatRatio, 0.0);
    EXPECT_NEAR(air.Fluid.centistokes, 0.018 / 1.205 * 1000.0, 1e-12);

    AnsiTextReader bad(
        {"Water~|~H2O~|~293.150~|~0.000~|~998.207~|~1.002~|~2.339000~|~0", "Air~|~N/A~|~293.150"});
    EXPECT_EQ(ErrorOf([&] { set.LoadFromText_V639FluidsDataSet(bad); }),
              "Code -01: Error on line number 2");
    EXPECT_EQ(set.FluidCount(), 3);
}

TEST_F(FluidDataSetFiles, ShippedDatabasesReadWholeAndRewriteUnchanged) {
    struct Case {
        std::string file;
        TFluidType type;
    };
    const std::vector<Case> cases = {
        {"qmn_Liquids.qmli", FluidTypeLiquid},
        {"qmn_Gases.qmga", FluidTypeGas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path shipped = DataDir() / "FluidTables" / c.file;
        const std::vector<std::string> lines = ReadAnsiTextFile(shipped);
        TFluidDataSet set(2000);
        TFileHeader header;
        ASSERT_TRUE(set.LoadFluidDataFile(shipped.string(), header));
        EXPECT_EQ(header.VersionReference, "1.03");
        ASSERT_EQ(set.FluidCount(), static_cast<int>(lines.size()) - 1); // not one line skipped
        for (int id = 1; id <= set.FluidCount(); ++id) {
            const TFluidDataRec& rec = set.GetFluidDataRec(id);
            EXPECT_EQ(rec.Fluid.GetFluidType(), c.type) << rec.Fluid.name;
            EXPECT_FALSE(rec.Is_UserFluidData);
            EXPECT_GT(rec.Fluid.density_kgs_m3, 0.0) << rec.Fluid.name;
            EXPECT_GT(rec.Fluid.centistokes, 0.0) << rec.Fluid.name;
        }
        EXPECT_TRUE(dialogs_.Dialogs().empty());

        set.SaveFluidDataFile(c.type, false);
        EXPECT_EQ(ReadAnsiTextFile(GetFluidDataFilename(c.type, false)), lines);
    }

    // The fluid manager's default liquid is in the standard file.
    TFluidDataSet liquids(2000);
    TFileHeader header;
    liquids.LoadFluidDataFile((DataDir() / "FluidTables" / "qmn_Liquids.qmli").string(), header);
    liquids.SortFluidDataSet(true);
    EXPECT_GT(liquids.FindEntryNameIDAndTemperaturePressure("Water", 293.15, 0.0, false), 0);
}

// A file whose lines end in CR alone reads whole and is rewritten whole; one that cannot be read
// completely is never written back, so the fluids it holds are not lost.
TEST_F(FluidDataSetFiles, CrLineEndsReadWholeAndIncompleteReadsAreNeverRewritten) {
    std::string text = ReadFileText(FixturesDir() / "fluids" / "qmn_Liquids.qmli");
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
        text.erase(at + 1, 1);
    }
    const std::string file = GetFluidDataFilename(FluidTypeLiquid, false);
    WriteFileText(file, text);
    TFluidDataSet set(100);
    TFileHeader header;
    ASSERT_TRUE(set.LoadFluidDataFile(file, header));
    EXPECT_EQ(set.FluidCount(), 3);
    EXPECT_FALSE(set.IsReadIncomplete());
    set.SaveFluidDataFile(FluidTypeLiquid, false);
    TFluidDataSet again(100);
    ASSERT_TRUE(again.LoadFluidDataFile(file, header));
    EXPECT_EQ(again.FluidCount(), 3);

    // A NUL, which no text may hold (binary bytes, or UTF-16 without its mark), in a name: that
    // line is no fluid line.
    const std::string damagedText = std::string(text).insert(text.find("Water") + 2, 1, '\0');
    WriteFileText(file, damagedText);
    TFluidDataSet damaged(100);
    EXPECT_EQ(ErrorOf([&] { damaged.LoadFluidDataFile(file, header); }),
              "Code -01: Error on line number 1");
    EXPECT_TRUE(damaged.IsReadIncomplete());
    const std::string error = ErrorOf([&] { damaged.SaveFluidDataFile(FluidTypeLiquid, false); });
    EXPECT_EQ(error.rfind("Code -03: Could not save Standard Liquids file.\r\r", 0), 0u) << error;
    EXPECT_EQ(ReadFileText(file), damagedText);
}

TEST_F(FluidDataSetFiles, FailedSaveSaysWhichFileAndWhy) {
    TFluidDataSet set(10);
    set.AddFluidDataRec(TFluidDataRec{TFluid(), true});
    const std::string file = GetFluidDataFilename(FluidTypeLiquid, true);
    qmk::platform::ScopedSafeFileFault full(qmk::platform::SafeFileStep::Write, ENOSPC);
    EXPECT_EQ(ErrorOf([&] { set.SaveFluidDataFile(FluidTypeLiquid, true); }),
              "Code -03a: Could not save User Liquids file.\r\rCannot write \"" + file +
                  "\": No space left on device (the disk is full)");
    EXPECT_FALSE(fs::exists(file));
}
