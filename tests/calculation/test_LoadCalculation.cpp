/*
 * Checks that LoadCalculationSafely changes nothing on a failed load and takes a good file whole.
 * A saved gas calculation yields a truncated copy and a copy whose leading version digit is
 * raised; these and a missing file are each loaded into a calculation with its own entered state.
 * Stored fields are compared as saved bytes, before and after. Only the later-version file should
 * set the version flag and a message.
 */
#include "calculation/qmkLoadCalculation.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculation/qmkClassCalculation.h"
#include "support/qmkTestSupport.h"

using qmk::test::ReadFileBytes;
using qmk::test::TempDir;
using qmk::test::WriteFileBytes;

namespace {

// The stored fields of a calculation, as its file holds them.
std::vector<unsigned char> StoredBytes(const TCalculation& c, const TempDir& dir) {
    const auto file = dir / "stored.qmkp";
    // Comparing saved files covers only stored fields, so the file name, change mark and results
    // mode are checked separately below.
    c.SaveToFile(file.string());
    return ReadFileBytes(file);
}

} // namespace

TEST(LoadCalculation, AFailedLoadLeavesTheCalculationAsItWas) {
    TempDir dir;
    TCalculation other(CalculationFindPressure);
    other.Pipe.Length_m = 77.0;
    other.Fluid.SetToAir();
    other.PressureLossUnit = unt_Bar_A; // a gas's loss is no head of the fluid
    other.ResultsPressureLossUnit = unt_Bar_A;
    const std::string good = (dir / "good.qmkp").string();
    other.SaveToFile(good);
    const std::vector<unsigned char> bytes = ReadFileBytes(good);

    // Half of the saved bytes: the file exists but ends early.
    std::vector<unsigned char> truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    WriteFileBytes(dir / "truncated.qmkp", truncated);
    // The file opens with the program's version as UTF-16: its first digit made 9.
    std::vector<unsigned char> later = bytes;
    // Pattern is the first version character then '.', each followed by a zero high byte (UTF-16
    // little-endian).
    const std::vector<unsigned char> version = {static_cast<unsigned char>(ProgramVersion[0]), 0,
                                                '.', 0};
    const auto digit = std::search(later.begin(), later.end(), version.begin(), version.end());
    // Without a match the later file would equal the good one and the case would test nothing.
    ASSERT_NE(digit, later.end());
    *digit = '9';
    WriteFileBytes(dir / "later.qmkp", later);

    struct Case {
        const char* file;
        bool versionError;
    };
    // Missing and truncated files fail with an empty message; only the later version reports one.
    const Case cases[] = {{"missing.qmkp", false}, {"truncated.qmkp", false}, {"later.qmkp", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TCalculation target(CalculationFindPressure);
        target.Pipe.Length_m = 12.0;
        target.Pipe.Name = "what the user entered";
        target.UnitsSystem = UnitsSystemImperial;
        target.CurrentFilenameFullPath = "/home/user/line.qmkp";
        target.UpdatedSinceLoad = true;
        target.IsResultsMode = true;
        const std::vector<unsigned char> before = StoredBytes(target, dir);

        bool versionError = false;
        std::string message;
        EXPECT_FALSE(LoadCalculationSafely(target, (dir / c.file).string(), versionError, message));
        EXPECT_EQ(versionError, c.versionError);
        EXPECT_EQ(message.empty(), !c.versionError);
        EXPECT_EQ(StoredBytes(target, dir), before);
        EXPECT_EQ(target.CurrentFilenameFullPath, "/home/user/line.qmkp");
        EXPECT_TRUE(target.UpdatedSinceLoad);
        EXPECT_TRUE(target.IsResultsMode);
    }

    // A good file is taken whole; the file name and change mark stay the caller's.
    TCalculation target(CalculationFindPressure);
    target.CurrentFilenameFullPath = "/home/user/line.qmkp";
    // Starts true so the load must clear it.
    bool versionError = true;
    std::string message;
    EXPECT_TRUE(LoadCalculationSafely(target, good, versionError, message));
    EXPECT_FALSE(versionError);
    EXPECT_EQ(StoredBytes(target, dir), bytes);
    EXPECT_EQ(target.Pipe.Length_m, 77.0);
    EXPECT_EQ(target.CurrentFilenameFullPath, "/home/user/line.qmkp");
}
