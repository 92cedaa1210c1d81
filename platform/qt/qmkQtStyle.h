// The style of the program's windows: the desktop's own style, with the edits' clear button
// drawn from Qt's own picture.
#pragma once

#include <QProxyStyle>

namespace qmk::platform {

// The desktop's style (the one QApplication would choose) with one change: the clear button of
// an edit shows Qt's own clear picture, never an icon theme's. Finding "edit-clear" in the icon
// themes reads the index of every theme folder on the system (about a tenth of the start on an
// X display) and, on most desktops, finds nothing and falls back to that same picture. Every
// other icon, metric and drawing is the desktop style's.
class TProgramStyle : public QProxyStyle {
    Q_OBJECT

public:
    TProgramStyle();

    QIcon standardIcon(StandardPixmap Which, const QStyleOption* Option,
                       const QWidget* Widget) const override;

private:
    QIcon clearButton_;
};

// Makes TProgramStyle the application's style. Call once the application object exists and
// before any window is made.
void UseProgramStyle();

} // namespace qmk::platform
