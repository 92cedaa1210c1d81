#include "calculation/qmkClassReport.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "calculation/qmkClassCalculation.h"
#include "calculation/qmkReportTestCalculations.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "platform/qmkImageProvider.h"
#include "platform/qmkLocale.h"
#include "platform/workbook/qmkNumberFormat.h"
#include "platform/workbook/qmkPdfExport.h"
#include "support/qmkTestSupport.h"
#include "support/qmkWorkbookTestFiles.h"

using qmk::platform::BorderStyle;
using qmk::platform::CellFormat;
using qmk::platform::CellRange;
using qmk::platform::HorizontalAlignment;
using qmk::platform::PaperSize;
using qmk::platform::ScopedDecimalSeparator;
using qmk::platform::Sheet;
using qmk::platform::VerticalAlignment;
using qmk::test::Attribute;
using qmk::test::Elements;
using qmk::test::MakePng;
using qmk::test::MakeReportCalculation;
using qmk::test::ReadFileText;
using qmk::test::TempDir;
using qmk::test::Workbook;
using qmk::test::WriteFileText;
namespace fs = std::filesystem;

namespace {

// Fitting symbols of one colour per index, so a test can tell which symbol went where.
class TestImages final : public qmk::platform::ImageProvider {
public:
    std::vector<unsigned char> FittingSymbolPng(int index) override {
        return MakePng(24, 16, 0x010000u * static_cast<unsigned>(index));
    }
    std::vector<unsigned char> LogoPng() override { return MakePng(1600, 206, 0xF26721); }
};

// What a row shows: column 1, column 2 and column 3, numbers in their cell's number format.
using ShownRow = std::tuple<std::string, std::string, std::string>;

std::string Shown(const Sheet& sheet, int row, int column) {
    const auto& value = sheet.CellValueAt(row, column);
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return qmk::platform::FormatCellNumber(*number,
                                               sheet.CellFormatAt(row, column).NumberFormat, '.');
    }
    return {};
}

std::vector<ShownRow> ShownRows(const Sheet& sheet) {
    std::vector<ShownRow> rows;
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        rows.emplace_back(Shown(sheet, row, 1), Shown(sheet, row, 2), Shown(sheet, row, 3));
    }
    return rows;
}

// The labels of the rows that have one, without the indent of total and fitting rows.
std::vector<std::string> Labels(const Sheet& sheet) {
    std::vector<std::string> labels;
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        const std::string label = Shown(sheet, row, 1);
        const auto first = label.find_first_not_of(' ');
        if (first != std::string::npos) {
            labels.push_back(label.substr(first));
        }
    }
    return labels;
}

// The first row whose label (without indent) is `label`; 0 when none.
int RowOf(const Sheet& sheet, const std::string& label) {
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        const std::string text = Shown(sheet, row, 1);
        const auto first = text.find_first_not_of(' ');
        if (first != std::string::npos && text.substr(first) == label) {
            return row;
        }
    }
    return 0;
}

// The settings and the image provider of every report test, restored after it.
class Report : public ::testing::Test {
protected:
    void SetUp() override { Settings->Initialise(); }
    void TearDown() override { Settings->Initialise(); }

    Sheet Build(const TCalculation& calculation, const TReportBitmap& logo = {}) {
        TReport report;
        return report.BuildReportSheet(calculation, logo);
    }

    TestImages images_;
    qmk::platform::ScopedImageProvider provider_{images_};
    ScopedDecimalSeparator separator_{'.'};
};

const std::string Fitting1 = "            50mm x 2 (K= 0.75 x 2)";
const std::string Fitting2 = "            50mm x 1 (K= 0.15 x 1)";
const std::string Fitting3 = "            50mm x 1 (K= 0.50 x 1)";
const std::string Fitting4 = "            50mm x 1 (K= 1.00 x 1)";
const std::string Fitting5 = "            50mm x 1 (K= 2.00 x 1)";

} // namespace

