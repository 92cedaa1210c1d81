#include "foundation/widgets/qmkNarrowComboBox.h"

#include <QEvent>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>

TNarrowComboBox::TNarrowComboBox(QWidget* Parent, int MinimumContentsLength) : QComboBox(Parent) {
    setMinimumContentsLength(MinimumContentsLength);
}

QSize TNarrowComboBox::sizeHint() const {
    return NarrowSizeHint();
}

QSize TNarrowComboBox::minimumSizeHint() const {
    return NarrowSizeHint();
}

void TNarrowComboBox::changeEvent(QEvent* Event) {
    // Qt's box hands a new font to its drop-down list, building the list if it has none yet. A
    // list built later inherits the box's font (it is a window of the box that takes its fonts),
    // so until then the font change is the plain widget's. The size hint is not cached here.
    if (Event->type() == QEvent::FontChange && !isEditable() && !HasDropDownList()) {
        QWidget::changeEvent(Event);
        return;
    }
    QComboBox::changeEvent(Event);
}

// The drop-down list is the box's only child window.
bool TNarrowComboBox::HasDropDownList() const {
    for (const QObject* child : children()) {
        if (child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow()) {
            return true;
        }
    }
    return false;
}

// As Qt sizes a box with the minimum-contents-length-with-icon policy: the text's width and
// height, room for the icon, then the style's frame and arrow around them.
QSize TNarrowComboBox::NarrowSizeHint() const {
    const QFontMetrics& metrics = fontMetrics();
    const QSize icon = iconSize();
    QSize hint(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) +
                   icon.width() + 4,
               std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
    if (!placeholderText().isEmpty()) {
        hint.setWidth(std::max(hint.width(), metrics.boundingRect(placeholderText()).width()));
    }
    hint.setHeight(std::max(hint.height(), icon.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, hint, this);
}
