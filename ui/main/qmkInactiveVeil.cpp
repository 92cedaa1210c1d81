#include "ui/main/qmkInactiveVeil.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

TInactiveVeil::TInactiveVeil(QWidget* Parent) : QFrame(Parent) {
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

void TInactiveVeil::SetColour(const QColor& Colour) {
    if (Colour != colour_) {
        colour_ = Colour;
        update();
    }
}

std::vector<QWidget*> TInactiveVeil::SetLook(qreal OverlayOpacity, qreal ControlOpacity,
                                             const std::vector<QWidget*>& Controls,
                                             const QWidget* Backdrop,
                                             const std::vector<QFrame*>& Above) {
    overlayOpacity_ = OverlayOpacity;
    controlOpacity_ = ControlOpacity;
    backdrop_ = Backdrop;
    controls_.clear();
    above_.clear();
    std::vector<QWidget*> outside;
    QWidget* area = parentWidget();
    for (QFrame* frame : Above) {
        if (frame != nullptr && area != nullptr && area->isAncestorOf(frame)) {
            above_.emplace_back(frame);
        }
    }
    for (QWidget* control : Controls) {
        if (control == nullptr) {
            continue;
        }
        if (area != nullptr && area->isAncestorOf(control)) {
            controls_.emplace_back(control);
        } else {
            outside.push_back(control);
        }
    }
    update();
    return outside;
}

bool TInactiveVeil::Dims(const QWidget* Control) const {
    for (const QPointer<QWidget>& control : controls_) {
        if (control == Control) {
            return true;
        }
    }
    return false;
}

QRect TInactiveVeil::ShownPart(const QWidget* Control) const {
    const QWidget* area = parentWidget();
    if (Control == nullptr || area == nullptr || !Control->isVisible()) {
        return {};
    }
    // Up to the veil's parent, clipped by every widget on the way.
    QRect part = Control->rect();
    for (const QWidget* widget = Control; widget != area; widget = widget->parentWidget()) {
        part.translate(widget->pos());
        part &= widget->parentWidget()->rect();
        if (part.isEmpty()) {
            return {};
        }
    }
    return part.translated(-pos()) & rect();
}

void TInactiveVeil::paintEvent(QPaintEvent* Event) {
    QPainter painter(this);
    painter.setClipRegion(Event->region());
    if (controlOpacity_ < 1.0) {
        QColor backdrop =
            backdrop_ != nullptr ? backdrop_->palette().color(QPalette::Window) : colour_;
        backdrop.setAlphaF(static_cast<float>((1.0 - controlOpacity_) * backdrop.alphaF()));
        QRegion dimmed;
        for (const QPointer<QWidget>& control : controls_) {
            if (control != nullptr) {
                dimmed += ShownPart(control);
            }
        }
        // A coloured highlight frame lies in front of the control it marks: its line is kept.
        for (const QPointer<QFrame>& frame : above_) {
            const QRect shown = frame != nullptr ? ShownPart(frame) : QRect();
            if (shown.isEmpty() || frame->frameShape() == QFrame::NoFrame ||
                frame->palette().color(QPalette::WindowText).alpha() == 0) {
                continue;
            }
            const QRect outer(frame->mapTo(parentWidget(), QPoint()) - pos(), frame->size());
            const int line = frame->frameWidth();
            dimmed -= (QRegion(outer) - QRegion(outer.adjusted(line, line, -line, -line))) &
                      QRegion(shown);
        }
        for (const QRect& part : dimmed) {
            painter.fillRect(part, backdrop);
        }
    }
    if (overlayOpacity_ > 0.0) {
        QColor overlay = colour_;
        overlay.setAlphaF(static_cast<float>(overlayOpacity_ * colour_.alphaF()));
        painter.fillRect(rect(), overlay);
    }
}
