// A picture drawn in one colour: the header icon of an inactive panel and the units button's
// picture; and a picture drawn grey or see-through: the dimmed pictures of an inactive panel. The
// label keeps its own picture; while a tint is set, it is drawn as a colourise effect of full
// strength in that colour draws it. The coloured picture is made once per picture, size and colour,
// off the window, and kept, so a look change only swaps it: the label itself is not drawn through
// an effect, which would have the whole window's pending resizes sent the first time it draws.
#pragma once

#include <QColor>

class QLabel;

namespace qmk::ui {

// Draws Image's picture in Colour from now on; an invalid colour draws the picture as it is.
void SetImageTint(QLabel* Image, const QColor& Colour);

// The tint Image is drawn in (invalid when none).
QColor ImageTint(const QLabel* Image);

// Draws Image's picture grey (each pixel's grey value, its alpha kept) when Grey, at Opacity,
// from now on, in the same way: the grey picture is made once off the window. A tint, when one is
// set, is drawn in its place.
void SetImageLook(QLabel* Image, qreal Opacity, bool Grey);
qreal ImageLookOpacity(const QLabel* Image); // 1 when none is set
bool IsImageLookGrey(const QLabel* Image);

} // namespace qmk::ui
