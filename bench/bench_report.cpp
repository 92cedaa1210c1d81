// The report of a find-flow gas calculation with five fittings (three entry, two exit), with the
// logo and the fitting symbols of the program: the sheet alone, the .xlsx file, the .xls file and
// the PDF file, each written into the system's temporary folder.
//
// The PDF is drawn by the program's Qt exporter, which needs a QGuiApplication: this program has
// its own main(), which makes one (offscreen unless QT_QPA_PLATFORM says otherwise).
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "calculation/qmkClassCalculation.h"
#include "calculation/qmkClassReport.h"
#include "platform/qmkImageProvider.h"
#include "platform/workbook/qmkPdfExport.h"
#include "platform/workbook/qt/qmkPdfWriter.h"
#include "resources/qmkQtImageProvider.h"
#include "tests/calculation/qmkReportTestCalculations.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own in the temporary folder, removed at the end.
struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("qmk-bench-report-" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

std::unique_ptr<TCalculation> GasFindFlow() {
    return qmk::test::MakeReportCalculation(CalculationFindFlow, true);
}

void BM_ReportSheet(benchmark::State& state) {
    const auto calculation = GasFindFlow();
    const std::vector<unsigned char> logo = qmk::platform::LogoPng();
    for (auto _ : state) {
        TReport report;
        benchmark::DoNotOptimize(report.BuildReportSheet(*calculation, logo));
    }
}
BENCHMARK(BM_ReportSheet)->Unit(benchmark::kMillisecond);

void BM_ReportXlsx(benchmark::State& state) {
    const auto calculation = GasFindFlow();
    const std::vector<unsigned char> logo = qmk::platform::LogoPng();
    const BenchFolder folder;
    const std::string file = (folder.path / "QMK-FF.xlsx").string();
    for (auto _ : state) {
        bool success = false;
        calculation->SaveToExcel(v2016, file, logo, success);
        if (!success) {
            state.SkipWithError("the spreadsheet was not written");
            break;
        }
    }
}
BENCHMARK(BM_ReportXlsx)->Unit(benchmark::kMillisecond);

void BM_ReportXls(benchmark::State& state) {
    const auto calculation = GasFindFlow();
    const std::vector<unsigned char> logo = qmk::platform::LogoPng();
    const BenchFolder folder;
    const std::string file = (folder.path / "QMK-FF.xls").string();
    for (auto _ : state) {
        bool success = false;
        calculation->SaveToExcel(v2003, file, logo, success);
        if (!success) {
            state.SkipWithError("the spreadsheet was not written");
            break;
        }
    }
}
BENCHMARK(BM_ReportXls)->Unit(benchmark::kMillisecond);

void BM_ReportPdf(benchmark::State& state) {
    const auto calculation = GasFindFlow();
    const std::vector<unsigned char> logo = qmk::platform::LogoPng();
    const BenchFolder folder;
    const std::string file = (folder.path / "QMK-FF.pdf").string();
    for (auto _ : state) {
        bool success = false;
        calculation->SaveToPDF(file, logo, success);
        if (!success) {
            state.SkipWithError("the PDF was not written");
            break;
        }
    }
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    qmk::resources::QtImageProvider pictures;
    const qmk::platform::ScopedImageProvider installedPictures(pictures);
    qmk::platform::InstallPdfExporter(&qmk::platform::ExportSheetAsPdf);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
