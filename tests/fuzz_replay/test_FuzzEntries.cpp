// Replays every input kept in tests/fixtures/fuzz/<target>/ through the entry function of that
// fuzz target: each is an input a fuzzer once found to crash, hang, leak or break a rule of a
// reader, kept so that the fault stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/qmkFuzzEntries.h"
#include "support/qmkTestSupport.h"

namespace qmk::fuzz {
// Test names and messages show the target's name.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
    *out << target.Name;
}
} // namespace qmk::fuzz

namespace {

namespace fs = std::filesystem;
using qmk::fuzz::FuzzTarget;

[[noreturn]] void ThrowFailure(const std::string& what) {
    throw qmk::fuzz::FuzzCheckFailure(what);
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {
protected:
    void SetUp() override { previous_ = qmk::fuzz::SetFuzzFailureHandler(ThrowFailure); }
    void TearDown() override { qmk::fuzz::SetFuzzFailureHandler(previous_); }

    static void Replay(const FuzzTarget& target, const std::vector<unsigned char>& bytes,
                       const std::string& name) {
        try {
            target.Entry(bytes.data(), bytes.size());
        } catch (const qmk::fuzz::FuzzCheckFailure& failure) {
            ADD_FAILURE() << target.Name << " / " << name << ": " << failure.what();
        } catch (const std::exception& error) {
            ADD_FAILURE() << target.Name << " / " << name << ": escaped " << error.what();
        }
    }

private:
    qmk::fuzz::FuzzFailureHandler previous_ = nullptr;
};

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST_P(FuzzReplay, KeptInputsPassTheChecks) {
    const FuzzTarget& target = GetParam();
    const std::vector<fs::path> files = FilesIn(qmk::test::FixturesDir() / "fuzz" / target.Name);
    EXPECT_FALSE(files.empty()) << "keep at least one input of " << target.Name
                                << ", so that its replay replays something";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        Replay(target, qmk::test::ReadFileBytes(file), file.filename().string());
    }
}

TEST_P(FuzzReplay, EmptyAndTinyInputsPassTheChecks) {
    const FuzzTarget& target = GetParam();
    Replay(target, {}, "empty input");
    for (unsigned char first = 0; first < 255; ++first) {
        Replay(target, {first}, "one byte");
        Replay(target, {first, 0xFF, 0xFF, 0xFF, 0xFF}, "a byte and a count of -1");
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::ValuesIn(qmk::fuzz::FuzzTargets().begin(),
                                             qmk::fuzz::FuzzTargets().end()),
                         [](const auto& info) { return std::string(info.param.Name); });

// A folder of kept inputs whose name is no target's would never be replayed.
TEST(FuzzReplayFolders, EveryFolderNamesATarget) {
    for (const auto& entry : fs::directory_iterator(qmk::test::FixturesDir() / "fuzz")) {
        if (entry.is_directory()) {
            EXPECT_NE(qmk::fuzz::FindFuzzTarget(entry.path().filename().string()), nullptr)
                << entry.path();
        }
    }
}

} // namespace
