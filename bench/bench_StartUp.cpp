// From process start to the main window shown, and the resident memory then. Each repetition
// starts this program anew as a child (so that nothing is warm in the process), which runs the
// program's own start (the main block's routine, the guard against a second copy and the
// start-up splash included) on an installation laid out as `cmake --install` lays it out, for a
// user who has used the program before (the standard databases in the user's data folder, the
// automatic saves and configuration of a first session), and reports once the main window's
// first frame is drawn; the time is taken by the parent, from just before the child is spawned
// to its report. An empty Qt Widgets window started the same way in the same run, reporting on
// its first frame the same way, is the yardstick: the ratio of the medians is the program's
// start against Qt's. A second yardstick is a window of plain Qt controls in the numbers the
// main window shows in its first frame (its captions, edits, unit boxes, buttons and result
// rows in four scrolling columns, in the program's style and font, with no data and no code of
// the program): what Qt alone takes to show such a window. The three are started in turn, one
// of each per round, so that a change in the machine's load falls on all.
//
//   bench_StartUp [benchmark flags]       the medians of 15 starts of each (offscreen on a
//                                         1920x1080 screen unless QT_QPA_PLATFORM says
//                                         otherwise)
//
// The screen matters: on the offscreen platform's own 800x600 screen the window starts with three
// of its four columns collapsed to strips, which is not what a user on a desktop screen sees.
#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "platform/qt/qmkQtFonts.h"
#include "platform/qt/qmkQtStyle.h"
#include "platform/qmkScriptedDialogs.h"
#include "ui/main/qmkCalculationPanel.h"
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkProgramStart.h"
#include "ui/main/qmkProgramWindows.h"
#include "ui/windows/qmkFormFittingManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The program's start, reporting at the main window's first frame.
constexpr const char* ChildFlag = "--start-up-child";
// The reference: an empty Qt Widgets window started the same way.
constexpr const char* EmptyChildFlag = "--empty-window-child";
// The second reference: a window of plain Qt controls like the main window's first frame.
constexpr const char* PlainChildFlag = "--plain-window-child";
// The program's start, then 100 calculations through the Calculate button.
constexpr const char* CalculationsChildFlag = "--hundred-calculations-child";
// A first session: the program started and closed, which leaves the user's data folder filled,
// the automatic saves and the configuration written.
constexpr const char* FirstSessionFlag = "--first-session-child";

// VmRSS of this process in kilobytes.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

void Report(long kilobytes) {
    std::printf("%ld\n", kilobytes);
    std::fflush(stdout);
}

// 100 calculations of a water line through the Calculate button; 0 when every one gave results.
int HundredCalculations(TFormMain& form) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = *::Calculations[kind];
    c.Pipe.Length_m = 100;
    c.SetAllFlowRateValues(0.01, unt_m3_sec, VolumeFlow);
    form.GoToCalculation(kind, true);
    form.PopulateFormCalculationInputs(kind, true);
    for (int i = 0; i < 100; ++i) {
        form.CalculationPanel(kind).CalculateButton->click();
        if (!c.IsResultsMode) {
            return 4;
        }
        form.ShowHideResults(kind, false, false);
        QApplication::processEvents();
    }
    return 0;
}

// The child: the program's start in the given program folder, "<kB>\n" on stdout at the first
// frame, then (Calculations) 100 calculations and "<kB after>\n". The child ends there: what
// the parent times is over, and the end of a session is no part of the start.
int RunChild(int argc, char** argv, const std::string& programFolder, const char* flag) {
    const qmk::ScopedProgramFolder folder(programFolder);
    qmk::platform::ScriptedDialogService dialogs;
    dialogs.AnswerUnscriptedWithDefaultButton(true);
    qmk::ui::TProgramStartOptions options;
    options.Dialogs = &dialogs;
    const std::string mode = flag;
    options.MainWindowShown = [&](TFormMain& form) {
        if (mode == FirstSessionFlag) {
            Settings->QuitConfirmation = false;
            // The close saves; the start-up splash, which may still be fading, is not waited for.
            form.close();
            QCoreApplication::exit(0);
            return;
        }
        int code = 0;
        if (mode == CalculationsChildFlag) {
            // After start: the other windows too, which the program makes after the first frame.
            for (int i = 0; i < 10 && FormFittingManager == nullptr; ++i) {
                QCoreApplication::processEvents();
            }
            Report(ResidentKilobytes());
            code = FormFittingManager == nullptr ? 5 : HundredCalculations(form);
            Report(ResidentKilobytes());
        } else {
            Report(ResidentKilobytes());
        }
        // Every database loaded (nothing queued for after the launch) and no dialog shown.
        if (code == 0 && !(dialogs.Dialogs().empty() && AfterLaunchMessages.empty())) {
            code = 3;
        }
        std::_Exit(code);
    };
    return qmk::ui::RunProgram(argc, argv, options);
}

