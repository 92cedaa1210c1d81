// The report of one calculation: a one-sheet workbook with the logo, a title, an "Inputs" and a
// "Results" section of rows that give a label, a value and a unit, saved as an .xls or .xlsx
// spreadsheet or exported as a PDF document.
//
// The sheet is our sheet model (platform/workbook/qmkSheet.h), so sizes are in its units: font
// sizes and row heights in twentieths of a point, column widths in 1/256 of the width of "0",
// image offsets in 1/256 of the row height and 1/1024 of the column width.
//
// Layout. Column 1 holds the labels (6729 wide). With Settings.ReportTabulatedUnits the values
// stand as numbers in column 2 and their units in column 3, the two together 10129 wide (the
// value column's share grows with the font-size scale); without it the values are texts with
// their units in column 2, 10129 wide. A number is printed as the window's results write it:
// with the decimals of its kind, or more where they would print a value that is not zero as
// zero. Every label passes through Translate; the sheet's name and the document properties are
// written as they stand.
//
// The pictures are PNG bytes: the logo is handed in by the caller, the fitting symbols come from
// the installed image provider (platform/qmkImageProvider.h); a missing picture is left out.
// The PDF goes through the installed PDF exporter (platform/workbook/qmkPdfExport.h).
//
// Settings read: ReportFontSizeScale (1 to 7; anything else is taken as 4), ReportPaperSize
// (1 US Letter, anything else A4), ReportTabulatedUnits, the results decimals, and, through the
// caller, ExcelFileFormat (anything outside v2003 to v2019 is taken as v2016).
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/qmkClassSettings.h"
#include "foundation/qmkConstants.h"
#include "foundation/qmkGlobals.h"
#include "model/qmkClassFittingSet.h"
#include "platform/workbook/qmkSheet.h"

class TCalculation;

enum TReportTypeEnum : std::uint8_t { ReportTypeExcel = 0, ReportTypePDF = 1 };

struct TReportOptions {
    TExcelFileFormat TheExcelFileFormat = v2016;
};

// A picture handed to the report: the bytes of a PNG image, empty for none.
using TReportBitmap = std::vector<unsigned char>;

// The sizes of the rows and columns at one font-size scale.
struct TReportSizes {
    int TitleFont;
    int TitleRow;
    int HeadingFont;
    int HeadingRow;
    int LabelFont;
    int LabelRow;
    int SmallFont;
    int SmallRow;
    int ValueColumnWidth; // column 2 of a tabulated report
    int TotalIndent;      // spaces before the label of a total row
    int FittingIndent;    // spaces before the text of a fitting row
    // Where a fitting symbol sits in column 1 of its row (the left offset is always 50).
    int SymbolTopOffset;
    int SymbolBottomOffset;
    int SymbolRightOffset;
};

// Indexed by the scale minus 1.
inline constexpr std::array<TReportSizes, 7> ReportSizes = {{
    {240, 760, 160, 330, 140, 220, 120, 220, 2000, 5, 15, 17, 226, 123},
    {260, 780, 180, 350, 160, 240, 140, 240, 2500, 4, 15, 16, 239, 137},
    {280, 800, 200, 370, 180, 260, 160, 260, 2750, 4, 13, 29, 221, 141},
    {300, 820, 220, 390, 200, 280, 180, 280, 3000, 3, 12, 27, 232, 150},
    {320, 840, 240, 410, 220, 300, 200, 300, 3250, 4, 12, 26, 242, 163},
    {340, 860, 260, 430, 240, 320, 220, 320, 3500, 3, 12, 12, 239, 171},
    {360, 880, 280, 450, 260, 400, 240, 400, 3750, 3, 12, 29, 230, 188},
}};
inline constexpr int ReportDefaultFontSizeScale = 4;

// The sizes of a font-size scale; a scale outside 1 to 7 gives those of 4.
const TReportSizes& GetReportSizes(int FontSizeScale);

// The fixed geometry of the sheet.
inline constexpr int ReportLabelColumnWidth = 6729;
inline constexpr int ReportValueAndUnitWidth = 10129; // columns 2 and 3 together
inline constexpr int ReportDefaultColumnWidth = 2962;
inline constexpr int ReportDefaultRowHeight = 320;
inline constexpr int ReportLogoRowHeight = 1300;
inline constexpr int ReportFittingSymbolLeftOffset = 50;

// Colours: the title and headings, and the grey of total and fitting rows (the light theme
// colour darkened by half).
inline constexpr qmk::platform::Rgb ReportHeadingColour = 0xF26721;
inline constexpr qmk::platform::Rgb ReportGreyColour = 0x7F7F7F;

inline constexpr const char* ReportAuthor = "Quenmark";
inline constexpr const char* ReportCompany = "Orvenda Software";

// The names of the spreadsheet formats, indexed by TExcelFileFormat.
inline constexpr std::array<const char*, TExcelFileFormatCount> ExcelFileFormatNames = {
    "Excel 2003", "Excel 2007", "Excel 2010", "Excel 2013", "Excel 2016", "Excel 2019"};
