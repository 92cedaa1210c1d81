// The veil over an inactive panel: the panel's background colour laid over its whole area at the
// overlay's opacity, and over each dimmed control of the panel as well, so that the control looks
// drawn at the control opacity over the background it lies on. (A control drawn at opacity a over
// a background B shows a * control + (1 - a) * B; the control drawn as it is, then B laid over it
// at 1 - a, shows the same.) Dimming the controls here, in one widget in front of them, keeps the
// window's painting from rendering each dimmed control apart: a graphics effect per control does,
// and the first time it draws it has every pending resize of the whole window sent, the hidden
// panels' included.
#pragma once

#include <QFrame>
#include <QPointer>

#include <vector>

class TInactiveVeil : public QFrame {
    Q_OBJECT // reached by its type among a panel's controls

public:
    explicit TInactiveVeil(QWidget* Parent);

    // The colour laid over the whole area at OverlayOpacity.
    void SetColour(const QColor& Colour);
    QColor Colour() const { return colour_; }

    // The controls dimmed to ControlOpacity over Backdrop's fill (its Window colour, read when
    // drawn). Only controls inside the veil's parent can be dimmed by it; the others are left
    // out and returned. The frames of Above (highlights drawn in front of the controls) are left
    // undimmed where they draw a coloured frame, as they were drawn over the dimmed controls.
    std::vector<QWidget*> SetLook(qreal OverlayOpacity, qreal ControlOpacity,
                                  const std::vector<QWidget*>& Controls, const QWidget* Backdrop,
                                  const std::vector<QFrame*>& Above = {});

    // True when Control is one of the controls the veil dims.
    bool Dims(const QWidget* Control) const;

    // The part of Control that shows, in the veil's coordinates (empty when it does not show).
    QRect ShownPart(const QWidget* Control) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QColor colour_;
    qreal overlayOpacity_ = 0;
    qreal controlOpacity_ = 1;
    std::vector<QPointer<QWidget>> controls_;
    std::vector<QPointer<QFrame>> above_;
    QPointer<const QWidget> backdrop_;
};
