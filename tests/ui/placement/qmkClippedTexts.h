// What a window shows cut: each text of its shown controls measured with its font against the
// room its control gives it and against the part of the control its parents leave visible.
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

class QWidget;

namespace qmk::test {

// One line per cut text: the control's object name (or its class and its parent's name), the
// text, and the room it had.
std::vector<std::string> ClippedTexts(QWidget* Window);

} // namespace qmk::test