// The whole sheet of a find-flow gas report: every row with its label, its value in the cell's
// number format and its unit.
TEST_F(Report, GasFindFlowWritesEveryRowWithValueAndUnit) {
    const auto c = MakeReportCalculation(CalculationFindFlow, true);
    const Sheet sheet = Build(*c);
    const std::vector<ShownRow> expected = {
        {"", "", ""},
        {"Find Flow", "", ""},
        {"Inputs", "", ""},
        {"Method of Calculation", "AGA Isothermal Flow", ""},
        {"Drag", "0.92", ""},
        {"Model of Compressibility", "Ideal Gas Law", ""},
        {"Z=", "1", ""},
        {"Material", "Carbon Steel", ""},
        {"Schedule", "40", ""},
        {"Internal Roughness", "0.045700", "mm"},
        {"Nominal Size", "50", "mm"},
        {"Internal Diameter", "52.50", "mm"},
        {"Length", "250.00", "m"},
        {"Elevation Change", "-3.00", "m"},
        {"Fluid", "Air", ""},
        {"Temperature", "15.0", "°C"},
        {"Compressed@", "7.000000", "bar.g"},
        {"Density", "9.600000", "kg/m³"},
        {"Viscosity", "0.018000", "Centipoise"},
        {"Atmosphere", "1.013250", "bar a"},
        {"Pressure Loss", "0.350000", "bar"},
        {"", "", ""},
        {"Results", "", ""},
        {"Flow Type", "Turbulent", ""},
        {"Reynolds Number", "254321", ""},
        {"Friction Factor", "0.018346", ""},
        {"Transmission Factor", "14.765432", ""},
        {"Entry Velocity", "12.34", "m/sec"},
        {"Exit Velocity", "14.81", "m/sec"},
        {"Entry Pressure", "7.000000", "bar.g"},
        {"Exit Pressure", "6.650000", "bar.g"},
        {"Entry Density", "9.600000", "kg/m³"},
        {"Exit Density", "8.900000", "kg/m³"},
        {"Friction Loss", "0.300000", "bar"},
        {"Fittings Loss", "0.040000", "bar"},
        {"", "", ""},
        {"   Total Entry Loss", "0.025000", "bar"},
        {"   Total Entry K", "2.15", ""},
        {Fitting1, "", ""},
        {Fitting2, "", ""},
        {Fitting3, "", ""},
        {"", "", ""},
        {"   Total Exit Loss", "0.015000", "bar"},
        {"   Total Exit K", "3.00", ""},
        {Fitting4, "", ""},
        {Fitting5, "", ""},
        {"", "", ""},
        {"Elevation Loss", "-0.000400", "bar"},
        {"Entry Compressed", "0.0523", "m³/sec"},
        {"Exit Compressed", "0.0561", "m³/sec"},
        {"Mass Flow", "0.5020", "kg/sec"},
        {"Standard Flow", "1500.7500", "SCMH"},
    };
    EXPECT_EQ(ShownRows(sheet), expected);

    // One fitting symbol per fitting row, in column 1 of its row, chosen by the symbol index.
    const auto& images = sheet.Images();
    ASSERT_EQ(images.size(), 5u); // no logo handed in
    const int symbolRows[] = {39, 40, 41, 45, 46};
    const int symbols[] = {3, 8, 30, 31, 12};
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i].Name, "Quenmark Fitting Symbol");
        EXPECT_EQ(images[i].Anchor.FirstRow, symbolRows[i]);
        EXPECT_EQ(images[i].Anchor.LastRow, symbolRows[i]);
        EXPECT_EQ(images[i].Anchor.FirstColumn, 1);
        EXPECT_EQ(images[i].Anchor.LastColumn, 1);
        EXPECT_EQ(images[i].Png, images_.FittingSymbolPng(symbols[i]));
    }
}

TEST_F(Report, LiquidFindPressureWritesEveryRowWithValueAndUnit) {
    auto c = MakeReportCalculation(CalculationFindPressure, false);
    c->Pipe.FittingSet.Clear();
    const Sheet sheet = Build(*c);
    const std::vector<ShownRow> expected = {
        {"", "", ""},
        {"Find Pressure Drop", "", ""},
        {"Inputs", "", ""},
        {"Method of Calculation", "Darcy-Weisbach", ""},
        {"Material", "Carbon Steel", ""},
        {"Schedule", "40", ""},
        {"Internal Roughness", "0.045700", "mm"},
        {"Nominal Size", "50", "mm"},
        {"Internal Diameter", "52.50", "mm"},
        {"Length", "250.00", "m"},
        {"Elevation Change", "-3.00", "m"},
        {"Fluid", "Water", ""},
        {"Temperature", "20.0", "°C"},
        {"Density", "998.000000", "kg/m³"},
        {"Viscosity", "1.002000", "Centipoise"},
        {"Volume Flow", "0.0125", "m³/sec"},
        {"Mass Flow", "12.4750", "kg/sec"},
        {"", "", ""},
        {"Results", "", ""},
        {"Flow Type", "Turbulent", ""},
        {"Reynolds Number", "254321", ""},
        {"Friction Factor", "0.018346", ""},
        {"Fluid Velocity", "5.77", "m/sec"},
        {"Friction Loss", "12.250000", "m fluid"},
        {"Fittings Loss", "6.250000", "m fluid"},
        {"Elevation Loss", "-3.000000", "m fluid"}, // no fittings: no blank row before it
        {"Pressure Drop", "15.500000", "m fluid"},
    };
    EXPECT_EQ(ShownRows(sheet), expected);
    EXPECT_TRUE(sheet.Images().empty());
}

