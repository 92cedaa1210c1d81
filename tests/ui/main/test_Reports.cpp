// Reports and screenshots of a calculation: written into the temporary folder, read back, and
// handed to the desktop.
#include "calculation/qmkReportTestCalculations.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkUnitLists.h"
#include "model/qmkCalculations.h"
#include "platform/qmkImageProvider.h"
#include "platform/workbook/qmkPdfExport.h"
#include "platform/workbook/qt/qmkPdfWriter.h"
#include "qmkCalculateTestFixture.h"
#include "qmkMainMenuTestFixture.h"
#include "resources/qmkQtImageProvider.h"
#include "support/qmkWorkbookTestFiles.h"
#include "ui/windows/qmkFormOptions.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace fs = std::filesystem;

namespace {

// The standard output of a reader program; fails the test when it fails.
std::string Run(const QString& program, const QStringList& arguments) {
    // Runs the program directly, without a shell, so a path with spaces reaches it as one
    // argument; the caller gets the text of its standard output.
    QProcess process;
    process.start(program, arguments);
    // The wait is bounded at 60000 ms, one minute. A timeout, a crash or a nonzero exit code each
    // records a non-fatal failure carrying both output streams, so the test goes on to its own
    // expectations rather than stopping here.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString()
                      << process.readAllStandardOutput().toStdString();
    }
    return process.readAllStandardOutput().toStdString();
}

// The -layout option keeps the page's columns on their lines, so a label and its value stay on one
// line of text, which PdfNumber and the exit pressure pattern rely on. The last argument, "-",
// sends the text to standard output, which Run returns.
std::string PdfText(const fs::path& file) {
    return Run(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QString::fromStdString(file.string()), QStringLiteral("-")});
}

// Runs the Python reader script named by QMK_XLS_READER with the interpreter named by QMK_PYTHON.
// The tests then search its output for tab-separated fields such as a sheet's name or a picture's
// name.
std::string XlsContent(const fs::path& file) {
    return Run(QStringLiteral(QMK_PYTHON),
               {QStringLiteral(QMK_XLS_READER), QString::fromStdString(file.string())});
}

// The mean difference of the grey levels of two images of one size (0 to 255).
double MeanDifference(const QImage& a, const QImage& b) {
    // Converting both images to 8-bit grey makes value() a single grey level per pixel, so images
    // of any format or colour depth compare alike.
    const QImage first = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage second = b.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    // Only the first image's size is walked, so the second must be at least as large; the
    // screenshot test asserts equal sizes before calling.
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            sum += std::abs(first.pixelColor(x, y).value() - second.pixelColor(x, y).value());
        }
    }
    // Dividing by the pixel count gives the mean. For example, a 2 by 1 image with levels 10 and
    // 20 against one with 0 and 0 gives (10 + 20) / 2 = 15.
    return sum / (first.width() * first.height());
}

// The main menu fixture supplies the form, scripted dialogs, menu items looked up by name, the
// temporary folder and its files, the list of files handed to the desktop (opened), and
// shellAnswer, which decides whether the desktop opens them.
class Reports : public qmk::test::MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        // Installs the real sheet-to-PDF exporter so that PDF commands write actual files.
        // TearDown installs nullptr before the base teardown, so no later test inherits the
        // exporter.
        qmk::platform::InstallPdfExporter(&qmk::platform::ExportSheetAsPdf);
    }
    void TearDown() override {
        qmk::platform::InstallPdfExporter(nullptr);
        MainMenuFixture::TearDown();
    }

    // The kind's calculation with results, as if solved; with a file name when given.
    void Solved(TEnumCalculations kind, const std::string& file = {}) {
        // The report commands refuse a calculation that is not in results mode (see the first
        // test), so the copied report calculation is also switched to results mode. An empty file
        // name, the default, leaves the calculation without a file, and the PDF is then named by a
        // time stamp.
        Calculation(kind).Copy(*qmk::test::MakeReportCalculation(kind, false));
        Calculation(kind).IsResultsMode = true;
        Calculation(kind).CurrentFilenameFullPath = file;
    }
    bool Dimmed(TEnumCalculations kind) const {
        // A panel counts as dimmed while its inactive overlay is not hidden. isHidden checks the
        // overlay's own flag, so the answer does not depend on whether its parents are shown.
        return !form->PanelControl(kind, "Rectangle%1InactiveOverlay")->isHidden();
    }

    // Members are built in the order they are declared, so pictures_ exists before provider_ binds
    // to it, and it is destroyed after provider_.
    qmk::resources::QtImageProvider pictures_;
    qmk::platform::ScopedImageProvider provider_{pictures_};
};

} // namespace

