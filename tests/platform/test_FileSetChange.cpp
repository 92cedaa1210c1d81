#include "platform/qmkFileSetChange.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/qmkSafeFile.h"
#include "support/qmkTestSupport.h"

using qmk::platform::FileSetChangeStep;
using qmk::platform::RecoverFileSetChanges;
using qmk::platform::ScopedFileSetChangeKill;
using qmk::platform::TFileSetChange;
using qmk::platform::TFileSetRecovery;
using qmk::platform::TJournalFault;
using qmk::platform::TSimulatedKill;
using qmk::test::ReadFileText;
using qmk::test::TempDir;
using qmk::test::WriteFileText;
namespace fs = std::filesystem;

namespace {

using TFolder = std::map<std::string, std::string>; // every name in the folder, its content

// Every entry of a folder: a file's content (its size and hash when it is long), or what else
// stands there.
TFolder Contents(const fs::path& Folder) {
    TFolder listing;
    for (const auto& entry : fs::directory_iterator(Folder)) {
        const fs::file_status status = fs::symlink_status(entry.path());
        std::string& what = listing[entry.path().filename().string()];
        if (fs::is_symlink(status)) {
            what = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        } else if (fs::is_directory(status)) {
            what = "<folder>";
        } else if (fs::is_regular_file(status)) {
            what = ReadFileText(entry.path());
            if (what.size() > 1024) { // a failure shows it short
                what = "<" + std::to_string(what.size()) + " bytes, hash " +
                       std::to_string(std::hash<std::string>{}(what)) + ">";
            }
        } else {
            what = "<other>";
        }
    }
    return listing;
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
    const TFileSetRecovery recovery = RecoverFileSetChanges(folder_);
    EXPECT_TRUE(recovery.Changed.empty());
    EXPECT_TRUE(recovery.SetAside.empty());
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
    // A name that is no bare file name of the folder, or one the changes keep for themselves
    // and for the user, is refused, by the rule the recovery reads journals with.
    const std::vector<std::string> names = {"",
                                            ".",
                                            "..",
                                            "../a.txt",
                                            "/tmp/a.txt",
                                            "./a.txt",
                                            "sub/a.txt",
                                            "line\nbreak",
                                            std::string("nul\0", 4),
                                            std::string(256, 'n'),
                                            ".qmk-change-0123abcd.journal",
                                            ".qmk-change-0123abcd.journal.unreadable",
                                            ".a.txt.1.staged-0123abcd",
                                            "a.txt.unreadable",
                                            "a.txt.2.unreadable"};
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_FALSE(qmk::platform::IsFileSetChangeName(name));
        TFileSetChange change(folder_);
        EXPECT_THROW(change.Write(name, ""), qmk::platform::EInputOutputError);
        EXPECT_THROW(change.Remove(name), qmk::platform::EInputOutputError);
    }
    for (const char* name : {"...a.txt", ".qmk-change-0123abcd.journal.old", "a.unreadable.txt",
                             ".a.txt.1.staged-0123abcd.old"}) {
        EXPECT_TRUE(qmk::platform::IsFileSetChangeName(name)) << name;
    }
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

// Two names alike in their first 200 bytes (a material file and its sizes file of a long
// material name) or as long as a file name may be: each file gets its own content, also when
// the change completes at the next start.
TEST_F(FileSetChange, LongNamesAlikeInTheirFirstBytesKeepTheirOwnContent) {
    const std::string alike(220, 'x');
    const std::string longest(250, 'y');
    const TFolder after = {{alike + ".qmpi", "M2"},
                           {alike + ".qmpiu", "S2"},
                           {longest + ".qmpi", "L2"},
                           {longest.substr(1) + ".qmpiu", "K2"}};
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "completed at the next start" : "completed at once");
        TFolder before;
        for (const auto& [name, text] : after) {
            before[name] = "old";
        }
        SetContents(folder_, before);
        TFileSetChange change(folder_);
        for (const auto& [name, text] : after) {
            change.Write(name, text);
        }
        if (killed) {
            const ScopedFileSetChangeKill kill(FileSetChangeStep::ApplyStep);
            EXPECT_THROW(change.Commit(), TSimulatedKill);
            RecoverFileSetChanges(folder_);
        } else {
            change.Commit();
        }
        EXPECT_EQ(Contents(folder_), after);
    }
}

