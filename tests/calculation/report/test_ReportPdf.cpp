// The report's PDF as the program writes it: the Qt exporter and the Qt pictures installed.
#include "calculation/qmkClassReport.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include "calculation/qmkClassCalculation.h"
#include "calculation/qmkReportTestCalculations.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "platform/qmkImageProvider.h"
#include "platform/qmkLocale.h"
#include "platform/workbook/qmkPdfExport.h"
#include "platform/workbook/qt/qmkPdfWriter.h"
#include "resources/qmkQtImageProvider.h"
#include "support/qmkTestSupport.h"

using qmk::platform::ScopedDecimalSeparator;
using qmk::test::MakeReportCalculation;
using qmk::test::ReadFileText;
using qmk::test::TempDir;
using qmk::test::WriteFileText;
namespace fs = std::filesystem;

namespace {

// The standard output of a poppler tool; fails the test when the tool fails.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const fs::path& file) {
    return Run(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QString::fromStdString(file.string()), QStringLiteral("-")});
}

QString PdfInfo(const fs::path& file) {
    return Run(QStringLiteral("pdfinfo"), {QString::fromStdString(file.string())});
}

// Whether `text` holds a line matching `pattern` (a regular expression; blanks between the
// columns are written " +"). The first line of a page follows a form feed.
bool HasLine(const QString& text, const QString& pattern) {
    return QRegularExpression(QStringLiteral("(^|\\n)[ \\f]*") + pattern +
                              QStringLiteral(" *(\\n|$)"))
        .match(text)
        .hasMatch();
}

class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override {
        Settings->Initialise();
        qmk::platform::InstallPdfExporter(&qmk::platform::ExportSheetAsPdf);
    }
    void TearDown() override {
        qmk::platform::InstallPdfExporter(nullptr);
        Settings->Initialise();
    }

    qmk::resources::QtImageProvider pictures_;
    qmk::platform::ScopedImageProvider provider_{pictures_};
};

} // namespace

TEST_F(ReportPdf, PrintsTheLabelsValuesAndUnitsOfTheRows) {
    const auto c = MakeReportCalculation(CalculationFindFlow, true);
    TempDir dir;
    const auto file = dir / "QMK-FF.pdf";
    bool success = false;
    c->SaveToPDF(file.string(), qmk::platform::LogoPng(), success);
    ASSERT_TRUE(success);

    const QString text = PdfText(file);
    for (const char* line : {
             "Find Flow",
             "Inputs",
             "Method of Calculation +AGA Isothermal Flow",
             "Drag +0\\.92",
             "Z= +1",
             "Internal Roughness +0\\.045700 +mm",
             "Elevation Change +-3\\.00 +m",
             "Temperature +15\\.0 +°C",
             "Compressed@ +7\\.000000 +bar\\.g",
             "Viscosity +0\\.018000 +Centipoise",
             "Pressure Loss +0\\.350000 +bar",
             "Results",
             "Reynolds Number +254321",
             "Transmission Factor +14\\.765432",
             "Total Entry Loss +0\\.025000 +bar",
             "Total Entry K +2\\.15",
             "50mm x 2 \\(K= 0\\.75 x 2\\)",
             "Total Exit K +3\\.00",
             "50mm x 1 \\(K= 2\\.00 x 1\\)",
             "Elevation Loss +-0\\.000400 +bar",
             "Standard Flow +1500\\.7500 +SCMH",
             "https://quenmark\\.example",
         }) {
        EXPECT_TRUE(HasLine(text, QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
    EXPECT_LT(text.indexOf(QStringLiteral("Inputs")), text.indexOf(QStringLiteral("Results")));

    const QString info = PdfInfo(file);
    EXPECT_TRUE(HasLine(info, QStringLiteral("Title: +Quenmark - Find Flow Calculation")))
        << info.toStdString();
    EXPECT_TRUE(HasLine(info, QStringLiteral("Subject: +Find Flow Calculation")));
    EXPECT_TRUE(HasLine(info, QStringLiteral("Author: +Quenmark")));
    EXPECT_TRUE(HasLine(info, QStringLiteral("Creator: +Orvenda Software")));
    EXPECT_TRUE(
        HasLine(info, QStringLiteral("Page size: +595(\\.\\d+)? x 842(\\.\\d+)? pts \\(A4\\)")));
}

// The text form on US Letter with the program's decimal comma.
TEST_F(ReportPdf, TextFormWithADecimalComma) {
    const ScopedDecimalSeparator comma(',');
    Settings->ReportTabulatedUnits = false;
    Settings->ReportPaperSize = 1;
    Settings->ReportFontSizeScale = 7;
    const auto c = MakeReportCalculation(CalculationFindPressure, false);
    TempDir dir;
    const auto file = dir / "QMK-FP.pdf";
    bool success = false;
    c->SaveToPDF(file.string(), {}, success);
    ASSERT_TRUE(success);

    const QString text = PdfText(file);
    for (const char* line : {
             "Find Pressure Drop",
             "Method of Calculation +Darcy-Weisbach",
             "Internal Roughness +0,045700 mm",
             "Nominal Size +50 mm",
             "Density +998,000000 kg/m³",
             "Volume Flow +0,0125 m³/sec",
             "Fluid Velocity +5,77 m/sec",
             "Total Entry Loss +4,500000 m fluid",
             "Total Entry K +2,15",
             "Pressure Drop +15,500000 m fluid",
         }) {
        EXPECT_TRUE(HasLine(text, QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
    EXPECT_TRUE(HasLine(PdfInfo(file), QStringLiteral("Page size: +612 x 792 pts \\(letter\\)")));
}

// A PDF that cannot be written gives false and leaves the file that was there.
TEST_F(ReportPdf, AFileThatCannotBeWrittenGivesFalse) {
    const auto c = MakeReportCalculation(CalculationFindDiameter, true);
    TempDir dir;
    bool success = true;
    c->SaveToPDF((dir / "missing" / "report.pdf").string(), {}, success);
    EXPECT_FALSE(success);

    // A read-only report is not replaced, whoever runs the program.
    const auto file = dir / "report.pdf";
    WriteFileText(file, "the report of yesterday");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    success = true;
    c->SaveToPDF(file.string(), {}, success);
    EXPECT_FALSE(success);
    EXPECT_EQ(ReadFileText(file), "the report of yesterday");
}