// No calculation has been solved, so each command answers with a confirmation-type message that
// names the button to press. The message is scripted before the trigger, and the test checks that
// neither command writes or opens anything.
TEST_F(Reports, RefusedWithoutResultsAndNothingIsWritten) {
    Dialogs().Answer(mrOk, "Excel Reports cannot be generated when in calculation mode.\r\rClick "
                           "CALCULATE PRESSURE DROP to run a Find Pressure Calculation.");
    Item(QStringLiteral("MenuItemFileExcelReportFindPressure"))->trigger();
    Dialogs().Answer(mrOk, "PDF Reports cannot be generated when in calculation mode.\r\rClick "
                           "CALCULATE LENGTH to run a Find Length Calculation.");
    Item(QStringLiteral("MenuItemFilePDFReportFindLength"))->trigger();
    ASSERT_EQ(Dialogs().Dialogs().size(), 2u);
    EXPECT_EQ(Dialogs().Dialogs()[0].Type, mtConfirmation);
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_TRUE(opened.empty());
}

// The report takes the stem of the calculation's file name and the extension of the chosen format:
// v2016 gives .xlsx and v2003 gives .xls. It is written into the temporary folder, not next to the
// calculation's file.
TEST_F(Reports, SpreadsheetTakesTheCalculationsFileNameAndTheFormatsExtension) {
    Solved(CalculationFindFlow, "/home/engineer/lines/Pump Main.qmkf");

    Settings->ExcelFileFormat = v2016;
    Item(QStringLiteral("MenuItemFileExcelReportFindFlow"))->trigger();
    const fs::path xlsx = TemporaryFolder() / "Pump Main.xlsx";
    ASSERT_EQ(opened, std::vector<std::string>{xlsx.string()});
    const qmk::test::Workbook workbook(xlsx);
    EXPECT_NE(std::find(workbook.strings.begin(), workbook.strings.end(), "Find Flow"),
              workbook.strings.end());
    // An .xlsx file is a zip archive, and parts lists its entries, so an image entry under
    // xl/media shows that the picture was embedded.
    EXPECT_TRUE(workbook.parts.count("xl/media/image1.png")) << "the logo";

    // The same command, run again with the older format, writes the .xls file beside the first
    // report; the external reader checks its sheet name, title and picture.
    Settings->ExcelFileFormat = v2003;
    Item(QStringLiteral("MenuItemFileExcelReportFindFlow"))->trigger();
    const fs::path xls = TemporaryFolder() / "Pump Main.xls";
    ASSERT_EQ(opened.back(), xls.string());
    const std::string content = XlsContent(xls);
    EXPECT_NE(content.find("sheet\tQuenmark Find Flow"), std::string::npos) << content;
    EXPECT_NE(content.find("\tFind Flow\t"), std::string::npos) << "the title";
    EXPECT_NE(content.find("picture\tQuenmark Logo"), std::string::npos) << content;
}

// With no file name, the PDF is named by a prefix and a time stamp: "20" followed by twelve more
// digits, fourteen digits in all, which covers the year down to the second.
TEST_F(Reports, PdfOfACalculationWithoutFileIsStampedToTheSecond) {
    Solved(CalculationFindLength);
    Item(QStringLiteral("MenuItemFilePDFReportFindLength"))->trigger();
    ASSERT_EQ(opened.size(), 1u);
    const fs::path pdf(opened[0]);
    EXPECT_EQ(pdf.parent_path(), TemporaryFolder());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^QMK-FL-20\\d{12}\\.pdf$"))
                    .match(QString::fromStdString(pdf.filename().string()))
                    .hasMatch())
        << pdf;
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Find Length"), std::string::npos) << text;
    EXPECT_NE(text.find("Inputs"), std::string::npos) << text;
}

TEST_F(Reports, FailuresSayWhatFailedAndLeaveNothingHalfWritten) {
    Solved(CalculationFindPressure, "/lines/Line 1.qmkp");
    const struct {
        const char* item;
        const char* target; // a folder stands in its way
        const char* message;
    } cases[] = {
        {"MenuItemFileExcelReportFindPressure", "Line 1.xlsx",
         "Failed to create Excel report.\r\rCheck that an Excel report is not already open."},
        {"MenuItemFilePDFReportFindPressure", "Line 1.pdf",
         "Failed to create PDF report.\r\rCheck that a PDF report is not already open."},
        {"MenuItemFileCreateScreenshotFindPressure", "Quenmark - Find Pressure Drop Screenshot.jpg",
         "Failed to create screenshot.\r\rCheck that a screenshot is not already open."},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.item);
        fs::create_directory(TemporaryFolder() / failure.target);
        Dialogs().Answer(mrOk, failure.message);
        Item(QLatin1String(failure.item))->trigger();
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{failure.target});
        fs::remove(TemporaryFolder() / failure.target);
    }
    // None of the failed reports is handed to the desktop, and every message shown is of the error
    // type.
    EXPECT_TRUE(opened.empty());
    for (const auto& dialog : Dialogs().Dialogs()) {
        EXPECT_EQ(dialog.Type, mtError);
    }
}

