#include "foundation/qmkClassRecentFileStrings.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "platform/qmkInputOutputError.h"
#include "platform/qmkScriptedDialogs.h"
#include "support/qmkTestSupport.h"

using qmk::platform::ScopedDialogService;
using qmk::platform::ScriptedDialogService;
using qmk::test::ReadFileText;
using qmk::test::TempDir;
using qmk::test::WriteFileText;

namespace fs = std::filesystem;

namespace {

// A program folder of its own (which is the data folder), a fixed machine identifier and a
// scripted dialog service that fails the test on any unexpected dialog.
class RecentFileStrings : public ::testing::Test {
protected:
    RecentFileStrings() {
        UserDataList.Clear();
        WriteFileText(dir_ / "machine-id", "abcdef0123456789\n");
        fs::create_directory(dir_ / "RecentFiles");
        dialogs_.OnFault = [](const std::string& fault) { ADD_FAILURE() << fault; };
    }

    fs::path ListFile() const { return dir_ / "RecentFiles" / "RecentFilesABCDEF012345.txt"; }

    static std::vector<std::string> Entries(const TRecentFileStrings& list) {
        std::vector<std::string> entries;
        for (int i = 1; i <= list.RecentFileCount(); ++i) {
            entries.push_back(list.GetFileString(i));
        }
        return entries;
    }

    TempDir dir_;
    qmk::ScopedProgramFolder program_{dir_.path().string()};
    qmk::ScopedMachineIdentifierSources machine_{(dir_ / "machine-id").string(), ""};
    ScriptedDialogService dialogs_;
    ScopedDialogService installed_{dialogs_};
};

} // namespace

TEST_F(RecentFileStrings, FileNameCarriesTheMachineIdentifier) {
    EXPECT_EQ(TRecentFileStrings("RecentFiles.txt", 4, 50).RecentFileStringsFilename(),
              "RecentFilesABCDEF012345.txt");
    qmk::ScopedMachineIdentifierSources none((dir_ / "x").string(), (dir_ / "y").string());
    const TRecentFileStrings list("RecentFiles.txt", 4, 50);
    EXPECT_EQ(list.RecentFileStringsFilename(), "RecentFiles100000000000.txt");
    EXPECT_EQ(list.currentMacAddress(), "100000000000");
}

