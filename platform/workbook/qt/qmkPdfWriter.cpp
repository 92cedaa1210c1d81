#include "platform/workbook/qt/qmkPdfWriter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRegularExpression>

#include "platform/qmkLocale.h"
#include "platform/qmkSafeFile.h"
#include "platform/workbook/qmkNumberFormat.h"

namespace qmk::platform {

namespace {

constexpr int Resolution = 1200;                   // device units per inch
constexpr double Device = Resolution / 72.0;       // device units per point
constexpr double PointsPerPixel = 72.0 / 96.0;     // the sheet's pixels are 1/96 inch
constexpr double CellPadding = 2 * PointsPerPixel; // between a cell's edge and its text

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ToColour(const std::optional<Rgb>& colour) {
    return colour ? QColor::fromRgb(static_cast<QRgb>(0xFF000000u | *colour)) : QColor(Qt::black);
}

bool IsEmptyValue(const CellValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return std::holds_alternative<std::monostate>(value) || (text != nullptr && text->empty());
}

bool HasBorder(const CellFormat& format) {
    return format.Top.Style != BorderStyle::None || format.Bottom.Style != BorderStyle::None ||
           format.Left.Style != BorderStyle::None || format.Right.Style != BorderStyle::None;
}

// The rows and columns that are printed: up to the last one that shows something.
struct Extent {
    int LastRow = 0;
    int LastColumn = 0;
};

Extent PrintedExtent(const Sheet& sheet) {
    Extent extent;
    const auto take = [&extent](int row, int column) {
        extent.LastRow = std::max(extent.LastRow, row);
        extent.LastColumn = std::max(extent.LastColumn, column);
    };
    for (const auto& [position, cell] : sheet.Cells()) {
        const CellFormat& format = sheet.Format(cell.Format);
        if (IsEmptyValue(cell.Value) && !format.Fill && !HasBorder(format)) {
            continue;
        }
        take(position.first, position.second);
        if (const CellRange* merge = sheet.MergeAt(position.first, position.second)) {
            take(merge->LastRow, merge->LastColumn);
        }
    }
    for (const SheetImage& image : sheet.Images()) {
        take(image.Anchor.LastRow, image.Anchor.LastColumn);
    }
    return extent;
}

// Positions of rows and columns in points from the sheet's top-left corner, before scaling.
class Geometry {
public:
    Geometry(const Sheet& sheet, int rows, int columns) {
        left_.push_back(0);
        for (int column = 1; column <= columns; ++column) {
            left_.push_back(left_.back() + sheet.ColumnWidthPixels(column) * PointsPerPixel);
        }
        top_.push_back(0);
        for (int row = 1; row <= rows; ++row) {
            top_.push_back(top_.back() + sheet.RowHeight(row) / 20.0);
        }
    }
    // Edges of columns 1 to columns + 1 and rows 1 to rows + 1.
    double Left(int column) const { return left_[static_cast<std::size_t>(column - 1)]; }
    double Top(int row) const { return top_[static_cast<std::size_t>(row - 1)]; }
    double Width(int column) const { return Left(column + 1) - Left(column); }
    double Height(int row) const { return Top(row + 1) - Top(row); }

private:
    std::vector<double> left_;
    std::vector<double> top_;
};

struct PageRows {
    int First = 1;
    int Last = 0; // First - 1 for a page without rows
};

class SheetPainter {
public:
    SheetPainter(QPainter& painter, QPaintDevice& device, const Sheet& sheet, Extent extent,
                 const Geometry& geometry, double scale, QRectF content, QRectF paper)
        : painter_(painter), device_(device), sheet_(sheet), extent_(extent), geometry_(geometry),
          scale_(scale), content_(content), paper_(paper) {}

    void DrawPage(const PageRows& rows, int pageNumber, int pageCount) {
        rows_ = rows;
        painter_.save();
        painter_.setClipRect(content_);
        DrawFills();
        DrawTexts();
        DrawBorders();
        DrawImages();
        painter_.restore();
        DrawFooter(pageNumber, pageCount);
    }

private:
    // The rectangle of rows and columns on the page, in device units.
    QRectF Rect(int firstRow, int firstColumn, int lastRow, int lastColumn) const {
        const double x0 = geometry_.Left(firstColumn);
        const double x1 = geometry_.Left(lastColumn + 1);
        const double y0 = geometry_.Top(firstRow) - geometry_.Top(rows_.First);
        const double y1 = geometry_.Top(lastRow + 1) - geometry_.Top(rows_.First);
        return QRectF(content_.left() + x0 * scale_ * Device, content_.top() + y0 * scale_ * Device,
                      (x1 - x0) * scale_ * Device, (y1 - y0) * scale_ * Device);
    }

