#include "platform/qmkSafeFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/qmkTestSupport.h"

using qmk::platform::EInputOutputError;
using qmk::platform::SafeReplaceFile;
using qmk::test::ReadFileText;
using qmk::test::TempDir;
using qmk::test::WriteFileText;
namespace fs = std::filesystem;

namespace {

// Names in a folder, so a test sees a temporary file left behind.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The message of the save's failure; "no exception" when it did not fail.
std::string SaveError(const fs::path& file, const qmk::platform::SafeFileWriter& writer) {
    try {
        SafeReplaceFile(file, writer);
    } catch (const EInputOutputError& e) {
        return e.what();
    }
    return "no exception";
}

std::string SaveError(const fs::path& file, const std::string& content) {
    return SaveError(file, [&](std::ostream& out) { out << content; });
}

} // namespace

TEST(SafeFile, CreatesAndReplaces) {
    TempDir dir;
    const auto file = dir / "quenmark.cfg";
    SafeReplaceFile(file, std::string_view("first\0content", 13));
    EXPECT_EQ(ReadFileText(file), std::string("first\0content", 13));

    ::chmod(file.c_str(), 0640);
    SafeReplaceFile(file, [](std::ostream& out) { out << "second, from a writer"; });
    EXPECT_EQ(ReadFileText(file), "second, from a writer");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    SafeReplaceFile(file, "");
    EXPECT_EQ(ReadFileText(file), "");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"quenmark.cfg"});
}

TEST(SafeFile, LargeContentArrivesWhole) {
    TempDir dir;
    const auto file = dir / "big.bin";
    std::string content(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>(i * 7919 % 251);
    }
    // Small and large pieces mixed, through the buffer and around it.
    SafeReplaceFile(file, [&](std::ostream& out) {
        out.write(content.data(), 5);
        out.write(content.data() + 5, 1024 * 1024);
        out.write(content.data() + 5 + 1024 * 1024, content.size() - 5 - 1024 * 1024);
    });
    EXPECT_EQ(ReadFileText(file), content);
}

TEST(SafeFile, FailureMidwayKeepsTheOldFile) {
    TempDir dir;
    const auto file = dir / "pipes.qmpi";
    WriteFileText(file, "old content\r\n");

    // The writer throws after writing part of the new content: its exception reaches the caller.
    EXPECT_THROW(SafeReplaceFile(file,
                                 [](std::ostream& out) {
                                     out << std::string(200000, 'n');
                                     throw std::logic_error("writer failed");
                                 }),
                 std::logic_error);
    EXPECT_EQ(ReadFileText(file), "old content\r\n");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"pipes.qmpi"});

    // The writer leaves its stream failed.
    EXPECT_THROW(SafeReplaceFile(file,
                                 [](std::ostream& out) {
                                     out << "partial";
                                     out.setstate(std::ios::badbit);
                                 }),
                 EInputOutputError);
    EXPECT_EQ(ReadFileText(file), "old content\r\n");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"pipes.qmpi"});
}

TEST(SafeFile, SystemRefusalsRaiseAndLeaveNothingBehind) {
    TempDir dir;
    // A missing folder.
    try {
        SafeReplaceFile(dir / "missing" / "a.txt", "x");
        ADD_FAILURE() << "no exception";
    } catch (const EInputOutputError& e) {
        EXPECT_NE(std::string(e.what()).find("a.txt"), std::string::npos) << e.what();
    }
    // A folder in the target's place.
    fs::create_directory(dir / "taken");
    WriteFileText(dir / "taken" / "inside", "keep");
    EXPECT_THROW(SafeReplaceFile(dir / "taken", "x"), EInputOutputError);
    EXPECT_EQ(ReadFileText(dir / "taken" / "inside"), "keep");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"taken"});
}