// What no workbook can hold is refused before anything is written, in every format, with the
// report command's own message and the reason: never the application's error.
TEST_F(Reports, AReportTheWorkbookCannotHoldIsRefusedWithTheReason) {
    Settings->ReportTabulatedUnits = true;
    const struct {
        const char* what;
        // The string of 32768 characters is one more than the 32767 that a spreadsheet cell holds.
        // NaN and infinity are the two kinds of non-finite roughness.
        std::function<void(TCalculation&)> spoil;
        const char* reason;
    } values[] = {
        {"text over a cell's limit",
         [](TCalculation& c) { c.Pipe.ScheduleClass = std::string(32768, 'S'); },
         "Text too long for a cell at row "},
        {"roughness not a number", [](TCalculation& c) { c.Pipe.InnerRoughness_m = std::nan(""); },
         "not a finite number"},
        {"roughness infinite",
         [](TCalculation& c) { c.Pipe.InnerRoughness_m = std::numeric_limits<double>::infinity(); },
         "not a finite number"},
    };
    const struct {
        TExcelFileFormat format;
        bool pdf;
        const char* failed;
    } reports[] = {{v2003, false, "Failed to create Excel report.\r\r"},
                   {v2016, false, "Failed to create Excel report.\r\r"},
                   {v2016, true, "Failed to create PDF report.\r\r"}};
    // Each spoiled value is tried against both workbook formats and the PDF, nine runs in all.
    // Solved is called again on each run, so one spoiled value does not carry into the next run.
    for (const auto& value : values) {
        for (const auto& report : reports) {
            SCOPED_TRACE(std::string(value.what) + (report.pdf ? " PDF" : " workbook"));
            Solved(CalculationFindPressure, "/lines/Line 1.qmkp");
            value.spoil(Calculation(CalculationFindPressure));
            Settings->ExcelFileFormat = report.format;
            // Only the reason is scripted here, and the line below checks separately that the
            // message begins with the report's own failure text.
            Dialogs().Answer(mrOk, value.reason);
            if (report.pdf) {
                form->CreatePDFReport(CalculationFindPressure);
            } else {
                form->CreateExcelReport(CalculationFindPressure, report.format);
            }
            // rfind with a start position of 0 can match only at position 0, so this line tests
            // that the text starts with report.failed.
            EXPECT_EQ(Dialogs().Dialogs().back().Text.rfind(report.failed, 0), 0u);
            EXPECT_EQ(Dialogs().Dialogs().back().Type, mtError);
            // The refusal comes before any writing, so the temporary folder stays empty in every
            // run.
            EXPECT_TRUE(TemporaryFiles().empty());
        }
    }
    EXPECT_TRUE(opened.empty());
}

// TMPDIR is pointed at a child folder, "gone", that was never created inside the existing
// temporary folder. Both commands then report Error Code 02 and hand nothing to the desktop.
TEST_F(Reports, NoTemporaryFolderIsErrorCode02) {
    Solved(CalculationFindPressure);
    qputenv("TMPDIR", QByteArray::fromStdString((TemporaryFolder() / "gone").string()));
    Dialogs().Answer(mrOk, "Failed to create Excel report.\rError Code: 02");
    form->CreateExcelReport(CalculationFindPressure, v2016);
    Dialogs().Answer(mrOk, "Failed to create PDF report.\rError Code: 02");
    form->CreatePDFReport(CalculationFindPressure);
    EXPECT_TRUE(opened.empty());
}

// With shellAnswer false, the desktop refuses each file. Each message then gives the full path
// after "\r", built here from the folder and its trailing slash.
TEST_F(Reports, ADocumentTheDesktopDoesNotOpenIsNamed) {
    Solved(CalculationFindDiameter, "/lines/Line 2.qmkd");
    form->GoToCalculation(CalculationFindDiameter, true);
    shellAnswer = false;
    const std::string folder = TemporaryFolder().string() + "/";
    Dialogs().Answer(mrOk, "Failed to open Excel report:\r" + folder + "Line 2.xlsx");
    form->CreateExcelReport(CalculationFindDiameter, v2016);
    Dialogs().Answer(mrOk, "Failed to open PDF report:\r" + folder + "Line 2.pdf");
    form->CreatePDFReport(CalculationFindDiameter);
    Dialogs().Answer(mrOk, "Failed to open screenshot:\r" + folder +
                               "Quenmark - Find Diameter Screenshot.jpg");
    form->CreateScreenshot(CalculationFindDiameter);
    // What was written stays for the user to open by hand.
    EXPECT_EQ(TemporaryFiles(),
              std::vector<std::string>(
                  {"Line 2.pdf", "Line 2.xlsx", "Quenmark - Find Diameter Screenshot.jpg"}));
}