    bool OnPage(int row, int column) const {
        return row >= rows_.First && row <= rows_.Last && column <= extent_.LastColumn;
    }

    // The rectangle a cell draws its fill and text in: its merge's, or its own; none for the
    // covered cells of a merge.
    std::optional<QRectF> CellArea(int row, int column) const {
        if (const CellRange* merge = sheet_.MergeAt(row, column)) {
            if (merge->FirstRow != row || merge->FirstColumn != column) {
                return std::nullopt;
            }
            return Rect(row, column, merge->LastRow, merge->LastColumn);
        }
        return Rect(row, column, row, column);
    }

    QFont FontOf(const CellFormat& format, double scale) const {
        QFont font(ToQString(format.FontName));
        font.setPointSizeF(format.FontSize / 20.0 * scale);
        font.setBold(format.Bold);
        font.setItalic(format.Italic);
        return font;
    }

    void DrawFills() {
        for (const auto& [position, cell] : sheet_.Cells()) {
            const auto [row, column] = position;
            const CellFormat& format = sheet_.Format(cell.Format);
            if (!format.Fill || !OnPage(row, column)) {
                continue;
            }
            if (const auto area = CellArea(row, column)) {
                painter_.fillRect(*area, ToColour(format.Fill));
            }
        }
    }

    // A cell that text of a neighbour may run over.
    bool IsFree(int row, int column) const {
        return column >= 1 && column <= extent_.LastColumn &&
               sheet_.MergeAt(row, column) == nullptr &&
               IsEmptyValue(sheet_.CellValueAt(row, column));
    }

    void DrawTexts() {
        for (const auto& [position, cell] : sheet_.Cells()) {
            const auto [row, column] = position;
            if (IsEmptyValue(cell.Value) || !OnPage(row, column)) {
                continue;
            }
            if (const auto area = CellArea(row, column)) {
                DrawText(row, column, cell, *area);
            }
        }
    }

    void DrawText(int row, int column, const Cell& cell, QRectF area) {
        const CellFormat& format = sheet_.Format(cell.Format);
        const QFont font = FontOf(format, scale_);
        const QFontMetricsF metrics(font, &device_);
        const double padding = CellPadding * scale_ * Device;

        const auto* number = std::get_if<double>(&cell.Value);
        const bool isNumber = number != nullptr && std::isfinite(*number);
        QString text =
            number != nullptr
                ? ToQString(FormatCellNumber(*number, format.NumberFormat, DecimalSeparator()))
                : ToQString(std::get<std::string>(cell.Value));
        if (!format.Wrap) {
            text.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral(" "));
        }

        HorizontalAlignment horizontal = format.Horizontal;
        if (horizontal == HorizontalAlignment::General) {
            horizontal = isNumber ? HorizontalAlignment::Right : HorizontalAlignment::Left;
        }
        const double indent = format.Indent * 3 *
                              QFontMetricsF(FontOf(sheet_.NormalStyle(), scale_), &device_)
                                  .horizontalAdvance(QLatin1Char(' '));
        QRectF inner = area.adjusted(padding, 0, -padding, -padding / 2);
        if (horizontal == HorizontalAlignment::Left) {
            inner.setLeft(inner.left() + indent);
        } else if (horizontal == HorizontalAlignment::Right) {
            inner.setRight(inner.right() - indent);
        }

        const double width = metrics.horizontalAdvance(text);
        QRectF clip = area;
        if (isNumber) {
            // A number that does not fit shows as "#" across its cell.
            if (width > inner.width()) {
                const double hash = metrics.horizontalAdvance(QLatin1Char('#'));
                const int count = std::max(1, static_cast<int>(inner.width() / hash));
                text = QString(count, QLatin1Char('#'));
            }
        } else if (!format.Wrap && sheet_.MergeAt(row, column) == nullptr &&
                   width > inner.width()) {
            // Text runs on over empty cells to its side, as far as it needs.
            double missing = width - inner.width();
            const bool right = horizontal != HorizontalAlignment::Right;
            const bool left = horizontal != HorizontalAlignment::Left;
            const double share = (left && right) ? missing / 2 : missing;
            double gainedRight = 0;
            double gainedLeft = 0;
            for (int c = column + 1; right && gainedRight < share && IsFree(row, c); ++c) {
                gainedRight += geometry_.Width(c) * scale_ * Device;
            }
            for (int c = column - 1; left && gainedLeft < share && IsFree(row, c); --c) {
                gainedLeft += geometry_.Width(c) * scale_ * Device;
            }
            if (left && right) {
                // Centred text spreads evenly or not at all past the narrower side.
                gainedLeft = gainedRight = std::min(gainedLeft, gainedRight);
            }
            inner.adjust(-gainedLeft, 0, gainedRight, 0);
            clip.adjust(-gainedLeft, 0, gainedRight, 0);
        }

