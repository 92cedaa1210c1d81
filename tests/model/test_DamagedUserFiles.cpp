// A user database file that cannot be read whole never locks the user out: its readable
// entries load, the message names the file and the bad line, the file as it was is kept aside,
// the file is rewritten with what was read, and adding and saving go on.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "model/qmkDamagedFile.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkFileSetChange.h"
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

    // Runs Body in a child process that sees Mount at the fittings folder (see
    // RunWithPrivateMount); skips where the system permits no such mount.
    void ExpectInPrivateMount(qmk::test::PrivateMount Mount,
                              const std::function<std::string()>& Body) {
        std::string whyNot;
        const std::optional<std::string> failure =
            qmk::test::RunWithPrivateMount(dir_ / "FittingTables", Mount, whyNot, Body);
        if (!failure) {
            GTEST_SKIP() << whyNot;
        }
        EXPECT_EQ(*failure, "");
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

// A new user fitting added to the set as the fitting manager adds one, not yet saved.
void AddAUserFitting(TFittingDatabase& db) {
    TFitting mine;
    mine.SetFittingData(25, 4, "", "25 mm", "1\"", "My tee", 1.2);
    db.GetFittingDatabaseSet().AddFitting(mine, 1, EntryFitting);
}

// For a body in a child process, which reports by its answer: "" when the one damaged-file
// message of the load says that no copy of the file could be kept.
std::string NoCopyKeptIsTold(TFittingDatabase& db) {
    const std::vector<std::string> messages = db.TakeDamagedFileMessages();
    return messages.size() == 1 &&
                   messages.front().find("No copy of the file could be kept") != std::string::npos
               ? ""
               : "no message that the file could not be kept";
}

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
    AddAUserFitting(db);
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
    ExpectInPrivateMount({qmk::test::PrivateMount::ReadOnlyBind}, [&]() -> std::string {
        TFittingDatabase db;
        db.LoadFittingData();
        if (db.GetFittingDatabaseSet().countUserFittings() != 2) {
            return "the readable fittings did not load";
        }
        if (std::string told = NoCopyKeptIsTold(db); !told.empty()) {
            return told;
        }
        db.SaveUserFittings_ToText(); // refused, with its message
        return ReadFileText(user) == DamagedUserFittings ? "" : "the file was changed";
    });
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

constexpr const char* NotSavable =
    "The file could not be rewritten, so new entries cannot be saved";
constexpr const char* Savable = "and new ones can be saved";

// A user file that cannot be rewritten is found damaged at every start: its copy is made once
// for its content, and every message says that new entries cannot be saved to it.
TEST_F(DamagedUserFiles, AFileThatCannotBeRewrittenIsCopiedOnceForEachContent) {
    fs::copy_file(FixturesDir() / "fittings" / "standard.qmfi",
                  File("FittingTables", "Qmn_Fittings.qmfi"));
    const fs::path user = File("FittingTables", "Qmn_Fittings.qmfiu");
    // More user fittings than the set has room for beside the 4 standard ones: the set refuses
    // to write the file back (Code -03u).
    std::string overfull = DamagedUserFittings;
    for (int i = 0; i < TFittingDatabase::Capacity; ++i) {
        overfull += "25~|~3~|~LR90~|~25 mm~|~1\"~|~Bend " + std::to_string(i) + "~|~0.45\r\n";
    }
    struct Case {
        const char* What;
        std::string Content;
        fs::perms Permissions;
        const char* Reason;
    };
    const Case cases[] = {
        {"read-only", DamagedUserFittings, fs::perms::owner_read | fs::perms::group_read,
         "read-only"},
        {"more fittings than room", overfull, fs::perms::owner_read | fs::perms::owner_write,
         "Code -03u"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.What);
        for (const std::string& kept : KeptCopies("FittingTables")) {
            fs::remove(File("FittingTables", kept));
        }
        fs::remove(user);
        WriteFileText(user, test.Content);
        fs::permissions(user, test.Permissions);
        TFittingDatabase db;
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(testing::Message() << "start " << start);
            db.LoadFittingData();
            const std::vector<std::string> messages = db.TakeDamagedFileMessages();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages.front().find(NotSavable), std::string::npos) << messages.front();
            EXPECT_NE(messages.front().find(test.Reason), std::string::npos) << messages.front();
            EXPECT_EQ(messages.front().find(Savable), std::string::npos) << messages.front();
            EXPECT_EQ(KeptCopies("FittingTables"),
                      std::vector<std::string>{"Qmn_Fittings.qmfiu.unreadable"});
            EXPECT_EQ(ReadFileText(user), test.Content);
        }
        EXPECT_EQ(ReadFileText(user.string() + ".unreadable"), test.Content);
        // Other contents are kept too, beside the first: other bytes of the same length, then
        // a longer file.
        std::string sameLength = test.Content;
        sameLength[sameLength.find("My bend") + 6] = 't';
        const std::string others[] = {sameLength, test.Content + "bad\r\n"};
        for (std::size_t i = 0; i < std::size(others); ++i) {
            fs::permissions(user, fs::perms::owner_read | fs::perms::owner_write);
            WriteFileText(user, others[i]);
            fs::permissions(user, test.Permissions);
            db.LoadFittingData();
            const std::string kept = user.string() + "." + std::to_string(i + 2) + ".unreadable";
            EXPECT_EQ(ReadFileText(kept), others[i]);
            const std::vector<std::string> messages = db.TakeDamagedFileMessages();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages.front().find("kept as:\r" + kept), std::string::npos)
                << messages.front();
        }
        EXPECT_EQ(KeptCopies("FittingTables").size(), 3u);
        fs::permissions(user, fs::perms::owner_read | fs::perms::owner_write);
    }
}