// Unwritable for every user, the superuser included: a folder under a regular file, and a
// read-only file system where the test may mount one.
TEST(SafeFile, UnwritableFolderKeepsTheOldFile) {
    TempDir dir;
    WriteFileText(dir / "file", "a regular file");
    const std::string error = SaveError(dir / "file" / "sub" / "a.txt", "new");
    EXPECT_NE(error.find("a.txt\": Not a directory"), std::string::npos) << error;
    EXPECT_EQ(ReadFileText(dir / "file"), "a regular file");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"file"});

    fs::create_directory(dir / "ro");
    WriteFileText(dir / "ro" / "a.txt", "old");
    std::string whyNot;
    const auto failed = qmk::test::RunWithPrivateMount(
        dir / "ro", {qmk::test::PrivateMount::ReadOnlyBind}, whyNot, [&]() -> std::string {
            const std::string error = SaveError(dir / "ro" / "a.txt", "new");
            if (error.find("a.txt\"") == std::string::npos ||
                error.find("read-only") == std::string::npos) {
                return "message: " + error;
            }
            return ReadFileText(dir / "ro" / "a.txt") == "old" ? "" : "the old file changed";
        });
    EXPECT_EQ(Names(dir / "ro"), std::vector<std::string>{"a.txt"});
    if (!failed) {
        GTEST_SKIP() << "read-only file system not tested: " << whyNot;
    }
    EXPECT_EQ(*failed, "");
}

TEST(SafeFile, FullDiskKeepsTheOldFileAndSaysWhy) {
    TempDir dir;
    fs::create_directory(dir / "small");
    std::string whyNot;
    const auto failed = qmk::test::RunWithPrivateMount(
        dir / "small", {qmk::test::PrivateMount::SmallTmpfs, 64 * 1024}, whyNot,
        [&]() -> std::string {
            const auto file = dir / "small" / "fluids.qmli";
            WriteFileText(file, "old content");
            const std::string error = SaveError(file, std::string(200 * 1024, 'n'));
            if (error.find("fluids.qmli\"") == std::string::npos ||
                error.find("the disk is full") == std::string::npos) {
                return "message: " + error;
            }
            if (ReadFileText(file) != "old content") {
                return "the old file changed";
            }
            return Names(dir / "small") == std::vector<std::string>{"fluids.qmli"}
                       ? ""
                       : "a temporary file was left";
        });
    if (!failed) {
        GTEST_SKIP() << "a full file system not tested (an injected one is, below): " << whyNot;
    }
    EXPECT_EQ(*failed, "");
}

// The system refuses at each step in turn: the message names the file and the reason, the old
// file stays and no temporary is left.
TEST(SafeFile, InjectedRefusalsKeepTheOldFileAndSayWhy) {
    using qmk::platform::SafeFileStep;
    struct Case {
        SafeFileStep step;
        int error;
        const char* reason;
    };
    TempDir dir;
    const auto file = dir / "pipes.qmpi";
    WriteFileText(file, "old");
    for (const Case& c : {Case{SafeFileStep::CreateTemporary, EACCES, "no permission"},
                          Case{SafeFileStep::Write, ENOSPC, "the disk is full"},
                          Case{SafeFileStep::Flush, EIO, "Input/output error"},
                          Case{SafeFileStep::Rename, EROFS, "the file system is read-only"}}) {
        SCOPED_TRACE(c.reason);
        qmk::platform::ScopedSafeFileFault fault(c.step, c.error);
        // A writer of the stream primitives throws its own error when its stream fails; the
        // save's message, which says what and why, takes its place.
        const std::string error = SaveError(file, [](std::ostream& out) {
            out << std::string(100000, 'n');
            if (!out) {
                throw std::runtime_error("Stream write error");
            }
        });
        EXPECT_NE(error.find("\"" + file.string() + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(ReadFileText(file), "old");
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"pipes.qmpi"});
    }
}

TEST(SafeFile, ReadOnlyFileIsNotReplaced) {
    TempDir dir;
    const auto file = dir / "standard.qmli";
    WriteFileText(file, "old");
    ::chmod(file.c_str(), 0444);
    const std::string error = SaveError(file, "new");
    EXPECT_NE(error.find("standard.qmli\": the file is read-only"), std::string::npos) << error;
    EXPECT_EQ(ReadFileText(file), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"standard.qmli"});
}