// The sections of each kind, liquid and gas, in their order.
TEST_F(Report, EachKindWritesItsSectionsInOrder) {
    using Labels_ = std::vector<std::string>;
    const auto join = [](std::initializer_list<Labels_> parts) {
        Labels_ all;
        for (const Labels_& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    const Labels_ gasOptions = {"Drag", "Model of Compressibility", "Z="};
    const Labels_ pipe = {"Material", "Schedule", "Internal Roughness"};
    const Labels_ size = {"Nominal Size", "Internal Diameter"};
    const Labels_ gasFluid = {"Elevation Change", "Fluid",     "Temperature", "Compressed@",
                              "Density",          "Viscosity", "Atmosphere"};
    const Labels_ liquidFluid = {"Elevation Change", "Fluid", "Temperature", "Density",
                                 "Viscosity"};
    const Labels_ gasFlows = {"Standard Flow", "Mass Flow", "Compressed Flow"};
    const Labels_ liquidFlows = {"Volume Flow", "Mass Flow"};
    const Labels_ gasHead = {"Flow Type",           "Reynolds Number", "Friction Factor",
                             "Transmission Factor", "Entry Velocity",  "Exit Velocity",
                             "Entry Pressure",      "Exit Pressure",   "Entry Density",
                             "Exit Density"};
    const Labels_ liquidHead = {"Flow Type", "Reynolds Number", "Friction Factor",
                                "Fluid Velocity"};
    const Labels_ gasResultFlows = {"Entry Compressed", "Exit Compressed", "Mass Flow",
                                    "Standard Flow"};
    const Labels_ losses = {
        "Friction Loss",          "Fittings Loss",          "Total Entry Loss",
        "Total Entry K",          "50mm x 2 (K= 0.75 x 2)", "50mm x 1 (K= 0.15 x 1)",
        "50mm x 1 (K= 0.50 x 1)", "Total Exit Loss",        "Total Exit K",
        "50mm x 1 (K= 1.00 x 1)", "50mm x 1 (K= 2.00 x 1)", "Elevation Loss"};
    const auto report = [&](const char* title, const Labels_& inputs, const Labels_& results) {
        return join({{title, "Inputs", "Method of Calculation"}, inputs, {"Results"}, results});
    };

    struct Case {
        TEnumCalculations Kind;
        bool Gas;
        Labels_ Expected;
    };
    const Case cases[] = {
        {CalculationFindPressure, true,
         report("Find Pressure Drop",
                join({gasOptions, pipe, size, {"Length"}, gasFluid, gasFlows}),
                join({gasHead, gasResultFlows, losses, {"Pressure Drop"}}))},
        {CalculationFindPressure, false,
         report("Find Pressure Drop", join({pipe, size, {"Length"}, liquidFluid, liquidFlows}),
                join({liquidHead, losses, {"Pressure Drop"}}))},
        {CalculationFindFlow, true,
         report("Find Flow",
                join({gasOptions, pipe, size, {"Length"}, gasFluid, {"Pressure Loss"}}),
                join({gasHead, losses, gasResultFlows}))},
        {CalculationFindFlow, false,
         report("Find Flow", join({pipe, size, {"Length"}, liquidFluid, {"Pressure Loss"}}),
                join({liquidHead, losses, {"Volume Flow", "Mass Flow"}}))},
        {CalculationFindDiameter, true,
         report("Find Diameter",
                join({gasOptions, pipe, {"Length"}, gasFluid, gasFlows, {"Pressure Loss"}}),
                join({gasHead, gasResultFlows, losses, {"Internal Diameter"}}))},
        {CalculationFindDiameter, false,
         report("Find Diameter",
                join({pipe, {"Length"}, liquidFluid, liquidFlows, {"Pressure Loss"}}),
                join({liquidHead, losses, {"Internal Diameter"}}))},
        {CalculationFindLength, true,
         report("Find Length",
                join({gasOptions, pipe, size, gasFluid, gasFlows, {"Pressure Loss"}}),
                join({gasHead, gasResultFlows, losses, {"Length"}}))},
        {CalculationFindLength, false,
         report("Find Length", join({pipe, size, liquidFluid, liquidFlows, {"Pressure Loss"}}),
                join({liquidHead, losses, {"Length"}}))},
    };
    for (const Case& test : cases) {
        for (const bool tabulated : {true, false}) {
            Settings->ReportTabulatedUnits = tabulated;
            const auto c = MakeReportCalculation(test.Kind, test.Gas);
            EXPECT_EQ(Labels(Build(*c)), test.Expected)
                << CalculationNames[test.Kind] << (test.Gas ? " gas" : " liquid")
                << (tabulated ? " tabulated" : " text");
        }
    }
}

// The quantity a kind finds closes the report in a box; the result flows of a gas stand boxed
// without borders except as the result of find flow, where they share one box.
TEST_F(Report, BoxedRowsFrameTheQuantityFound) {
    struct Box {
        const char* First; // the label of its first row
        int Rows;
        bool Framed; // a border above the first row and below the last
    };
    struct Case {
        TEnumCalculations Kind;
        bool Gas;
        std::vector<Box> Boxes;
    };
    const Case cases[] = {
        {CalculationFindPressure,
         true,
         {{"Entry Compressed", 4, false}, {"Pressure Drop", 1, true}}},
        {CalculationFindFlow, true, {{"Entry Compressed", 4, true}}},
        {CalculationFindFlow, false, {{"Volume Flow", 2, true}}},
        {CalculationFindDiameter, false, {{"Internal Diameter", 1, true}}},
        {CalculationFindLength, true, {{"Entry Compressed", 4, false}, {"Length", 1, true}}},
    };
    for (const Case& test : cases) {
        for (const bool tabulated : {true, false}) {
            SCOPED_TRACE(std::string(CalculationNames[test.Kind]) +
                         (test.Gas ? " gas" : " liquid") + (tabulated ? " tabulated" : " text"));
            Settings->ReportTabulatedUnits = tabulated;
            const Sheet sheet = Build(*MakeReportCalculation(test.Kind, test.Gas));
            const int columns = tabulated ? 3 : 2;
            for (const Box& box : test.Boxes) {
                const int first = RowOf(sheet, box.First);
                ASSERT_GT(first, 0) << box.First;
                const int last = first + box.Rows - 1;
                for (int row = first; row <= last; ++row) {
                    EXPECT_FALSE(sheet.HasOwnRowHeight(row)) << row; // the default 320
                    for (int column = 1; column <= columns; ++column) {
                        SCOPED_TRACE(std::to_string(row) + ":" + std::to_string(column));
                        const CellFormat& f = sheet.CellFormatAt(row, column);
                        EXPECT_EQ(f.FontSize, 200);
                        EXPECT_FALSE(f.FontColour.has_value());
                        EXPECT_EQ(f.Bold, column == 1);
                        EXPECT_EQ(f.Horizontal, HorizontalAlignment::Left);
                        EXPECT_EQ(f.Vertical, VerticalAlignment::Centre);
                        const bool top = box.Framed && row == first;
                        const bool bottom = box.Framed && row == last;
                        EXPECT_EQ(f.Top.Style, top ? BorderStyle::Thin : BorderStyle::None);
                        EXPECT_EQ(f.Bottom.Style, bottom ? BorderStyle::Thin : BorderStyle::None);
                        EXPECT_FALSE(f.Top.Colour.has_value());
                        EXPECT_FALSE(f.Bottom.Colour.has_value());
                    }
                }
            }
        }
    }
}

// Fonts, colours, alignment and merges of each row style at the default scale.
TEST_F(Report, RowStylesAndMerges) {
    const auto c = MakeReportCalculation(CalculationFindFlow, true);
    const Sheet sheet = Build(*c, MakePng(1600, 206, 0xF26721));

    EXPECT_EQ(sheet.Name(), "Quenmark Find Flow");
    EXPECT_EQ(sheet.NormalStyle().FontName, "Arial");
    EXPECT_EQ(sheet.NormalStyle().FontSize, 240);

    // Logo row.
    EXPECT_EQ(sheet.RowHeight(1), 1300);
    ASSERT_EQ(sheet.Images().size(), 6u);
    const auto& logo = sheet.Images().front();
    EXPECT_EQ(logo.Name, "Quenmark Logo");
    EXPECT_EQ(std::tie(logo.Anchor.FirstRow, logo.Anchor.FirstColumn, logo.Anchor.FirstRowOffset,
                       logo.Anchor.FirstColumnOffset, logo.Anchor.LastRow, logo.Anchor.LastColumn,
                       logo.Anchor.LastRowOffset, logo.Anchor.LastColumnOffset),
              std::make_tuple(1, 1, 32, 0, 1, 3, 232, 741));

    const CellFormat& title = sheet.CellFormatAt(2, 1);
    EXPECT_EQ(sheet.RowHeight(2), 820);
    EXPECT_EQ(title.FontSize, 300);
    EXPECT_EQ(title.FontColour, 0xF26721u);
    EXPECT_EQ(title.Vertical, VerticalAlignment::Centre);
    const CellFormat& heading = sheet.CellFormatAt(3, 1);
    EXPECT_EQ(sheet.RowHeight(3), 390);
    EXPECT_EQ(heading.FontSize, 220);
    EXPECT_EQ(heading.FontColour, 0xF26721u);
    EXPECT_EQ(heading.Vertical, VerticalAlignment::Bottom);
    EXPECT_FALSE(heading.Bold);

    // A value row: bold label, the value left-aligned in its number format, the unit plain.
    const int roughness = RowOf(sheet, "Internal Roughness");
    EXPECT_EQ(sheet.RowHeight(roughness), 280);
    EXPECT_TRUE(sheet.CellFormatAt(roughness, 1).Bold);
    EXPECT_EQ(sheet.CellFormatAt(roughness, 1).FontSize, 200);
    const CellFormat& value = sheet.CellFormatAt(roughness, 2);
    EXPECT_EQ(value.NumberFormat, "0.000000");
    EXPECT_EQ(value.Horizontal, HorizontalAlignment::Left);
    EXPECT_FALSE(value.Bold);
    EXPECT_EQ(sheet.CellFormatAt(roughness, 3).FontSize, 200);
    EXPECT_EQ(sheet.CellFormatAt(roughness, 3).NumberFormat, "General");
    EXPECT_EQ(sheet.CellValueAt(roughness, 2), qmk::platform::CellValue(0.0457));

    // Totals and fitting rows: small grey text, the total labels bold.
    const int total = RowOf(sheet, "Total Entry Loss");
    EXPECT_EQ(sheet.RowHeight(total - 1), 280); // the blank row before it
    EXPECT_EQ(sheet.CellFormatAt(total - 1, 1).FontSize, 180);
    for (const int row : {total, total + 1}) {
        EXPECT_EQ(sheet.RowHeight(row), 280);
        for (int column = 1; column <= 3; ++column) {
            EXPECT_EQ(sheet.CellFormatAt(row, column).FontSize, 180);
            EXPECT_EQ(sheet.CellFormatAt(row, column).FontColour, 0x7F7F7Fu);
        }
        EXPECT_TRUE(sheet.CellFormatAt(row, 1).Bold);
        EXPECT_EQ(sheet.CellFormatAt(row, 2).Horizontal, HorizontalAlignment::Left);
    }
    const CellFormat& fitting = sheet.CellFormatAt(total + 2, 1);
    EXPECT_EQ(fitting.FontSize, 180);
    EXPECT_EQ(fitting.FontColour, 0x7F7F7Fu);
    EXPECT_FALSE(fitting.Bold);
    EXPECT_EQ(fitting.Vertical, VerticalAlignment::Centre);

    // Logo, title and headings span the three columns; text rows merge value and unit.
    const auto& merges = sheet.Merges();
    const auto merged = [&merges](int row, int first, int last) {
        return std::find(merges.begin(), merges.end(), CellRange{row, first, row, last}) !=
               merges.end();
    };
    for (const int row : {1, 2, 3, RowOf(sheet, "Results"), RowOf(sheet, "Results") - 1}) {
        EXPECT_TRUE(merged(row, 1, 3)) << row;
    }
    for (const char* label : {"Method of Calculation", "Model of Compressibility", "Material",
                              "Schedule", "Fluid", "Flow Type"}) {
        EXPECT_TRUE(merged(RowOf(sheet, label), 2, 3)) << label;
    }
    EXPECT_EQ(sheet.MergeAt(RowOf(sheet, "Nominal Size"), 2), nullptr); // a text with its unit
    EXPECT_EQ(sheet.MergeAt(roughness, 2), nullptr);
    EXPECT_EQ(merges.size(), 5u + 6u);
}

// The value column grows with the font-size scale and the unit column takes the rest; fonts,
// row heights, indents and symbol offsets follow the scale, which outside 1 to 7 is taken as 4.
TEST_F(Report, SizesFollowTheFontSizeScale) {
    struct Case {
        int Scale;
        int ValueWidth, UnitWidth;
        int TitleFont, TitleRow, HeadingFont, HeadingRow, LabelFont, LabelRow, SmallFont, SmallRow;
        int TotalIndent, FittingIndent;
        int SymbolTop, SymbolBottom, SymbolRight;
    };
    const Case cases[] = {
        {1, 2000, 8129, 240, 760, 160, 330, 140, 220, 120, 220, 5, 15, 17, 226, 123},
        {4, 3000, 7129, 300, 820, 220, 390, 200, 280, 180, 280, 3, 12, 27, 232, 150},
        {7, 3750, 6379, 360, 880, 280, 450, 260, 400, 240, 400, 3, 12, 29, 230, 188},
        {0, 3000, 7129, 300, 820, 220, 390, 200, 280, 180, 280, 3, 12, 27, 232, 150},
        {8, 3000, 7129, 300, 820, 220, 390, 200, 280, 180, 280, 3, 12, 27, 232, 150},
        {-5, 3000, 7129, 300, 820, 220, 390, 200, 280, 180, 280, 3, 12, 27, 232, 150},
    };
    const auto c = MakeReportCalculation(CalculationFindPressure, true);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Scale);
        Settings->ReportFontSizeScale = test.Scale;
        const Sheet sheet = Build(*c);
        EXPECT_EQ(sheet.ColumnWidth(1), 6729);
        EXPECT_EQ(sheet.ColumnWidth(2), test.ValueWidth);
        EXPECT_EQ(sheet.ColumnWidth(3), test.UnitWidth);
        EXPECT_EQ(sheet.ColumnWidth(4), 2962);
        EXPECT_EQ(sheet.DefaultColumnWidth(), 2962);
        EXPECT_EQ(sheet.DefaultRowHeight(), 320);

        EXPECT_EQ(sheet.CellFormatAt(2, 1).FontSize, test.TitleFont);
        EXPECT_EQ(sheet.RowHeight(2), test.TitleRow);
        EXPECT_EQ(sheet.CellFormatAt(3, 1).FontSize, test.HeadingFont);
        EXPECT_EQ(sheet.RowHeight(3), test.HeadingRow);
        const int length = RowOf(sheet, "Length");
        EXPECT_EQ(sheet.CellFormatAt(length, 1).FontSize, test.LabelFont);
        EXPECT_EQ(sheet.CellFormatAt(length, 2).FontSize, test.LabelFont);
        EXPECT_EQ(sheet.RowHeight(length), test.LabelRow);
        const int total = RowOf(sheet, "Total Entry Loss");
        EXPECT_EQ(Shown(sheet, total, 1), std::string(test.TotalIndent, ' ') + "Total Entry Loss");
        EXPECT_EQ(sheet.CellFormatAt(total, 1).FontSize, test.SmallFont);
        EXPECT_EQ(sheet.RowHeight(total), test.SmallRow);
        EXPECT_EQ(Shown(sheet, total + 2, 1),
                  std::string(test.FittingIndent, ' ') + "50mm x 2 (K= 0.75 x 2)");
        EXPECT_EQ(sheet.RowHeight(total + 2), test.SmallRow);
        EXPECT_FALSE(sheet.HasOwnRowHeight(sheet.LastRow())); // the boxed pressure drop

        const auto& anchor = sheet.Images().front().Anchor;
        EXPECT_EQ(
            std::tie(anchor.FirstRow, anchor.FirstRowOffset, anchor.FirstColumnOffset,
                     anchor.LastRowOffset, anchor.LastColumnOffset),
            std::make_tuple(total + 2, test.SymbolTop, 50, test.SymbolBottom, test.SymbolRight));
    }
}

