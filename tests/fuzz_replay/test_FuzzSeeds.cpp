// The seed writer of `make fuzz` (fuzz/qmkFuzzSeeds.cpp) run over the shipped data and test
// fixtures, as fuzz/run-fuzzers.sh runs it before any target: it must end well, give every
// target something to start from, and each seed must pass its own target's checks (a seed that
// does not is a finding before the fuzzing has begun).
#include <gtest/gtest.h>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fuzz/qmkFuzzEntries.h"
#include "support/qmkTestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the program with its arguments; its wait status (-1 when it could not be started).
int RunToEnd(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return status;
}

[[noreturn]] void ThrowSeedCheckFailure(const std::string& what) {
    throw qmk::fuzz::FuzzCheckFailure(what);
}

TEST(FuzzSeeds, TheSeedWriterReadsTheShippedDataAndEverySeedPassesItsTargetsChecks) {
    qmk::test::TempDir output;
    const int status = RunToEnd({QMK_FUZZ_SEEDS, QMK_SOURCE_DIR, (output / "seeds").string()});
    ASSERT_TRUE(WIFEXITED(status))
        << "the seed writer ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::map<std::string, std::vector<fs::path>> seeds;
    for (const auto& entry : fs::recursive_directory_iterator(output / "seeds")) {
        if (entry.is_regular_file()) {
            seeds[entry.path().parent_path().filename().string()].push_back(entry.path());
        } else {
            // One folder per target, and no scratch folder left behind.
            EXPECT_TRUE(entry.is_directory() && entry.path().parent_path() == output / "seeds" &&
                        qmk::fuzz::FindFuzzTarget(entry.path().filename().string()) != nullptr)
                << entry.path();
        }
    }
    const qmk::fuzz::FuzzFailureHandler previous =
        qmk::fuzz::SetFuzzFailureHandler(ThrowSeedCheckFailure);
    for (const qmk::fuzz::FuzzTarget& target : qmk::fuzz::FuzzTargets()) {
        SCOPED_TRACE(target.Name);
        std::vector<fs::path>& files = seeds[target.Name];
        EXPECT_FALSE(files.empty()) << "no seed for " << target.Name;
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::vector<unsigned char> bytes = qmk::test::ReadFileBytes(file);
            try {
                target.Entry(bytes.data(), bytes.size());
            } catch (const std::exception& error) {
                ADD_FAILURE() << file.filename().string() << ": " << error.what();
            }
        }
    }
    qmk::fuzz::SetFuzzFailureHandler(previous);
}

} // namespace