TEST(SafeFile, ReplacedFileKeepsItsPermissionsOwnerAndGroup) {
    TempDir dir;
    const auto file = dir / "quenmark.cfg";
    WriteFileText(file, "old");
    ::chmod(file.c_str(), 0604);
    const bool superuser = ::geteuid() == 0;
    if (superuser) {
        ASSERT_EQ(::chown(file.c_str(), 4242, 4343), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    SafeReplaceFile(file, "new");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(ReadFileText(file), "new");
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (!superuser) {
        GTEST_SKIP() << "only the superuser may keep another user's ownership";
    }
}

TEST(SafeFile, LinksThatLeadNowhereAreRefusedAndKept) {
    TempDir dir;
    fs::create_symlink(dir / "missing.txt", dir / "dangling.txt");
    fs::create_symlink(dir / "loop-b.txt", dir / "loop-a.txt");
    fs::create_symlink(dir / "loop-a.txt", dir / "loop-b.txt");
    for (const char* name : {"dangling.txt", "loop-a.txt"}) {
        SCOPED_TRACE(name);
        const std::string error = SaveError(dir / name, "new");
        EXPECT_NE(error.find(std::string(name) + "\""), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a.txt"));
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{"dangling.txt", "loop-a.txt", "loop-b.txt"}));

    // A chain of links leads to the file replaced.
    WriteFileText(dir / "real.txt", "old");
    fs::create_symlink("real.txt", dir / "first.txt");
    fs::create_symlink(dir / "first.txt", dir / "second.txt");
    SafeReplaceFile(dir / "second.txt", "new");
    EXPECT_EQ(ReadFileText(dir / "real.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "first.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "second.txt"));
}

TEST(SafeFile, StaleTemporariesOfTheTargetAreRemoved) {
    TempDir dir;
    const auto file = dir / "a.txt";
    WriteFileText(file, "old");
    // Left by killed saves of this file; a live save's temporary; others' files.
    WriteFileText(dir / ".a.txt.tmp-0123abcd", "stale");
    WriteFileText(dir / ".a.txt.tmp-ffffffff", "stale");
    WriteFileText(dir / ".a.txt.tmp-live0000", "not a temporary name");
    WriteFileText(dir / ".b.txt.tmp-01234567", "another file's");
    WriteFileText(dir / ".a.txt.tmp-12345678", "live");
    const int live = ::open((dir / ".a.txt.tmp-12345678").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    SafeReplaceFile(file, "new");
    ::close(live);
    EXPECT_EQ(ReadFileText(file), "new");
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{".a.txt.tmp-12345678", ".a.txt.tmp-live0000",
                                        ".b.txt.tmp-01234567", "a.txt"}));
}

// A process killed at any point of a save leaves the old or the new file whole, and the next
// save leaves no temporary behind.
TEST(SafeFile, KilledSavesLeaveAWholeFile) {
    TempDir dir;
    const auto file = dir / "fluids.qmli";
    const std::string first(256 * 1024, '1');
    const std::string second(300 * 1024, '2');
    SafeReplaceFile(file, first);
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> delay_us(0, 4000);
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                try {
                    SafeReplaceFile(file, i % 2 == 0 ? second : first);
                } catch (...) {
                    ::_exit(1);
                }
            }
        }
        ::usleep(static_cast<useconds_t>(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed in round " << round;
        const std::string now = ReadFileText(file);
        ASSERT_TRUE(now == first || now == second) << "a torn file in round " << round;
    }
    SafeReplaceFile(file, first);
    EXPECT_EQ(ReadFileText(file), first);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"fluids.qmli"});
}

TEST(SafeFile, SymbolicLinkKeepsPointingAtTheReplacedFile) {
    TempDir dir;
    fs::create_directory(dir / "real");
    WriteFileText(dir / "real" / "data.txt", "old");
    fs::create_symlink(dir / "real" / "data.txt", dir / "link.txt");
    SafeReplaceFile(dir / "link.txt", "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ReadFileText(dir / "real" / "data.txt"), "new");
    EXPECT_EQ(Names(dir / "real"), std::vector<std::string>{"data.txt"});
}