// Without tabulated units every value is a text with its unit in one wide column; the rows that
// are value rows in both forms still put their empty unit into column 3.
TEST_F(Report, TextFormWritesValuesWithTheirUnitsInTwoColumns) {
    Settings->ReportTabulatedUnits = false;
    auto c = MakeReportCalculation(CalculationFindFlow, false);
    c->PressureLossUnit = unt_Bar_A; // the input unit; the results unit stays m fluid
    c->PressureLoss_bar_a = 0.5;
    const Sheet sheet = Build(*c);

    EXPECT_EQ(sheet.ColumnWidth(2), 10129);
    EXPECT_EQ(sheet.ColumnWidth(3), 2962);
    const auto row = [&sheet](const char* label) {
        const int r = RowOf(sheet, label);
        return ShownRow{Shown(sheet, r, 1), Shown(sheet, r, 2), Shown(sheet, r, 3)};
    };
    EXPECT_EQ(row("Internal Roughness"), ShownRow("Internal Roughness", "0.045700 mm", ""));
    EXPECT_EQ(row("Nominal Size"), ShownRow("Nominal Size", "50 mm", ""));
    EXPECT_EQ(row("Temperature"), ShownRow("Temperature", "20°C", ""));
    EXPECT_EQ(row("Viscosity"), ShownRow("Viscosity", "1.002000 Centipoise", ""));
    EXPECT_EQ(row("Pressure Loss"), ShownRow("Pressure Loss", "0.500000 bar", "")); // input unit
    EXPECT_EQ(row("Fluid Velocity"), ShownRow("Fluid Velocity", "5.77 m/sec", ""));
    EXPECT_EQ(row("Total Entry Loss"), ShownRow("   Total Entry Loss", "4.500000 m fluid", ""));
    EXPECT_EQ(row("Total Entry K"), ShownRow("   Total Entry K", "2.15", ""));
    EXPECT_EQ(row("Volume Flow"), ShownRow("Volume Flow", "0.0125 m³/sec", ""));
    EXPECT_EQ(row("Reynolds Number"), ShownRow("Reynolds Number", "254321", ""));

    // The value rows of both forms hold a number in column 2 and an empty text in column 3.
    const int reynolds = RowOf(sheet, "Reynolds Number");
    EXPECT_EQ(sheet.CellValueAt(reynolds, 2), qmk::platform::CellValue(254321.4));
    EXPECT_EQ(sheet.CellValueAt(reynolds, 3), qmk::platform::CellValue(std::string()));
    EXPECT_EQ(sheet.CellValueAt(RowOf(sheet, "Material"), 3), qmk::platform::CellValue());
    // Two columns: the logo, title and headings span them, nothing else is merged.
    for (const CellRange& merge : sheet.Merges()) {
        EXPECT_EQ(std::tie(merge.FirstColumn, merge.LastColumn), std::make_tuple(1, 2));
    }
    EXPECT_EQ(sheet.Merges().size(), 5u);

    // The tabulated form shows the input loss in the results unit.
    Settings->ReportTabulatedUnits = true;
    const Sheet tabulated = Build(*c);
    const int loss = RowOf(tabulated, "Pressure Loss");
    EXPECT_EQ(Shown(tabulated, loss, 3), "m fluid");
    EXPECT_NEAR(std::get<double>(tabulated.CellValueAt(loss, 2)), qmk::test::HeadOfBar(0.5, 998),
                1e-12);
}

