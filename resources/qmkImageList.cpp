#include "resources/qmkImageList.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "resources/qmkLogo.h"

namespace qmk::resources {

namespace {

const QColor Ink(0x2B, 0x3A, 0x47);
const QColor InkDeep(0x1A, 0x25, 0x2F);
const QColor Steel(0xC8, 0xD4, 0xDF);
const QColor Accent(0xF2, 0x67, 0x21);
const QColor AccentLight(0xF7, 0x9B, 0x5E);

struct EntryName {
    TImageListEntry Entry;
    const char* Name;
};

constexpr EntryName EntryNames[] = {
    {ImageOpen, "Open"},
    {ImageSaveAs, "Save As"},
    {ImageUnits, "Units"},
    {ImageQmkIcon, "Qmk Icon"},
    {ImageExcel, "Excel"},
    {ImagePDF, "PDF"},
    {ImageClose, "Close"},
    {ImageMaterial, "Material"},
    {ImageDiameter, "Diameter"},
    {ImageFittings, "Fittings"},
    {ImageLiquids, "Liquids"},
    {ImageGases, "Gases"},
    {ImageCalculateWideArrow, "Calculate Wide Arrow"},
    {ImageElevation, "Elevation"},
    {ImageOptions, "Options"},
    {ImageSaveAsGray, "Save As Gray"},
    {ImageScreenshot, "Screenshot"},
    {ImageCancel, "Cancel"},
    {ImageOK, "OK"},
    {ImageCopyCalculation, "Copy Calculation"},
    {ImageResultsDecimals, "Results Decimals"},
};
static_assert(std::size(EntryNames) == std::size(ImageListEntries));

// A transparent image of `size` logical pixels at the ratio, ready to paint on.
QImage BlankImage(QSize size, qreal devicePixelRatio) {
    const QSize pixels(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

bool UsableRatio(qreal devicePixelRatio) {
    return std::isfinite(devicePixelRatio) && devicePixelRatio > 0 && devicePixelRatio <= 16;
}

// The disabled look of a picture: its lightness in greys, kept a little lighter.
void MakeGrey(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // Premultiplied: the grey stays within alpha.
            const int grey = (qRed(pixel) * 11 + qGreen(pixel) * 16 + qBlue(pixel) * 5) / 32;
            const int lighter = grey + (alpha - grey) * 3 / 10;
            line[x] = qRgba(lighter, lighter, lighter, alpha);
        }
    }
}

// The swoosh: two sweeping bands rising from the bottom left to the top right of `area`.
void DrawSwoosh(QPainter& painter, const QRectF& area, const QColor& main, const QColor& light) {
    const double w = area.width();
    const double h = area.height();
    const auto at = [&](double x, double y) {
        return QPointF(area.left() + x * w, area.top() + y * h);
    };
    QPainterPath broad(at(0.0, 1.0));
    broad.cubicTo(at(0.35, 0.82), at(0.68, 0.42), at(1.0, 0.0));
    broad.lineTo(at(1.0, 0.32));
    broad.cubicTo(at(0.72, 0.62), at(0.42, 0.9), at(0.16, 1.0));
    broad.closeSubpath();
    QPainterPath thin(at(0.22, 1.0));
    thin.cubicTo(at(0.5, 0.88), at(0.78, 0.6), at(1.0, 0.42));
    thin.lineTo(at(1.0, 0.52));
    thin.cubicTo(at(0.8, 0.7), at(0.55, 0.92), at(0.34, 1.0));
    thin.closeSubpath();
    painter.fillPath(broad, main);
    painter.fillPath(thin, light);
}

QFont SplashFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

bool HasImageListEntry(int index) {
    return std::any_of(std::begin(EntryNames), std::end(EntryNames),
                       [index](const EntryName& entry) { return entry.Entry == index; });
}

const char* ImageListEntryName(int index) {
    for (const EntryName& entry : EntryNames) {
        if (entry.Entry == index) {
            return entry.Name;
        }
    }
    return "";
}

QPixmap ImageListPixmap(int index, QSize size, qreal devicePixelRatio) {
    if (!HasImageListEntry(index) || size.isEmpty() || !UsableRatio(devicePixelRatio)) {
        return {};
    }
    // Each picture is drawn once per size and ratio: the four panels show the same pictures,
    // and the window asks for them again when it sets its icons. Kept as images, which outlive
    // the application safely.
    static std::map<std::tuple<int, int, int, qreal>, QImage> drawn;
    const auto key = std::make_tuple(index, size.width(), size.height(), devicePixelRatio);
    if (const auto found = drawn.find(key); found != drawn.end()) {
        return QPixmap::fromImage(found->second);
    }
    QImage image = BlankImage(size, devicePixelRatio);
    QPainter painter(&image);
    DrawImageListEntry(painter, QRectF(QPointF(0, 0), QSizeF(size)), index);
    painter.end();
    if (index == ImageSaveAsGray) {
        MakeGrey(image);
    }
    drawn.emplace(key, image);
    return QPixmap::fromImage(image);
}

QIcon ImageListIcon(int index, QSize size) {
    if (!HasImageListEntry(index) || size.isEmpty()) {
        return {};
    }
    QIcon icon;
    icon.addPixmap(ImageListPixmap(index, size, 1.0));
    icon.addPixmap(ImageListPixmap(index, size, 2.0));
    return icon;
}

QPixmap SwooshImage(int opacityPercent, QSize size, qreal devicePixelRatio) {
    if (size.isEmpty() || !UsableRatio(devicePixelRatio)) {
        return {};
    }
    QImage image = BlankImage(size, devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacityPercent == 60 ? 0.6 : 0.3);
    DrawSwoosh(painter, QRectF(QPointF(0, 0), QSizeF(size)), Accent, AccentLight);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap SplashPicture(qreal devicePixelRatio) {
    if (!UsableRatio(devicePixelRatio)) {
        return {};
    }
    // Drawn once per ratio: the start-up splash and the program's own splash window show it.
    static std::map<qreal, QImage> drawn;
    if (const auto found = drawn.find(devicePixelRatio); found != drawn.end()) {
        return QPixmap::fromImage(found->second);
    }
    const double width = SplashPictureSize.width();
    const double height = SplashPictureSize.height();
    QImage image = BlankImage(SplashPictureSize, devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, width, height), 14, 14);
    QLinearGradient ground(0, 0, 0, height);
    ground.setColorAt(0, Ink);
    ground.setColorAt(1, InkDeep);
    painter.fillPath(card, ground);
    painter.setClipPath(card);

    painter.setOpacity(0.35);
    DrawSwoosh(painter, QRectF(0, 330, width, height - 44 - 330), Accent, AccentLight);
    painter.setOpacity(1);

    DrawLogoEmblem(painter, QRectF(width / 2 - 80, 40, 160, 160));

    painter.setPen(Qt::white);
    painter.setFont(SplashFont(52, true));
    painter.drawText(QRectF(0, 214, width, 64), Qt::AlignCenter, QStringLiteral("Quenmark"));
    painter.setPen(Steel);
    painter.setFont(SplashFont(17, false));
    painter.drawText(QRectF(0, 278, width, 28), Qt::AlignCenter,
                     QStringLiteral("Pipe flow of liquids and gases"));
    painter.setFont(SplashFont(14, false));
    painter.drawText(QRectF(0, 312, width, 24), Qt::AlignCenter,
                     QStringLiteral("Orvenda Software"));

    // The footer band of the version and year labels.
    painter.fillRect(QRectF(0, height - 44, width, 44), QColor(0, 0, 0, 60));
    painter.fillRect(QRectF(0, height - 44, width, 2), Accent);
    painter.end();
    drawn.emplace(devicePixelRatio, image);
    return QPixmap::fromImage(image);
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image = BlankImage(QSize(side, side), 1.0);
        QPainter painter(&image);
        DrawLogoEmblem(painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace qmk::resources
