#include "foundation/qmkDataFolder.h"

#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "support/qmkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using qmk::test::TempDir;
using qmk::test::WriteFileText;

namespace {

// A program folder with a data-path file and a public documents folder of the test's own.
class PublicDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            previousDataHome_ = old;
        }
        ::setenv("XDG_DATA_HOME", (dir_ / "public").c_str(), 1);
        fs::create_directories(dir_ / "program");
        fs::create_directories(dir_ / "public");
        UserDataList.Clear();
    }
    void TearDown() override {
        UserDataList.Clear();
        if (previousDataHome_) {
            ::setenv("XDG_DATA_HOME", previousDataHome_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    void WriteDataPathFile(const std::string& text) const {
        WriteFileText(dir_ / "program" / UserDataFileName, text);
    }

    TempDir dir_;
    qmk::ScopedProgramFolder program_{(dir_ / "program").string()};
    std::optional<std::string> previousDataHome_;
};

} // namespace

TEST_F(PublicDataFolder, AFirstStartCreatesTheFolderNamedUnderThePublicDocuments) {
    WriteDataPathFile("DataPath:{PUBLICDOCUMENTSDIR}Quenmark\r\n");
    CreatePublicDataFolderAsNeeded();
    const fs::path folder = dir_ / "public" / "Quenmark";
    for (const char* sub : DataSubFolderNames) {
        EXPECT_TRUE(fs::is_directory(folder / sub)) << sub;
    }
    bool error = true;
    std::string text;
    LoadUserDataFile(error, text);
    EXPECT_FALSE(error) << text;
    EXPECT_EQ(GetDataPath(), folder.string() + "/");
}

TEST_F(PublicDataFolder, OnlyAFolderUnderThePublicDocumentsIsCreated) {
    const fs::path elsewhere = dir_ / "elsewhere";
    for (const std::string& line :
         {"datapath:" + elsewhere.string(), std::string("datapath:{INSTALLDIR}Data"),
          std::string("datapath:{PUBLICDOCUMENTSDIR}../escape"), std::string("other:x")}) {
        WriteDataPathFile(line + "\r\n");
        CreatePublicDataFolderAsNeeded();
        EXPECT_FALSE(fs::exists(elsewhere)) << line;
        EXPECT_FALSE(fs::exists(dir_ / "program" / "Data")) << line;
        EXPECT_FALSE(fs::exists(dir_ / "escape")) << line;
    }
    // Without a data-path file nothing happens either.
    fs::remove(dir_ / "program" / UserDataFileName);
    CreatePublicDataFolderAsNeeded();
    EXPECT_TRUE(fs::is_empty(dir_ / "public"));
}

TEST_F(PublicDataFolder, AnExistingFolderGetsItsMissingSubFoldersAndKeepsItsFiles) {
    const fs::path folder = dir_ / "public" / "Quenmark";
    fs::create_directories(folder / "PipeTables");
    WriteFileText(folder / "PipeTables" / "Mine.qmpi", "mine");
    EXPECT_TRUE(CreateDataFolderAsNeeded(folder.string()));
    EXPECT_TRUE(fs::is_directory(folder / "AutoSaveFiles"));
    EXPECT_EQ(qmk::test::ReadFileText(folder / "PipeTables" / "Mine.qmpi"), "mine");
    // A file in the way of a sub-folder: reported, not replaced.
    fs::remove(folder / "RecentFiles");
    WriteFileText(folder / "RecentFiles", "in the way");
    EXPECT_FALSE(CreateDataFolderAsNeeded(folder.string()));
    EXPECT_TRUE(fs::is_regular_file(folder / "RecentFiles"));
}
