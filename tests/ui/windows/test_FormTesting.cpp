// The test-result generator: its file list, the run and its log, and the workbooks of files that
// a hook really loads and solves.
#include "ui/windows/qmkFormTesting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "support/qmkUiTestFixture.h"
#include "support/qmkWorkbookTestFiles.h"

namespace fs = std::filesystem;
using qmk::test::ReadFileText;
using qmk::test::TempDir;
using qmk::test::WriteFileText;

namespace {

const std::string Rule(76, '-');

// The hook of the tests: loads the file into the entry of Calculations of its extension's kind
// and solves it, as the main window's Calculate command would.
void LoadAndSolve(const std::string& File, TEnumCalculations& Kind, std::string& Result,
                  bool& Success) {
    Success = false;
    const std::string extension = fs::path(File).extension().string();
    const auto found =
        std::find_if(CalculationFileExtensions.begin(), CalculationFileExtensions.end(),
                     [&extension](const char* e) { return extension == e; });
    if (found == CalculationFileExtensions.end()) {
        return;
    }
    Kind = static_cast<TEnumCalculations>(found - CalculationFileExtensions.begin());
    TCalculation& c = *Calculations[Kind];
    bool versionError = false;
    if (!c.LoadFromFile(File, versionError, Result)) {
        return;
    }
    bool zOk = false;
    bool densityOk = false;
    c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(Result, zOk, densityOk);
    c.CalcResults(Success, Result, TPipeNominalSizeSet(1, 1), TFittingSet(1), nullptr, nullptr);
}

// A 4" steel line with two bends at the entry and a valve at the exit.
void SetLine(TCalculation& c) {
    c.Pipe.Material = "Carbon Steel";
    c.Pipe.ScheduleClass = "40";
    c.Pipe.NominalDiameterMetricString = "100 mm";
    c.Pipe.NominalDiameterImperialString = "4\"";
    c.Pipe.InnerDiameter_m = 0.1023;
    c.Pipe.InnerRoughness_m = 4.57e-5;
    c.Pipe.Length_m = 250;
    TFitting bend;
    bend.SetFittingData(0, 3, "LR90", "", "", "Long radius bend", 0.5);
    TFitting valve;
    valve.SetFittingData(0, 8, "Gate", "", "", "Gate valve", 1.2);
    c.Pipe.FittingSet.AddFitting(bend, 2, EntryFitting);
    c.Pipe.FittingSet.AddFitting(valve, 1, ExitFitting);
}

// Water at 0.02 m³/s (find pressure drop) or with a loss of 1 bar (find flow).
std::unique_ptr<TCalculation> WaterLine(TEnumCalculations Kind) {
    auto c = std::make_unique<TCalculation>(Kind);
    SetLine(*c);
    c->Fluid.SetToWater();
    c->Temperature_k = c->Fluid.degrees_K;
    c->FlowRateType = VolumeFlow;
    c->PressureLoss_bar_a = 1;
    std::string message;
    bool zOk = false;
    bool densityOk = false;
    c->SetCompressibilityAndDensityAtStartOfPipeAsNeeded(message, zOk, densityOk);
    c->SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
    return c;
}

// Air at 7 bar g and 0.5 kg/s, losses in bar, the AGA equation.
std::unique_ptr<TCalculation> AirLine() {
    auto c = std::make_unique<TCalculation>(CalculationFindPressure);
    SetLine(*c);
    c->Fluid.SetToAir();
    c->Temperature_k = c->Fluid.degrees_K;
    c->Pressure_bar_g = 7;
    c->GasMethodOfCalculation = AGAIsothermalFlowEquation;
    c->PressureLossUnit = unt_Bar_A;
    c->ResultsPressureLossUnit = unt_Bar_A;
    c->FlowRateType = MassFlow;
    std::string message;
    bool zOk = false;
    bool densityOk = false;
    c->SetCompressibilityAndDensityAtStartOfPipeAsNeeded(message, zOk, densityOk);
    c->SetAllFlowRateValues(0.5, unt_kg_sec, MassFlow);
    return c;
}

double Number(const std::string& Text) {
    std::istringstream stream(Text);
    double value = NAN;
    stream >> value;
    return value;
}

std::set<std::string> FolderContents(const fs::path& Folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// What the .xls reader of the workbook tests prints, one line per item.
std::vector<std::string> ReadXls(const fs::path& File) {
    const std::string command =
        std::string(QMK_PYTHON) + " " + QMK_XLS_READER + " '" + File.string() + "' 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return lines;
    }
    std::string output;
    std::array<char, 4096> buffer;
    for (std::size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        output.append(buffer.data(), read);
    }
    EXPECT_EQ(::pclose(pipe), 0) << output.substr(0, 2000);
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class FormTestingWindow : public qmk::test::UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        previous_ = Calculations;
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            calculations_[kind] =
                std::make_unique<TCalculation>(static_cast<TEnumCalculations>(kind));
            Calculations[kind] = calculations_[kind].get();
        }
        form_ = std::make_unique<TFormTesting>();
        form_->SetWait([this](std::chrono::milliseconds wait) { waits_.push_back(wait); });
    }
    void TearDown() override {
        form_.reset();
        Calculations = previous_;
        UiTestFixture::TearDown();
    }

    template <class T> T* Control(const char* Name) const {
        T* control = form_->findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }
    QListWidget* List() const { return Control<QListWidget>("ListBoxTestFiles"); }
    QStringList Listed() const {
        QStringList names;
        for (int i = 0; i < List()->count(); ++i) {
            names << List()->item(i)->text();
        }
        return names;
    }
    bool NoFilesLabelShown() const {
        return Control<QLabel>("LabelNoFilesAvailable")->isVisibleTo(form_.get());
    }
    void ShowFolder(const fs::path& Folder) {
        Control<QLineEdit>("EditTestFolder")->setText(QString::fromStdString(Folder.string()));
    }
    void Click(const char* Button) {
        QTest::mouseClick(Control<QPushButton>(Button), Qt::LeftButton);
    }
    fs::path Folder() const { return folder_.path(); }
    std::string FolderText() const { return folder_.path().string() + "/"; }

    TempDir folder_;
    std::array<std::unique_ptr<TCalculation>, TEnumCalculationsCount> calculations_;
    std::array<TCalculation*, TEnumCalculationsCount> previous_{};
    std::unique_ptr<TFormTesting> form_;
    std::vector<std::chrono::milliseconds> waits_;
};

} // namespace

