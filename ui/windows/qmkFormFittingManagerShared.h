// What the fitting manager's sources share: translation into QString, the small builders of its
// labels and buttons, and the pixel sizes of its layout.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QString>

#include <string>

#include "foundation/qmkTranslate.h"

namespace qmk::fittingmanager {

inline QString Tr(const char* Text) {
    return QString::fromStdString(Translate(Text));
}

inline constexpr int PanelMargin = 12;
inline constexpr int GridFrame = 1;
inline constexpr int RowActionWidth = 80;
inline constexpr int ButtonColumnWidth = 100;
inline constexpr int SizeBoxWidth = 86; // "1200 mm" whole
inline constexpr int DatabaseScrollBarWidth = 16;
inline constexpr int DatabaseAreaHeight = 330;
inline constexpr int CreateStripHeight = 100;
inline constexpr int CreateStripMargin = 6;

inline QLabel* NewLabel(QWidget* Parent, const char* Name, bool Bold) {
    auto* label = new QLabel(Parent);
    label->setObjectName(QString::fromLatin1(Name));
    QFont font = label->font();
    font.setBold(Bold);
    label->setFont(font);
    return label;
}

inline QPushButton* NewButton(QWidget* Parent, const char* Name, const char* Caption) {
    auto* button = new QPushButton(Tr(Caption), Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setAutoDefault(false);
    return button;
}

inline void SetBackgroundColour(QWidget* Widget, QRgb Colour) {
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(Colour));
    Widget->setPalette(palette);
    Widget->setAutoFillBackground(true);
}

} // namespace qmk::fittingmanager