// Gas options: the efficiency row only for the methods that use it, the Z factor trimmed to its
// significant decimals, the atmosphere only for gauge pressures, the transmission factor only
// for AGA.
TEST_F(Report, GasOptionsAndTheirConditionalRows) {
    for (const char separator : {'.', ','}) {
        ScopedDecimalSeparator scoped(separator);
        auto c = MakeReportCalculation(CalculationFindPressure, true);
        c->GasMethodOfCalculation = WeymouthIsothermalFlowEquation;
        c->ZCompressibilityModel = CNGAModel;
        c->ZCompressibilityFactorUsed = 0.91234567;
        Sheet sheet = Build(*c);
        const int efficiency = RowOf(sheet, "Efficiency");
        ASSERT_EQ(efficiency, 5) << separator;
        EXPECT_EQ(sheet.CellFormatAt(efficiency, 2).NumberFormat, "0.00") << separator;
        EXPECT_EQ(Shown(sheet, efficiency + 1, 2), "CNGA Compressibility Factor");
        EXPECT_EQ(sheet.CellFormatAt(efficiency + 2, 2).NumberFormat, "0.0000") << separator;
        EXPECT_EQ(RowOf(sheet, "Transmission Factor"), 0);
        EXPECT_NE(RowOf(sheet, "Atmosphere"), 0);

        c->GasMethodOfCalculation = GeneralIsothermalFlowEquation;
        c->ZCompressibilityModel = CustomZModel;
        c->ZCompressibilityFactorUsed = 0.85;
        c->PressureUnit = unt_Bar_A;
        sheet = Build(*c);
        EXPECT_EQ(RowOf(sheet, "Efficiency"), 0);
        EXPECT_EQ(RowOf(sheet, "Drag"), 0);
        EXPECT_EQ(RowOf(sheet, "Model of Compressibility"), 5);
        EXPECT_EQ(Shown(sheet, 5, 2), "Custom Compressibility Factor");
        EXPECT_EQ(Shown(sheet, 6, 2), "0.85");
        EXPECT_EQ(RowOf(sheet, "Atmosphere"), 0);
        EXPECT_EQ(Shown(sheet, RowOf(sheet, "Compressed@"), 3), "bar.a");
    }
}