// ---- The window and its file list ---------------------------------------------------------------

TEST_F(FormTestingWindow, ShowsItsControlsByTheirCaptions) {
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Quenmark - Testing"));
    EXPECT_EQ(Control<QLabel>("LabelTitle")->text(), QStringLiteral("Generate Test Results"));
    EXPECT_EQ(Control<QLineEdit>("EditTestFolder")->placeholderText(),
              QStringLiteral("Select Folder"));
    EXPECT_TRUE(Control<QLineEdit>("EditTestFolder")->isClearButtonEnabled());
    EXPECT_FALSE(Control<QProgressBar>("ProgressBarTesting")->isVisibleTo(form_.get()));
    // The window starts at the data folder.
    EXPECT_EQ(Control<QLineEdit>("EditTestFolder")->text().toStdString(), GetDataPath());

    form_->show();
    const std::vector<std::pair<const char*, const char*>> named = {
        {"EditTestFolder", "Test Folder"},
        {"ButtonSelectFolder", "Select Folder"},
        {"ListBoxTestFiles", "Test Files"},
        {"MemoTestResultsLog", "Test Results Log"},
        {"ButtonRunSelected", "RUN SELECTED FILE(S) - Load, Solve and Save to Excel"},
        {"ButtonRunAll", "RUN ALL FILES - Load, Solve and Save to Excel"},
        {"ButtonClose", "Close"},
    };
    for (const auto& [name, caption] : named) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(Control<QWidget>(name));
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(caption)) << name;
    }
}

