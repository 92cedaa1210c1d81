#include "platform/workbook/qmkXlsxWriter.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>
#include <xlsxwriter.h>

#include "platform/qmkSafeFile.h"

namespace qmk::platform {

namespace {

class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void Check(lxw_error error, const std::string& what) {
    if (error != LXW_NO_ERROR) {
        throw XlsxError(what + ": " + lxw_strerror(error));
    }
}

lxw_color_t Colour(Rgb rgb) {
    // libxlsxwriter takes 0 for "no colour"; black has a code of its own.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

std::uint8_t Border(BorderStyle style) {
    switch (style) {
    case BorderStyle::None:
        return LXW_BORDER_NONE;
    case BorderStyle::Thin:
        return LXW_BORDER_THIN;
    case BorderStyle::Medium:
        return LXW_BORDER_MEDIUM;
    case BorderStyle::Thick:
        return LXW_BORDER_THICK;
    }
    return LXW_BORDER_NONE;
}

lxw_format* AddFormat(lxw_workbook* workbook, const CellFormat& format) {
    lxw_format* out = workbook_add_format(workbook);
    if (out == nullptr) {
        throw std::bad_alloc();
    }
    format_set_font_name(out, format.FontName.c_str());
    format_set_font_size(out, format.FontSize / 20.0);
    if (format.Bold) {
        format_set_bold(out);
    }
    if (format.Italic) {
        format_set_italic(out);
    }
    if (format.FontColour) {
        format_set_font_color(out, Colour(*format.FontColour));
    }
    if (format.Fill) {
        format_set_pattern(out, LXW_PATTERN_SOLID);
        format_set_bg_color(out, Colour(*format.Fill));
    }
    struct Side {
        const CellBorder& border;
        void (*style)(lxw_format*, uint8_t);
        void (*colour)(lxw_format*, lxw_color_t);
    };
    for (const Side& side : {Side{format.Top, format_set_top, format_set_top_color},
                             Side{format.Bottom, format_set_bottom, format_set_bottom_color},
                             Side{format.Left, format_set_left, format_set_left_color},
                             Side{format.Right, format_set_right, format_set_right_color}}) {
        if (side.border.Style != BorderStyle::None) {
            side.style(out, Border(side.border.Style));
            if (side.border.Colour) {
                side.colour(out, Colour(*side.border.Colour));
            }
        }
    }
    switch (format.Horizontal) {
    case HorizontalAlignment::General:
        break;
    case HorizontalAlignment::Left:
        format_set_align(out, LXW_ALIGN_LEFT);
        break;
    case HorizontalAlignment::Centre:
        format_set_align(out, LXW_ALIGN_CENTER);
        break;
    case HorizontalAlignment::Right:
        format_set_align(out, LXW_ALIGN_RIGHT);
        break;
    }
    switch (format.Vertical) {
    case VerticalAlignment::Bottom: // the spreadsheet's default
        break;
    case VerticalAlignment::Top:
        format_set_align(out, LXW_ALIGN_VERTICAL_TOP);
        break;
    case VerticalAlignment::Centre:
        format_set_align(out, LXW_ALIGN_VERTICAL_CENTER);
        break;
    }
    if (format.Wrap) {
        format_set_text_wrap(out);
    }
    if (format.Indent > 0) {
        format_set_indent(out, static_cast<uint8_t>(format.Indent));
    }
    if (format.NumberFormat != "General" && format.NumberFormat != "general") {
        format_set_num_format(out, format.NumberFormat.c_str());
    }
    return out;
}

// Row heights in pixels as libxlsxwriter counts them when it places images.
int RowPixels(const Sheet& sheet, int row) {
    return static_cast<int>(4.0 / 3.0 * (sheet.RowHeight(row) / 20.0));
}

void InsertImage(lxw_worksheet* worksheet, const Sheet& sheet, const SheetImage& image) {
    const ImageAnchor& a = image.Anchor;
    const double left = a.FirstColumnOffset / 1024.0 * sheet.ColumnWidthPixels(a.FirstColumn);
    const double top = a.FirstRowOffset / 256.0 * RowPixels(sheet, a.FirstRow);
    double width = a.LastColumnOffset / 1024.0 * sheet.ColumnWidthPixels(a.LastColumn) - left;
    for (int column = a.FirstColumn; column < a.LastColumn; ++column) {
        width += sheet.ColumnWidthPixels(column);
    }
    double height = a.LastRowOffset / 256.0 * RowPixels(sheet, a.LastRow) - top;
    for (int row = a.FirstRow; row < a.LastRow; ++row) {
        height += RowPixels(sheet, row);
    }

    lxw_image_options options{};
    options.x_offset = static_cast<int32_t>(std::lround(left));
    options.y_offset = static_cast<int32_t>(std::lround(top));
    // libxlsxwriter sizes an image by its pixels at its own resolution (96 / dpi) times the scale.
    options.x_scale = std::max(width, 1.0) / (image.PixelWidth * 96.0 / image.DpiX);
    options.y_scale = std::max(height, 1.0) / (image.PixelHeight * 96.0 / image.DpiY);
    options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
    options.description = const_cast<char*>(image.Name.c_str());
    Check(worksheet_insert_image_buffer_opt(worksheet, static_cast<lxw_row_t>(a.FirstRow - 1),
                                            static_cast<lxw_col_t>(a.FirstColumn - 1),
                                            image.Png.data(), image.Png.size(), &options),
          "Cannot add the image \"" + image.Name + "\"");
}

void WriteCell(lxw_worksheet* worksheet, int row, int column, const CellValue& value,
               lxw_format* format) {
    const auto r = static_cast<lxw_row_t>(row - 1);
    const auto c = static_cast<lxw_col_t>(column - 1);
    const std::string where =
        "Cannot write row " + std::to_string(row) + ", column " + std::to_string(column);
    if (const auto* text = std::get_if<std::string>(&value)) {
        Check(worksheet_write_string(worksheet, r, c, text->c_str(), format), where);
    } else if (const auto* number = std::get_if<double>(&value)) {
        if (std::isfinite(*number)) {
            Check(worksheet_write_number(worksheet, r, c, *number, format), where);
        } else {
            // A spreadsheet holds no such number; write what the program shows for it.
            const char* shown = std::isnan(*number) ? "NAN" : *number > 0 ? "INF" : "-INF";
            Check(worksheet_write_string(worksheet, r, c, shown, format), where);
        }
    } else {
        Check(worksheet_write_blank(worksheet, r, c, format), where);
    }
}

// Builds the workbook in libxlsxwriter and writes it to `file`.
void WriteWorkbook(const Sheet& sheet, const std::string& file) {
    lxw_workbook_options options{};
    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> workbook(
        workbook_new_opt(file.c_str(), &options), lxw_workbook_free);
    if (!workbook) {
        throw std::bad_alloc();
    }
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook.get(), sheet.Name().c_str());
    if (worksheet == nullptr) {
        throw XlsxError("Cannot add the sheet \"" + sheet.Name() + "\"");
    }

    std::vector<lxw_format*> formats;
    for (int i = 0; i < sheet.FormatCount(); ++i) {
        formats.push_back(AddFormat(workbook.get(), sheet.Format(i)));
    }
    lxw_format* normal = formats.front();

    // Columns: the used ones with their widths in the normal style, all others with the default
    // width only (a format would make them part of the sheet's used range).
    const int lastColumn = sheet.LastColumn();
    for (int column = 1; column <= lastColumn; ++column) {
        const auto c = static_cast<lxw_col_t>(column - 1);
        Check(worksheet_set_column_pixels(
                  worksheet, c, c, static_cast<uint32_t>(sheet.ColumnWidthPixels(column)), normal),
              "Cannot set the column widths");
    }
    const int defaultPixels = (sheet.DefaultColumnWidth() + 128 / sheet.MaxDigitWidthPixels()) *
                              sheet.MaxDigitWidthPixels() / 256;
    Check(worksheet_set_column_pixels(worksheet, static_cast<lxw_col_t>(lastColumn),
                                      static_cast<lxw_col_t>(Sheet::MaxColumns - 1),
                                      static_cast<uint32_t>(defaultPixels), nullptr),
          "Cannot set the column widths");

    // Rows: every row up to the last one used, in the normal style.
    worksheet_set_default_row(worksheet, sheet.DefaultRowHeight() / 20.0, LXW_FALSE);
    const int lastRow = sheet.LastRow();
    for (int row = 1; row <= lastRow; ++row) {
        Check(worksheet_set_row(worksheet, static_cast<lxw_row_t>(row - 1),
                                sheet.RowHeight(row) / 20.0, normal),
              "Cannot set the row heights");
    }

    for (const CellRange& merge : sheet.Merges()) {
        // No format: the cells keep their own, written below.
        Check(worksheet_merge_range(worksheet, static_cast<lxw_row_t>(merge.FirstRow - 1),
                                    static_cast<lxw_col_t>(merge.FirstColumn - 1),
                                    static_cast<lxw_row_t>(merge.LastRow - 1),
                                    static_cast<lxw_col_t>(merge.LastColumn - 1), "", nullptr),
              "Cannot merge cells");
    }
    for (const auto& [position, cell] : sheet.Cells()) {
        WriteCell(worksheet, position.first, position.second, cell.Value,
                  formats[static_cast<std::size_t>(cell.Format)]);
    }
    for (const SheetImage& image : sheet.Images()) {
        InsertImage(worksheet, sheet, image);
    }

    const PageSetup& page = sheet.Page();
    if (page.Orientation == PageOrientation::Landscape) {
        worksheet_set_landscape(worksheet);
    } else {
        worksheet_set_portrait(worksheet);
    }
    worksheet_set_paper(worksheet, static_cast<uint8_t>(page.Paper));
    worksheet_set_margins(worksheet, page.Margins.Left, page.Margins.Right, page.Margins.Top,
                          page.Margins.Bottom);
    if (page.ScalePercent != 100) {
        worksheet_set_print_scale(worksheet, static_cast<uint16_t>(page.ScalePercent));
    }
    if (page.FitToPageWidth) {
        worksheet_fit_to_pages(worksheet, 1, 0);
    }
    const std::string footer = SheetFooterCodes(sheet);
    lxw_header_footer_options footerOptions{};
    footerOptions.margin = page.Margins.Footer;
    if (!footer.empty() || page.Margins.Footer != 0.3) {
        Check(worksheet_set_footer_opt(worksheet, footer.c_str(), &footerOptions),
              "Cannot set the page footer");
    }
    if (page.Margins.Header != 0.3) {
        lxw_header_footer_options headerOptions{};
        headerOptions.margin = page.Margins.Header;
        Check(worksheet_set_header_opt(worksheet, "", &headerOptions),
              "Cannot set the page header");
    }

    const DocumentProperties& properties = sheet.Properties();
    const auto text = [](const std::string& s) {
        return s.empty() ? nullptr : const_cast<char*>(s.c_str());
    };
    lxw_doc_properties documentProperties{};
    documentProperties.title = text(properties.Title);
    documentProperties.subject = text(properties.Subject);
    documentProperties.author = text(properties.Author);
    documentProperties.company = text(properties.Company);
    documentProperties.keywords = text(properties.Keywords);
    Check(workbook_set_properties(workbook.get(), &documentProperties),
          "Cannot set the document properties");

    Check(workbook_close(workbook.release()), "Cannot write the workbook");
}

// A file name of its own in the system's temporary folder, removed when the object goes.
class TemporaryPath {
public:
    TemporaryPath() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qmk-xlsx-XXXXXX").string();
        const int descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0) {
            throw XlsxError("Cannot create a temporary file");
        }
        ::close(descriptor);
        path_ = pattern;
    }
    ~TemporaryPath() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TemporaryPath(const TemporaryPath&) = delete;
    TemporaryPath& operator=(const TemporaryPath&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace

WorkbookSaveResult SaveSheetAsXlsx(const Sheet& sheet, const std::filesystem::path& file) {
    return SaveWorkbookFile(file, [&] {
        // libxlsxwriter writes a path; the bytes then replace the target in one step.
        const TemporaryPath temporary;
        WriteWorkbook(sheet, temporary.Path());
        std::ifstream in(temporary.Path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) {
            throw XlsxError("Cannot read the temporary workbook");
        }
        SafeReplaceFile(file, bytes);
    });
}

} // namespace qmk::platform