// Fitting totals stand before the first fitting of their position; no fittings, no totals and
// no blank row before the elevation loss.
TEST_F(Report, FittingTotalsStandBeforeTheirFittings) {
    const auto fittingRows = [](const Sheet& sheet) {
        std::vector<std::string> labels = Labels(sheet);
        const auto begin = std::find(labels.begin(), labels.end(), "Fittings Loss");
        const auto end = std::find(labels.begin(), labels.end(), "Elevation Loss");
        return std::vector<std::string>(begin + 1, end);
    };
    auto c = MakeReportCalculation(CalculationFindPressure, false);
    TFittingSet& set = c->Pipe.FittingSet;

    set.RemoveEntryFittings();
    EXPECT_EQ(fittingRows(Build(*c)),
              (std::vector<std::string>{"Total Exit Loss", "Total Exit K", "50mm x 1 (K= 1.00 x 1)",
                                        "50mm x 1 (K= 2.00 x 1)"}));

    // A position changed in place leaves an exit fitting before an entry fitting: each still
    // stands under the totals of its own position.
    set.UpdateFittingPosition(2, EntryFitting);
    EXPECT_EQ(
        fittingRows(Build(*c)),
        (std::vector<std::string>{"Total Entry Loss", "Total Entry K", "50mm x 1 (K= 2.00 x 1)",
                                  "Total Exit Loss", "Total Exit K", "50mm x 1 (K= 1.00 x 1)"}));

    set.RemoveExitFittings();
    EXPECT_EQ(fittingRows(Build(*c)), (std::vector<std::string>{"Total Entry Loss", "Total Entry K",
                                                                "50mm x 1 (K= 2.00 x 1)"}));

    set.Clear();
    const Sheet none = Build(*c);
    EXPECT_TRUE(fittingRows(none).empty());
    EXPECT_EQ(Shown(none, RowOf(none, "Elevation Loss") - 1, 1), "Fittings Loss");
}

// The size text of a fitting row follows the diameter unit, without its spaces; the K value uses
// the results decimals of K; a symbol the provider does not have is left out.
TEST_F(Report, FittingRowTextAndSymbol) {
    auto c = MakeReportCalculation(CalculationFindPressure, false);
    TFittingSet& set = c->Pipe.FittingSet;
    set.Clear();
    TFitting fitting;
    fitting.SetFittingData(40, -1, "Elb", "40 mm", "1 1/2\"", "Elbow", 0.8125);
    set.AddFitting(fitting, 3, ExitFitting);
    c->InternalDiameterUnit = unt_inch;
    Settings->Decimals[DecimalsKValue].PostDecimals = 3;
    const Sheet sheet = Build(*c);
    EXPECT_EQ(Shown(sheet, RowOf(sheet, "Total Exit K") + 1, 1),
              "            11/2\" x 3 (K= 0.813 x 3)");
    EXPECT_EQ(Shown(sheet, RowOf(sheet, "Total Exit K"), 2), "2.438");
    EXPECT_TRUE(sheet.Images().empty());
}