// The window is made wide enough that the Find Flow panel shows, dimmed, next to the active Find
// Pressure panel, as the two assertions check. The grab below records its inactive look for
// comparison.
TEST_F(Reports, ScreenshotShowsThePanelWithTheActiveLookAndRestoresTheLooks) {
    form->resize(1700, 780);
    form->GoToCalculation(CalculationFindPressure, true);
    QApplication::processEvents();
    ASSERT_TRUE(form->IsCalculationPanelVisible(CalculationFindFlow));
    ASSERT_TRUE(Dimmed(CalculationFindFlow));
    const QImage inactive =
        form->CalculationPanel(CalculationFindFlow).Calculation->grab().toImage();

    // Twice in a row: the same file, replaced.
    for (int shot = 0; shot < 2; ++shot) {
        // Both shots write to the same path, so opened lists it twice while the folder holds a
        // single file: the second shot replaced the first.
        Item(QStringLiteral("MenuItemFileCreateScreenshotFindFlow"))->trigger();
    }
    const fs::path jpg = TemporaryFolder() / "Quenmark - Find Flow Screenshot.jpg";
    EXPECT_EQ(opened, std::vector<std::string>(2, jpg.string()));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{jpg.filename().string()});
    // Once the screenshot is taken, the looks are back: Find Flow is dimmed again and Find
    // Pressure is still active.
    EXPECT_TRUE(Dimmed(CalculationFindFlow));
    EXPECT_FALSE(Dimmed(CalculationFindPressure));

    // JPEG is lossy, so the screenshot cannot equal either grab. Being nearer in mean grey level
    // to the active grab than to the inactive one shows that the shot was taken with the active
    // look.
    const QImage screenshot(QString::fromStdString(jpg.string()));
    ASSERT_FALSE(screenshot.isNull());
    ASSERT_EQ(screenshot.size(), inactive.size());
    form->SetCalculationActiveAppearance(CalculationFindFlow, true);
    const QImage active = form->CalculationPanel(CalculationFindFlow).Calculation->grab().toImage();
    EXPECT_LT(MeanDifference(screenshot, active), MeanDifference(screenshot, inactive));
}

// In the tabs arrangement, going to Find Pressure leaves the Find Flow panel not visible, so that
// capture is refused with a confirmation and writes nothing.
TEST_F(Reports, PanelThatIsNotVisibleIsNotCaptured) {
    form->ShowTabsArrangement();
    form->GoToCalculation(CalculationFindPressure, true);
    Dialogs().Answer(mrOk,
                     "Unable to create a screenshot for Find Flow as it is not currently visible.");
    form->CreateScreenshot(CalculationFindFlow);
    EXPECT_EQ(Dialogs().Dialogs().at(0).Type, mtConfirmation);
    EXPECT_TRUE(TemporaryFiles().empty());
    // A screenshot does not need results.
    form->CreateScreenshot(CalculationFindPressure);
    EXPECT_EQ(TemporaryFiles(),
              std::vector<std::string>{"Quenmark - Find Pressure Drop Screenshot.jpg"});
}

// The panel's own Excel and PDF buttons give the same refusal as the menu items, naming the
// CALCULATE FLOW button. The screenshot button needs the panel shown, which is why GoToCalculation
// comes before the click.
TEST_F(Reports, ScreenButtonsReachTheirKindsCommands) {
    const TCalculationPanel& flow = form->CalculationPanel(CalculationFindFlow);
    Dialogs().Answer(mrOk, "Excel Reports cannot be generated when in calculation mode.\r\rClick "
                           "CALCULATE FLOW to run a Find Flow Calculation.");
    flow.ResultsExcelButton->click();
    Dialogs().Answer(mrOk, "PDF Reports cannot be generated when in calculation mode.\r\rClick "
                           "CALCULATE FLOW to run a Find Flow Calculation.");
    flow.ResultsPDFButton->click();
    form->GoToCalculation(CalculationFindFlow, true);
    flow.ScreenshotButton->click();
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{"Quenmark - Find Flow Screenshot.jpg"});
}

namespace {

// The panels with the shipped databases, solved as the user solves them, and their reports
// written by the report commands into a private temporary folder and read back.
class ReportsOfSolvedLines : public qmk::test::CalculateFixture {
protected:
    // The private temporary folder is set up first, so every report lands in it. The shell hook
    // records each file and answers true, so nothing reaches the desktop. A real options window, a
    // child of the form, is published through the global FormOptions so that a results Options
    // button can show it. Unscripted dialogs are answered with their default button.
    void SetUp() override {
        CalculateFixture::SetUp();
        temporary_.emplace();
        qmk::platform::InstallPdfExporter(&qmk::platform::ExportSheetAsPdf);
        form->SetShellOpenFileHook([this](const std::string& file) {
            opened_.push_back(file);
            return true;
        });
        options_ = std::make_unique<TFormOptions>(form.get());
        FormOptions = options_.get();
        Dialogs().AnswerUnscriptedWithDefaultButton(true);
    }
    // Teardown runs in the reverse order of SetUp. The global pointer is cleared before its window
    // is destroyed, and the temporary folder goes before the base fixture's teardown.
    void TearDown() override {
        FormOptions = nullptr;
        options_.reset();
        qmk::platform::InstallPdfExporter(nullptr);
        temporary_.reset();
        CalculateFixture::TearDown();
    }