TEST_F(FormTestingWindow, ListsTheCalculationFilesKindByKind) {
    for (const char* name :
         {"b.qmkl", "z.qmkf", "notes.txt", "c.qmkp", "E.QMKD", "a.qmkf", "d.qmkd", "c.qmkp.bak"}) {
        WriteFileText(Folder() / name, "x");
    }
    fs::create_directory(Folder() / "folder.qmkp");
    ShowFolder(Folder());
    EXPECT_EQ(Listed(), QStringList({"c.qmkp", "a.qmkf", "z.qmkf", "E.QMKD", "d.qmkd", "b.qmkl"}));
    EXPECT_FALSE(NoFilesLabelShown());

    // Only flow files: they come first, after none of the other kinds.
    TempDir flows;
    WriteFileText(flows / "y.qmkf", "x");
    WriteFileText(flows / "x.qmkf", "x");
    ShowFolder(flows.path());
    EXPECT_EQ(Listed(), QStringList({"x.qmkf", "y.qmkf"}));

    // An emptied folder text lists nothing, also after a folder was listed; so does a folder
    // that does not exist.
    Control<QLineEdit>("EditTestFolder")->clear();
    EXPECT_EQ(List()->count(), 0);
    EXPECT_TRUE(NoFilesLabelShown());
    ShowFolder(Folder() / "missing");
    EXPECT_EQ(List()->count(), 0);
    EXPECT_TRUE(NoFilesLabelShown());
}

