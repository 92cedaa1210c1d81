// The sheet model of a one-sheet workbook: cells with text or numbers, registered cell formats,
// merges, column widths, row heights, images anchored to cells, the page set-up and the
// document properties. The .xlsx writer (qmkXlsxWriter.h), the .xls writer (qmkXlsWriter.h) and
// the PDF writer (qt/qmkPdfWriter.h) turn one model into a file.
//
// Rows and columns are numbered from 1 (row 1 column 1 is cell A1). Sizes are in the
// spreadsheet's own units:
// - font sizes and row heights in twentieths of a point (240 is 12 points);
// - column widths in 1/256 of the width of the digit "0" of the normal style's font;
// - image anchor offsets in 1/256 of the row's height (down) and 1/1024 of the column's width
//   (across), measured from the top-left corner of the anchor cell.
//
// Errors: anything a spreadsheet could not hold (a cell outside the sheet, an unknown number
// format, a file that is not a PNG image, a sheet name a spreadsheet refuses) is refused at once
// with EWorkbookError and leaves the model unchanged, so a writer never meets it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/workbook/qmkWorkbookError.h"

namespace qmk::platform {

// An RGB colour written 0xRRGGBB.
using Rgb = std::uint32_t;

enum class HorizontalAlignment : std::uint8_t {
    General, // text to the left, numbers to the right
    Left,
    Centre,
    Right,
};

enum class VerticalAlignment : std::uint8_t { Top, Centre, Bottom };

enum class BorderStyle : std::uint8_t { None, Thin, Medium, Thick };

struct CellBorder {
    BorderStyle Style = BorderStyle::None;
    std::optional<Rgb> Colour; // none: the automatic colour (black)

    friend bool operator==(const CellBorder&, const CellBorder&) = default;
};

// Everything a cell shows besides its value. A format is a complete value: it does not inherit
// from the normal style once registered.
struct CellFormat {
    std::string FontName = "Calibri";
    int FontSize = 220; // twentieths of a point
    bool Bold = false;
    bool Italic = false;
    std::optional<Rgb> FontColour; // none: the automatic colour (black)
    std::optional<Rgb> Fill;       // solid fill; none: no fill
    CellBorder Top;
    CellBorder Bottom;
    CellBorder Left;
    CellBorder Right;
    HorizontalAlignment Horizontal = HorizontalAlignment::General;
    VerticalAlignment Vertical = VerticalAlignment::Bottom;
    bool Wrap = false;
    int Indent = 0; // levels of indentation, 0 to 15
    // "General" or a format of digit placeholders (qmkNumberFormat.h: "0", "0.00", "#,##0.0").
    std::string NumberFormat = "General";

    friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

// A cell's value: nothing, a text (UTF-8) or a number.
using CellValue = std::variant<std::monostate, std::string, double>;

struct Cell {
    CellValue Value;
    int Format = 0; // index of a registered format; 0 is the normal style
};

// A rectangle of merged cells; its top-left cell gives the content and the look of the whole.
struct CellRange {
    int FirstRow = 1;
    int FirstColumn = 1;
    int LastRow = 1;
    int LastColumn = 1;

    bool Contains(int row, int column) const {
        return row >= FirstRow && row <= LastRow && column >= FirstColumn && column <= LastColumn;
    }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// Where an image sits: its top-left corner in one cell and its bottom-right corner in another,
// each with offsets from that cell's top-left corner. The image moves with its cells and keeps
// its size when they are resized.
struct ImageAnchor {
    int FirstRow = 1;
    int FirstColumn = 1;
    int FirstRowOffset = 0;    // 0 to 256, in 1/256 of the row's height
    int FirstColumnOffset = 0; // 0 to 1024, in 1/1024 of the column's width
    int LastRow = 1;
    int LastColumn = 1;
    int LastRowOffset = 0;
    int LastColumnOffset = 0;
};

struct SheetImage {
    std::string Name; // the image's name (its alternative text in a spreadsheet)
    std::vector<unsigned char> Png;
    ImageAnchor Anchor;
    int PixelWidth = 0; // from the PNG header
    int PixelHeight = 0;
    double DpiX = 96; // from the PNG's physical size, 96 when it gives none
    double DpiY = 96;
};

// The paper sizes, numbered with the spreadsheet's paper codes.
enum class PaperSize : std::uint8_t { Letter = 1, A4 = 9 };

// The paper of a spreadsheet paper code: 1 US Letter, anything else A4.
PaperSize PaperSizeFromCode(int code) noexcept;

enum class PageOrientation : std::uint8_t { Portrait, Landscape };

// Page margins in inches (the spreadsheet's defaults). Header and Footer are the distances of
// the page header and footer from the paper's edge.
struct PageMargins {
    double Left = 0.7;
    double Right = 0.7;
    double Top = 0.75;
    double Bottom = 0.75;
    double Header = 0.3;
    double Footer = 0.3;
};

// The footer's three parts are texts with the spreadsheet's field codes: "&P" the page number,
// "&N" the number of pages, "&&" one "&". Any other "&" is refused.
struct PageSetup {
    PageOrientation Orientation = PageOrientation::Portrait;
    PaperSize Paper = PaperSize::A4;
    PageMargins Margins;
    int ScalePercent = 100;      // 10 to 400
    bool FitToPageWidth = false; // shrink the printed sheet to the paper's width
    std::string FooterLeft;
    std::string FooterCentre;
    std::string FooterRight;
};

// A footer part with its fields filled in for one page.
std::string ExpandFooterText(std::string_view text, int page, int pageCount);

class Sheet;
// The page footer of a sheet in the spreadsheet's header and footer codes ("&L", "&C", "&R"
// sections), each part in the normal style's font; empty when the footer is.
std::string SheetFooterCodes(const Sheet& sheet);

struct DocumentProperties {
    std::string Title;
    std::string Subject;
    std::string Author;
    std::string Company; // the spreadsheet only
    std::string Creator; // the PDF only: the program that made the document
    std::string Keywords;
};

// What a writer reports: Success, or a message that says what failed.
struct WorkbookSaveResult {
    bool Success = false;
    std::string Message;
};

// Runs `save`, which writes `file`, and reports how it went: Success, or a message naming the
// file and the reason `save` threw. Never throws.
WorkbookSaveResult SaveWorkbookFile(const std::filesystem::path& file,
                                    const std::function<void()>& save);

class Sheet {
public:
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;