        int flags = 0;
        switch (horizontal) {
        case HorizontalAlignment::Centre:
            flags |= Qt::AlignHCenter;
            break;
        case HorizontalAlignment::Right:
            flags |= Qt::AlignRight;
            break;
        default:
            flags |= Qt::AlignLeft;
            break;
        }
        switch (format.Vertical) {
        case VerticalAlignment::Top:
            flags |= Qt::AlignTop;
            break;
        case VerticalAlignment::Centre:
            flags |= Qt::AlignVCenter;
            break;
        case VerticalAlignment::Bottom:
            flags |= Qt::AlignBottom;
            break;
        }
        if (format.Wrap) {
            flags |= Qt::TextWordWrap;
        } else {
            flags |= Qt::TextDontClip;
        }

        painter_.save();
        painter_.setClipRect(clip.intersected(content_));
        painter_.setFont(font);
        painter_.setPen(ToColour(format.FontColour));
        painter_.drawText(inner, flags, text);
        painter_.restore();
    }

    static double LineWidth(BorderStyle style) {
        switch (style) {
        case BorderStyle::Thin:
            return 0.5;
        case BorderStyle::Medium:
            return 1.0;
        case BorderStyle::Thick:
            return 1.5;
        case BorderStyle::None:
            break;
        }
        return 0;
    }

    void DrawLine(const CellBorder& border, QPointF from, QPointF to) {
        QPen pen(ToColour(border.Colour));
        pen.setWidthF(LineWidth(border.Style) * Device);
        pen.setCapStyle(Qt::SquareCap);
        painter_.setPen(pen);
        painter_.drawLine(from, to);
    }

    void DrawBorders() {
        for (const auto& [position, cell] : sheet_.Cells()) {
            const auto [row, column] = position;
            const CellFormat& format = sheet_.Format(cell.Format);
            if (!HasBorder(format) || !OnPage(row, column)) {
                continue;
            }
            // Inside a merge only the edges on the merge's outline are drawn.
            const CellRange* merge = sheet_.MergeAt(row, column);
            const CellRange own{row, column, row, column};
            const CellRange& outline = merge != nullptr ? *merge : own;
            const QRectF r = Rect(row, column, row, column);
            if (format.Top.Style != BorderStyle::None && row == outline.FirstRow) {
                DrawLine(format.Top, r.topLeft(), r.topRight());
            }
            if (format.Bottom.Style != BorderStyle::None && row == outline.LastRow) {
                DrawLine(format.Bottom, r.bottomLeft(), r.bottomRight());
            }
            if (format.Left.Style != BorderStyle::None && column == outline.FirstColumn) {
                DrawLine(format.Left, r.topLeft(), r.bottomLeft());
            }
            if (format.Right.Style != BorderStyle::None && column == outline.LastColumn) {
                DrawLine(format.Right, r.topRight(), r.bottomRight());
            }
        }
    }

    void DrawImages() {
        painter_.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const SheetImage& image : sheet_.Images()) {
            const ImageAnchor& a = image.Anchor;
            if (a.FirstRow < rows_.First || a.FirstRow > rows_.Last) {
                continue;
            }
            const QRectF first = Rect(a.FirstRow, a.FirstColumn, a.FirstRow, a.FirstColumn);
            const QRectF last = Rect(a.LastRow, a.LastColumn, a.LastRow, a.LastColumn);
            const QPointF topLeft(first.left() + a.FirstColumnOffset / 1024.0 * first.width(),
                                  first.top() + a.FirstRowOffset / 256.0 * first.height());
            const QPointF bottomRight(last.left() + a.LastColumnOffset / 1024.0 * last.width(),
                                      last.top() + a.LastRowOffset / 256.0 * last.height());
            const QImage picture =
                QImage::fromData(image.Png.data(), static_cast<int>(image.Png.size()), "PNG");
            if (picture.isNull()) {
                throw EWorkbookError("Cannot read the image \"" + image.Name + "\"");
            }
            painter_.drawImage(QRectF(topLeft, bottomRight), picture);
        }
    }