TEST_F(FormTestingWindow, SelectFolderStartsAtTheDataFolderAndListsTheFolderChosen) {
    WriteFileText(Folder() / "pipe1.qmkp", "x");
    Control<QLineEdit>("EditTestFolder")->clear();
    QString startedAt;
    ExpectModalWindow(QStringLiteral("Select Folder"), [&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        startedAt = dialog->directory().absolutePath();
        dialog->setDirectory(QString::fromStdString(Folder().string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    Click("ButtonSelectFolder");
    EXPECT_EQ(startedAt.toStdString() + "/", GetDataPath());
    EXPECT_EQ(Control<QLineEdit>("EditTestFolder")->text().toStdString(), Folder().string());
    EXPECT_EQ(Listed(), QStringList({"pipe1.qmkp"}));
}

// ---- Runs ---------------------------------------------------------------------------------------

TEST_F(FormTestingWindow, NothingToRunWritesNoLogAndNothingSelectedSaysSo) {
    ShowFolder(Folder());
    Click("ButtonRunAll"); // an empty list: nothing, not even a message
    WriteFileText(Folder() / "pipe1.qmkp", "x");
    WriteFileText(Folder() / "pipe2.qmkp", "x");
    form_->PopulateFilenameList(); // as opening the window does
    ASSERT_EQ(List()->count(), 2);

    Dialogs().Answer(mrOk, "Please select one or more test files.");
    Click("ButtonRunSelected");
    EXPECT_FALSE(fs::exists(Folder() / TFormTesting::ResultsLogFilename));
    EXPECT_TRUE(form_->LogLines().empty());

    // With one selected, only that one runs.
    List()->item(1)->setSelected(true);
    Click("ButtonRunSelected");
    const std::vector<std::string>& log = form_->LogLines();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.starts_with("Solving "); }),
              1);
    EXPECT_NE(
        std::find(log.begin(), log.end(), "Solving " + FolderText() + "pipe2.qmkp...FAILED !"),
        log.end());
}

TEST_F(FormTestingWindow, TheProgramsHookFailsEveryFileAndOnlyTheLogIsWritten) {
    TEnumCalculations kind = CalculationFindLength;
    std::string result = "old";
    bool success = true;
    LoadAndCalculateTestFile("/any/file.qmkp", kind, result, success);
    EXPECT_FALSE(success);
    EXPECT_EQ(result, "");
    EXPECT_EQ(kind, CalculationFindLength);

    WaterLine(CalculationFindPressure)->SaveToFile((Folder() / "pipe1.qmkp").string());
    WaterLine(CalculationFindFlow)->SaveToFile((Folder() / "flow1.qmkf").string());
    WriteFileText(Folder() / TFormTesting::ResultsLogFilename,
                  "an older log, longer than the new one\r\n");
    ShowFolder(Folder());
    Click("ButtonRunAll");

    const std::vector<std::string>& log = form_->LogLines();
    ASSERT_EQ(log.size(), 11u);
    EXPECT_EQ(log[0], Rule);
    EXPECT_TRUE(std::regex_match(log[1], std::regex("Quenmark - Generate Test Results {16}"
                                                    "\\d\\d [A-Z][a-z][a-z] \\d{4} \\d\\d:\\d\\d")))
        << log[1];
    EXPECT_EQ(log[2], Rule);
    const std::vector<std::string> body(log.begin() + 3, log.end());
    EXPECT_EQ(body,
              (std::vector<std::string>{"", "Solving " + FolderText() + "pipe1.qmkp...FAILED !", "",
                                        "Solving " + FolderText() + "flow1.qmkf...FAILED !", "",
                                        Rule, "FINISHED - Generate Test Results", Rule}));

    std::string expected;
    for (const std::string& line : log) {
        expected += line + "\r\n";
    }
    EXPECT_EQ(ReadFileText(Folder() / TFormTesting::ResultsLogFilename), expected);
    std::vector<std::string> shown;
    for (const QString& line :
         Control<QPlainTextEdit>("MemoTestResultsLog")->toPlainText().split(QLatin1Char('\n'))) {
        shown.push_back(line.toStdString());
    }
    EXPECT_EQ(shown, log);
    EXPECT_EQ(FolderContents(Folder()),
              (std::set<std::string>{"pipe1.qmkp", "flow1.qmkf", "ResultsLog.txt"}));
    EXPECT_EQ(waits_, (std::vector<std::chrono::milliseconds>(2, TFormTesting::WaitBetweenFiles)));

    // The run ends with everything usable again and the progress bar put away.
    EXPECT_FALSE(form_->IsRunning());
    for (const char* name : {"EditTestFolder", "ButtonSelectFolder", "ListBoxTestFiles",
                             "ButtonRunSelected", "ButtonRunAll", "ButtonClose"}) {
        EXPECT_TRUE(Control<QWidget>(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(Control<QProgressBar>("ProgressBarTesting")->isVisibleTo(form_.get()));
    EXPECT_EQ(Control<QProgressBar>("ProgressBarTesting")->value(), 100);
}

TEST_F(FormTestingWindow, SolvedFilesGiveFourWorkbooksAndAFailedOneNone) {
    Settings->Decimals[DecimalsDiameter].PostDecimals = 3;
    Settings->Decimals[DecimalsKValue].PostDecimals = 3;
    WaterLine(CalculationFindPressure)->SaveToFile((Folder() / "water1.qmkp").string());
    AirLine()->SaveToFile((Folder() / "air2.qmkp").string());
    WaterLine(CalculationFindFlow)->SaveToFile((Folder() / "water3.qmkf").string());
    WriteFileText(Folder() / "broken.qmkd", "not a calculation");
    // A folder where one workbook would go: that one fails, the next is still written.
    fs::create_directory(Folder() / "water3.FR.xlsx");
    form_->SetLoadAndCalculateTestFileHook(LoadAndSolve);
    ShowFolder(Folder());
    Click("ButtonRunAll");

    std::vector<std::string> lines;
    for (const std::string& line : form_->LogLines()) {
        if (line.starts_with("Solving ") || line.starts_with("Saving ")) {
            lines.push_back(line.substr(0, line.find(' ') + 1) +
                            line.substr(line.find(' ') + 1 + FolderText().size()));
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Solving air2.qmkp...DONE", "Saving air2.PR.xlsx...DONE",
                         "Saving air2.FR.xlsx...DONE", "Saving air2.FA.xlsx...DONE",
                         "Saving air2.FL.xlsx...DONE", "Solving water1.qmkp...DONE",
                         "Saving water1.PR.xlsx...DONE", "Saving water1.FR.xlsx...DONE",
                         "Saving water1.FA.xlsx...DONE", "Saving water1.FL.xlsx...DONE",
                         "Solving water3.qmkf...DONE", "Saving water3.PR.xlsx...DONE",
                         "Saving water3.FR.xlsx...FAILED !", "Saving water3.FA.xlsx...DONE",
                         "Saving water3.FL.xlsx...DONE", "Solving broken.qmkd...FAILED !"}));
    EXPECT_FALSE(fs::exists(Folder() / "broken.PR.xlsx"));

    // The liquid's pressure workbook: 12 columns, values in the input units.
    auto water = WaterLine(CalculationFindPressure);
    bool success = false;
    std::string message;
    water->CalcResults(success, message, TPipeNominalSizeSet(1, 1), TFittingSet(1), nullptr,
                       nullptr);
    ASSERT_TRUE(success) << message;
    const qmk::test::Workbook waterPR(Folder() / "water1.PR.xlsx");
    EXPECT_EQ(waterPR.Value("L1"), "dP Total Loss");
    EXPECT_EQ(waterPR.Cell("M1"), "");
    EXPECT_EQ(waterPR.Value("G1"), "Velocity");
    EXPECT_EQ(waterPR.Value("G2"), "m/sec");
    EXPECT_EQ(waterPR.Value("K2"), "m.hd");
    EXPECT_EQ(waterPR.Value("L2"), "bar");
    EXPECT_TRUE(waterPR.Value("A3").starts_with("Water (")) << waterPR.Value("A3");
    EXPECT_EQ(waterPR.Value("B3"), "100 mm Carbon Steel 40");
    EXPECT_EQ(waterPR.Value("C3"), "102.300");
    EXPECT_NEAR(Number(waterPR.Value("E3")), 0.02 * water->Fluid.density_kgs_m3, 1e-5);
    EXPECT_NEAR(Number(waterPR.Value("G3")), 0.02 / (std::numbers::pi / 4 * 0.1023 * 0.1023),
                0.005);
    EXPECT_NEAR(Number(waterPR.Value("L3")), water->PressureLoss_bar_a, 1e-9);
    EXPECT_NE(waterPR.Cell("L3").find("<v>"), std::string::npos); // a number, not a text
    // Sheet, font, page and properties.
    EXPECT_NE(waterPR.parts.at("xl/workbook.xml").find("name=\"Quenmark - Results\""),
              std::string::npos);
    EXPECT_NE(waterPR.Font("A1").find("Arial"), std::string::npos);
    EXPECT_NE(waterPR.Font("A1").find("val=\"12\""), std::string::npos);
    EXPECT_NE(waterPR.sheet.find("quenmark.example"), std::string::npos);
    EXPECT_NE(waterPR.parts.at("docProps/core.xml").find(">Quenmark<"), std::string::npos);
    EXPECT_NE(waterPR.parts.at("docProps/app.xml").find("Orvenda Software"), std::string::npos);

    const qmk::test::Workbook waterFR(Folder() / "water1.FR.xlsx");
    EXPECT_EQ(waterFR.Value("A3"), "Start of Pipe");
    EXPECT_EQ(waterFR.Value("B3"), "Long radius bend");
    EXPECT_EQ(waterFR.Value("G3"), "2");
    EXPECT_EQ(waterFR.Value("H3"), "1.000");
    EXPECT_EQ(waterFR.Value("A4"), "End of Pipe");
    EXPECT_EQ(waterFR.Value("I5"), "1.000");
    EXPECT_EQ(waterFR.Value("J5"), "1.200");
    EXPECT_NEAR(Number(waterFR.Value("M5")), water->GetFittingsLossValue(false), 1e-9);

    const qmk::test::Workbook waterFA(Folder() / "water1.FA.xlsx");
    EXPECT_EQ(waterFA.Value("H1"), "Exit Fittings");
    EXPECT_EQ(waterFA.Cell("I1"), "");
    EXPECT_EQ(waterFA.Value("E3"), "Turbulent");
    const double reynolds = 998.0 * 2.4333 * 0.1023 / 1.002e-3;
    EXPECT_NEAR(Number(waterFA.Value("D3")), reynolds, 0.01 * reynolds);

    const qmk::test::Workbook waterFL(Folder() / "water1.FL.xlsx");
    EXPECT_EQ(waterFL.Value("A3"), "Water");
    EXPECT_EQ(waterFL.Value("I3"), "Liquid");
    EXPECT_EQ(waterFL.Cell("J1"), "");

    // The gas's: 17 columns, its factors and state.
    const qmk::test::Workbook airPR(Folder() / "air2.PR.xlsx");
    EXPECT_EQ(airPR.Value("F1"), "Gas Flow");
    EXPECT_EQ(airPR.Value("Q1"), "dP Total Loss");
    EXPECT_EQ(airPR.Cell("R1"), "");
    EXPECT_NEAR(Number(airPR.Value("E3")), 0.5, 1e-9);
    EXPECT_GT(Number(airPR.Value("L3")), Number(airPR.Value("K3"))); // the gas speeds up
    const qmk::test::Workbook airFA(Folder() / "air2.FA.xlsx");
    EXPECT_EQ(airFA.Value("G1"), "Efficiency");
    EXPECT_EQ(airFA.Cell("G3"), ""); // AGA has a drag factor, no efficiency
    EXPECT_EQ(airFA.Value("H1"), "Drag");
    EXPECT_EQ(airFA.Value("H3"), "0.92");
    EXPECT_FALSE(airFA.Value("I3").empty());
    EXPECT_EQ(airFA.Value("L1"), "Exit Fittings");
    const qmk::test::Workbook airFL(Folder() / "air2.FL.xlsx");
    EXPECT_EQ(airFL.Value("H3"), "N/A");
    EXPECT_EQ(airFL.Value("I3"), "Gas");
    EXPECT_EQ(airFL.Value("J1"), "Specific Heat Ratio");
}

TEST_F(FormTestingWindow, InTheExcel2003FormatTheWorkbooksAreXlsFiles) {
    Settings->ExcelFileFormat = v2003;
    Settings->ReportPaperSize = 1; // US Letter
    WaterLine(CalculationFindPressure)->SaveToFile((Folder() / "pipe1.qmkp").string());
    form_->SetLoadAndCalculateTestFileHook(LoadAndSolve);
    ShowFolder(Folder());
    Click("ButtonRunAll");

    EXPECT_EQ(FolderContents(Folder()),
              (std::set<std::string>{"pipe1.qmkp", "ResultsLog.txt", "pipe1.PR.xls", "pipe1.FR.xls",
                                     "pipe1.FA.xls", "pipe1.FL.xls"}));
    const std::vector<std::string> book = ReadXls(Folder() / "pipe1.PR.xls");
    const auto has = [&book](const std::string& line) {
        return std::find(book.begin(), book.end(), line) != book.end();
    };
    EXPECT_TRUE(has("sheet\tQuenmark - Results"));
    EXPECT_TRUE(has("property\tauthor\tQuenmark"));
    EXPECT_TRUE(has("property\tcompany\tOrvenda Software"));
    EXPECT_TRUE(std::any_of(book.begin(), book.end(), [](const std::string& line) {
        return line.starts_with("page\t1\t") && line.ends_with("\"https://quenmark.example");
    }));
    const auto rowOne = std::count_if(book.begin(), book.end(), [](const std::string& line) {
        return line.starts_with("cell\t1\t");
    });
    EXPECT_EQ(rowOne, 12);
    EXPECT_TRUE(std::any_of(book.begin(), book.end(), [](const std::string& line) {
        return line.starts_with("cell\t3\t3\ttext\t102.30\tArial\t240\t");
    }));
}
