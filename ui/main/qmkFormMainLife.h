// The main window's sizes at creation and at its first show, as pure functions of the screen,
// so that they can be checked for any screen without one.
#pragma once

#include <QSize>

namespace qmk::ui {

// The design height of the client area.
inline constexpr int DesignClientHeight = 670;

// The client size the first show gives the window before the arrangement sizes it again. The
// width only in the column arrangement: 1640 on a screen at least 1280 wide, else the screen
// width less 10 % of it (rounded half to even); otherwise CurrentWidth. The height: 670 on a
// screen at least 780 high, else the screen height less 10 % of it.
QSize FirstShowClientSize(QSize Screen, bool ColumnArrangement, int CurrentWidth);

} // namespace qmk::ui
