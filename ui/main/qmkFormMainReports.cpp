// Reports and screenshots of a calculation: written into the system's temporary folder and
// opened with the desktop.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "calculation/qmkClassReport.h"
#include "foundation/qmkConstants.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "platform/qmkDialogs.h"
#include "platform/qmkSafeFile.h"
#include "resources/qmkLogo.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* CRCR = "\r\r";

// The system's temporary folder with a trailing delimiter. Throws when there is none.
std::string TemporaryFolder() {
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QDir(folder).exists()) {
        throw std::runtime_error("No temporary folder");
    }
    return folder.toStdString() + "/";
}

// The report's base name: the calculation file's name without its folder and extension, or
// Fallback when the calculation has no file.
std::string ReportBaseName(const TCalculation& Calculation, const std::string& Fallback) {
    if (Calculation.CurrentFilenameFullPath.empty()) {
        return Fallback;
    }
    return std::filesystem::path(Calculation.CurrentFilenameFullPath).stem().string();
}

// The logo as the report takes it: 1600 x 206, as PNG bytes.
TReportBitmap ReportLogo() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    qmk::resources::LogoImage(QSize(1600, 206)).save(&buffer, "PNG");
    return TReportBitmap(bytes.begin(), bytes.end());
}

void ShowError(const std::string& Text) {
    MessageDlg(Text, mtError, {mbOK}, mbOK);
}

// Algorithm of the refusal: true (after the message) when the calculation shows no results.
bool RefuseReportInEditMode(const TCalculation* Calculation, TEnumCalculations Kind,
                            const char* Refusal) {
    if (Calculation != nullptr && Calculation->IsResultsMode) {
        return false;
    }
    const QString calculate =
        QString::fromStdString(Translate(CalculateButtonCaptions[Kind])).toUpper();
    MessageDlg(Translate(Refusal) + "." + CRCR + Translate("Click") + " " +
                   calculate.toStdString() + " " + Translate("to run a") + " " +
                   Translate(CalculationShortNames[Kind]) + " " + Translate("Calculation") + ".",
               mtConfirmation, {mbOK}, mbOK);
    return true;
}

} // namespace

void TFormMain::MenuItemFileExcelReportClick(TEnumCalculations Kind) {
    CreateExcelReport(Kind, Settings->ExcelFileFormat);
}

void TFormMain::MenuItemFilePDFReportClick(TEnumCalculations Kind) {
    CreatePDFReport(Kind);
}

void TFormMain::MenuItemFileCreateScreenshotClick(TEnumCalculations Kind) {
    CreateScreenshot(Kind);
}

void TFormMain::ProcessScreenshot(TEnumCalculations Kind) {
    MenuItemFileCreateScreenshotClick(Kind);
}

void TFormMain::ProcessReport(TEnumCalculations Kind, bool Pdf) {
    if (Pdf) {
        MenuItemFilePDFReportClick(Kind);
    } else {
        MenuItemFileExcelReportClick(Kind);
    }
}

void TFormMain::CreateExcelReport(TEnumCalculations Kind, TExcelFileFormat TheExcelFileFormat) {
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    const TCalculation* calculation = Calculations[Kind];
    if (RefuseReportInEditMode(calculation, Kind,
                               "Excel Reports cannot be generated when in calculation mode")) {
        return;
    }
    const TReport report;
    std::string path;
    try {
        // The extension follows the format the report is written in.
        const TFilenameRecord record = report.GetFilenameRecord(Kind, TheExcelFileFormat);
        path = TemporaryFolder() + ReportBaseName(*calculation, record.Filename) + record.FileExt;
    } catch (...) {
        ShowError(Translate("Failed to create Excel report") + "." + "\r" +
                  Translate("Error Code:") + " " + "02");
        return;
    }
    bool success = false;
    calculation->SaveToExcel(TheExcelFileFormat, path, ReportLogo(), success);
    if (!success) {
        ShowError(Translate("Failed to create Excel report") + "." + CRCR +
                  Translate("Check that an Excel report is not already open") + ".");
        return;
    }
    if (!OpenWithShell(path)) {
        ShowError(Translate("Failed to open Excel report") + ":" + "\r" + path);
    }
}

void TFormMain::CreatePDFReport(TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    const TCalculation* calculation = Calculations[Kind];
    if (RefuseReportInEditMode(calculation, Kind,
                               "PDF Reports cannot be generated when in calculation mode")) {
        return;
    }
    std::string path;
    try {
        // The stamped name is the spreadsheet report's: "QMK-", the report code, the moment.
        const std::string stamped = TReport().GetFilenameRecord(Kind, v2019).Filename;
        path = TemporaryFolder() + ReportBaseName(*calculation, stamped) + ".pdf";
    } catch (...) {
        ShowError(Translate("Failed to create PDF report") + "." + "\r" + Translate("Error Code:") +
                  " " + "02");
        return;
    }
    bool success = false;
    calculation->SaveToPDF(path, ReportLogo(), success);
    if (!success) {
        ShowError(Translate("Failed to create PDF report") + "." + CRCR +
                  Translate("Check that a PDF report is not already open") + ".");
        return;
    }
    bool opened = false;
    try {
        opened = OpenWithShell(path);
    } catch (...) {
        opened = false;
    }
    if (!opened) {
        ShowError(Translate("Failed to open PDF report") + ":" + "\r" + path);
    }
}

void TFormMain::CreateScreenshot(TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    if (!IsCalculationPanelVisible(Kind)) {
        MessageDlg(Translate("Unable to create a screenshot for") + " " +
                       Translate(CalculationShortNames[Kind]) + " " +
                       Translate("as it is not currently visible") + ".",
                   mtConfirmation, {mbOK}, mbOK);
        return;
    }
    std::string path;
    QImage screenshot;
    try {
        const TEnumCalculations active = GetActiveCalculation();
        path = TemporaryFolder();
        path += std::string(ProgramName) + " - " + CalculationNames[Kind] + " Screenshot.jpg";
        // The panel is captured with the active look; afterwards only the active calculation
        // keeps it.
        SetCalculationActiveAppearance(Kind, true);
        screenshot = calculationLayouts_[Kind]->grab().toImage();
        SetCalculationActiveAppearance(Kind, false);
        SetCalculationActiveAppearance(active, true);
        if (screenshot.isNull()) {
            throw std::runtime_error("No screenshot");
        }
    } catch (...) {
        ShowError(Translate("Error creating screenshot") + ":" + "\r" + path);
        return;
    }
    try {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!screenshot.save(&buffer, "JPG", 90)) {
            throw std::runtime_error("No JPEG writer");
        }
        qmk::platform::SafeReplaceFile(path, std::string_view(bytes.constData(), bytes.size()));
        if (!OpenWithShell(path)) {
            ShowError(Translate("Failed to open screenshot") + ":" + "\r" + path);
        }
    } catch (...) {
        ShowError(Translate("Failed to create screenshot") + "." + CRCR +
                  Translate("Check that a screenshot is not already open") + ".");
    }
}