    // A gas of the kind's panel at 15 °C with the given density at 0 bar g, its flow given as a
    // mass flow.
    void MakeGasOfDensity(TEnumCalculations kind, double density) {
        MakeGas(kind);
        TCalculation& c = Calc(kind);
        c.Fluid.density_kgs_m3 = density;
        // 288.15 K is 15 °C.
        c.Fluid.degrees_K = 288.15;
        c.Fluid.pressure_bar_g = 0;
        // The fluid conditions are copied into the panel before the flow type is set, and the
        // inputs are populated last, so the panel shows everything set here.
        form->CopyFluidConditionsToCalculation(kind, c.Fluid, false, false);
        c.FlowRateType = MassFlow;
        c.SetFlowUnitForRateRateTypeAndUnitsSystem();
        c.DisplayGasOptionsWarning = false;
        form->PopulateFormCalculationInputs(kind, true);
    }

    // Units > Imperial Units, or Metric Units.
    void UnitsMenu(bool imperial) {
        // The Units menu items are found by their object names and triggered the way a click would
        // trigger them.
        form->findChild<QAction*>(imperial ? QStringLiteral("MenuItemUnitsImperial")
                                           : QStringLiteral("MenuItemUnitsMetric"))
            ->trigger();
    }

    // The text of the PDF report and the workbook report as the report commands write them
    // (the workbook as .xlsx).
    std::string PdfReport(TEnumCalculations kind) {
        // opened_ is cleared first, so the one file that this command hands over is the one that
        // gets read. If no file was opened, the result is empty text, so the test fails on its
        // expectations instead of reading a missing file.
        opened_.clear();
        form->CreatePDFReport(kind);
        EXPECT_EQ(opened_.size(), 1u);
        return opened_.empty() ? std::string() : PdfText(opened_.front());
    }
    qmk::test::Workbook WorkbookReport(TEnumCalculations kind) {
        opened_.clear();
        form->CreateExcelReport(kind, v2016);
        EXPECT_EQ(opened_.size(), 1u);
        // When nothing was opened, an empty path is passed, leaving the failed count expectation
        // as the report of the problem.
        return qmk::test::Workbook(opened_.empty() ? fs::path() : fs::path(opened_.front()));
    }
    // The value cell (column B) of the workbook's row labelled Label (column A); empty when
    // no row has that label.
    static std::string RowValue(const qmk::test::Workbook& workbook, const std::string& label) {
        // Only rows 1 to 200 are searched, and the first row whose column A equals the label wins.
        // A label further down is not found and gives an empty string.
        for (int row = 1; row <= 200; ++row) {
            if (workbook.Value("A" + std::to_string(row)) == label) {
                return workbook.Value("B" + std::to_string(row));
            }
        }
        return {};
    }
    // The first number after Label and blanks on a line of the PDF's text; NaN when none.
    static double PdfNumber(const std::string& text, const std::string& label) {
        // The label must start a line, after optional blanks. One or more spaces and then a number
        // follow: an optional minus, digits and points, and an optional exponent such as e-05.
        // Group 1 is the line start, so group 2 is the number; for example, "  Z=   0.8734" gives
        // 0.8734.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("(^|\\n)\\s*") +
                               QRegularExpression::escape(QString::fromStdString(label)) +
                               QStringLiteral(" +(-?[0-9.]+(e[-+][0-9]+)?)"))
                .match(QString::fromStdString(text));
        // NaN makes any EXPECT_NEAR against it fail.
        return match.hasMatch() ? match.captured(2).toDouble()
                                : std::numeric_limits<double>::quiet_NaN();
    }
    // The number a label shows and half a step of its last decimal.
    static double LabelNumber(const QLabel* label, double& halfStep) {
        // The half step comes from the digits after the point. For "12.345" the point is at index
        // 2 of 6 characters, giving 6 - 2 - 1 = 3 decimals and a half step of 0.5000001e-3; text
        // without a point gives 0.5000001. The factor is a little over one half, so a value lying
        // exactly half a step away still passes despite rounding. A null label yields empty text,
        // which fails to convert and gives NaN.
        const QString text = label != nullptr ? label->text().trimmed() : QString();
        const auto point = text.indexOf(QLatin1Char('.'));
        halfStep = 0.5000001 * std::pow(10.0, -(point < 0 ? 0.0 : text.size() - point - 1.0));
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? value : std::numeric_limits<double>::quiet_NaN();
    }

