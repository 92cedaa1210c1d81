// Helpers shared by the test programs.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qmk::test {

// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The home of a test program: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR name
// folders of a temporary folder while the object lives (the test mains make one before anything
// else), so that no test, and nothing Qt keeps for it, writes into the real home.
class TemporaryHome {
public:
    TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    TempDir dir_;
};

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);
std::string ReadFileText(const std::filesystem::path& file);
void WriteFileText(const std::filesystem::path& file, const std::string& text);

// Folders of the source tree: the test fixtures and the shipped standard databases.
std::filesystem::path FixturesDir();
std::filesystem::path DataDir();

// A file system a test mounts for itself at an existing folder: a tmpfs of a few bytes (a full
// disk), or the folder bound onto itself read-only (a read-only file system).
struct PrivateMount {
    enum Kind { SmallTmpfs, ReadOnlyBind } kind;
    std::size_t tmpfsBytes = 64 * 1024;
};
// Runs `body` in a child process that sees `mount` at `folder`, in a mount namespace of its own
// (of a user namespace of its own where the process may not mount otherwise), so nothing outside
// the child ever sees it. Returns body's answer (empty: passed, else what failed); nullopt, with
// the reason in `whyNot`, when the system permits no such mount (a sandbox), so the test skips.
// The body runs in the child: it must report through its answer, not through test assertions.
std::optional<std::string> RunWithPrivateMount(const std::filesystem::path& folder,
                                               PrivateMount mount, std::string& whyNot,
                                               const std::function<std::string()>& body);

// Runs `body` in a child process on which file permissions bind even when the tests run as the
// superuser (the child drops the capabilities that override them). Returns as
// RunWithPrivateMount does: nullopt, with the reason in `whyNot`, when they cannot be dropped.
std::optional<std::string> RunBoundByPermissions(std::string& whyNot,
                                                 const std::function<std::string()>& body);

} // namespace qmk::test
