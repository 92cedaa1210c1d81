// The test-result generator: runs a folder of calculation files through a load-and-solve hook
// and writes, for every file the hook reports solved, four workbooks of its results (PR: pipe
// and flows, FR: fittings, FA: factors, FL: fluid) beside it, and the log of the run as
// "ResultsLog.txt" in the same folder.
//
// The window's own sources: qmkFormTesting.cpp (the window, the file list, the run) and
// qmkFormTestingWorkbooks.cpp (the four workbooks).
//
// Nothing in the program opens this window; it serves whoever checks a folder of calculation
// files against the engine.
#pragma once

#include <QDialog>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/qmkConstants.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TCalculation;

// The hook the generator calls for each test file (its full path): it names the kind of the
// calculation it loaded (the entry of Calculations that holds it), a result text (unused) and
// whether the file loaded and solved.
using TLoadAndCalculateTestFileHook =
    std::function<void(const std::string& TheFilename, TEnumCalculations& TheCalculationName,
                       std::string& Result, bool& Success)>;

// The program's hook: reads no file and solves nothing. Success is false and Result empty;
// TheCalculationName is left as it is.
void LoadAndCalculateTestFile(const std::string& TheFilename, TEnumCalculations& TheCalculationName,
                              std::string& Result, bool& Success);

// The four workbooks of one solved file, in the order they are written.
enum TTestResultWorkbook : std::uint8_t {
    TestResultWorkbookPR, // fluid, pipe, flows, velocities, losses
    TestResultWorkbookFR, // the fittings of the pipe, K totals, fitting losses
    TestResultWorkbookFA, // roughness, size, Reynolds number, friction and gas factors, K totals
    TestResultWorkbookFL, // the fluid's properties
};
inline constexpr int TTestResultWorkbookCount = 4;
inline constexpr std::array<const char*, TTestResultWorkbookCount> TestResultWorkbookCodes = {
    "PR", "FR", "FA", "FL"};

// The name of a workbook of a test file: the file's name without folder, everything from its
// last "." on replaced by "." + the code + the extension of Settings.ExcelFileFormat (".xls"
// for Excel 2003, ".xlsx" otherwise); a name without "." gets that appended.
std::string GetTestResultWorkbookFilename(const std::string& Filename, TTestResultWorkbook Book);

// Builds the workbook of a calculation (one sheet "Quenmark - Results": row 1 the column
// titles, row 2 the units, row 3 on the values; Arial 12, the report's paper and footer, the
// report's author and company) and saves it as File in the format of Settings.ExcelFileFormat.
// False when it could not be built or written; an existing file then stays as it was.
bool SaveTestResultWorkbook(TTestResultWorkbook Book, const TCalculation& TheCalculation,
                            const std::string& File);

class TFormTesting : public QDialog {
    Q_OBJECT

public:
    // The pause between files: by default a local event loop that keeps the window painting.
    using TWait = std::function<void(std::chrono::milliseconds)>;
    static constexpr std::chrono::milliseconds WaitBetweenFiles{500};
    static constexpr const char* ResultsLogFilename = "ResultsLog.txt";

    explicit TFormTesting(QWidget* parent = nullptr);

    // Refreshes the file list, hides the progress bar and shows the window modally.
    void OpenForm();

    // The files of the folder text, kind by kind in the order of the kinds ("No files
    // available" when there is none). An empty folder text lists nothing.
    void PopulateFilenameList();
    // Adds the names (without folder) of the files of the folder with the kind's extension,
    // directories left out, in the order of their names.
    void AddFilenamesOfKind(TEnumCalculations Kind);
    // Runs the selected files (SelectedOnly) or all listed files through the hook, writes the
    // workbooks of each one solved and saves the log. Nothing listed: nothing happens. Nothing
    // selected: a message, and no log.
    void GenerateTestResults(bool SelectedOnly);
    // Writes the PR, FR, FA and FL workbooks of Calculations[Kind] into TheFolder (ending with
    // the path delimiter), logging a "Saving" line for each that ends with "DONE" or, when it
    // could not be written, "FAILED !".
    void GenerateTestResultWorkbooks(TEnumCalculations Kind, const std::string& TheFolder,
                                     const std::string& TheFilename);

    // The folder text with the path delimiter added when missing.
    std::string GetTestFolder() const;
    // The lines of the log shown.
    const std::vector<std::string>& LogLines() const { return logLines_; }
    bool IsRunning() const { return running_; }

    // The hook called for each file; LoadAndCalculateTestFile unless the owner sets another.
    void SetLoadAndCalculateTestFileHook(TLoadAndCalculateTestFileHook Hook);
    // Replaces the pause between files; returns the one replaced.
    TWait SetWait(TWait Wait);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void InitialiseForm();
    void EditTestFolderChange();
    void ButtonSelectFolderClick();
    void EnableControls(bool Enabled);
    void AddLogLine(const std::string& Line);
    void AppendToLastLogLine(const std::string& Text);
    void SaveLog(const std::string& TheFolder);
    void AdvanceProgress(double Step, bool Last);
    // One file: "Solving" line, the hook, the workbooks when it reports success.
    void GenerateTestResultsForFile(const std::string& TheFolder, const std::string& TheFilename);

    QLabel* labelTitle_ = nullptr;
    QLineEdit* editTestFolder_ = nullptr;
    QPushButton* buttonSelectFolder_ = nullptr;
    QListWidget* listBoxTestFiles_ = nullptr;
    QLabel* labelNoFilesAvailable_ = nullptr;
    QPlainTextEdit* memoTestResultsLog_ = nullptr;
    QPushButton* buttonRunSelected_ = nullptr;
    QPushButton* buttonRunAll_ = nullptr;
    QPushButton* buttonClose_ = nullptr;
    QProgressBar* progressBar_ = nullptr;

    std::vector<std::string> logLines_;
    TLoadAndCalculateTestFileHook hook_ = LoadAndCalculateTestFile;
    TWait wait_;
    double progress_ = 0;
    bool running_ = false;
};

// The program's test-result generator, created with the other windows at start-up.
extern TFormTesting* FormTesting;