// Numbers keep their value; the format shows the decimals of the settings, and 0 decimals show
// no decimal point.
TEST_F(Report, NumberFormatsOfTheDecimals) {
    EXPECT_EQ(TReport::GetNumberFormat(0), "0");
    EXPECT_EQ(TReport::GetNumberFormat(-2), "0");
    EXPECT_EQ(TReport::GetNumberFormat(1), "0.0");
    EXPECT_EQ(TReport::GetNumberFormat(3), "0.000");

    Settings->Decimals[DecimalsGasFlow].PostDecimals = 0;
    Settings->Decimals[DecimalsPressureLoss].PostDecimals = 2;
    Settings->Decimals[DecimalsKValue].PostDecimals = 0;
    const Sheet sheet = Build(*MakeReportCalculation(CalculationFindFlow, true));
    const int standard = RowOf(sheet, "Standard Flow");
    EXPECT_EQ(sheet.CellFormatAt(standard, 2).NumberFormat, "0");
    EXPECT_EQ(Shown(sheet, standard, 2), "1501");
    EXPECT_EQ(sheet.CellValueAt(standard, 2), qmk::platform::CellValue(1500.75));
    EXPECT_EQ(Shown(sheet, RowOf(sheet, "Total Entry Loss"), 2), "0.03");
    EXPECT_EQ(Shown(sheet, RowOf(sheet, "Total Entry K"), 2), "2");
    EXPECT_EQ(Shown(sheet, RowOf(sheet, "Friction Loss"), 2), "0.30");
}

TEST_F(Report, PageSetUpAndProperties) {
    const auto c = MakeReportCalculation(CalculationFindDiameter, true);
    for (const auto& [code, paper] : {std::pair{9, PaperSize::A4}, std::pair{1, PaperSize::Letter},
                                      std::pair{7, PaperSize::A4}}) {
        Settings->ReportPaperSize = code;
        const Sheet sheet = Build(*c);
        EXPECT_EQ(sheet.Page().Paper, paper) << code;
        EXPECT_EQ(sheet.Page().Orientation, qmk::platform::PageOrientation::Portrait);
        EXPECT_EQ(sheet.Page().FooterCentre, "https://quenmark.example");
        EXPECT_EQ(sheet.Properties().Author, "Quenmark");
        EXPECT_EQ(sheet.Properties().Company, "Orvenda Software");
        EXPECT_EQ(sheet.Name(), "Quenmark Find Diameter");
    }
}

TEST(ReportFilenameRecord, DescriptionFilterNameAndExtension) {
    std::tm moment{};
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 5;
    moment.tm_hour = 7;
    moment.tm_min = 8;
    moment.tm_sec = 9;
    moment.tm_isdst = -1;
    const std::time_t now = std::mktime(&moment);

    struct Case {
        TEnumCalculations Kind;
        TExcelFileFormat Format;
        const char* Description;
        const char* Filter;
        const char* Filename;
        const char* FileExt;
    };
    const Case cases[] = {
        {CalculationFindPressure, v2003, "Quenmark Report - Excel 2003", "(*.xls)|*",
         "QMK-FP-20240305070809", ".xls"},
        {CalculationFindFlow, v2007, "Quenmark Report - Excel 2007", "(*.xlsx)|*",
         "QMK-FF-20240305070809", ".xlsx"},
        {CalculationFindDiameter, v2016, "Quenmark Report - Excel 2016", "(*.xlsx)|*",
         "QMK-FD-20240305070809", ".xlsx"},
        {CalculationFindLength, v2019, "Quenmark Report - Excel 2019", "(*.xlsx)|*",
         "QMK-FL-20240305070809", ".xlsx"},
        // A format the settings file should not hold is taken as 2016.
        {CalculationFindLength, static_cast<TExcelFileFormat>(17), "Quenmark Report - Excel 2016",
         "(*.xlsx)|*", "QMK-FL-20240305070809", ".xlsx"},
    };
    const TReport report;
    for (const Case& test : cases) {
        const TFilenameRecord record = report.GetFilenameRecord(test.Kind, test.Format, now);
        EXPECT_EQ(record.Description, test.Description);
        EXPECT_EQ(record.Filter, test.Filter);
        EXPECT_EQ(record.Filename, test.Filename);
        EXPECT_EQ(record.FileExt, test.FileExt);
    }
    // Now: the same name within one second, 14 digits of the moment.
    const std::string name = report.GetFilenameRecord(CalculationFindFlow, v2016).Filename;
    EXPECT_EQ(name.size(), std::string("QMK-FF-").size() + 14);
    EXPECT_EQ(name.rfind("QMK-FF-", 0), 0u);
}

