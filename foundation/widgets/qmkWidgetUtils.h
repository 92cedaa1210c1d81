// Small helpers the windows share around their controls: the row metrics and font sizes of the
// calculation panels, tab stops, mouse-press handlers, centring a window, the look of grid
// headers and user rows, and opening documents and web pages with the desktop.
//
// Font sizes are in pixels, like the row heights they must fit in.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUrl>

class QEvent;
class QPainter;
class QScreen;
class QTableView;
class QWidget;

// The grid header fill and the user-row marker's colours.
inline constexpr QRgb GridColumnHeaderColour = 0xFFF5F5F5;
inline constexpr QRgb UserCellMarkerColour = 0xFFFFFF00;

// A row of a calculation panel: height 28 + Extra, top margin TopMargin (2 when negative) as the
// top of the row's contents margins. When the row is visible, every plain container widget
// nested in it, through visible containers at any depth, gets the same height. A missing row
// is ignored.
void SetRowLayoutHeight(QWidget* Layout, int Extra, int TopMargin);

// Font sizes of the controls of a row; missing controls are ignored. Title, value and unit 14;
// with a caption, the caption 10; a compact row of five controls 14 for the first and 13 for
// the four others.
void SetRowFontSizes(QWidget* Label, QWidget* Value, QWidget* Unit);
void SetRowFontSizesWithCaption(QWidget* Label, QWidget* Caption, QWidget* Value, QWidget* Unit);
void SetCompactRowFontSizes(QWidget* First, QWidget* Second, QWidget* Third, QWidget* Fourth,
                            QWidget* Fifth);
void SetFontPixelSize(QWidget* Control, int Size);

// Takes every control of the window out of the Tab chain (it can still be clicked into); a
// window with fewer than two child widgets is left alone. SetWidgetTabStop puts one back.
void DisableFormTabStops(QWidget* Form);
void SetWidgetTabStop(QWidget* Control, bool TabStop);

// Calls Handler (with the widget pressed) on every mouse press on Control. A label takes no
// handler: a press on it reaches its container. Calling it again adds a second handler.
void SetOnMouseDownHandler(QWidget* Control, std::function<void(QWidget* Sender)> Handler);
// The same for Control and every widget inside it. One press calls the handler once, however
// far it travels up.
void SetOnMouseDownRecursively(QWidget* Control, std::function<void(QWidget* Sender)> Handler);

// Whether Event is a focus-in that brings the user into the control (Tab, a click, a shortcut,
// the program moving the focus there), not the focus coming back to the control it never left:
// from the control's own popup list that closed, or with its window made active again. A list
// that opens itself when the user enters it opens on the first only.
bool IsFocusEntry(const QEvent* Event);

// The frame a window has around its client area (caption bar and borders): what the window
// system reports, none for a frameless window, a child, or a window the window system has not
// framed yet: one not on the screen (under X11 a window gets its frame from the window manager
// once it is mapped, after its show event; a hidden window's last frame says nothing of its
// next).
QMargins WindowFrameMargins(const QWidget* Window);
// The rectangle Window's frame takes: its client area grown by its frame.
QRect WindowFrameRect(const QWidget* Window);
// Tests: the frame a window manager would draw around every framed top-level window once it is on
// the screen, taken as the windows' frame by WindowFrameMargins and the placement below (the
// offscreen platform draws a thin one of its own); the frame goes where MoveFrameTo puts it,
// framed yet or not. nullopt returns to each window's own.
void SimulateWindowFrame(std::optional<QMargins> Frame);
// Puts the top-left corner of Window's frame at FrameTopLeft. A window the window system has
// not framed yet gets that place asked for as its frame's, so that the frame the window manager
// adds goes there and the client area under it (not the client area there with the frame
// above it, past the screen's top); until it is framed, that place is where the placement below
// takes its frame to stand.
void MoveFrameTo(QWidget* Window, QPoint FrameTopLeft);
// Shrinks Window (its minimum size too) where its frame, Frame's margins around it, is larger
// than Area, and returns where the frame's top-left corner goes for a frame now at FrameTopLeft
// to lie inside Area. The window itself is not moved.
QPoint ShrinkFrameIntoArea(QWidget* Window, const QMargins& Frame, QPoint FrameTopLeft,
                           const QRect& Area);

// Places Form so that its centre is the centre of MainForm (half sizes rounded), then keeps it
// on MainForm's screen (KeepFormOnScreen): a window centred on a narrow main window near an edge
// would reach past it. Missing windows are ignored.
void CentreFormOnMainForm(const QWidget* MainForm, QWidget* Form);
// Moves Form, and shrinks it where it is larger than the room, so that its whole frame lies
// inside the available area of Screen: none of it past an edge or under a task bar. A window not
// framed yet (not shown, or in its show event) has no frame of its own: it is taken to have the
// frame of Decorated (a shown window of the program), when given. A window it shrank takes back
// its size where a later screen has the room (unless the window was sized since). A missing
// window or screen is ignored.
void KeepFormOnScreen(QWidget* Form, const QScreen* Screen, const QWidget* Decorated = nullptr);

// Header height of a grid; its horizontal scroll bar hidden, and its vertical one unless kept.
void StyleStringGrid(QTableView* Grid, int HeaderHeight, bool KeepVerticalScrollBar);
// A column header cell: Bounds filled light grey, Caption in bold in FontColor, its rectangle
// moved right and down by Inset.
void DrawStringGridColumnHeader(QPainter& Canvas, const QString& Caption, const QRect& Bounds,
                                QColor FontColor, QPoint Inset);
// The mark of a user-defined database row: a yellow cell with "USER" in black at FontSize.
void DrawUserCellMarker(QPainter& Canvas, const QRect& Bounds, int FontSize);

// What ShellOpenFile opens: a text with a scheme of two letters or more ("https:", "mailto:",
// "file:") as that address; anything else as a local file or folder, a relative name taken
// within Directory (when given).
QUrl ShellOpenFileUrl(const std::string& FileName, const std::string& Directory = {});
// Opens the document, folder or web page with the desktop's handler; true when the desktop
// accepted it.
bool ShellOpenFile(const std::string& FileName, const std::string& Directory = {});