// A damaged user file of which no copy can be kept, in a folder that can still be written, is
// neither rewritten at the start nor overwritten by a later save: every name of a copy is taken
// by other bytes.
TEST_F(DamagedUserFiles, AFileWithoutACopyIsNeitherRewrittenNorSavedOver) {
    fs::copy_file(FixturesDir() / "fittings" / "standard.qmfi",
                  File("FittingTables", "Qmn_Fittings.qmfi"));
    fs::copy_file(FixturesDir() / "fluids" / "qmn_Liquids.qmli",
                  File("FluidTables", "qmn_Liquids.qmli"));
    struct Case {
        const char* What;
        fs::path File;
        std::string Content;
        std::function<std::vector<std::string>()> Load; // the messages
        std::function<void()> SaveANewEntry;
    };
    TFittingDatabase fittings;
    TFluidDatabase fluids;
    const Case cases[] = {
        {"user fittings", File("FittingTables", "Qmn_Fittings.qmfiu"), DamagedUserFittings,
         [&] {
             fittings.LoadFittingData();
             return fittings.TakeDamagedFileMessages();
         },
         [&] {
             AddAUserFitting(fittings);
             fittings.SaveUserFittings_ToText(); // refused, with its message
         }},
        {"user liquids", File("FluidTables", "qmn_Liquids.qmliu"),
         ReadFileText(FixturesDir() / "fluids" / "bad_second_line.qmliu"),
         [&] {
             fluids.LoadFluids();
             return fluids.TakeDamagedFileMessages();
         },
         [&] {
             TFluidDataSet& liquids = fluids.GetFluidDataSet(FluidTypeLiquid);
             TFluidDataRec mine;
             mine.Fluid.name = "Mine";
             mine.Is_UserFluidData = true;
             liquids.AddFluidDataRec(mine);
             EXPECT_ANY_THROW(liquids.SaveFluidDataFile(FluidTypeLiquid, true));
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.What);
        WriteFileText(test.File, test.Content);
        for (int n = 1; n <= 1000; ++n) {
            WriteFileText(test.File.string() + (n == 1 ? "" : "." + std::to_string(n)) +
                              ".unreadable",
                          "another content");
        }
        const std::vector<std::string> messages = test.Load();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages.front().find("No copy of the file could be kept, so it is not "
                                        "changed: new entries cannot be saved to it"),
                  std::string::npos)
            << messages.front();
        EXPECT_EQ(messages.front().find(Savable), std::string::npos) << messages.front();
        EXPECT_EQ(ReadFileText(test.File), test.Content);
        test.SaveANewEntry();
        EXPECT_EQ(ReadFileText(test.File), test.Content);
        EXPECT_EQ(ReadFileText(test.File.string() + ".unreadable"), "another content");
    }
    EXPECT_EQ(dialogs_.Dialogs().size(), 1u); // "Failed to save fitting."
}