// A reference child's end: the window shown, "<kB>\n" on stdout at its first frame, then the
// process ends.
int ShowAndReportAtFirstFrame(QWidget& window) {
    qmk::ui::CallWhenFirstShown(window, [] {
        Report(ResidentKilobytes());
        std::_Exit(EXIT_SUCCESS);
    });
    window.show();
    return QApplication::exec();
}

// The reference child: a QApplication and an empty QWidget shown, then "<kB>\n" on stdout.
int RunEmptyChild(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(640, 480);
    return ShowAndReportAtFirstFrame(window);
}

// The second reference child: a window of plain Qt controls in the numbers the main window shows
// in its first frame on a 1920x1080 screen (counted there by class: 157 labels, 26 edits with a
// clear button, 27 unit boxes, 27 buttons, 16 tool buttons, 118 row widgets, a menu bar), in the
// program's style and font, shown; then "<kB>\n" on stdout.
int RunPlainChild(int argc, char** argv) {
    QApplication application(argc, argv);
    qmk::platform::UseProgramStyle();
    qmk::platform::UseProportionalSansSerifFont();
    QWidget window;
    window.resize(1900, 1000);
    auto* top = new QVBoxLayout(&window);
    auto* menus = new QMenuBar(&window);
    top->setMenuBar(menus);
    for (const char* menu : {"File", "Edit", "Calculation", "Databases", "Options", "Help"}) {
        menus->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Item"));
    }
    auto* tools = new QHBoxLayout;
    top->addLayout(tools);
    for (int i = 0; i < 16; ++i) {
        auto* tool = new QToolButton;
        tool->setText(QString::number(i));
        tools->addWidget(tool);
    }
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    const QStringList units{QStringLiteral("m³/sec"), QStringLiteral("l/sec"),
                            QStringLiteral("m³/hr"), QStringLiteral("US gpm")};
    for (int c = 0; c < 4; ++c) {
        auto* scroll = new QScrollArea;
        auto* column = new QWidget;
        auto* rows = new QVBoxLayout(column);
        auto* inputs = new QGridLayout;
        rows->addLayout(inputs);
        for (int i = 0; i < 7; ++i) {
            inputs->addWidget(new QLabel(QStringLiteral("Quantity %1").arg(i)), i, 0);
            auto* edit = new QLineEdit(QString::number(i * 1.25));
            edit->setClearButtonEnabled(true);
            inputs->addWidget(edit, i, 1);
            auto* box = new QComboBox;
            box->addItems(units);
            inputs->addWidget(box, i, 2);
            rows->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i)));
        }
        for (int i = 0; i < 30; ++i) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->addWidget(new QLabel(QStringLiteral("Result %1").arg(i)));
            rows->addWidget(row);
        }
        scroll->setWidget(column);
        scroll->setWidgetResizable(true);
        columns->addWidget(scroll);
    }
    return ShowAndReportAtFirstFrame(window);
}

// One spawned child: the time to its first report, its reports and its processor time.
struct ChildRun {
    bool ok = false;
    double seconds = 0;
    long kilobytes = 0;
    long kilobytesAfter = 0;
    double cpuMilliseconds = 0;
};