    void DrawFooter(int pageNumber, int pageCount) {
        const PageSetup& page = sheet_.Page();
        const QFont font = FontOf(sheet_.NormalStyle(), 1.0);
        const QFontMetricsF metrics(font, &device_);
        const double bottom = paper_.bottom() - page.Margins.Footer * 72 * Device;
        const QRectF line(paper_.left() + page.Margins.Left * 72 * Device,
                          bottom - metrics.height(),
                          paper_.width() - (page.Margins.Left + page.Margins.Right) * 72 * Device,
                          metrics.height());
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        for (const auto& [text, alignment] : {std::pair{&page.FooterLeft, Qt::AlignLeft},
                                              std::pair{&page.FooterCentre, Qt::AlignHCenter},
                                              std::pair{&page.FooterRight, Qt::AlignRight}}) {
            if (!text->empty()) {
                painter_.drawText(line, alignment | Qt::AlignBottom | Qt::TextDontClip,
                                  ToQString(ExpandFooterText(*text, pageNumber, pageCount)));
            }
        }
    }

    QPainter& painter_;
    QPaintDevice& device_;
    const Sheet& sheet_;
    Extent extent_;
    const Geometry& geometry_;
    double scale_;
    QRectF content_;
    QRectF paper_;
    PageRows rows_;
};

std::vector<PageRows> Paginate(const Geometry& geometry, int lastRow, double scale,
                               double contentHeightPoints) {
    std::vector<PageRows> pages;
    PageRows page{1, 0};
    double used = 0;
    for (int row = 1; row <= lastRow; ++row) {
        const double height = geometry.Height(row) * scale;
        if (row > page.First && used + height > contentHeightPoints + 1e-9) {
            page.Last = row - 1;
            pages.push_back(page);
            page = PageRows{row, 0};
            used = 0;
        }
        used += height;
    }
    page.Last = lastRow;
    pages.push_back(page);
    return pages;
}

QString XmlEscaped(const std::string& text) {
    return ToQString(text).toHtmlEscaped();
}

QByteArray XmpMetadata(const DocumentProperties& properties, const QDateTime& created) {
    QString xmp = QStringLiteral(
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n");
    if (!properties.Title.empty()) {
        xmp += QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li>"
                              "</rdf:Alt></dc:title>\n")
                   .arg(XmlEscaped(properties.Title));
    }
    if (!properties.Author.empty()) {
        xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                   .arg(XmlEscaped(properties.Author));
    }
    if (!properties.Subject.empty()) {
        xmp += QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%1"
                              "</rdf:li></rdf:Alt></dc:description>\n")
                   .arg(XmlEscaped(properties.Subject));
    }
    if (!properties.Keywords.empty()) {
        xmp += QStringLiteral("<pdf:Keywords>%1</pdf:Keywords>\n")
                   .arg(XmlEscaped(properties.Keywords));
    }
    if (!properties.Creator.empty()) {
        xmp += QStringLiteral("<xmp:CreatorTool>%1</xmp:CreatorTool>\n")
                   .arg(XmlEscaped(properties.Creator));
    }
    xmp += QStringLiteral("<pdf:Producer>Qt " QT_VERSION_STR "</pdf:Producer>\n"
                          "<xmp:CreateDate>%1</xmp:CreateDate>\n"
                          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n"
                          "<?xpacket end=\"w\"?>")
               .arg(created.toString(Qt::ISODate));
    return xmp.toUtf8();
}

// A PDF text string in UTF-16 with its byte-order mark, written in hexadecimal.
QByteArray PdfText(const std::string& text) {
    QByteArray out = "<FEFF";
    for (const char16_t unit : ToQString(text).toStdU16String()) {
        out += QByteArray::number(unit, 16).rightJustified(4, '0').toUpper();
    }
    return out + ">";
}