// The journals of the folder that were kept aside.
std::vector<std::string> KeptJournals(const fs::path& Folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".qmk-change-") && name.ends_with(".journal.unreadable")) {
            names.push_back(name);
        }
    }
    return names;
}

// A step the system refuses is tried once more; refused again, the change is kept aside at once
// (by the Commit or the start that met the refusal, also after a kill before the Commit could)
// with the new content it could not put in place, and never done later over what the user has
// made since. A refusal that has passed by the second try completes the change.
TEST_F(FileSetChange, AChangeRefusedTwiceIsKeptAsideAndNeverDoneOverWhatCameSince) {
    using TNames = std::vector<std::string>;
    struct Case {
        const char* What;
        std::optional<FileSetChangeStep> Kill; // where a kill stops the Commit; the next start
                                               // then meets the refusal
        bool Passing;                          // the obstacle is gone by the second try
        std::string Refused; // the file whose step is refused: a folder stands in its place
        TNames Changed;      // the files the change did change, when kept aside at the start
        int Waits;
    };
    const Case cases[] = {
        {"a removal refused by the Commit", {}, false, "b.txt", {}, 1},
        {"a rename refused at the start",
         FileSetChangeStep::ApplyStep,
         false,
         "a.txt",
         {"d.txt", "b.txt", "missing.txt"},
         1},
        {"a kill before the Commit keeps it aside",
         FileSetChangeStep::SetJournalAside,
         false,
         "b.txt",
         {"a.txt", "d.txt", "missing.txt"},
         2},
        {"a passing refusal at the Commit", {}, true, "b.txt", {}, 1},
        {"a passing refusal at the start", FileSetChangeStep::ApplyStep, true, "a.txt", {}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.What);
        SetContents(folder_, Before);
        const fs::path obstacle = folder_ / test.Refused;
        const auto block = [&obstacle] {
            fs::remove(obstacle);
            fs::create_directory(obstacle);
            WriteFileText(obstacle / "inside.txt", "I");
        };
        int waits = 0;
        const qmk::platform::ScopedFileSetChangeRetryWait wait([&] {
            ++waits;
            if (test.Passing) {
                fs::remove_all(obstacle);
            }
        });
        if (test.Kill != FileSetChangeStep::ApplyStep) {
            block();
        }
        TFileSetRecovery recovery;
        if (test.Kill) {
            {
                const ScopedFileSetChangeKill kill(*test.Kill);
                EXPECT_THROW(CommitTheChange(folder_), TSimulatedKill);
            }
            if (test.Kill == FileSetChangeStep::ApplyStep) {
                block();
            }
            recovery = RecoverFileSetChanges(folder_);
        } else if (test.Passing) {
            CommitTheChange(folder_);
        } else {
            try {
                CommitTheChange(folder_);
                ADD_FAILURE() << "the change was reported complete";
            } catch (const qmk::platform::EInputOutputError& error) {
                const std::string message = error.what();
                ASSERT_EQ(KeptJournals(folder_).size(), 1u);
                EXPECT_NE(message.find("\"" + test.Refused +
                                       "\" could not be changed, also when tried again (Is a "
                                       "directory). The other files are changed. The record of "
                                       "the change is kept as \"" +
                                       (folder_ / KeptJournals(folder_).front()).string() + "\"."),
                          std::string::npos)
                    << message;
            }
        }
        EXPECT_EQ(waits, test.Waits);
        if (test.Passing) {
            EXPECT_TRUE(recovery.SetAside.empty());
            EXPECT_EQ(Contents(folder_), After);
            continue;
        }
        // Kept aside with the staged file of the step refused; the other steps are done.
        const TNames kept = KeptJournals(folder_);
        ASSERT_EQ(kept.size(), 1u);
        const std::string id = kept.front().substr(12, 8);
        const TNames staged = test.Refused == "a.txt" ? TNames{".a.txt.1.staged-" + id} : TNames{};
        TFolder expected = After;
        expected[test.Refused] = "<folder>";
        expected[kept.front()] = Contents(folder_)[kept.front()];
        for (const std::string& name : staged) {
            expected[name] = "A2";
        }
        EXPECT_EQ(Contents(folder_), expected);
        if (test.Kill) {
            ASSERT_EQ(recovery.SetAside.size(), 1u);
            const qmk::platform::TSetAsideJournal& journal = recovery.SetAside.front();
            EXPECT_EQ(journal.Fault, TJournalFault::StepRefused);
            EXPECT_EQ(journal.Error, EISDIR);
            EXPECT_EQ(journal.Journal,
                      (folder_ / kept.front().substr(0, kept.front().size() - 11)).string());
            EXPECT_EQ(journal.KeptAs, (folder_ / kept.front()).string());
            EXPECT_EQ(journal.RefusedFiles, TNames{test.Refused});
            EXPECT_EQ(journal.ChangedFiles, test.Changed);
            EXPECT_EQ(journal.StagedFiles, staged);
        }
        // The obstacle goes and the user makes the files the change names anew: the next start
        // leaves them as the user made them.
        fs::remove_all(obstacle);
        for (const char* name : {"a.txt", "b.txt", "d.txt", "missing.txt"}) {
            WriteFileText(folder_ / name, std::string("mine ") + name);
        }
        expected = Contents(folder_);
        recovery = RecoverFileSetChanges(folder_);
        EXPECT_TRUE(recovery.SetAside.empty());
        EXPECT_TRUE(recovery.Changed.empty());
        EXPECT_EQ(Contents(folder_), expected);
    }
}