ChildRun Spawn(const char* flag, const std::string& programFolder) {
    ChildRun run;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    int output[2];
    if (::pipe(output) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    char* arguments[] = {const_cast<char*>(self.c_str()), const_cast<char*>(flag),
                         const_cast<char*>(programFolder.c_str()), nullptr};
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return run;
    }
    // Everything the child writes, to its end; the first line is the report at its first frame.
    std::string text;
    char buffer[64];
    bool first = true;
    for (ssize_t count; (count = ::read(output[0], buffer, sizeof buffer)) > 0;) {
        if (first) {
            run.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            first = false;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(output[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto milliseconds = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    run.cpuMilliseconds = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    char* end = nullptr;
    run.kilobytes = std::strtol(text.c_str(), &end, 10);
    run.kilobytesAfter = std::strtol(end, nullptr, 10);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             (first == (std::string(flag) == FirstSessionFlag));
    return run;
}

// An installation as `cmake --install` lays it out, in a temporary folder that is also the
// user's home: bin/ (the program folder), share/quenmark/ (the standard databases and the
// data-path file that names the user's data folder), and the user's folders, after a first
// session.
struct Installation {
    fs::path root = fs::temp_directory_path() / ("qmk-bench-start-" + std::to_string(::getpid()));
    std::string programFolder = (root / "bin").string();
    bool ready = false;
    Installation() {
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "share");
        fs::copy(QMK_DATA_DIR, root / "share" / "quenmark", fs::copy_options::recursive);
        fs::remove(root / "share" / "quenmark" / "SOURCES.md");
        std::ofstream(root / "share" / "quenmark" / UserDataFileName)
            << UserDataPathName << ":{PUBLICDOCUMENTSDIR}Quenmark\n";
        const fs::path home = root / "home";
        fs::create_directories(home / "runtime");
        fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        ready = Spawn(FirstSessionFlag, programFolder).ok;
    }
    ~Installation() { fs::remove_all(root); }
};

Installation& TheInstallation() {
    static Installation installation;
    return installation;
}

// Median of the values.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// The program's start, the empty window's and the plain window's, in turn, once each a round; the
// program's time is the iteration's, the others' and the ratios of the medians (the program's and
// the plain window's to the empty window's) are counters.
void BM_ProcessStartToMainWindowShown(benchmark::State& state) {
    Installation& installation = TheInstallation();
    if (!installation.ready) {
        state.SkipWithError("the first session did not run");
        return;
    }
    std::vector<double> program;
    std::vector<double> empty;
    std::vector<double> plain;
    std::vector<double> programCpu;
    std::vector<double> emptyCpu;
    long kilobytes = 0;
    long emptyKilobytes = 0;
    for (auto _ : state) {
        const ChildRun e = Spawn(EmptyChildFlag, installation.programFolder);
        const ChildRun w = Spawn(PlainChildFlag, installation.programFolder);
        const ChildRun p = Spawn(ChildFlag, installation.programFolder);
        if (!e.ok || !w.ok || !p.ok) {
            state.SkipWithError("a child did not start, missed a database or showed a dialog");
            return;
        }
        state.SetIterationTime(p.seconds);
        program.push_back(p.seconds);
        empty.push_back(e.seconds);
        plain.push_back(w.seconds);
        programCpu.push_back(p.cpuMilliseconds);
        emptyCpu.push_back(e.cpuMilliseconds);
        kilobytes = p.kilobytes;
        emptyKilobytes = e.kilobytes;
    }
    state.counters["program_median_ms"] = Median(program) * 1e3;
    state.counters["empty_median_ms"] = Median(empty) * 1e3;
    state.counters["ratio"] = Median(program) / Median(empty);
    state.counters["plain_median_ms"] = Median(plain) * 1e3;
    state.counters["plain_ratio"] = Median(plain) / Median(empty);
    // The children's processor time (to their end, just after the report): what a loaded
    // machine changes less than the elapsed time.
    state.counters["program_CPU_ms"] = Median(programCpu);
    state.counters["empty_CPU_ms"] = Median(emptyCpu);
    state.counters["RSS_MB"] = kilobytes / 1024.0;
    state.counters["empty_RSS_MB"] = emptyKilobytes / 1024.0;
}
BENCHMARK(BM_ProcessStartToMainWindowShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// The resident memory after start and after 100 calculations (the time is the start's).
void BM_ResidentMemoryOver100Calculations(benchmark::State& state) {
    Installation& installation = TheInstallation();
    if (!installation.ready) {
        state.SkipWithError("the first session did not run");
        return;
    }
    for (auto _ : state) {
        const ChildRun run = Spawn(CalculationsChildFlag, installation.programFolder);
        if (!run.ok) {
            state.SkipWithError("the child did not start, failed a calculation or showed a dialog");
            return;
        }
        state.SetIterationTime(run.seconds);
        state.counters["RSS_MB"] = run.kilobytes / 1024.0;
        state.counters["RSS_after_100_MB"] = run.kilobytesAfter / 1024.0;
    }
}
BENCHMARK(BM_ResidentMemoryOver100Calculations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

// The offscreen platform with one 1920x1080 screen at 96 dpi, described in a file that lives
// while the benchmark runs; the children inherit the platform through the environment.
class DesktopScreen {
public:
    DesktopScreen() {
        std::ofstream(file_)
            << R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, )"
            << R"("height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file_.string()).c_str());
    }
    ~DesktopScreen() { fs::remove(file_); }
    DesktopScreen(const DesktopScreen&) = delete;
    DesktopScreen& operator=(const DesktopScreen&) = delete;

private:
    fs::path file_ =
        fs::temp_directory_path() / ("qmk-bench-screen-" + std::to_string(::getpid()) + ".json");
};

int main(int argc, char** argv) {
    // (The children find the platform set by their parent.)
    std::optional<DesktopScreen> screen;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        screen.emplace();
    }
    if (argc == 3 && std::string(argv[1]) == EmptyChildFlag) {
        int childArgc = 1;
        return RunEmptyChild(childArgc, argv);
    }
    if (argc == 3 && std::string(argv[1]) == PlainChildFlag) {
        int childArgc = 1;
        return RunPlainChild(childArgc, argv);
    }
    for (const char* flag : {ChildFlag, CalculationsChildFlag, FirstSessionFlag}) {
        if (argc == 3 && std::string(argv[1]) == flag) {
            int childArgc = 1;
            return RunChild(childArgc, argv, argv[2], flag);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