// The same, on a full disk that has room again when the user saves.
TEST_F(DamagedUserFiles, AFileWithoutACopyOnAFullDiskIsNotSavedOverOnceThereIsRoom) {
    const fs::path folder = dir_ / "FittingTables";
    ExpectInPrivateMount({qmk::test::PrivateMount::SmallTmpfs, 64 * 1024}, [&]() -> std::string {
        fs::copy_file(FixturesDir() / "fittings" / "standard.qmfi", folder / "Qmn_Fittings.qmfi");
        const fs::path user = folder / "Qmn_Fittings.qmfiu";
        std::string content = DamagedUserFittings;
        for (int i = 0; i < 200; ++i) {
            content += "25~|~3~|~LR90~|~25 mm~|~1\"~|~Bend " + std::to_string(i) + "~|~0.45\r\n";
        }
        WriteFileText(user, content);
        // The disk is full: nothing more fits.
        std::string filler(4096, 'f');
        std::FILE* fill = std::fopen((folder / "filler").c_str(), "wb");
        while (fill != nullptr && std::fwrite(filler.data(), 1, filler.size(), fill) > 0 &&
               std::fflush(fill) == 0) {
        }
        if (fill != nullptr) {
            std::fclose(fill);
        }
        TFittingDatabase db;
        db.LoadFittingData();
        if (std::string told = NoCopyKeptIsTold(db); !told.empty()) {
            return told;
        }
        if (ReadFileText(user) != content || fs::exists(user.string() + ".unreadable")) {
            return "the file was changed at the start";
        }
        fs::remove(folder / "filler"); // room again
        AddAUserFitting(db);
        db.SaveUserFittings_ToText(); // refused, with its message
        return ReadFileText(user) == content ? "" : "the file was saved over";
    });
}