const std::string HostileJournal = ".qmk-change-0123abcd.journal";
const std::string HostileStaged = ".a.txt.1.staged-0123abcd";
const std::string JournalHeaderLine = "Quenmark file set change 1\n";
// A whole journal of the change: a.txt gets its staged content, b.txt goes.
const std::string SoundJournal =
    JournalHeaderLine + "W\n" + HostileStaged + "\na.txt\nR\nb.txt\nend\n";

// A journal that names what is no file of its own folder or cannot be read whole changes
// nothing anywhere: it is kept aside, its staged file stays, the recovery reports it once.
class HostileJournals : public FileSetChange {
protected:
    HostileJournals() {
        SetContents(folder_, Before);
        WriteFileText(folder_ / HostileStaged, "A2");
        fs::create_directory(outside_);
        WriteFileText(outside_ / "victim.txt", "V");
        WriteFileText(outside_ / "secret.txt", "S");
    }

    // Recovers and checks that nothing but the journal's name changed.
    void ExpectKeptAside(TJournalFault Fault) {
        const TFolder outsideBefore = Contents(outside_);
        TFolder expected = Contents(folder_);
        const std::string kept = HostileJournal + ".unreadable";
        expected[kept] = expected[HostileJournal];
        expected.erase(HostileJournal);

        const TFileSetRecovery recovery = RecoverFileSetChanges(folder_);
        EXPECT_EQ(Contents(outside_), outsideBefore);
        EXPECT_EQ(Contents(folder_), expected);
        EXPECT_TRUE(recovery.Changed.empty());
        ASSERT_EQ(recovery.SetAside.size(), 1u);
        const qmk::platform::TSetAsideJournal& journal = recovery.SetAside.front();
        EXPECT_EQ(journal.Fault, Fault);
        EXPECT_EQ(journal.Journal, (folder_ / HostileJournal).string());
        EXPECT_EQ(journal.KeptAs, (folder_ / kept).string());
        EXPECT_EQ(journal.StagedFiles, std::vector<std::string>{HostileStaged});

        // The next start finds nothing to do and keeps the staged file beside the journal.
        EXPECT_TRUE(RecoverFileSetChanges(folder_).SetAside.empty());
        EXPECT_EQ(Contents(folder_), expected);
        EXPECT_EQ(Contents(outside_), outsideBefore);
    }