    Sheet();

    // The sheet's name: 1 to 31 characters, none of []:*?/\ and no apostrophe at either end.
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);

    // The normal style: the format of every cell that has no registered format.
    const CellFormat& NormalStyle() const { return formats_.front(); }
    void SetNormalStyle(const CellFormat& format);

    // Registers a format and returns its index (1 or more); an equal format registered before
    // gives the same index.
    int RegisterFormat(const CellFormat& format);
    const CellFormat& Format(int index) const;
    int FormatCount() const { return static_cast<int>(formats_.size()); }

    // The format a cell shows: its own, or the normal style.
    const CellFormat& CellFormatAt(int row, int column) const;
    void SetCellFormat(int row, int column, int formatIndex);

    // Values; each keeps the cell's format.
    void SetCellText(int row, int column, const std::string& text);
    void SetCellNumber(int row, int column, double value);
    const CellValue& CellValueAt(int row, int column) const;

    // Every cell that has a value or a format, in row order and within a row in column order.
    const std::map<std::pair<int, int>, Cell>& Cells() const { return cells_; }

    // Merges a rectangle. A rectangle that overlaps merges made before takes them in: the merge
    // becomes the smallest rectangle that holds them all. A single cell is no merge.
    void MergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn);
    const std::vector<CellRange>& Merges() const { return merges_; }
    // The merge that holds a cell, or nullptr.
    const CellRange* MergeAt(int row, int column) const;

    // Column widths in 1/256 of the digit width (0 to 65280).
    int DefaultColumnWidth() const { return defaultColumnWidth_; }
    void SetDefaultColumnWidth(int width);
    void SetColumnWidth(int firstColumn, int lastColumn, int width);
    int ColumnWidth(int column) const;

    // Row heights in twentieths of a point (0 to 8180).
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    void SetRowHeight(int row, int height);
    int RowHeight(int row) const;
    bool HasOwnRowHeight(int row) const { return rowHeights_.contains(row); }

    // Adds a PNG image. Refuses bytes that are not a PNG image and anchors whose end lies
    // before their start.
    void AddImage(const std::string& name, std::vector<unsigned char> png,
                  const ImageAnchor& anchor);
    const std::vector<SheetImage>& Images() const { return images_; }

    const PageSetup& Page() const { return page_; }
    // Refuses margins that are negative or leave no room on the paper, a scale outside 10 to
    // 400 and footers with unknown field codes.
    void SetPage(const PageSetup& page);

    DocumentProperties& Properties() { return properties_; }
    const DocumentProperties& Properties() const { return properties_; }

    // The width in pixels (at 96 pixels per inch) of the digit "0" in the normal style's font;
    // the pixel widths of the columns follow from it.
    int MaxDigitWidthPixels() const;
    int ColumnWidthPixels(int column) const;

    // The last row and column that hold a cell, a merge or an image; 0 for an empty sheet.
    int LastRow() const;
    int LastColumn() const;

private:
    Cell& CellFor(int row, int column);

    std::string name_ = "Sheet1";
    std::vector<CellFormat> formats_; // [0] is the normal style
    std::map<std::pair<int, int>, Cell> cells_;
    std::vector<CellRange> merges_;
    int defaultColumnWidth_ = 2340; // 8.43 characters and the cell padding
    std::map<int, int> columnWidths_;
    int defaultRowHeight_ = 300;
    std::map<int, int> rowHeights_;
    std::vector<SheetImage> images_;
    PageSetup page_;
    DocumentProperties properties_;
};

} // namespace qmk::platform