// A blank line (or one of spaces and tabs) in a user pipe file that a user edited by hand holds
// nothing to lose: no message, no copy, the file stays as it is and its sizes can be saved to.
TEST_F(DamagedUserFiles, ABlankLineInAUserPipeFileIsNoDamage) {
    fs::copy(FixturesDir() / "pipes" / "PipeTables", dir_ / "PipeTables",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path sizes = File("PipeTables", "UserMaterialPVC_SDR 11.qmpiu");
    const fs::path material = File("PipeTables", "UserMaterialPVC_SDR 11.qmpi");
    const std::string editedSizes =
        "1.05~|~UserMaterialPVC_SDR 11.qmpiu~|~\r\n"
        "\r\n"
        "PVC~|~SDR 11~|~0.000059055~|~50~|~50 mm~|~2\"~|~0.228000000~|~2.480000000~|~5.488844640\n"
        " \t \r\n"
        "PVC~|~SDR 11~|~0.000059055~|~25~|~25 "
        "mm~|~1\"~|~0.114000000~|~1.260000000~|~1.396584360\r\n"
        "\r\n";
    const std::string editedMaterial = ReadFileText(material) + "\r\n\r\n";
    WriteFileText(sizes, editedSizes);
    WriteFileText(material, editedMaterial);

    TPipeDatabase db;
    db.LoadAllMaterials();
    EXPECT_TRUE(db.TakeDamagedFileMessages().empty());
    EXPECT_TRUE(KeptCopies("PipeTables").empty());
    EXPECT_EQ(ReadFileText(sizes), editedSizes);
    EXPECT_EQ(ReadFileText(material), editedMaterial);
    ASSERT_TRUE(db.LoadPipeDiameterSetFromText("UserMaterialPVC_SDR 11.qmpi"));
    EXPECT_EQ(db.GetPipeDiameterSet().PipeCount(), 2);
    EXPECT_FALSE(db.GetPipeDiameterSet().IsReadIncomplete());
    EXPECT_TRUE(dialogs_.Dialogs().empty());
}

// Each clause of the message is the one that holds: copied or not, rewritten or not (and so
// whether new entries can be saved), moved aside or left.
TEST_F(DamagedUserFiles, TheMessageSaysWhatWasDone) {
    constexpr const char* Loaded = "The entries that could be read are loaded";
    constexpr const char* KeptAs = "The file as it was is kept as:\r/data/f.unreadable";
    constexpr const char* NoCopy = "No copy of the file could be kept, so it is not changed: new "
                                   "entries cannot be saved to it";
    constexpr const char* NotListed = "Nothing in it could be read, so it is not listed";
    constexpr const char* Stays = "Nothing in it could be read, and it could not be moved aside: "
                                  "it stays as it is";
    const std::vector<const char*> clauses = {Loaded, Savable,   NotSavable, KeptAs,
                                              NoCopy, NotListed, Stays,      "disk full"};
    struct Case {
        const char* What;
        std::function<void(TDamagedFileNote&)> Set;
        std::vector<const char*> Said;
    };
    const Case cases[] = {
        {"copied and rewritten",
         [](TDamagedFileNote& n) {
             n.KeptAs = "/data/f.unreadable";
             n.Rewritten = true;
         },
         {Loaded, Savable, KeptAs}},
        {"copied, not rewritten",
         [](TDamagedFileNote& n) {
             n.KeptAs = "/data/f.unreadable";
             n.RewriteFailure = "disk full";
         },
         {Loaded, KeptAs, NotSavable, "disk full"}},
        {"not copied", [](TDamagedFileNote&) {}, {Loaded, NoCopy}},
        {"moved aside",
         [](TDamagedFileNote& n) {
             n.NothingToKeep = true;
             n.KeptAs = "/data/f.unreadable";
             n.MovedAside = true;
         },
         {NotListed, KeptAs}},
        {"not moved aside", [](TDamagedFileNote& n) { n.NothingToKeep = true; }, {Stays}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.What);
        TDamagedFileNote note;
        note.File = "/data/f";
        note.BadLines = {{2, "bad"}};
        test.Set(note);
        const std::string message = DamagedFileMessage(note);
        EXPECT_EQ(message.rfind("A file could not be read whole:\r/data/f\r\rLines that could not "
                                "be read:\rLine 2: bad",
                                0),
                  0u)
            << message;
        for (const char* clause : clauses) {
            const bool said =
                std::find(test.Said.begin(), test.Said.end(), clause) != test.Said.end();
            EXPECT_EQ(message.find(clause) != std::string::npos, said)
                << "\"" << clause << "\" in:\n"
                << message;
        }
    }
}

// A record of an unfinished change of pipe files that names a file outside the folder changes
// nothing, and one whose change the system refuses every time is not done again: each is kept
// aside and named once in a message, with what it changed and its staged file.
TEST_F(DamagedUserFiles,
       AChangeRecordOfThePipeFilesThatCannotBeUsedOrCompletedIsKeptAsideAndNamed) {
    fs::copy(FixturesDir() / "pipes" / "PipeTables", dir_ / "PipeTables",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path outside = dir_ / "outside.txt";
    const fs::path journal = File("PipeTables", ".qmk-change-0123abcd.journal");
    const std::string header = "Quenmark file set change 1\n";
    const std::string staged = ".UserMaterialPVC_SDR 11.qmpi.1.staged-0123abcd";
    const std::string material = "UserMaterialPVC_SDR 11.qmpi";
    const std::string sizes = "UserMaterialPVC_SDR 11.qmpiu";
    const std::string kept = "\r\rIt is kept as:\r" + journal.string() +
                             ".unreadable\r\rThe new file contents of that change stay beside "
                             "it:\r" +
                             staged;
    struct Case {
        const char* What;
        std::string Steps;
        std::string Message;
        bool SizesRemoved;
    };
    const Case cases[] = {
        {"a name outside the folder", "W\n" + staged + "\n" + material + "\nR\n../outside.txt\n",
         "A record of an unfinished change of pipe files could not be used, so nothing it names "
         "was changed:\r" +
             journal.string() +
             "\r\rIt names files outside its folder, or files that no change may touch (records "
             "of changes, their new file contents, copies kept aside)." +
             kept,
         false},
        {"a step refused every time", "R\n" + sizes + "\nW\n" + staged + "\nBlocked.qmpi\n",
         "A change of pipe files could not be completed, so its record is no longer used:\r" +
             journal.string() +
             "\r\rThese files could not be changed, also when tried again:\rBlocked.qmpi\rIs a "
             "directory.\r\rThese files of the change were changed:\r" +
             sizes + kept,
         true},
    };
    const std::string materialBytes = ReadFileText(File("PipeTables", material));
    const std::string sizesBytes = ReadFileText(File("PipeTables", sizes));
    int waits = 0;
    const qmk::platform::ScopedFileSetChangeRetryWait wait([&waits] { ++waits; });
    for (const Case& test : cases) {
        SCOPED_TRACE(test.What);
        WriteFileText(outside, "mine");
        WriteFileText(File("PipeTables", sizes), sizesBytes);
        fs::remove(journal.string() + ".unreadable");
        fs::create_directories(File("PipeTables", "Blocked.qmpi") / "inside");
        WriteFileText(File("PipeTables", staged), "new");
        WriteFileText(journal, header + test.Steps + "end\n");

        TPipeDatabase db;
        db.LoadAllMaterials();
        const std::vector<std::string> messages = db.TakeDamagedFileMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.front(), test.Message);
        EXPECT_EQ(ReadFileText(outside), "mine");
        EXPECT_EQ(ReadFileText(File("PipeTables", material)), materialBytes);
        EXPECT_EQ(fs::exists(File("PipeTables", sizes)), !test.SizesRemoved);
        EXPECT_EQ(ReadFileText(File("PipeTables", staged)), "new");
        EXPECT_FALSE(fs::exists(journal));
        // Named once; the user's sizes made since stay.
        WriteFileText(File("PipeTables", sizes), sizesBytes);
        db.LoadAllMaterials();
        EXPECT_TRUE(db.TakeDamagedFileMessages().empty());
        EXPECT_EQ(ReadFileText(File("PipeTables", sizes)), sizesBytes);
        EXPECT_EQ(ReadFileText(File("PipeTables", staged)), "new");
    }
    EXPECT_EQ(waits, 1);
}

// A kill at any point of a start's putting right of the pipe tables folder (a change that cannot
// be completed, a damaged user sizes file) leaves what the next start puts right as a start
// without the kill would have: the record kept aside once, a whole copy of the damaged file under
// its first kept name, and no temporary. Only the message about the record is lost to a kill
// after the record was moved aside.
TEST_F(DamagedUserFiles, AKillAtAnyPointOfTheStartsRepairLeavesWhatTheNextStartPutsRight) {
    using qmk::platform::FileSetChangeStep;
    const fs::path folder = dir_ / "PipeTables";
    const auto prepare = [&] {
        fs::remove_all(folder);
        fs::copy(FixturesDir() / "pipes" / "PipeTables", folder, fs::copy_options::recursive);
        WriteFileText(folder / "UserMaterialPVC_SDR 11.qmpiu",
                      "1.05~|~UserMaterialPVC_SDR 11.qmpiu~|~\r\n"
                      "PVC~|~SDR 11~|~0.000059055~|~25~|~25 mm~|~1\"~|~0.114\r\n");
        WriteFileText(folder / "UserMaterialGone_X.qmpiu", "gone");
        fs::create_directories(folder / "Blocked.qmpi" / "inside");
        WriteFileText(folder / ".Blocked.qmpi.2.staged-0123abcd", "new");
        WriteFileText(folder / ".qmk-change-0123abcd.journal",
                      "Quenmark file set change 1\nR\nUserMaterialGone_X.qmpiu\nW\n"
                      ".Blocked.qmpi.2.staged-0123abcd\nBlocked.qmpi\nend\n");
    };
    const auto contents = [&folder] {
        std::map<std::string, std::string> listing;
        for (const auto& entry : fs::directory_iterator(folder)) {
            listing[entry.path().filename().string()] =
                entry.is_directory() ? "<folder>" : ReadFileText(entry.path());
        }
        return listing;
    };
    const qmk::platform::ScopedFileSetChangeRetryWait wait([] {});
    prepare();
    TPipeDatabase db;
    db.LoadAllMaterials();
    const std::vector<std::string> messages = db.TakeDamagedFileMessages();
    ASSERT_EQ(messages.size(), 2u) << ::testing::PrintToString(messages);
    const auto putRight = contents();
    ASSERT_EQ(putRight.count(".qmk-change-0123abcd.journal.unreadable"), 1u);
    ASSERT_EQ(putRight.count("UserMaterialPVC_SDR 11.qmpiu.unreadable"), 1u);

    struct Case {
        FileSetChangeStep Step;
        int Occurrence;
        bool RecordNamed; // the record was not moved aside yet: the next start names it
    };
    const Case cases[] = {
        {FileSetChangeStep::ApplyStep, 1, true},  {FileSetChangeStep::ApplyStep, 2, true},
        {FileSetChangeStep::ApplyStep, 3, true},  {FileSetChangeStep::SetJournalAside, 1, true},
        {FileSetChangeStep::WriteCopy, 1, false}, {FileSetChangeStep::NameCopy, 1, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << "step " << static_cast<int>(test.Step) << " #" << test.Occurrence);
        prepare();
        {
            const qmk::platform::ScopedFileSetChangeKill kill(test.Step, test.Occurrence);
            EXPECT_THROW(db.LoadAllMaterials(), qmk::platform::TSimulatedKill);
        }
        db.TakeDamagedFileMessages();
        db.LoadAllMaterials();
        EXPECT_EQ(contents(), putRight);
        EXPECT_EQ(db.TakeDamagedFileMessages(),
                  test.RecordNamed ? messages : std::vector<std::string>{messages.back()});
    }
}

} // namespace