TEST_F(RecentFileStrings, MostRecentFirstWithoutDuplicates) {
    struct Case {
        std::string name;
        std::vector<std::string> added, expected;
    };
    const std::vector<Case> cases = {
        {"oldest drops out", {"A", "B", "C", "D", "E"}, {"E", "D", "C", "B"}},
        {"listed file moves up", {"A", "B", "C", "D", "E", "C"}, {"C", "E", "D", "B"}},
        {"top file stays", {"A", "B", "B"}, {"B", "A"}},
        {"bottom file of a part list", {"A", "B", "C", "A"}, {"A", "C", "B"}},
        {"letter case counts", {"A", "B", "C", "D", "c"}, {"c", "D", "C", "B"}},
        {"empty name ignored", {"A", ""}, {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRecentFileStrings list("RecentFiles.txt", 4, 50);
        for (const auto& file : c.added) {
            list.AddFileString(file);
        }
        EXPECT_EQ(Entries(list), c.expected);
        EXPECT_EQ(list.GetFileString(0), "");
        EXPECT_EQ(list.GetFileString(list.RecentFileCount() + 1), "");
    }
}

TEST_F(RecentFileStrings, MenuTextsShortenFolderAndName) {
    const std::string path27 = "/home/user/calcs/pressure1/"; // 27 characters
    const std::string path60 = "/home/engineer/projects/plant-2024/water-supply/line-a/calc/";
    const std::string name16 = "Main line a.qmkp";
    const std::string name60 = std::string(55, 'n') + ".qmkp";
    // 26 characters, two of them two bytes long in UTF-8
    const std::string pathUtf8 = "/home/j\xC3\xBCrgen/r\xC3\xB6hren/lines/";
    ASSERT_EQ(path27.size(), 27u);
    ASSERT_EQ(path60.size(), 60u);

    struct Case {
        std::string entry;
        int maxChars;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {path27 + name16, 50, "1 " + path27 + name16},
        {path60 + name16, 50, "1 ..." + path60.substr(31) + name16},
        {pathUtf8 + name16, 40,
         "1 ..." + std::string("\xC3\xBCrgen/r\xC3\xB6hren/lines/") + name16},
        {path27 + name60, 50, "1 ..." + name60.substr(0, 45) + "..."},
        {name16, 50, "1 " + name16},
        {"/x/" + name16, 3, "1 ......"}, // nothing negative: no characters of either part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TRecentFileStrings list("RecentFiles.txt", 4, c.maxChars);
        list.AddFileString(c.entry);
        EXPECT_EQ(list.GetFileStringForMenuDisplay(1, c.maxChars), c.shown);
        EXPECT_EQ(list.GetFileStringForMenuDisplay(2, c.maxChars), "");
    }
    EXPECT_EQ(cases[1].shown.size() - 2, 48u);
}

TEST_F(RecentFileStrings, MenuShowsSeparatorAndOneItemPerFile) {
    TRecentFileStrings list("RecentFiles.txt", 4, 50);
    std::vector<TRecentFileMenuItem> menu(13, TRecentFileMenuItem{"old", true});

    list.ShowRecentFileStringsOnMenu(menu, 9);
    for (int i = 8; i <= 12; ++i) {
        EXPECT_FALSE(menu[std::size_t(i)].Visible) << i;
    }
    EXPECT_EQ(menu[9].Text, "");

    list.AddFileString("/data/a.qmkp");
    list.AddFileString("/data/b.qmkf");
    list.ShowRecentFileStringsOnMenu(menu, 9);
    for (int i = 0; i < 8; ++i) { // items before the separator are not the list's
        EXPECT_TRUE(menu[std::size_t(i)].Visible && menu[std::size_t(i)].Text == "old") << i;
    }
    EXPECT_TRUE(menu[8].Visible);
    EXPECT_TRUE(menu[9].Visible);
    EXPECT_EQ(menu[9].Text, "1 /data/b.qmkf");
    EXPECT_TRUE(menu[10].Visible);
    EXPECT_EQ(menu[10].Text, "2 /data/a.qmkp");
    EXPECT_FALSE(menu[11].Visible);
    EXPECT_EQ(menu[11].Text, "");
    EXPECT_FALSE(menu[12].Visible);

    std::vector<TRecentFileMenuItem> shortMenu(10);
    list.ShowRecentFileStringsOnMenu(shortMenu, 9); // items it lacks are left out
    EXPECT_EQ(shortMenu[9].Text, "1 /data/b.qmkf");
    list.ShowRecentFileStringsOnMenu(shortMenu, 0);
    EXPECT_EQ(shortMenu[0].Text, "1 /data/b.qmkf");
}

TEST_F(RecentFileStrings, SavedListReadsBack) {
    TRecentFileStrings list("RecentFiles.txt", 4, 50);
    list.LoadFile();
    EXPECT_EQ(ReadFileText(ListFile()), "0\r\n"); // a missing file is created empty
    list.AddFileString("/data/a.qmkp");
    list.AddFileString("/donn\xC3\xA9"
                       "es/\xE8\xAE\xA1\xE7\xAE\x97.qmkf"); // not Windows-1252: kept as UTF-8
    list.SaveFile();

    TRecentFileStrings again("RecentFiles.txt", 4, 50);
    again.LoadFile();
    EXPECT_EQ(Entries(again), Entries(list));
    EXPECT_TRUE(dialogs_.Dialogs().empty());
}

// The system lets a file name hold almost anything, a line break included: every name reads
// back whole, and a name a line can hold as it is is written as it always was.
TEST_F(RecentFileStrings, EveryFileNameReadsBackWhole) {
    using namespace std::string_literals;
    const struct {
        std::string Name;
        bool Plain; // written as the line itself
    } names[] = {
        {"/data/line\nbreak.qmkp", false},
        {"/data/carriage\rreturn.qmkp", false},
        {"/data/crlf\r\n.qmkp", false},
        {"/data/tab\tand \"quotes\" and 'these'.qmkf", true},
        {"\"/data/starts with a quote.qmkd", false},
        {"/data/back\\slash \\x41.qmkl", true},
        {"/data/~|~ ~| |~.qmkp", true},
        {"/data/donn\xC3\xA9"
         "es \xE6\xB0\xB4 \xF0\x9F\x98\x80.qmkp",
         true},
        {"/data/lone \xED\xA0\x80 surrogate and \xFF.qmkp", false},
        {"/data/" + std::string(10000, 'x') + ".qmkp", true},
    };
    TRecentFileStrings list("RecentFiles.txt", 20, 50);
    list.LoadFile();
    for (const auto& name : names) {
        list.AddFileString(name.Name);
    }
    list.SaveFile();
    const std::string text = ReadFileText(ListFile());
    for (const auto& name : names) {
        EXPECT_EQ(text.find(name.Name + "\r\n") != std::string::npos, name.Plain)
            << testing::PrintToString(name.Name.substr(0, 60));
    }
    TRecentFileStrings again("RecentFiles.txt", 20, 50);
    again.LoadFile();
    EXPECT_TRUE(Entries(again) == Entries(list)); // the 10,000 characters not printed
    EXPECT_TRUE(again.GetFileString(1) == names[std::size(names) - 1].Name);
    EXPECT_TRUE(dialogs_.Dialogs().empty());
}

TEST_F(RecentFileStrings, StoredCountIsClampedAndMissingLinesAreEmpty) {
    struct Case {
        std::string content;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"2\r\n/a\r\n/b\r\n", {"/a", "/b"}},
        {"two\r\n/a\r\n", {}},
        {"", {}},
        {"2\r\n/a\r\n", {"/a", ""}},
        {"-3\r\n/a\r\n", {}},
        {"9\r\n/a\r\n/b\r\n/c\r\n/d\r\n/e\r\n", {"/a", "/b", "/c", "/d"}},
        {"99999999999999999999\r\n/a\r\n", {"/a", "", "", ""}},
        {" 1 \n/a\n", {"/a"}},
        {"2\r/a\r/b\r", {"/a", "/b"}}, // CR alone ends a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        WriteFileText(ListFile(), c.content);
        TRecentFileStrings list("RecentFiles.txt", 4, 50);
        list.AddFileString("/was here");
        list.LoadFile();
        EXPECT_EQ(Entries(list), c.expected);
    }
    EXPECT_TRUE(dialogs_.Dialogs().empty());
}

TEST_F(RecentFileStrings, FailuresWarnAndChangeNothingOnDisk) {
    TRecentFileStrings list("RecentFiles.txt", 4, 50);
    list.AddFileString("/kept.qmkp");

    // The list's file is a folder: it cannot be read.
    fs::create_directory(ListFile());
    dialogs_.Answer(mrOk, "Could not read the list of recent files:\r" + ListFile().string());
    list.LoadFile();
    EXPECT_EQ(list.RecentFileCount(), 0);
    fs::remove(ListFile());

    // No RecentFiles folder: a warning naming the data folder; the list stays as it was.
    list.AddFileString("/kept.qmkp");
    fs::remove(dir_ / "RecentFiles");
    EXPECT_FALSE(TRecentFileStrings::DoesRecentFilesFolderExist());
    dialogs_.Answer(mrOk, "Could not access the recent files folder");
    list.LoadFile();
    ASSERT_EQ(dialogs_.Dialogs().size(), 2u);
    EXPECT_EQ(dialogs_.Dialogs()[1].Text,
              "Could not access the recent files folder.\r\rPlease ensure a folder named "
              "\"RecentFiles\" exists in:\r" +
                  GetDataPath());
    EXPECT_EQ(dialogs_.Dialogs()[1].Type, mtWarning);
    EXPECT_EQ(Entries(list), std::vector<std::string>{"/kept.qmkp"});

    EXPECT_THROW(list.SaveFile(), qmk::platform::EInputOutputError);
}

// A list's file that cannot be read completely warns and is never written over.
TEST_F(RecentFileStrings, AFileReadIncompletelyIsNotWrittenOver) {
    const std::string damaged("2\r\n/a\0b\r\n/c\r\n", 13);
    WriteFileText(ListFile(), damaged);
    TRecentFileStrings list("RecentFiles.txt", 4, 50);
    // The message is about the list's file, not the folder.
    dialogs_.Answer(mrOk, "Could not read the list of recent files:\r" + ListFile().string() +
                              "\r\rIt holds what is not text (a NUL character");
    list.LoadFile();
    EXPECT_EQ(list.RecentFileCount(), 0);
    list.AddFileString("/new.qmkp");
    list.SaveFile();
    EXPECT_EQ(ReadFileText(ListFile()), damaged);
}
