// Reports and screenshots of a calculation: written into the temporary folder, read back, and
// handed to the desktop.
#include "calculation/qmkReportTestCalculations.h"
#include "foundation/qmkClassSettings.h"
#include "platform/qmkImageProvider.h"
#include "platform/workbook/qmkPdfExport.h"
#include "platform/workbook/qt/qmkPdfWriter.h"
#include "qmkMainMenuTestFixture.h"
#include "resources/qmkQtImageProvider.h"
#include "support/qmkWorkbookTestFiles.h"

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
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString()
                      << process.readAllStandardOutput().toStdString();
    }
    return process.readAllStandardOutput().toStdString();
}

std::string PdfText(const fs::path& file) {
    return Run(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QString::fromStdString(file.string()), QStringLiteral("-")});
}

std::string XlsContent(const fs::path& file) {
    return Run(QStringLiteral(QMK_PYTHON),
               {QStringLiteral(QMK_XLS_READER), QString::fromStdString(file.string())});
}

// The mean difference of the grey levels of two images of one size (0 to 255).
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage first = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage second = b.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            sum += std::abs(first.pixelColor(x, y).value() - second.pixelColor(x, y).value());
        }
    }
    return sum / (first.width() * first.height());
}

class Reports : public qmk::test::MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        qmk::platform::InstallPdfExporter(&qmk::platform::ExportSheetAsPdf);
    }
    void TearDown() override {
        qmk::platform::InstallPdfExporter(nullptr);
        MainMenuFixture::TearDown();
    }

    // The kind's calculation with results, as if solved; with a file name when given.
    void Solved(TEnumCalculations kind, const std::string& file = {}) {
        Calculation(kind).Copy(*qmk::test::MakeReportCalculation(kind, false));
        Calculation(kind).IsResultsMode = true;
        Calculation(kind).CurrentFilenameFullPath = file;
    }
    bool Dimmed(TEnumCalculations kind) const {
        return !form->PanelControl(kind, "Rectangle%1InactiveOverlay")->isHidden();
    }

    qmk::resources::QtImageProvider pictures_;
    qmk::platform::ScopedImageProvider provider_{pictures_};
};

} // namespace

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

TEST_F(Reports, SpreadsheetTakesTheCalculationsFileNameAndTheFormatsExtension) {
    Solved(CalculationFindFlow, "/home/engineer/lines/Pump Main.qmkf");

    Settings->ExcelFileFormat = v2016;
    Item(QStringLiteral("MenuItemFileExcelReportFindFlow"))->trigger();
    const fs::path xlsx = TemporaryFolder() / "Pump Main.xlsx";
    ASSERT_EQ(opened, std::vector<std::string>{xlsx.string()});
    const qmk::test::Workbook workbook(xlsx);
    EXPECT_NE(std::find(workbook.strings.begin(), workbook.strings.end(), "Find Flow"),
              workbook.strings.end());
    EXPECT_TRUE(workbook.parts.count("xl/media/image1.png")) << "the logo";

    Settings->ExcelFileFormat = v2003;
    Item(QStringLiteral("MenuItemFileExcelReportFindFlow"))->trigger();
    const fs::path xls = TemporaryFolder() / "Pump Main.xls";
    ASSERT_EQ(opened.back(), xls.string());
    const std::string content = XlsContent(xls);
    EXPECT_NE(content.find("sheet\tQuenmark Find Flow"), std::string::npos) << content;
    EXPECT_NE(content.find("\tFind Flow\t"), std::string::npos) << "the title";
    EXPECT_NE(content.find("picture\tQuenmark Logo"), std::string::npos) << content;
}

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
    for (const auto& value : values) {
        for (const auto& report : reports) {
            SCOPED_TRACE(std::string(value.what) + (report.pdf ? " PDF" : " workbook"));
            Solved(CalculationFindPressure, "/lines/Line 1.qmkp");
            value.spoil(Calculation(CalculationFindPressure));
            Settings->ExcelFileFormat = report.format;
            Dialogs().Answer(mrOk, value.reason);
            if (report.pdf) {
                form->CreatePDFReport(CalculationFindPressure);
            } else {
                form->CreateExcelReport(CalculationFindPressure, report.format);
            }
            EXPECT_EQ(Dialogs().Dialogs().back().Text.rfind(report.failed, 0), 0u);
            EXPECT_EQ(Dialogs().Dialogs().back().Type, mtError);
            EXPECT_TRUE(TemporaryFiles().empty());
        }
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(Reports, NoTemporaryFolderIsErrorCode02) {
    Solved(CalculationFindPressure);
    qputenv("TMPDIR", QByteArray::fromStdString((TemporaryFolder() / "gone").string()));
    Dialogs().Answer(mrOk, "Failed to create Excel report.\rError Code: 02");
    form->CreateExcelReport(CalculationFindPressure, v2016);
    Dialogs().Answer(mrOk, "Failed to create PDF report.\rError Code: 02");
    form->CreatePDFReport(CalculationFindPressure);
    EXPECT_TRUE(opened.empty());
}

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
        Item(QStringLiteral("MenuItemFileCreateScreenshotFindFlow"))->trigger();
    }
    const fs::path jpg = TemporaryFolder() / "Quenmark - Find Flow Screenshot.jpg";
    EXPECT_EQ(opened, std::vector<std::string>(2, jpg.string()));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{jpg.filename().string()});
    EXPECT_TRUE(Dimmed(CalculationFindFlow));
    EXPECT_FALSE(Dimmed(CalculationFindPressure));

    const QImage screenshot(QString::fromStdString(jpg.string()));
    ASSERT_FALSE(screenshot.isNull());
    ASSERT_EQ(screenshot.size(), inactive.size());
    form->SetCalculationActiveAppearance(CalculationFindFlow, true);
    const QImage active = form->CalculationPanel(CalculationFindFlow).Calculation->grab().toImage();
    EXPECT_LT(MeanDifference(screenshot, active), MeanDifference(screenshot, inactive));
}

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