    // options_ is protected because the road lambdas click its OK button.
    std::unique_ptr<TFormOptions> options_;

private:
    std::vector<std::string> opened_;
    // temporary_ is optional so that SetUp can create it and TearDown can remove it at chosen
    // points within the fixture's lifetime.
    std::optional<qmk::test::PrivateTemporaryFolder> temporary_;
    qmk::resources::QtImageProvider pictures_;
    qmk::platform::ScopedImageProvider provider_{pictures_};
};

// The Z of the CNGA model at a gauge pressure, with the line's fluid.
double CngaZ(const TCalculation& c, double Pressure_bar_g) {
    // Computes the CNGA Z from the line's fluid conditions directly, apart from the results the
    // panel shows, so it serves as the value to check the shown, printed and saved Z against.
    return CalcZCompressibilityFactor(CNGAModel, Pressure_bar_g, c.Fluid.degrees_K,
                                      c.Fluid.density_kgs_m3, c.Fluid.pressure_bar_g,
                                      StandardAtmosphere_bar_a, c.Fluid.degrees_K,
                                      c.ZCompressibilityFactor);
}

} // namespace

// A gas line under CNGA: the result is computed with the Z at the mean pressure of the line,
// which differs from the Z at its inlet in the second decimal. The Z row, both reports and the
// file saved from the results give that Z, whatever road led to the results shown.
TEST_F(ReportsOfSolvedLines, TheZShownPrintedAndSavedIsTheZTheResultWasComputedWith) {
    const struct {
        const char* name;
        TEnumCalculations kind;
        TMethodOfCalculationCompressible method;
    } lines[] = {
        {"Find Pressure, general equation", CalculationFindPressure, GeneralIsothermalFlowEquation},
        {"Find Diameter, Panhandle A", CalculationFindDiameter, PanhandleAIsomthermalFlowEquation},
        {"Find Flow, Weymouth", CalculationFindFlow, WeymouthIsothermalFlowEquation},
    };
    // Each road that saves a file writes it in the data folder under the name "saved-line".
    const fs::path saved = fs::path(Environment().DataFolder()) / "saved-line";
    const struct {
        const char* name;
        std::function<void(TEnumCalculations)> take;
    } roads[] = {
        {"Calculate", [](TEnumCalculations) {}},
        {"OK in the options of the results, nothing changed",
         [this](TEnumCalculations kind) {
             // The Options window is expected as a modal window, and OK is clicked on it as soon
             // as it shows. The results Options button then opens it, and gSaved confirms that OK
             // was taken.
             ExpectModalWindow("Options", [this](QWidget*) {
                 options_->findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
             });
             form->CalculationPanel(kind).ResultsOptionsButton->click();
             EXPECT_TRUE(options_->gSaved);
         }},
        {"Imperial units", [this](TEnumCalculations) { UnitsMenu(true); }},
        {"Results decimals",
         [this](TEnumCalculations) {
             // What the decimals window's OK leads to.
             Settings->Decimals[DecimalsZCompressibilityFactor].PostDecimals = 6;
             // Redraws every panel with six decimals for Z, as the decimals window's OK does.
             form->PopulateFormAllCalculations();
         }},
        {"Saved, loaded again and calculated",
         [this, &saved](TEnumCalculations kind) {
             // The file is saved under the kind's extension and loaded back. The load leaves the
             // panel in calculation mode, as asserted, so the line is calculated again.
             const std::string file = saved.string() + CalculationFileExtensions[kind];
             Calc(kind).SaveToFile(file);
             Calc(kind).UpdatedSinceLoad = false;
             form->LoadCalculationFileAndPopulateAsNeeded(file);
             EXPECT_FALSE(Calc(kind).IsResultsMode);
             Calculate(kind);
         }},
    };
    // Three lines by five roads make fifteen runs. Each run hides the results, returns to metric
    // units and rebuilds the gas, so every run starts from the same state.
    for (const auto& line : lines) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(line.name) + ", " + road.name);
            const TEnumCalculations kind = line.kind;
            form->GoToCalculation(kind, true);
            form->ShowHideResults(kind, false, false);
            UnitsMenu(false);
            // Natural gas of specific gravity 0.6 at 15 °C; 50 bar g at the inlet of 20 km of
            // 202.7 mm pipe, 8 kg/s, some 12 bar lost.
            MakeGasOfDensity(kind, 0.6 * 1.2250);
            Calc(kind).GasMethodOfCalculation = line.method;
            Calc(kind).ZCompressibilityModel = CNGAModel;
            form->PopulateFormCalculationInputs(kind, true);
            Type(kind, AttributeInternalRoughness, "0.0457");
            // The quantity that a kind solves for is not typed: the diameter for Find Diameter,
            // the flow for Find Flow and the loss for Find Pressure.
            if (kind != CalculationFindDiameter) {
                Type(kind, AttributeInternalDiameter, "202.7");
            }
            Type(kind, AttributeLength, "20000");
            Type(kind, AttributeElevationChange, "0");
            Type(kind, AttributePressure, "50");
            if (kind != CalculationFindFlow) {
                Type(kind, AttributeFlow, "8");
            }
            if (kind != CalculationFindPressure) {
                Type(kind, AttributePressureLoss, "12");
            }
            Calculate(kind);
            ASSERT_TRUE(Calc(kind).IsResultsMode);
            road.take(kind);
            const TCalculation& c = Calc(kind);
            ASSERT_TRUE(c.IsResultsMode);

            // The exit pressure is the inlet pressure less the total loss with elevation change.
            // The mean of the two, taken with the calculation's atmospheric pressure, is where the
            // used Z is computed.
            const double inlet = c.Pressure_bar_g;
            const double exit = inlet - c.Pipe.TotalPressureLossWithElevationChange_Bar;
            const double used =
                CngaZ(c, CalcAveragePressure_Bar(inlet, exit, c.AtmosphericPressure_bar_a));
            // The check only means something when the Z at the mean pressure and the Z at the
            // inlet differ by more than 0.005; otherwise a Z taken at the inlet would pass as
            // well.
            ASSERT_GT(std::fabs(used - CngaZ(c, inlet)), 0.005) << "no Z to tell apart";

            double halfStep = 0;
            const double shown =
                LabelNumber(Control<QLabel>(kind, "Label%1ResultsZValue"), halfStep);
            // The label must be within half a step of its last decimal. The PDF tolerance of
            // 0.00005 is half a step of a fourth decimal, and the workbook cell must match to
            // 1e-12, its full precision.
            EXPECT_NEAR(shown, used, halfStep);
            EXPECT_NEAR(PdfNumber(PdfReport(kind), "Z="), used, 0.00005);
            const std::string cell = RowValue(WorkbookReport(kind), "Z=");
            EXPECT_NEAR(QString::fromStdString(cell).toDouble(), used, 1e-12) << cell;
            // Saves the results to a file and loads it into a fresh calculation. The Z stored as
            // used must be the same Z the result was computed with.
            c.SaveToFile(saved.string());
            TCalculation reloaded(kind);
            bool versionError = false;
            std::string versionMessage;
            ASSERT_TRUE(reloaded.LoadFromFile(saved.string(), versionError, versionMessage));
            EXPECT_NEAR(reloaded.ZCompressibilityFactorUsed, used, 1e-12);
        }
    }
}

