// A user database file that cannot be read whole never locks the user out: its readable
// entries load, the message names the file and the bad line, the file as it was is kept aside,
// the file is rewritten with what was read, and adding and saving go on.
#include <filesystem>
#include <string>
#include <vector>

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
using qmk::test::FixturesDir;
using qmk::test::ReadFileText;
using qmk::test::TempDir;
using qmk::test::WriteFileText;

namespace fs = std::filesystem;

namespace {

class DamagedUserFiles : public ::testing::Test {
protected:
    DamagedUserFiles() {
        UserDataList.Clear();
        for (const char* folder : {"PipeTables", "FittingTables", "FluidTables"}) {
            fs::create_directory(dir_ / folder);
        }
        dialogs_.AnswerUnscriptedWithDefaultButton(true);
    }

    fs::path File(const std::string& folder, const std::string& name) const {
        return dir_ / folder / name;
    }
    // The names in a folder that end with ".unreadable".
    std::vector<std::string> KeptCopies(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_ / folder)) {
            if (entry.path().filename().string().ends_with(".unreadable")) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
    // The one message waiting, which names the file, the line and the kept copy.
    static void ExpectOneMessageNaming(const std::vector<std::string>& messages,
                                       const fs::path& file, const std::string& line) {
        ASSERT_EQ(messages.size(), 1u);
        const std::string& message = messages.front();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(line), std::string::npos) << message;
        EXPECT_NE(message.find("The file as it was is kept as:\r" + file.string() + ".unreadable"),
                  std::string::npos)
            << message;
    }

    TempDir dir_;
    qmk::ScopedProgramFolder program_{dir_.path().string()};
    ScriptedDialogService dialogs_;
    ScopedDialogService installed_{dialogs_};
    ScopedDecimalSeparator separator_{'.'};
};

// The user fittings file of the fault report: a description that ended with "~|", written by
// the program before it refused such a text, reads one field early.
const std::string DamagedUserFittings = "6.35~|~~|~\r\n"
                                        "25~|~3~|~LR90~|~25 mm~|~1\"~|~My bend~|~0.45\r\n"
                                        "25~|~3~|~LR90~|~25 mm~|~1\"~|~ends~|~|~0.50\r\n"
                                        "25~|~8~|~Globe~|~25 mm~|~1\"~|~My valve~|~6.5\r\n";

TEST_F(DamagedUserFiles, UserFittingsLoadWhatCanBeReadAndSavingGoesOn) {
    fs::copy_file(FixturesDir() / "fittings" / "standard.qmfi",
                  File("FittingTables", "Qmn_Fittings.qmfi"));
    const fs::path user = File("FittingTables", "Qmn_Fittings.qmfiu");
    WriteFileText(user, DamagedUserFittings);

    TFittingDatabase db;
    db.LoadFittingData();
    EXPECT_TRUE(db.IsFittingDataLoaded());
    const TFittingSet& set = db.GetFittingDatabaseSet();
    ASSERT_EQ(set.countUserFittings(), 2);
    EXPECT_EQ(set.GetFitting(5).Description, "My bend");
    EXPECT_EQ(set.GetFitting(6).Description, "My valve");
    ExpectOneMessageNaming(db.TakeDamagedFileMessages(), user,
                           "Line 3: 25~|~3~|~LR90~|~25 mm~|~1\"~|~ends~|~|~0.50");
    EXPECT_TRUE(db.TakeDamagedFileMessages().empty()); // taken once
    // Nothing the file held is lost: it is kept byte for byte, and the file holds what was read.
    EXPECT_EQ(ReadFileText(user.string() + ".unreadable"), DamagedUserFittings);
    EXPECT_EQ(ReadFileText(user), "6.35~|~~|~\r\n"
                                  "25~|~3~|~LR90~|~25 mm~|~1\"~|~My bend~|~0.45\r\n"
                                  "25~|~8~|~Globe~|~25 mm~|~1\"~|~My valve~|~6.50\r\n");

    // A new user fitting is saved as usual, and the next start finds a sound file.
    TFitting mine;
    mine.SetFittingData(25, 4, "", "25 mm", "1\"", "My tee", 1.2);
    db.GetFittingDatabaseSet().AddFitting(mine, 1, EntryFitting);
    db.SaveUserFittings_ToText();
    EXPECT_TRUE(dialogs_.Dialogs().empty());
    db.LoadFittingData();
    EXPECT_EQ(db.GetFittingDatabaseSet().countUserFittings(), 3);
    EXPECT_TRUE(db.TakeDamagedFileMessages().empty());
    EXPECT_EQ(KeptCopies("FittingTables").size(), 1u);
}

TEST_F(DamagedUserFiles, AFileThatCannotBeKeptAsideStaysAsItIsAndIsNotWritten) {
    fs::copy_file(FixturesDir() / "fittings" / "standard.qmfi",
                  File("FittingTables", "Qmn_Fittings.qmfi"));
    const fs::path user = File("FittingTables", "Qmn_Fittings.qmfiu");
    WriteFileText(user, DamagedUserFittings);
    std::string whyNot;
    const std::optional<std::string> failure = qmk::test::RunWithPrivateMount(
        dir_ / "FittingTables", {qmk::test::PrivateMount::ReadOnlyBind}, whyNot,
        [&]() -> std::string {
            TFittingDatabase db;
            db.LoadFittingData();
            if (db.GetFittingDatabaseSet().countUserFittings() != 2) {
                return "the readable fittings did not load";
            }
            const std::vector<std::string> messages = db.TakeDamagedFileMessages();
            if (messages.size() != 1 ||
                messages.front().find("No copy of the file could be kept") == std::string::npos) {
                return "no message that the file could not be kept";
            }
            db.SaveUserFittings_ToText(); // refused, with its message
            return ReadFileText(user) == DamagedUserFittings ? "" : "the file was changed";
        });
    if (!failure) {
        GTEST_SKIP() << whyNot;
    }
    EXPECT_EQ(*failure, "");
}