// Qt's document information holds only the title, creator and producer. An incremental update
// (a new information dictionary, a cross-reference section for it and a trailer that points
// back to Qt's) adds the author, subject and keywords without touching Qt's bytes. When Qt's
// trailer is not of the expected form the document stays as Qt wrote it: the XMP metadata
// still carries every property.
QByteArray WithDocumentInformation(QByteArray pdf, const DocumentProperties& properties,
                                   const QDateTime& created) {
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    const qsizetype startXref = pdf.lastIndexOf("startxref");
    if (trailer < 0 || startXref < trailer) {
        return pdf;
    }
    const QString tail = QString::fromLatin1(pdf.mid(trailer));
    const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(tail);
    const auto root =
        QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(tail);
    const auto previous = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(tail);
    if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch()) {
        return pdf;
    }
    const int object = size.captured(1).toInt();
    if (!pdf.endsWith('\n')) {
        pdf += '\n';
    }
    const qsizetype objectOffset = pdf.size();
    QByteArray info = QByteArray::number(object) + " 0 obj\n<<";
    const auto entry = [&info](const char* key, const std::string& value) {
        if (!value.empty()) {
            info += QByteArray("\n/") + key + ' ' + PdfText(value);
        }
    };
    entry("Title", properties.Title);
    entry("Author", properties.Author);
    entry("Subject", properties.Subject);
    entry("Keywords", properties.Keywords);
    entry("Creator", properties.Creator);
    entry("Producer", "Qt " QT_VERSION_STR);
    info += "\n/CreationDate (D:" + created.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
            "Z)\n>>\nendobj\n";
    pdf += info;
    const qsizetype xrefOffset = pdf.size();
    pdf += "xref\n" + QByteArray::number(object) + " 1\n" +
           QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " +
           root.captured(1).toLatin1() + "\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " +
           previous.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefOffset) +
           "\n%%EOF\n";
    return pdf;
}

QByteArray RenderPdf(const Sheet& sheet) {
    const PageSetup& setup = sheet.Page();
    const QPageSize pageSize(setup.Paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
    const QPageLayout::Orientation orientation = setup.Orientation == PageOrientation::Landscape
                                                     ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait;
    const QPageLayout layout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    const QSizeF paperPoints = layout.fullRect(QPageLayout::Point).size();

    const Extent extent = PrintedExtent(sheet);
    // The geometry reaches as far as any merge or image of the printed cells.
    int rows = extent.LastRow;
    int columns = extent.LastColumn;
    for (const CellRange& merge : sheet.Merges()) {
        rows = std::max(rows, merge.LastRow);
        columns = std::max(columns, merge.LastColumn);
    }
    for (const SheetImage& image : sheet.Images()) {
        rows = std::max(rows, image.Anchor.LastRow);
        columns = std::max(columns, image.Anchor.LastColumn);
    }
    const Geometry geometry(sheet, rows, columns);

    const PageMargins& margins = setup.Margins;
    const double contentWidth = paperPoints.width() - (margins.Left + margins.Right) * 72;
    const double contentHeight = paperPoints.height() - (margins.Top + margins.Bottom) * 72;
    const double sheetWidth = geometry.Left(extent.LastColumn + 1);
    double scale = setup.FitToPageWidth ? 1.0 : setup.ScalePercent / 100.0;
    if (sheetWidth * scale > contentWidth) {
        scale = contentWidth / sheetWidth;
    }
    const std::vector<PageRows> pages = Paginate(geometry, extent.LastRow, scale, contentHeight);

    const QDateTime created = QDateTime::currentDateTimeUtc();
    const DocumentProperties& properties = sheet.Properties();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(Resolution);
        writer.setPageLayout(layout);
        writer.setTitle(ToQString(properties.Title));
        writer.setCreator(ToQString(properties.Creator));
        writer.setDocumentXmpMetadata(XmpMetadata(properties, created));

        QPainter painter;
        if (!painter.begin(&writer)) {
            throw EWorkbookError("Cannot start the PDF document");
        }
        painter.setRenderHint(QPainter::Antialiasing);
        // Images keep their exact pixels (Flate) instead of JPEG's approximation.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        const QRectF paper(0, 0, paperPoints.width() * Device, paperPoints.height() * Device);
        const QRectF content(margins.Left * 72 * Device, margins.Top * 72 * Device,
                             contentWidth * Device, contentHeight * Device);
        SheetPainter sheetPainter(painter, writer, sheet, extent, geometry, scale, content, paper);
        const int pageCount = static_cast<int>(pages.size());
        for (int i = 0; i < pageCount; ++i) {
            if (i > 0 && !writer.newPage()) {
                throw EWorkbookError("Cannot start a new PDF page");
            }
            sheetPainter.DrawPage(pages[static_cast<std::size_t>(i)], i + 1, pageCount);
        }
        if (!painter.end()) {
            throw EWorkbookError("Cannot finish the PDF document");
        }
    }
    return WithDocumentInformation(buffer.data(), properties, created);
}

} // namespace

WorkbookSaveResult ExportSheetAsPdf(const Sheet& sheet, const std::filesystem::path& file) {
    return SaveWorkbookFile(file, [&] {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
            throw EWorkbookError("the PDF export needs the program's graphical application");
        }
        const QByteArray pdf = RenderPdf(sheet);
        SafeReplaceFile(file,
                        std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    });
}

} // namespace qmk::platform
