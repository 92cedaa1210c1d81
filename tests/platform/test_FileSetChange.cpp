#include "platform/qmkFileSetChange.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/qmkSafeFile.h"
#include "support/qmkTestSupport.h"

using qmk::platform::FileSetChangeStep;
using qmk::platform::RecoverFileSetChanges;
using qmk::platform::ScopedFileSetChangeKill;
using qmk::platform::TFileSetChange;
using qmk::platform::TSimulatedKill;
using qmk::test::ReadFileText;
using qmk::test::TempDir;
using qmk::test::WriteFileText;
namespace fs = std::filesystem;

namespace {

using TFolder = std::map<std::string, std::string>; // every name in the folder, its content

TFolder Contents(const fs::path& Folder) {
    TFolder contents;
    for (const auto& entry : fs::directory_iterator(Folder)) {
        contents[entry.path().filename().string()] = ReadFileText(entry.path());
    }
    return contents;
}

void SetContents(const fs::path& Folder, const TFolder& Contents) {
    fs::remove_all(Folder);
    fs::create_directory(Folder);
    for (const auto& [name, text] : Contents) {
        WriteFileText(Folder / name, text);
    }
}

const TFolder Before = {{"a.txt", "A1"}, {"b.txt", "B1"}, {"c.txt", "C1"}};
const TFolder After = {{"a.txt", "A2"}, {"c.txt", "C1"}, {"d.txt", "D2"}};

// Writes a.txt anew, creates d.txt, removes b.txt and a file that is not there.
void CommitTheChange(const fs::path& Folder) {
    TFileSetChange change(Folder);
    change.Write("a.txt", "A2");
    change.Write("d.txt", "D2");
    change.Remove("b.txt");
    change.Remove("missing.txt");
    change.Commit();
}

class FileSetChange : public ::testing::Test {
protected:
    TempDir dir_;
    fs::path folder_ = dir_.path() / "PipeTables";
};

TEST_F(FileSetChange, ACommitMakesEveryChangeAndLeavesNothingElse) {
    SetContents(folder_, Before);
    CommitTheChange(folder_);
    EXPECT_EQ(Contents(folder_), After);
    EXPECT_TRUE(RecoverFileSetChanges(folder_).empty());
    EXPECT_EQ(Contents(folder_), After);
}

// A kill at any point of a commit: the next start finds every file as it was or every file as
// changed, and no staged file, journal or temporary behind.
TEST_F(FileSetChange, AKillAtAnyPointEndsAllOrNothingAtTheNextStart) {
    struct Case {
        FileSetChangeStep Step;
        int Occurrence;
        bool Done; // the change was made
    };
    const Case cases[] = {
        {FileSetChangeStep::StageFile, 1, false},    {FileSetChangeStep::StageFile, 2, false},
        {FileSetChangeStep::WriteJournal, 1, false}, {FileSetChangeStep::ApplyStep, 1, true},
        {FileSetChangeStep::ApplyStep, 2, true},     {FileSetChangeStep::ApplyStep, 3, true},
        {FileSetChangeStep::ApplyStep, 4, true},     {FileSetChangeStep::RemoveJournal, 1, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << "step " << static_cast<int>(test.Step) << " #" << test.Occurrence);
        SetContents(folder_, Before);
        {
            const ScopedFileSetChangeKill kill(test.Step, test.Occurrence);
            EXPECT_THROW(CommitTheChange(folder_), TSimulatedKill);
        }
        if (test.Step != FileSetChangeStep::StageFile || test.Occurrence != 1) {
            EXPECT_NE(Contents(folder_), Before); // something was left to put right
        }
        RecoverFileSetChanges(folder_);
        EXPECT_EQ(Contents(folder_), test.Done ? After : Before);
        RecoverFileSetChanges(folder_); // a second start changes nothing
        EXPECT_EQ(Contents(folder_), test.Done ? After : Before);
    }
}

TEST_F(FileSetChange, AFailureBeforeTheJournalChangesNothing) {
    SetContents(folder_, Before);
    {
        const qmk::platform::ScopedSafeFileFault full(qmk::platform::SafeFileStep::Write, ENOSPC);
        EXPECT_THROW(CommitTheChange(folder_), qmk::platform::EInputOutputError);
    }
    EXPECT_EQ(Contents(folder_), Before);
    // A file that nobody may write is not replaced, and a name that is no file name is refused.
    fs::permissions(folder_ / "a.txt", fs::perms::owner_read);
    EXPECT_THROW(CommitTheChange(folder_), qmk::platform::EInputOutputError);
    fs::permissions(folder_ / "a.txt", fs::perms::owner_all);
    EXPECT_EQ(Contents(folder_), Before);
    TFileSetChange change(folder_);
    EXPECT_THROW(change.Write("../a.txt", ""), qmk::platform::EInputOutputError);
    EXPECT_THROW(change.Remove("line\nbreak"), qmk::platform::EInputOutputError);
}

// What a kill inside the safe-replace routine leaves of a staged file or a journal goes at the
// next start; other hidden files and the temporaries of the files themselves are not touched.
TEST_F(FileSetChange, TemporariesOfStagedFilesAndJournalsLeftByAKillGo) {
    TFolder left = Before;
    left["..a.txt.staged-0123abcd.tmp-89abcdef"] = "A";
    left["..qmk-change-0123abcd.journal.tmp-00000000"] = "J";
    left[".a.txt.staged-0123abcd"] = "A2";
    SetContents(folder_, left);
    TFolder kept = Before;
    kept[".a.txt.tmp-0123abcd"] = "the safe-replace routine's own";
    kept[".hidden"] = "a user's";
    for (const auto& [name, text] : kept) {
        WriteFileText(folder_ / name, text);
    }
    RecoverFileSetChanges(folder_);
    EXPECT_EQ(Contents(folder_), kept);
}

} // namespace