TEST_F(DamagedUserFiles, FluidFilesLoadWhatCanBeReadAndSavingGoesOn) {
    const fs::path standard = File("FluidTables", "qmn_Liquids.qmli");
    const fs::path user = File("FluidTables", "qmn_Liquids.qmliu");
    // A standard file with a line cut short, which once hid every user liquid as well.
    const std::string damagedStandard =
        "1.03~|~~|~\r\n"
        "Water~|~H2O~|~293.150~|~0.000~|~998.000~|~1.002~|~2.400000~|~0\r\n"
        "Ethanol~|~C2H6O~|~293.150~|~0.000~|~789.000\r\n";
    WriteFileText(standard, damagedStandard);
    fs::copy_file(FixturesDir() / "fluids" / "bad_second_line.qmliu", user);
    const std::string damagedUser = ReadFileText(user);

    TFluidDatabase db;
    db.LoadFluids();
    EXPECT_TRUE(db.IsFluidDataLoaded(FluidTypeLiquid));
    TFluidDataSet& liquids = db.GetFluidDataSet(FluidTypeLiquid);
    std::vector<std::string> names;
    for (int id = 1; id <= liquids.FluidCount(); ++id) {
        names.push_back(liquids.GetFluidDataRec(id).Fluid.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Brine 20%", "Oil", "Water"}));
    const std::vector<std::string> messages = db.TakeDamagedFileMessages();
    ASSERT_EQ(messages.size(), 2u);
    ExpectOneMessageNaming({messages[0]}, standard, "Line 3: Ethanol~|~C2H6O");
    ExpectOneMessageNaming({messages[1]}, user, "Line 3: Glycol mix~|~N/A");
    EXPECT_EQ(ReadFileText(standard.string() + ".unreadable"), damagedStandard);
    EXPECT_EQ(ReadFileText(user.string() + ".unreadable"), damagedUser);

    // A new user liquid is saved beside the two read, and the next start is clean.
    TFluidDataRec mine;
    mine.Fluid.name = "Mine";
    mine.Is_UserFluidData = true;
    liquids.AddFluidDataRec(mine);
    liquids.SaveFluidDataFile(FluidTypeLiquid, true);
    db.LoadFluids();
    EXPECT_EQ(liquids.FluidCount(), 4);
    EXPECT_TRUE(db.TakeDamagedFileMessages().empty());
}

TEST_F(DamagedUserFiles, PipeUserFilesArePutRightBeforeTheDatabaseIsRead) {
    fs::copy(FixturesDir() / "pipes" / "PipeTables", dir_ / "PipeTables",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The user material of the fault report: schedule "S~|", written before such a text was
    // refused; listed, it was a material without a name.
    const fs::path material = File("PipeTables", "UserMaterialMat2_S_.qmpi");
    const std::string damagedMaterial =
        "1.05~|~UserMaterialMat2_S_.qmpi~|~\r\n"
        "Mat2~|~S~|~|~0.001799213~|~-1~|~~|~~|~0.000000000~|~0.000000000~|~0.000000000\r\n";
    WriteFileText(material, damagedMaterial);
    // User sizes with one line cut short.
    const fs::path sizes = File("PipeTables", "UserMaterialPVC_SDR 11.qmpiu");
    const std::string damagedSizes = "1.05~|~UserMaterialPVC_SDR 11.qmpiu~|~\r\n"
                                     "PVC~|~SDR 11~|~0.000059055~|~50~|~50 "
                                     "mm~|~2\"~|~0.228000000~|~2.480000000~|~5.488844640\r\n"
                                     "PVC~|~SDR 11~|~0.000059055~|~25~|~25 mm~|~1\"~|~0.114\r\n";
    WriteFileText(sizes, damagedSizes);

    TPipeDatabase db;
    db.LoadAllMaterials();
    const TPipeNominalSizeSet& set = db.GetPipeNominalSizeSet();
    for (int i = 1; i <= set.MaterialCount(); ++i) {
        EXPECT_FALSE(set.GetPipeMaterialNameString(i).empty()) << "material " << i;
        EXPECT_NE(set.GetPipeMaterialNameString(i), "Mat2");
    }
    const std::vector<std::string> messages = db.TakeDamagedFileMessages();
    ASSERT_EQ(messages.size(), 2u) << ::testing::PrintToString(messages);
    // The material file had nothing to keep: it was moved aside whole.
    ExpectOneMessageNaming({messages[0]}, sizes, "Line 3: PVC~|~SDR 11");
    ExpectOneMessageNaming({messages[1]}, material, "Line 2: Mat2~|~S~|~|~0.001799213");
    EXPECT_FALSE(fs::exists(material));
    EXPECT_EQ(ReadFileText(material.string() + ".unreadable"), damagedMaterial);
    EXPECT_EQ(ReadFileText(sizes.string() + ".unreadable"), damagedSizes);

    // The material's readable size is listed and a new size can be saved to its file.
    ASSERT_TRUE(db.LoadPipeDiameterSetFromText("UserMaterialPVC_SDR 11.qmpi"));
    TPipeDiameterSet& pvc = db.GetPipeDiameterSet();
    ASSERT_EQ(pvc.PipeCount(), 1);
    EXPECT_EQ(pvc.GetPipeDiameterData(1).NominalDiameterMetric, 50);
    EXPECT_FALSE(pvc.IsReadIncomplete());
    EXPECT_TRUE(dialogs_.Dialogs().empty());
    db.LoadAllMaterials();
    EXPECT_TRUE(db.TakeDamagedFileMessages().empty());
}

} // namespace