    fs::path outside_ = dir_.path() / "outside";
};

TEST_F(HostileJournals, NamesOutsideTheFolderOrOfNoStagedFileOfTheChangeChangeNothing) {
    const std::string out = outside_.string();
    struct Case {
        const char* What;
        std::string Steps; // between the header and "end"
    };
    const Case cases[] = {
        {"an absolute name written", "W\n" + HostileStaged + "\n" + out + "/victim.txt\n"},
        {"an absolute name removed", "R\n" + out + "/victim.txt\n"},
        {"an absolute staged name", "W\n" + out + "/secret.txt\na.txt\n"},
        {"a ../ name removed", "R\n../outside/victim.txt\n"},
        {"a ../ staged name", "W\n../outside/secret.txt\na.txt\n"},
        {"a ../ name written", "W\n" + HostileStaged + "\n../outside/victim.txt\n"},
        {"an empty name", "R\n\n"},
        {"the folder itself", "R\n.\n"},
        {"the folder above", "R\n..\n"},
        {"a name with a /", "R\n./b.txt\n"},
        {"a name longer than any file name", "R\n" + std::string(256, 'n') + "\n"},
        {"a staged name without the id", "W\nc.txt\na.txt\n"},
        {"a staged name of another change", "W\n.c.txt.1.staged-89abcdef\na.txt\n"},
        {"a bad name after a sound step", "R\nb.txt\nR\n/" + out + "/victim.txt\n"},
        {"its own journal removed", "R\n" + HostileJournal + "\n"},
        {"another journal removed", "R\n.qmk-change-fedcba98.journal\n"},
        {"a journal kept aside removed", "R\n.qmk-change-89abcdef.journal.unreadable\n"},
        {"a staged file of another change removed", "R\n.c.txt.1.staged-89abcdef\n"},
        {"a staged file of another change written over",
         "W\n" + HostileStaged + "\n.c.txt.1.staged-89abcdef\n"},
        {"a copy kept aside removed", "R\nb.txt.unreadable\n"},
        {"a copy kept aside written", "W\n" + HostileStaged + "\nb.txt.2.unreadable\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.What);
        SetContents(folder_, Before);
        WriteFileText(folder_ / HostileStaged, "A2");
        // A staged file of another change, which stays beside that change's journal kept aside,
        // and a copy of b.txt kept aside.
        WriteFileText(folder_ / ".c.txt.1.staged-89abcdef", "C2");
        WriteFileText(folder_ / ".qmk-change-89abcdef.journal.unreadable", "");
        WriteFileText(folder_ / "b.txt.unreadable", "B0");
        WriteFileText(folder_ / HostileJournal, JournalHeaderLine + test.Steps + "end\n");
        ExpectKeptAside(TJournalFault::ForeignName);
    }
}

TEST_F(HostileJournals, JournalsThatAreNotWholeChangeNothing) {
    std::mt19937 random(7);
    std::string bytes(4096, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    struct Case {
        const char* What;
        std::string Text;
        TJournalFault Fault;
    };
    const Case cases[] = {
        {"cut before its end", SoundJournal.substr(0, SoundJournal.size() - 4),
         TJournalFault::NotAJournal},
        {"cut in a name", SoundJournal.substr(0, JournalHeaderLine.size() + 10),
         TJournalFault::NotAJournal},
        {"another header", "Quenmark file set change 2\nend\n", TJournalFault::NotAJournal},
        {"an unknown step", JournalHeaderLine + "X\nb.txt\nend\n", TJournalFault::NotAJournal},
        {"random bytes", bytes, TJournalFault::NotAJournal},
        {"empty", "", TJournalFault::NotAJournal},
        {"larger than any journal", std::string(qmk::platform::MaxJournalBytes + 1, '\n'),
         TJournalFault::TooLarge},
        {"a sound journal grown past the bound",
         SoundJournal + std::string(qmk::platform::MaxJournalBytes, '#'), TJournalFault::TooLarge},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.What);
        SetContents(folder_, Before);
        WriteFileText(folder_ / HostileStaged, "A2");
        WriteFileText(folder_ / HostileJournal, test.Text);
        ExpectKeptAside(test.Fault);
    }
}

TEST_F(HostileJournals, WhatStandsInAJournalsOrAStagedFilesPlaceIsNeverFollowed) {
    // A link in the journal's place, to a sound journal outside.
    WriteFileText(outside_ / "journal", SoundJournal);
    fs::create_symlink(outside_ / "journal", folder_ / HostileJournal);
    ExpectKeptAside(TJournalFault::NotAFile);

    // A folder, and a named pipe (which a reader that waits for a writer would hang on).
    SetContents(folder_, Before);
    WriteFileText(folder_ / HostileStaged, "A2");
    fs::create_directory(folder_ / HostileJournal);
    WriteFileText(folder_ / HostileJournal / "inside", SoundJournal);
    ExpectKeptAside(TJournalFault::NotAFile);
    SetContents(folder_, Before);
    WriteFileText(folder_ / HostileStaged, "A2");
    ASSERT_EQ(::mkfifo((folder_ / HostileJournal).c_str(), 0600), 0);
    ExpectKeptAside(TJournalFault::NotAFile);

    // A sound journal whose staged file is a link to a file outside: a.txt would take its bytes.
    SetContents(folder_, Before);
    fs::create_symlink(outside_ / "secret.txt", folder_ / HostileStaged);
    WriteFileText(folder_ / HostileJournal, SoundJournal);
    ExpectKeptAside(TJournalFault::ForeignName);
}

TEST_F(HostileJournals, AJournalTheSystemRefusesToReadIsKeptAside) {
    WriteFileText(folder_ / HostileJournal, SoundJournal);
    fs::permissions(folder_ / HostileJournal, fs::perms::none);
    std::string whyNot;
    const std::optional<std::string> answer =
        qmk::test::RunBoundByPermissions(whyNot, [this]() -> std::string {
            const TFileSetRecovery recovery = RecoverFileSetChanges(folder_);
            if (recovery.SetAside.size() != 1) {
                return "not kept aside";
            }
            const qmk::platform::TSetAsideJournal& journal = recovery.SetAside.front();
            return journal.Fault == TJournalFault::Unreadable && journal.Error == EACCES &&
                           journal.KeptAs == (folder_ / (HostileJournal + ".unreadable")).string()
                       ? ""
                       : "not reported as refused";
        });
    if (!answer) {
        GTEST_SKIP() << "file permissions cannot be made to bind here: " << whyNot;
    }
    EXPECT_EQ(*answer, "");
    fs::permissions(folder_ / (HostileJournal + ".unreadable"), fs::perms::owner_read);
    TFolder expected = Before;
    expected[HostileStaged] = "A2";
    expected[HostileJournal + ".unreadable"] = SoundJournal;
    EXPECT_EQ(Contents(folder_), expected);
}

// A sound journal of the same change is still completed: the checks refuse only what a Commit
// never writes.
TEST_F(HostileJournals, ASoundJournalIsCompleted) {
    WriteFileText(folder_ / HostileJournal, SoundJournal);
    const TFileSetRecovery recovery = RecoverFileSetChanges(folder_);
    EXPECT_TRUE(recovery.SetAside.empty());
    EXPECT_EQ(recovery.Changed, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Contents(folder_), (TFolder{{"a.txt", "A2"}, {"c.txt", "C1"}}));
}

} // namespace
