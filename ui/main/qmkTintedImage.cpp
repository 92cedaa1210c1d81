#include "ui/main/qmkTintedImage.h"

#include <QEvent>
#include <QGraphicsColorizeEffect>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace qmk::ui {
namespace {

constexpr const char* TintProperty = "qmkImageTint";
constexpr const char* LookOpacityProperty = "qmkImageLookOpacity";
constexpr const char* LookGreyProperty = "qmkImageLookGrey";
constexpr const char* PainterProperty = "qmkImagePainter";

// What the label draws (through a colourise effect of full strength in the colour, when one is
// given), on a transparent image of the label's size: drawn by a label of its own, like it and
// not shown, so that only that label's pending events are sent.
QImage Drawn(QLabel* Image, const QColor& Colour) {
    // An effect is drawn on a control inside a window, not on a window: the label has a
    // holder of its size that draws nothing itself.
    QWidget holder;
    holder.setAttribute(Qt::WA_DontShowOnScreen);
    holder.resize(Image->size());
    auto* like = new QLabel(&holder);
    like->setGeometry(QRect(QPoint(), Image->size()));
    like->setScaledContents(Image->hasScaledContents());
    like->setAlignment(Image->alignment());
    like->setEnabled(Image->isEnabled());
    like->setPixmap(Image->pixmap());
    if (Colour.isValid()) {
        auto* effect = new QGraphicsColorizeEffect(like);
        effect->setColor(Colour);
        like->setGraphicsEffect(effect);
    }
    const qreal ratio = Image->devicePixelRatioF();
    QImage canvas(Image->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    holder.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    return canvas;
}

// The label's drawing in grey: each pixel's grey value, its alpha kept.
QImage Greyed(QLabel* Image) {
    QImage image = Drawn(Image, QColor()).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    return image;
}

// Draws the tinted and dimmed labels: the coloured or grey picture in place of the label's own
// drawing, at the look's opacity.
class TTintPainter : public QObject {
public:
    explicit TTintPainter(QLabel* Image) : QObject(Image) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Paint) {
            return false;
        }
        auto* image = qobject_cast<QLabel*>(Watched);
        if (image == nullptr || image->pixmap().isNull()) {
            return false;
        }
        const QColor tint = ImageTint(image);
        const qreal opacity = ImageLookOpacity(image);
        const bool grey = IsImageLookGrey(image);
        if (!tint.isValid() && !grey && opacity >= 1.0) {
            return false;
        }
        QPainter painter(image);
        painter.setOpacity(opacity);
        painter.drawImage(QPoint(0, 0), Picture(image, tint, grey));
        return true;
    }

private:
    // The pictures as drawn: coloured in the tint, or else grey or as they are; shared by every
    // such label.
    static QImage Picture(QLabel* Image, const QColor& Tint, bool Grey) {
        static QHash<QString, QImage> cache;
        const QString key = QStringLiteral("%1/%2x%3/%4/%5/%6")
                                .arg(Image->pixmap().cacheKey())
                                .arg(Image->width())
                                .arg(Image->height())
                                .arg(Image->devicePixelRatioF())
                                .arg(Tint.isValid() ? QString::number(Tint.rgba())
                                     : Grey         ? QStringLiteral("grey")
                                                    : QStringLiteral("plain"))
                                .arg(Image->isEnabled() ? 1 : 0);
        auto found = cache.constFind(key);
        if (found == cache.constEnd()) {
            if (cache.size() >= 64) {
                cache.clear(); // pictures replaced many times over: their old copies go
            }
            found = cache.insert(key, Tint.isValid() || !Grey ? Drawn(Image, Tint) : Greyed(Image));
        }
        return *found;
    }
};

void InstallPainter(QLabel* Image) {
    if (!Image->property(PainterProperty).toBool()) {
        Image->setProperty(PainterProperty, true);
        Image->installEventFilter(new TTintPainter(Image));
    }
}

} // namespace

void SetImageTint(QLabel* Image, const QColor& Colour) {
    if (Image == nullptr) {
        return;
    }
    const QColor current = ImageTint(Image);
    if (current == Colour || (!current.isValid() && !Colour.isValid())) {
        return;
    }
    InstallPainter(Image);
    Image->setProperty(TintProperty, Colour.isValid() ? QVariant(Colour) : QVariant(QColor()));
    Image->update();
}

QColor ImageTint(const QLabel* Image) {
    return Image != nullptr ? Image->property(TintProperty).value<QColor>() : QColor();
}

} // namespace qmk::ui

void qmk::ui::SetImageLook(QLabel* Image, qreal Opacity, bool Grey) {
    if (Image == nullptr ||
        (ImageLookOpacity(Image) == Opacity && IsImageLookGrey(Image) == Grey)) {
        return;
    }
    InstallPainter(Image);
    Image->setProperty(LookOpacityProperty, Opacity);
    Image->setProperty(LookGreyProperty, Grey);
    Image->update();
}

qreal qmk::ui::ImageLookOpacity(const QLabel* Image) {
    const QVariant opacity = Image != nullptr ? Image->property(LookOpacityProperty) : QVariant();
    return opacity.isValid() ? opacity.toDouble() : 1.0;
}

bool qmk::ui::IsImageLookGrey(const QLabel* Image) {
    return Image != nullptr && Image->property(LookGreyProperty).toBool();
}