// A gas line that vents to the atmosphere: the loss entered is its gauge start pressure, so the
// gas leaves it at 0 bar g. That exit pressure reads as zero with its decimals wherever it is
// shown, never as the remainder of the solve; one a little above the atmosphere keeps its
// digits. The window shows it in the summary of its row and, opened, in its detail line.
TEST_F(ReportsOfSolvedLines, AnExitPressureOfZeroReadsAsZeroAndASmallOneKeepsItsDigits) {
    const struct {
        const char* name;
        TEnumCalculations kind;
        const char* pressure; // typed, in the pressure unit of the units system
        const char* loss;     // typed, in its pressure-loss unit
        double exit;          // in the pressure unit; 0: exactly zero is shown
        bool imperial = false;
        int decimals = 6; // of the pressures among the results
    } cases[] = {
        {"Find Flow, 1.7 bar g", CalculationFindFlow, "1.7", "1.7", 0},
        {"Find Flow, 4 bar g", CalculationFindFlow, "4", "4", 0},
        {"Find Flow, 10 bar g", CalculationFindFlow, "10", "10", 0},
        {"Find Flow, 30 psi g", CalculationFindFlow, "30", "30", 0, true},
        {"Find Diameter, 2.5 bar g", CalculationFindDiameter, "2.5", "2.5", 0},
        {"Find Length, 5 bar g", CalculationFindLength, "5", "5", 0},
        // Beyond their decimals: the first digits show.
        {"Find Flow, 0.00003 bar above the atmosphere", CalculationFindFlow, "3", "2.99997", 3e-5,
         false, 2},
        {"Find Length, 0.000001 bar above the atmosphere", CalculationFindLength, "5", "4.999999",
         1e-6, false, 2},
    };
    // For each case, the panel is reset, the decimals of pressures are set, a fresh air line is
    // built, and only the quantities the kind does not solve for are typed.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const TEnumCalculations kind = test.kind;
        form->GoToCalculation(kind, true);
        form->ShowHideResults(kind, false, false);
        UnitsMenu(false);
        // The decimals are set before the calculation, so every display and report uses them. The
        // last two cases use 2 decimals, at which their small exit pressures would round to zero.
        Settings->Decimals[DecimalsPressure].PostDecimals = test.decimals;
        // Air through 2 km of the default pipe with its entry and exit fittings.
        MakeGasOfDensity(kind, 1.225);
        TCalculation& c = Calc(kind);
        c.Pipe.FittingSet.Clear();
        qmk::test::AddReportFittings(c.Pipe.FittingSet);
        form->PopulateFormCalculationInputs(kind, true);
        TypeInputs(kind, true);
        if (kind != CalculationFindLength) {
            Type(kind, AttributeLength, "2000");
        }
        if (kind != CalculationFindFlow) {
            Type(kind, AttributeFlow, "0.02");
        }
        // Units are switched before the pressures are typed, so "30" in the imperial case is read
        // as psi g, as the assertion below confirms.
        UnitsMenu(test.imperial);
        Type(kind, AttributePressure, QString::fromLatin1(test.pressure));
        Type(kind, AttributePressureLoss, QString::fromLatin1(test.loss));
        Calculate(kind);
        ASSERT_TRUE(c.IsResultsMode);
        ASSERT_EQ(c.PressureUnit, test.imperial ? unt_Psi_G : unt_Bar_G);
        const std::string unit = GetPressureUnitName(c.PressureUnit);
        const int decimals = GetDecimals(CalculationModeResults, DecimalsPressure);
        // Zero is formatted with the results' pressure decimals, for example "0.000000" at 6
        // decimals, which is the exact text expected for a zero exit.
        const std::string zero = FormatFixedDecimals(decimals, 0.0);

        // The window: the row's summary, then its detail line, each with its unit and whole.
        for (const bool open : {false, true}) {
            // The expander is clicked only when its state differs from the one wanted, so the
            // summary is checked collapsed first and the detail line open second.
            if (open != form->IsResultsRowExpanded(kind, ResultsRowExitPressure)) {
                form->ProcessResultsExpanderClick(kind, ResultsRowExitPressure);
            }
            QApplication::processEvents();
            const auto* value = Control<QLabel>(kind, open ? "Label%1ResultsExitPressureValue"
                                                           : "Label%1ResultsPressureValue");
            const auto* units = Control<QLabel>(kind, open ? "Label%1ResultsExitPressureUnits"
                                                           : "Label%1ResultsPressureUnits");
            ASSERT_TRUE(value != nullptr && units != nullptr);
            const std::string shown = value->text().toStdString();
            if (test.exit == 0) {
                EXPECT_EQ(shown, zero);
            } else {
                double halfStep = 0;
                // A tiny exit pressure must show its first digits within 5 percent of the expected
                // value, not a rounded zero.
                EXPECT_NEAR(LabelNumber(value, halfStep), test.exit, test.exit * 0.05) << shown;
            }
            EXPECT_EQ(units->text().toStdString(), unit);
            // The label must be at least as wide as its text, so the number is not cut off.
            EXPECT_GE(value->contentsRect().width(),
                      value->fontMetrics().horizontalAdvance(value->text()))
                << shown;
        }

        // The reports: the PDF with the values as numbers and as texts, the workbook's cell.
        for (const bool tabulated : {true, false}) {
            // Both PDF layouts are checked: the tabulated one prints the unit's symbol in a
            // separate column, and the other prints the unit's name after the value.
            Settings->ReportTabulatedUnits = tabulated;
            const std::string pdf = PdfReport(kind);
            if (test.exit == 0) {
                // A number and the unit's symbol in two columns, or a text with its unit.
                const std::string printed =
                    tabulated ? GetUnitSymbol(c.PressureUnit) : GetPressureUnitName(c.PressureUnit);
                // The line must end right after the unit, so an exact zero passes, but a zero
                // followed by leftover digits of the solve does not.
                const QString line = QStringLiteral("(^|\\n) *Exit Pressure +") +
                                     QRegularExpression::escape(QString::fromStdString(zero)) +
                                     QStringLiteral(" +") +
                                     QRegularExpression::escape(QString::fromStdString(printed)) +
                                     QStringLiteral(" *\\n");
                EXPECT_TRUE(QRegularExpression(line).match(QString::fromStdString(pdf)).hasMatch())
                    << pdf;
            } else {
                EXPECT_NEAR(PdfNumber(pdf, "Exit Pressure"), test.exit, test.exit * 0.05) << pdf;
            }
        }
        // Tabulated units are set back on before the workbook report is taken.
        Settings->ReportTabulatedUnits = true;
        const std::string cell = RowValue(WorkbookReport(kind), "Exit Pressure");
        if (test.exit == 0) {
            // A zero exit must be the cell text "0". Otherwise the cell must equal the
            // calculation's own exit value to within a few units in the last place, and lie within
            // 5 percent of the expected value.
            EXPECT_EQ(cell, "0");
        } else {
            EXPECT_DOUBLE_EQ(QString::fromStdString(cell).toDouble(), c.GetExitPressureValue());
            EXPECT_NEAR(QString::fromStdString(cell).toDouble(), test.exit, test.exit * 0.05);
        }
    }
}
