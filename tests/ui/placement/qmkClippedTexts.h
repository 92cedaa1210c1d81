// What a window shows cut: each text of its shown controls measured with its font against the
// room its control gives it and against the part of the control its parents leave visible; and
// the controls themselves that the window or the screen cut.
//
// Looked at: labels (not word-wrapped, without a picture; a text the program elided itself fits
// by then), the text of line edits (from its first character: an edit that scrolls its text
// shows a cut one), combo boxes (the current text and every item, any of which the box may
// show), buttons, check boxes and radio buttons, tab bars, the header sections and the shown
// cells of item views. Content of a scroll area is cut only across the directions it
// cannot scroll in.
#pragma once

#include <string>
#include <vector>

class QRect;
class QWidget;

namespace qmk::test {

// One line per cut text: the control's object name (or its class and its parent's name), the
// text, and the room it had.
std::vector<std::string> ClippedTexts(QWidget* Window);

// One line per control the user cannot see whole or reach: each shown button, edit, combo box,
// slider, tab bar and scroll area (item views among them) that its window or a container cuts,
// whose shown part lies past Area (on the screen), or that a layout squeezed over another such
// control it places (controls laid over a grid's row on purpose are not placed by a layout). A
// control of a container folded to nothing (a strip closed to no height) is not shown and left
// out; content of a scroll area is cut only across the directions it cannot scroll in.
std::vector<std::string> CutControls(QWidget* Window, const QRect& Area);

} // namespace qmk::test
