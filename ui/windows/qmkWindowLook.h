// The look of the secondary windows in one place: their shared colours, and the filled and
// outlined rectangles (backgrounds, headers, pages, bars, lines, frames and flash borders)
// painted directly. No control of these windows gets a colour from a style sheet: a style sheet
// on a container would restyle every control inside it, which makes a window of many rows slow
// to build, and it hides what the palette says.
#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QPalette>

namespace qmk::ui::windowlook {

inline constexpr QRgb DodgerBlue = 0xFF1E90FF; // flashes and highlights
inline constexpr QRgb LightGrey = 0xFFD3D3D3;
inline constexpr QRgb DimGrey = 0xFF696969;
inline constexpr QRgb Grey = 0xFF808080;
inline constexpr QRgb Black = 0xFF000000;
inline constexpr QRgb White = 0xFFFFFFFF;
inline constexpr QRgb Accent = 0xFFF16721;

// The dashes of a dashed outline, in pixels: one drawn, two left out.
inline const QList<qreal> Dashed = {1, 2};

// Paints the outline of Rect, Width pixels inside it, solid or with the Dashes given; a stroke
// of alpha 0 draws none.
inline void PaintOutline(QPainter& Painter, const QRect& Rect, QRgb Stroke, int Width,
                         const QList<qreal>& Dashes = {}) {
    if (qAlpha(Stroke) == 0 || Width <= 0) {
        return;
    }
    if (Dashes.isEmpty()) {
        const QColor colour = QColor::fromRgba(Stroke);
        Painter.fillRect(QRect(Rect.left(), Rect.top(), Rect.width(), Width), colour);
        Painter.fillRect(QRect(Rect.left(), Rect.bottom() - Width + 1, Rect.width(), Width),
                         colour);
        Painter.fillRect(QRect(Rect.left(), Rect.top(), Width, Rect.height()), colour);
        Painter.fillRect(QRect(Rect.right() - Width + 1, Rect.top(), Width, Rect.height()),
                         colour);
        return;
    }
    QPen pen(QColor::fromRgba(Stroke), Width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern(Dashes);
    Painter.setPen(pen);
    Painter.setBrush(Qt::NoBrush);
    const int half = Width / 2;
    Painter.drawRect(Rect.adjusted(half, half, -(Width - half), -(Width - half)));
}

// The font colour of a label (its WindowText colour).
inline void SetFontColour(QWidget* Control, QRgb Colour) {
    QPalette palette = Control->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(Colour));
    Control->setPalette(palette);
}

inline void SetBold(QWidget* Control, bool Bold = true) {
    QFont font = Control->font();
    font.setBold(Bold);
    Control->setFont(font);
}

} // namespace qmk::ui::windowlook

namespace windowlook = qmk::ui::windowlook;

class TRectangle : public QFrame {
public:
    explicit TRectangle(QWidget* Parent = nullptr) : QFrame(Parent) {}

    // A fill of alpha 0 draws none; a stroke of alpha 0 draws no outline. The outline lies
    // StrokeWidth pixels inside the rectangle, solid unless Dashes are given.
    void SetColours(QRgb Fill, QRgb Stroke = 0, int StrokeWidth = 1,
                    const QList<qreal>& Dashes = {}) {
        fill_ = Fill;
        stroke_ = Stroke;
        strokeWidth_ = StrokeWidth;
        dashes_ = Dashes;
        update();
    }
    QRgb Fill() const { return fill_; }
    QRgb Stroke() const { return stroke_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (qAlpha(fill_) != 0) {
            painter.fillRect(rect(), QColor::fromRgba(fill_));
        }
        qmk::ui::windowlook::PaintOutline(painter, rect(), stroke_, strokeWidth_, dashes_);
    }

private:
    QRgb fill_ = 0;
    QRgb stroke_ = 0;
    int strokeWidth_ = 1;
    QList<qreal> dashes_;
};

// A label in a box: its fill, its font colour and an outline, the text kept inside the outline.
class TBoxLabel : public QLabel {
public:
    explicit TBoxLabel(QWidget* Parent = nullptr) : QLabel(Parent) {}

    void SetLook(QRgb Fill, QRgb Font, QRgb Stroke, int StrokeWidth) {
        fill_ = Fill;
        stroke_ = Stroke;
        strokeWidth_ = StrokeWidth;
        qmk::ui::windowlook::SetFontColour(this, Font);
        setContentsMargins(StrokeWidth, StrokeWidth, StrokeWidth, StrokeWidth);
        update();
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        {
            QPainter painter(this);
            if (qAlpha(fill_) != 0) {
                painter.fillRect(rect(), QColor::fromRgba(fill_));
            }
        }
        QLabel::paintEvent(Event);
        QPainter painter(this);
        qmk::ui::windowlook::PaintOutline(painter, rect(), stroke_, strokeWidth_);
    }

private:
    QRgb fill_ = 0;
    QRgb stroke_ = 0;
    int strokeWidth_ = 1;
};

// An outline drawn over a control, inside its edges (a flash on a button or a box): a child of
// the control that follows its size and lets the mouse through.
class TOutline : public TRectangle {
    Q_OBJECT // searched for among a control's children by its type

public:
    // Shows the control's outline, made at the first call.
    static void Show(QWidget* Target, QRgb Stroke, int Width) {
        TOutline* outline = Target->findChild<TOutline*>(QString(), Qt::FindDirectChildrenOnly);
        if (outline == nullptr) {
            outline = new TOutline(Target);
        }
        outline->SetColours(0, Stroke, Width);
        outline->setGeometry(Target->rect());
        outline->show();
        outline->raise();
    }
    static void Hide(QWidget* Target) {
        if (auto* outline =
                Target->findChild<TOutline*>(QString(), Qt::FindDirectChildrenOnly)) {
            outline->hide();
        }
    }
    // Shows the outline of Box while its list is open, however the list opened (a click, a key,
    // the program), and hides it when the list closes (a pick, Escape, a click elsewhere). The
    // list takes the focus while it is open, so the box's own focus cannot tell.
    static void FollowList(QComboBox* Box, QRgb Stroke, int Width) {
        QWidget* list = Box->view()->parentWidget(); // the popup that holds the list
        list->installEventFilter(new TListFollower(Box, Stroke, Width));
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == parent() && Event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        return TRectangle::eventFilter(Watched, Event);
    }

private:
    // Shows and hides the outline of its box as the box's list shows and hides.
    class TListFollower : public QObject {
    public:
        TListFollower(QComboBox* Box, QRgb Stroke, int Width)
            : QObject(Box), box_(Box), stroke_(Stroke), width_(Width) {}

    protected:
        bool eventFilter(QObject* Watched, QEvent* Event) override {
            if (Event->type() == QEvent::Show) {
                TOutline::Show(box_, stroke_, width_);
            } else if (Event->type() == QEvent::Hide) {
                TOutline::Hide(box_);
            }
            return QObject::eventFilter(Watched, Event);
        }

    private:
        QComboBox* box_;
        QRgb stroke_;
        int width_;
    };

    explicit TOutline(QWidget* Target) : TRectangle(Target) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        Target->installEventFilter(this);
    }
};