// The report codes of the kinds, indexed by TEnumCalculations.
inline constexpr std::array<const char*, TEnumCalculationsCount> CalculationReportCodes = {
    "FP", "FF", "FD", "FL"};

class TReport {
public:
    TReport() = default;
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // Builds the sheet of TheCalculation and writes it to FilenameFullPath: the spreadsheet for
    // ReportTypeExcel, the PDF for ReportTypePDF. Result is true when the file was written; a
    // file that cannot be written (an unwritable folder, a report open in another program, no
    // PDF exporter installed) gives false and leaves an existing file as it was. An error while
    // building the sheet passes to the caller with Result false.
    //
    // The workbook is written as .xls for the Excel 2003 format and as .xlsx for every later one.
    void GenerateReport(TReportTypeEnum TheReportType, const TReportOptions& TheReportOptions,
                        const TCalculation& TheCalculation, const TReportBitmap& TheLogoBitmap,
                        const std::string& FilenameFullPath, bool& Result);

    // The sheet that GenerateReport writes, with its page set-up and properties (the PDF's
    // title, subject and creator are set only when exporting).
    qmk::platform::Sheet BuildReportSheet(const TCalculation& TheCalculation,
                                          const TReportBitmap& TheLogoBitmap);

    // What a save dialog needs for a report of the kind in the format: the description
    // ("Quenmark Report - Excel 2016"), the filter "(*.xlsx)|*" that the caller completes, the
    // default name "QMK-FF-yyyymmddhhnnss" of the moment Now (local time) and the extension
    // (".xls" for v2003, ".xlsx" otherwise).
    TFilenameRecord GetFilenameRecord(TEnumCalculations TheCalculation,
                                      TExcelFileFormat TheExcelFileFormat) const;
    TFilenameRecord GetFilenameRecord(TEnumCalculations TheCalculation,
                                      TExcelFileFormat TheExcelFileFormat, std::time_t Now) const;

    // The number format of a count of decimals: "0" for 0 or less, else "0." and that many
    // zeros ("0.000").
    static std::string GetNumberFormat(int Decimals);

private:
    // Set-up.
    void SetupPage();
    void SetupColumns();

    // Row writers: each moves to the next row and writes it, except WriteLabelCell, which
    // writes column 1 of the current row.
    void WriteLogoRow();
    void WriteBlankRow();
    void WriteTitleRow(const std::string& Text);
    void WriteHeadingRow(const std::string& Text);
    void WriteLabelCell(const std::string& Label);
    void WriteTextRow(const std::string& Label, const std::string& Value, bool Merge);
    void WriteTextRowWithUnit(const std::string& Label, const std::string& Value,
                              const std::string& Unit);
    void WriteValueRow(const std::string& Label, double Value, int Decimals, bool Trim,
                       const std::string& Unit);
    void WriteBoxedValueRow(const std::string& Label, double Value, int Decimals,
                            const std::string& Unit, bool Top, bool Bottom);
    void WriteBoxedTextRow(const std::string& Label, const std::string& Value, bool Top,
                           bool Bottom);
    void WriteTotalValueRow(const std::string& Label, double Value);
    void WriteTotalValueRowWithUnit(const std::string& Label, const std::string& Unit,
                                    double Value);
    void WriteTotalTextRow(const std::string& Label, const std::string& Value);
    void WriteTotalKRow(const std::string& Label, double Value);
    void WriteFittingRow(int FittingId);

    // Sections.
    void WriteReportBody();
    void WriteMethodOfCalculation();
    void WriteGasOptions();
    void WriteMaterial();
    void WriteSchedule();
    void WriteInternalRoughness();
    void WriteNominalSize();
    void WriteInternalDiameter(bool AsResult);
    void WriteLength(bool AsResult);
    void WriteElevationChange();
    void WriteFluid();
    void WriteFluidProperties();
    void WriteFlows();
    void WritePressureLoss(bool AsResult);
    void WriteFlowType();
    void WriteReynoldsNumber();
    void WriteFrictionFactor();
    void WriteTransmissionFactor();
    void WriteVelocities();
    void WriteGasPressures();
    void WriteGasDensities();
    void WriteFrictionLoss();
    void WriteFittingsLoss();
    void WriteFittings();
    void WriteFittingTotals(TFittingPosition Position);
    void WriteElevationLoss();
    void WriteResultFlows();
    std::string GetFlowCaption(TFlowType TheFlowType) const;

    // Helpers.
    bool Tabulated() const;
    template <class Change> void FormatCell(int Column, Change change);
    void SetCellsFont(int FirstColumn, int LastColumn, int FontSize);
    void WriteTotalRow(const std::string& Label, const std::string& NumberFormat);

    // Valid during one call of BuildReportSheet.
    qmk::platform::CellFormat fmt; // the working format of the row writers
    int row = 0;                   // the last row written, 1-based
    TReportBitmap qmkLogoBitmap;
    int ColumnCount = 3;
    qmk::platform::Sheet* sheet_ = nullptr;
    const TCalculation* calculation_ = nullptr;
    const TReportSizes* sizes_ = nullptr;
};