// The spreadsheet written and opened back: cells, merges, formats and pictures.
TEST_F(Report, SaveToExcelWritesTheWorkbook) {
    const auto c = MakeReportCalculation(CalculationFindFlow, true);
    TempDir dir;
    const auto file = dir / "QMK-FF.xlsx";
    bool success = false;
    c->SaveToExcel(v2016, file.string(), MakePng(1600, 206, 0xF26721), success);
    ASSERT_TRUE(success);
    const Workbook book(file);

    EXPECT_NE(book.parts.at("xl/workbook.xml").find("name=\"Quenmark Find Flow\""),
              std::string::npos);
    EXPECT_EQ(book.Value("A2"), "Find Flow");
    EXPECT_EQ(book.Value("A10"), "Internal Roughness");
    EXPECT_EQ(book.Value("B10"), "0.0457");
    EXPECT_EQ(book.NumberFormat("B10"), "0.000000");
    EXPECT_EQ(book.Value("C10"), "mm");
    EXPECT_EQ(book.Value("B5"), "0.92");
    EXPECT_EQ(book.NumberFormat("B5"), "0.00");
    EXPECT_EQ(book.Value("A52"), "Standard Flow");
    EXPECT_EQ(book.Value("B52"), "1500.75");
    EXPECT_EQ(book.NumberFormat("B52"), "0.0000");
    EXPECT_NE(book.Font("A2").find("<color rgb=\"FFF26721\"/>"), std::string::npos);
    EXPECT_NE(book.Font("A2").find("<sz val=\"15\"/>"), std::string::npos);
    EXPECT_NE(book.Font("A37").find("<color rgb=\"FF7F7F7F\"/>"), std::string::npos);
    EXPECT_NE(book.Font("A37").find("<b/>"), std::string::npos);
    EXPECT_NE(book.Font("A10").find("<b/>"), std::string::npos);
    const std::string& border = book.borders.at(
        static_cast<std::size_t>(qmk::test::Integer(Attribute(book.Xf("B49"), "borderId"))));
    EXPECT_NE(border.find("<top style=\"thin\">"), std::string::npos) << border;

    std::vector<std::string> merges;
    for (const std::string& m : Elements(book.sheet, "mergeCell")) {
        merges.push_back(Attribute(m, "ref"));
    }
    EXPECT_EQ(merges,
              (std::vector<std::string>{"A1:C1", "A2:C2", "A3:C3", "B4:C4", "B6:C6", "B8:C8",
                                        "B9:C9", "B15:C15", "A22:C22", "A23:C23", "B24:C24"}));
    const std::string pageSetup = Elements(book.sheet, "pageSetup").at(0);
    EXPECT_EQ(Attribute(pageSetup, "paperSize"), "9");
    EXPECT_NE(book.sheet.find("https://quenmark.example"), std::string::npos);
    EXPECT_EQ(Elements(book.parts.at("xl/drawings/drawing1.xml"), "xdr:twoCellAnchor").size(), 6u);
    EXPECT_NE(book.parts.at("docProps/app.xml").find("<Company>Orvenda Software</Company>"),
              std::string::npos);
}

// A file that cannot be written gives false, without an exception, and leaves the old file.
TEST_F(Report, UnwritableFilesGiveFalse) {
    const auto c = MakeReportCalculation(CalculationFindLength, false);
    TempDir dir;
    bool success = true;
    c->SaveToExcel(v2019, (dir / "missing" / "report.xlsx").string(), {}, success);
    EXPECT_FALSE(success);

    fs::create_directory(dir / "folder.xlsx");
    success = true;
    EXPECT_NO_THROW(c->SaveToExcel(v2016, (dir / "folder.xlsx").string(), {}, success));
    EXPECT_FALSE(success);

    // Without the program's PDF exporter no PDF can be drawn; the old file stays.
    qmk::platform::InstallPdfExporter(nullptr);
    const auto pdf = dir / "report.pdf";
    WriteFileText(pdf, "the report of yesterday");
    success = true;
    c->SaveToPDF(pdf.string(), {}, success);
    EXPECT_FALSE(success);
    EXPECT_EQ(ReadFileText(pdf), "the report of yesterday");
}

// Existing files are replaced; the 2003 format gets a binary workbook (a compound document) under
// the caller's name.
TEST_F(Report, ExistingFilesAreReplaced) {
    const auto c = MakeReportCalculation(CalculationFindPressure, true);
    TempDir dir;
    const auto file = dir / "Pump Main.xls";
    WriteFileText(file, "the report of yesterday");
    bool success = false;
    c->SaveToExcel(v2003, file.string(), {}, success);
    ASSERT_TRUE(success);
    EXPECT_EQ(ReadFileText(file).substr(0, 8), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

// An error while building the sheet reaches the caller with no file written.
TEST_F(Report, ErrorsWhileBuildingPassToTheCaller) {
    const auto c = MakeReportCalculation(CalculationFindFlow, true);
    TempDir dir;
    const auto file = dir / "report.xlsx";
    bool success = true;
    const std::vector<unsigned char> notAPicture = {'n', 'o', 't'};
    EXPECT_THROW(c->SaveToExcel(v2016, file.string(), notAPicture, success),
                 qmk::platform::EWorkbookError);
    EXPECT_FALSE(success);
    EXPECT_FALSE(fs::exists(file));
}

// A calculation solved by the solver, not filled in by hand: the report shows the flow it found.
TEST_F(Report, ShowsTheFlowTheSolverFound) {
    TCalculation c(CalculationFindFlow);
    c.Fluid.SetToWater();
    c.Pipe.InnerDiameter_m = 0.0525;
    c.Pipe.Length_m = 120.0;
    c.Pipe.InnerRoughness_m = 4.57e-5;
    c.PressureLoss_bar_a = 0.5;
    std::string message;
    bool zValid = true, densityValid = true;
    c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(message, zValid, densityValid);
    bool success = false;
    c.CalcResults(success, message, TPipeNominalSizeSet(1, 1), TFittingSet(1), nullptr, nullptr);
    ASSERT_TRUE(success) << message;
    ASSERT_GT(c.Flow_kg_sec, 0.0);

    const Sheet sheet = Build(c);
    const int row = RowOf(sheet, "Mass Flow");
    ASSERT_GT(row, 0);
    const auto* shown = std::get_if<double>(&sheet.CellValueAt(row, 2));
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(*shown, c.Flow_kg_sec, 1e-9 * c.Flow_kg_sec);
}
