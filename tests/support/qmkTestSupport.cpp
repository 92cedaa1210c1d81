#include "support/qmkTestSupport.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qmk::test {

TemporaryHome::TemporaryHome() {
    for (const auto& [name, sub] : {std::pair{"HOME", "home"},
                                    {"XDG_CONFIG_HOME", "home/.config"},
                                    {"XDG_DATA_HOME", "home/.local/share"},
                                    {"XDG_RUNTIME_DIR", "runtime"}}) {
        const std::filesystem::path folder = dir_ / sub;
        std::filesystem::create_directories(folder);
        // (Qt insists that the runtime folder is the user's alone.)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        ::setenv(name, folder.c_str(), 1);
    }
}

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("qmk-test-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("TempDir: cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string ReadFileText(const std::filesystem::path& file) {
    auto bytes = ReadFileBytes(file);
    return {bytes.begin(), bytes.end()};
}

void WriteFileText(const std::filesystem::path& file, const std::string& text) {
    WriteFileBytes(file, {text.begin(), text.end()});
}

std::filesystem::path FixturesDir() {
    return QMK_FIXTURES_DIR;
}
std::filesystem::path DataDir() {
    return QMK_DATA_DIR;
}

namespace {

bool WriteSmallFile(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// In the child: a mount namespace of its own, where this process may mount. Empty when it got
// one, else why not.
std::string EnterPrivateMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return std::string("no mount namespace of its own: ") + std::strerror(errno);
        }
        WriteSmallFile("/proc/self/setgroups", "deny");
        if (!WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return "no user mapping in a user namespace";
        }
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("mounts cannot be made private: ") + std::strerror(errno);
    }
    return {};
}

std::string Mount(const std::filesystem::path& folder, PrivateMount mount) {
    if (mount.kind == PrivateMount::SmallTmpfs) {
        const std::string options = "size=" + std::to_string(mount.tmpfsBytes);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return std::string("no tmpfs may be mounted: ") + std::strerror(errno);
        }
        return {};
    }
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        return std::string("no read-only bind may be mounted: ") + std::strerror(errno);
    }
    return {};
}

// In the child: drops the capabilities that override file permissions (a superuser's). Empty
// when they are gone, else why not.
std::string DropPermissionOverrides() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) {
        return std::string("the capabilities cannot be read: ") + std::strerror(errno);
    }
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        data[0].effective &= ~(1u << capability);
        data[0].permitted &= ~(1u << capability);
    }
    if (::syscall(SYS_capset, &header, data) != 0) {
        return std::string("the capabilities cannot be dropped: ") + std::strerror(errno);
    }
    return {};
}

// Runs `enter` in a child process, then `body` there when `enter` answered empty; what the
// public runners below return.
std::optional<std::string> RunInChild(const std::function<std::string()>& enter,
                                      std::string& whyNot,
                                      const std::function<std::string()>& body) {
    constexpr int NotPermitted = 77;
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        throw std::runtime_error("RunInChild: no pipe");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("RunInChild: no child");
    }
    if (child == 0) {
        ::close(channel[0]);
        std::string answer = enter();
        int status = NotPermitted;
        if (answer.empty()) {
            status = 0;
            try {
                answer = body();
            } catch (const std::exception& e) {
                answer = std::string("escaped: ") + e.what();
            }
        }
        [[maybe_unused]] const auto written = ::write(channel[1], answer.data(), answer.size());
        ::_exit(status); // no destructors of the parent's objects in the child
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == NotPermitted) {
        whyNot = answer;
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the child ended abnormally (status " + std::to_string(status) + "): " + answer;
    }
    return answer;
}

} // namespace

std::optional<std::string> RunWithPrivateMount(const std::filesystem::path& folder,
                                               PrivateMount mount, std::string& whyNot,
                                               const std::function<std::string()>& body) {
    return RunInChild(
        [&] {
            const std::string answer = EnterPrivateMountNamespace();
            return answer.empty() ? Mount(folder, mount) : answer;
        },
        whyNot, body);
}

std::optional<std::string> RunBoundByPermissions(std::string& whyNot,
                                                 const std::function<std::string()>& body) {
    return RunInChild(DropPermissionOverrides, whyNot, body);
}

} // namespace qmk::test
