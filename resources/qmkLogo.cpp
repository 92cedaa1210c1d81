#include "resources/qmkLogo.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "platform/qmkImageProvider.h"

namespace qmk::resources {

namespace {

constexpr double DesignWidth = platform::LogoWidth;
constexpr double DesignHeight = platform::LogoHeight;
constexpr double Baseline = 156;

const QColor Ink(0x2B, 0x3A, 0x47);
const QColor Accent(0xF2, 0x67, 0x21);
const QColor Maker(0x7F, 0x7F, 0x7F);
// The emblem's square in the design.
const QRectF EmblemSquare(12, 13, 180, 180);

QFont LogoFont(double pixels, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferOutline);
    // Outline advances, not ones fitted to a pixel grid: the logo is scaled as a drawing.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The emblem: the cross-section of a pipe with the flow coming out of it, on a rounded square.
void DrawEmblem(QPainter& painter) {
    QPainterPath square;
    square.addRoundedRect(EmblemSquare, 38, 38);
    painter.fillPath(square, Accent);
    painter.setPen(QPen(Qt::white, 24));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(102, 103), 54, 54);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(102, 103), 17, 17);
}

} // namespace

void DrawLogoEmblem(QPainter& painter, const QRectF& target) {
    if (target.isEmpty()) {
        return;
    }
    const double scale =
        std::min(target.width() / EmblemSquare.width(), target.height() / EmblemSquare.height());
    painter.save();
    painter.translate(target.center().x() - EmblemSquare.center().x() * scale,
                      target.center().y() - EmblemSquare.center().y() * scale);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawEmblem(painter);
    painter.restore();
}

void DrawLogo(QPainter& painter, const QRectF& target) {
    if (target.isEmpty()) {
        return;
    }
    const double scale = std::min(target.width() / DesignWidth, target.height() / DesignHeight);
    painter.save();
    painter.translate(target.center().x() - DesignWidth * scale / 2,
                      target.center().y() - DesignHeight * scale / 2);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawEmblem(painter);

    // The product's name after the emblem; the maker's name at the right, made smaller when the
    // fonts at hand run wider than expected.
    const QFont name = LogoFont(150, true);
    QPainterPath product;
    product.addText(228, Baseline, name, QStringLiteral("Quenmark"));
    painter.fillPath(product, Ink);

    const double makerStart = product.boundingRect().right() + 60;
    double makerPixels = 58;
    const QString makerName = QStringLiteral("Orvenda Software");
    const double width = QFontMetricsF(LogoFont(makerPixels, false)).horizontalAdvance(makerName);
    if (DesignWidth - 16 - width < makerStart) {
        makerPixels *= (DesignWidth - 16 - makerStart) / width;
    }
    const QFont makerFont = LogoFont(makerPixels, false);
    QPainterPath maker;
    maker.addText(DesignWidth - 16 - QFontMetricsF(makerFont).horizontalAdvance(makerName),
                  Baseline, makerFont, makerName);
    painter.fillPath(maker, Maker);
    painter.fillRect(QRectF(makerStart, Baseline + 20, DesignWidth - 16 - makerStart, 6), Accent);
    painter.restore();
}

QImage LogoImage(QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(3780); // 96 pixels per inch
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    DrawLogo(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

} // namespace qmk::resources
