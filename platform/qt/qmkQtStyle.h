// The style of the program's windows: the desktop's own style, with the edits' clear button
// drawn from Qt's own picture.
#pragma once

#include <QProxyStyle>

namespace qmk::platform {

// The desktop's style (the one QApplication would choose) with one change: the clear button of
// an edit shows Qt's own clear picture, never an icon theme's, like the program's other pictures,
// which are its own. Looking "edit-clear" up in the icon themes reads the index of every theme
// folder it searches (about a tenth of the start on an X display), and where the desktop's theme
// has no such icon it falls back to this same picture. Every other icon, metric and drawing is
// the desktop style's.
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
