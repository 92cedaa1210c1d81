// The data stores of the pipe, fitting and fluid managers, loaded from a temporary data folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkLocale.h"
#include "platform/qmkScriptedDialogs.h"
#include "support/qmkTestSupport.h"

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

// A data folder with empty database folders; tests copy in what they need. Dialogs are
// recorded and answered with their default button.
class ManagerDatabases : public ::testing::Test {
protected:
    ManagerDatabases() {
        UserDataList.Clear();
        for (const char* folder : {"PipeTables", "FittingTables", "FluidTables"}) {
            fs::create_directory(dir_ / folder);
        }
        dialogs_.AnswerUnscriptedWithDefaultButton(true);
    }

    void CopyShipped(const std::string& folder) {
        fs::copy(DataDir() / folder, dir_ / folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    fs::path File(const std::string& folder, const std::string& name) const {
        return dir_ / folder / name;
    }

    TempDir dir_;
    qmk::ScopedProgramFolder program_{dir_.path().string()};
    ScriptedDialogService dialogs_;
    ScopedDialogService installed_{dialogs_};
    ScopedDecimalSeparator separator_{'.'};
};

// The file's header line replaced, or its size lines cut to Keep (all when negative).
void RewritePipeFile(const fs::path& file, const std::string& header, int keep) {
    const std::string text = ReadFileText(file);
    std::string out = header + "\r\n";
    std::size_t pos = text.find('\n') + 1;
    for (int n = 0; pos < text.size() && (keep < 0 || n < keep); ++n) {
        const std::size_t end = text.find('\n', pos);
        out += text.substr(pos, end - pos + 1);
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    WriteFileText(file, out);
}

} // namespace

TEST_F(ManagerDatabases, DefaultPipeIsSizeSixOfStandardSteel) {
    CopyShipped("PipeTables");
    TPipeDatabase db;
    db.LoadAllMaterials();
    EXPECT_TRUE(db.IsPipeDataLoaded());
    const TPipe& pipe = db.DefaultPipe();
    EXPECT_EQ(pipe.Material, "Carbon Steel");
    EXPECT_EQ(pipe.ScheduleClass, "Sch 40");
    EXPECT_EQ(pipe.NominalDiameterMetric, 25); // the sixth line: 6, 8, 10, 15, 20, 25 mm
    EXPECT_EQ(pipe.PipeDataFilename, "Steel_Ansi_Sch40.qmpi");
    EXPECT_EQ(pipe.Length_m, 10.0);
    EXPECT_EQ(db.CurrentPipeSizeId, 6);
    EXPECT_EQ(db.DefaultMaterial(), "Carbon Steel");
    EXPECT_EQ(db.DefaultSchedule(), "Sch 40");

    TPipe calculationPipe;
    calculationPipe.Length_m = 250.0;
    db.GetDefaultPipe(calculationPipe);
    EXPECT_EQ(calculationPipe.NominalDiameterMetric, 25);
    EXPECT_EQ(calculationPipe.InnerDiameter_m, pipe.InnerDiameter_m);
    EXPECT_EQ(calculationPipe.Length_m, 10.0);
    EXPECT_TRUE(dialogs_.Dialogs().empty());
}

TEST_F(ManagerDatabases, DefaultPipeFallsBackToTheFirstSizeOfTheFirstMaterial) {
    struct Case {
        const char* what;
        const char* header; // nullptr: remove the file
        int keep;
    };
    const Case cases[] = {
        {"marked deleted", "1.05~|~Steel_Ansi_Sch40.qmpi~|~~|~Deleted", -1},
        {"five sizes only", "1.05~|~Steel_Ansi_Sch40.qmpi~|~", 5},
        {"missing", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyShipped("PipeTables");
        const fs::path steel = File("PipeTables", TPipeDatabase::DefaultPipeDataFilename);
        if (c.header == nullptr) {
            fs::remove(steel);
        } else {
            RewritePipeFile(steel, c.header, c.keep);
        }
        TPipeDatabase db;
        db.LoadAllMaterials();
        const TPipeNominalSizeSet& set = db.GetPipeNominalSizeSet();
        ASSERT_GT(set.MaterialCount(), 0);
        EXPECT_EQ(db.DefaultMaterial(), set.GetPipeMaterialNameString(1));
        EXPECT_EQ(db.DefaultSchedule(), set.GetPipeMaterialScheduleString(1));
        const TPipe& pipe = db.DefaultPipe();
        EXPECT_EQ(pipe.PipeDataFilename, set.GetPipeMaterialFilenameString(1));
        ASSERT_GE(db.GetPipeDiameterSet().PipeCount(), 1);
        EXPECT_EQ(pipe.NominalDiameterMetric,
                  db.GetPipeDiameterSet().GetPipeDiameterData(1).NominalDiameterMetric);
        EXPECT_EQ(pipe.Length_m, 10.0);
        EXPECT_EQ(db.CurrentPipeSizeId, 1);
    }
}

TEST_F(ManagerDatabases, PipeReloadInPlaceKeepsReferencesValid) {
    // No material at all: a cleared pipe of length 10 m.
    TPipeDatabase db;
    db.LoadAllMaterials();
    EXPECT_FALSE(db.IsPipeDataLoaded());
    EXPECT_EQ(db.GetPipeNominalSizeSet().MaterialCount(), 0);
    EXPECT_TRUE(db.DefaultPipe().Material.empty());
    EXPECT_EQ(db.DefaultPipe().InnerDiameter_m, 0.0);
    EXPECT_EQ(db.DefaultPipe().Length_m, 10.0);

    const TPipeNominalSizeSet* set = &db.GetPipeNominalSizeSet();
    const TPipeDiameterSet* sizes = &db.GetPipeDiameterSet();
    const TPipe* pipe = &db.DefaultPipe();
    CopyShipped("PipeTables");
    db.LoadAllMaterials();
    EXPECT_TRUE(db.IsPipeDataLoaded());
    EXPECT_EQ(&db.GetPipeNominalSizeSet(), set);
    EXPECT_EQ(&db.GetPipeDiameterSet(), sizes);
    EXPECT_EQ(&db.DefaultPipe(), pipe);
    EXPECT_GT(set->MaterialCount(), 20);
    EXPECT_EQ(pipe->NominalDiameterMetric, 25);
}

TEST_F(ManagerDatabases, FittingLoadFlagAndStandardSet) {
    const fs::path standard = File("FittingTables", "Qmn_Fittings.qmfi");
    const fs::path user = File("FittingTables", "Qmn_Fittings.qmfiu");
    const std::string goodUser = "6.35~|~~|~\r\n25~|~3~|~LR90~|~25 mm~|~1\"~|~My bend~|~0.45\r\n";
    const std::string badUser = ReadFileText(FixturesDir() / "fittings" / "user_bad_line.qmfiu");
    struct Case {
        const char* what;
        bool standard;
        const char* user; // nullptr: none
        bool loaded;
        int userCount;
    };
    const Case cases[] = {
        {"standard and user", true, goodUser.c_str(), true, 1},
        {"standard only", true, nullptr, true, 0},
        // Its readable fittings load; the file itself is the subject of test_DamagedUserFiles.
        {"broken user file", true, badUser.c_str(), true, 2},
        {"no standard file", false, goodUser.c_str(), false, 0},
    };
    TFittingDatabase db; // reloaded in place by every case
    const TFittingSet* standardSet = &db.gStandardFittingSet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(standard);
        fs::remove(user);
        if (c.standard) {
            fs::copy_file(FixturesDir() / "fittings" / "standard.qmfi", standard);
        }
        if (c.user != nullptr) {
            WriteFileText(user, c.user);
        }
        db.LoadFittingData();
        EXPECT_EQ(db.IsFittingDataLoaded(), c.loaded);
        EXPECT_EQ(&db.gStandardFittingSet, standardSet);
        const int standardCount = c.standard ? 4 : 0;
        EXPECT_EQ(db.gStandardFittingSet.FittingCount(), standardCount);
        EXPECT_EQ(db.gStandardFittingSet.countUserFittings(), 0);
        EXPECT_EQ(db.GetFittingDatabaseSet().FittingCount(), standardCount + c.userCount);
        EXPECT_EQ(db.GetFittingDatabaseSet().countUserFittings(), c.userCount);
    }
    EXPECT_TRUE(dialogs_.Dialogs().empty());
}

TEST_F(ManagerDatabases, UserFittingsFileIsWrittenOnlyFromACompleteLoad) {
    const fs::path user = File("FittingTables", "Qmn_Fittings.qmfiu");
    fs::copy_file(FixturesDir() / "fittings" / "standard.qmfi",
                  File("FittingTables", "Qmn_Fittings.qmfi"));
    WriteFileText(user, "6.35~|~~|~\r\n25~|~3~|~LR90~|~25 mm~|~1\"~|~My bend~|~0.45\r\n");
    TFittingDatabase db;
    db.LoadFittingData();
    db.GetFittingDatabaseSet().RemoveFitting(5);
    db.SaveUserFittings_ToText();
    EXPECT_EQ(ReadFileText(user), "6.35~|~~|~\r\n"); // the header and no standard fitting
    EXPECT_TRUE(dialogs_.Dialogs().empty());

    // Without the standard file the user file is never read, so it is never rewritten either.
    WriteFileText(user, "6.35~|~~|~\r\n25~|~3~|~LR90~|~25 mm~|~1\"~|~My bend~|~0.45\r\n");
    const std::string before = ReadFileText(user);
    fs::remove(File("FittingTables", "Qmn_Fittings.qmfi"));
    db.LoadFittingData();
    db.SaveUserFittings_ToText();
    EXPECT_EQ(ReadFileText(user), before);
    EXPECT_EQ(dialogs_.Texts().back(),
              "Failed to save fitting.\r\rthe user fittings file was not loaded");
}

TEST_F(ManagerDatabases, FluidLoadFlagsAndDefaultFluids) {
    CopyShipped("FluidTables");
    TFluidDatabase db;
    db.LoadFluids();
    EXPECT_TRUE(db.IsFluidDataLoaded(FluidTypeLiquid));
    EXPECT_TRUE(db.IsFluidDataLoaded(FluidTypeGas));
    EXPECT_FALSE(db.IsFluidDataLoaded(static_cast<TFluidType>(2)));

    TFluid liquid;
    db.GetDefaultFluid(liquid, FluidTypeLiquid);
    EXPECT_EQ(liquid.name, "Water");
    EXPECT_EQ(liquid.degrees_K, 293.15);
    EXPECT_EQ(liquid.pressure_bar_g, 0.0);
    const TFluidDataSet& gases = db.GetFluidDataSet(FluidTypeGas);
    TFluid gas;
    db.GetDefaultFluid(gas, FluidTypeGas);
    EXPECT_EQ(db.DefaultFluidIndex(FluidTypeGas), 0);
    EXPECT_TRUE(gas.IsEqual(gases.GetFluidDataRec(1).Fluid));
    EXPECT_TRUE(gas.FluidIsGas);

    // Sorted the other way the default liquid is still the same water.
    db.GetFluidDataSet(FluidTypeLiquid).SortFluidDataSet(false);
    TFluid again;
    db.GetDefaultFluid(again, FluidTypeLiquid);
    EXPECT_TRUE(again.IsEqual(liquid));

    TFluid untouched;
    untouched.name = "mine";
    db.GetDefaultFluid(untouched, static_cast<TFluidType>(2));
    EXPECT_EQ(untouched.name, "mine");
}

TEST_F(ManagerDatabases, FluidReloadInPlaceWithAMissingAndADamagedFile) {
    CopyShipped("FluidTables");
    fs::remove(File("FluidTables", "qmn_Gases.qmga"));
    fs::copy_file(FixturesDir() / "fluids" / "bad_second_line.qmliu",
                  File("FluidTables", "qmn_Liquids.qmliu"));
    TFluidDatabase db;
    const TFluidDataSet* liquids = &db.GetFluidDataSet(FluidTypeLiquid);
    db.LoadFluids();
    // The damaged user file gives what it can (test_DamagedUserFiles has the rest).
    EXPECT_TRUE(db.IsFluidDataLoaded(FluidTypeLiquid));
    EXPECT_GT(liquids->FluidCount(), 2);
    EXPECT_FALSE(db.IsFluidDataLoaded(FluidTypeGas)); // no gas file
    TFluid gas;
    gas.name = "kept";
    db.GetDefaultFluid(gas, FluidTypeGas);
    EXPECT_EQ(gas.name, "kept");

    fs::remove(File("FluidTables", "qmn_Liquids.qmliu"));
    CopyShipped("FluidTables");
    db.LoadFluids();
    EXPECT_EQ(&db.GetFluidDataSet(FluidTypeLiquid), liquids);
    EXPECT_TRUE(db.IsFluidDataLoaded(FluidTypeLiquid));
    EXPECT_TRUE(db.IsFluidDataLoaded(FluidTypeGas));
}
