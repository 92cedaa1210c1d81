#include "foundation/widgets/qmkWidgetUtils.h"

#include <QDesktopServices>
#include <QFocusEvent>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTableView>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "foundation/qmkUnitLists.h"

namespace {

// A container without a look of its own: the rows and their inner layouts.
bool IsPlainContainer(const QWidget* widget) {
    return widget->metaObject() == &QWidget::staticMetaObject;
}

void SetNestedRowHeights(QWidget* parent, int height) {
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!IsPlainContainer(child)) {
            continue;
        }
        child->setFixedHeight(height);
        if (!child->isHidden()) {
            SetNestedRowHeights(child, height);
        }
    }
}

// Calls its handler once per mouse press on any of the widgets it watches. Qt passes a press
// that a widget ignores on to its parent as a copy, no longer spontaneous, with the same time
// stamp and position: those copies are recognised and skipped.
class TMouseDownFilter : public QObject {
public:
    TMouseDownFilter(QWidget* owner, std::function<void(QWidget*)> handler)
        : QObject(owner), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) {
            return false;
        }
        const auto* press = static_cast<QMouseEvent*>(event);
        const bool copyOfLast = !press->spontaneous() && handledAny_ &&
                                press->timestamp() == lastTimestamp_ &&
                                press->globalPosition() == lastPosition_;
        if (copyOfLast) {
            return false;
        }
        handledAny_ = true;
        lastTimestamp_ = press->timestamp();
        lastPosition_ = press->globalPosition();
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && handler_) {
            handler_(widget);
        }
        return false;
    }

private:
    std::function<void(QWidget*)> handler_;
    bool handledAny_ = false;
    quint64 lastTimestamp_ = 0;
    QPointF lastPosition_;
};

// Whether the text begins with a URL scheme of two characters or more (one letter is a drive).
bool HasUrlScheme(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2 ||
        !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

} // namespace

void SetRowLayoutHeight(QWidget* Layout, int Extra, int TopMargin) {
    if (Layout == nullptr) {
        return;
    }
    const int height = RowLayoutHeight + Extra;
    Layout->setFixedHeight(height);
    QMargins margins = Layout->contentsMargins();
    margins.setTop(TopMargin < 0 ? RowLayoutTopMargin : TopMargin);
    Layout->setContentsMargins(margins);
    if (!Layout->isHidden()) {
        SetNestedRowHeights(Layout, height);
    }
}

void SetFontPixelSize(QWidget* Control, int Size) {
    if (Control == nullptr) {
        return;
    }
    QFont font = Control->font();
    font.setPixelSize(Size);
    Control->setFont(font);
}

void SetRowFontSizes(QWidget* Label, QWidget* Value, QWidget* Unit) {
    for (QWidget* control : {Label, Value, Unit}) {
        SetFontPixelSize(control, 14);
    }
}

void SetRowFontSizesWithCaption(QWidget* Label, QWidget* Caption, QWidget* Value, QWidget* Unit) {
    SetRowFontSizes(Label, Value, Unit);
    SetFontPixelSize(Caption, 10);
}

void SetCompactRowFontSizes(QWidget* First, QWidget* Second, QWidget* Third, QWidget* Fourth,
                            QWidget* Fifth) {
    SetFontPixelSize(First, 14);
    for (QWidget* control : {Second, Third, Fourth, Fifth}) {
        SetFontPixelSize(control, 13);
    }
}

void DisableFormTabStops(QWidget* Form) {
    if (Form == nullptr) {
        return;
    }
    const QList<QWidget*> controls = Form->findChildren<QWidget*>();
    if (controls.size() < 2) {
        return;
    }
    for (QWidget* control : controls) {
        SetWidgetTabStop(control, false);
    }
}

void SetWidgetTabStop(QWidget* Control, bool TabStop) {
    if (Control == nullptr) {
        return;
    }
    const int policy = Control->focusPolicy();
    Control->setFocusPolicy(
        static_cast<Qt::FocusPolicy>(TabStop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
}

void SetOnMouseDownHandler(QWidget* Control, std::function<void(QWidget* Sender)> Handler) {
    if (Control == nullptr || qobject_cast<QLabel*>(Control) != nullptr) {
        return;
    }
    Control->installEventFilter(new TMouseDownFilter(Control, std::move(Handler)));
}

void SetOnMouseDownRecursively(QWidget* Control, std::function<void(QWidget* Sender)> Handler) {
    if (Control == nullptr) {
        return;
    }
    auto* filter = new TMouseDownFilter(Control, std::move(Handler));
    Control->installEventFilter(filter);
    for (QWidget* child : Control->findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(child) == nullptr) {
            child->installEventFilter(filter);
        }
    }
}

bool IsFocusEntry(const QEvent* Event) {
    if (Event == nullptr || Event->type() != QEvent::FocusIn) {
        return false;
    }
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(Event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

namespace {

std::optional<QMargins> SimulatedFrame;

// Where MoveFrameTo asked a window's frame to go while the window was not framed.
const char* const RequestedFramePositionProperty = "qmkRequestedFramePosition";
// What KeepFormOnScreen shrank a window from: its size and minimum size, then the size it gave.
const char* const SizeBeforeShrinkProperty = "qmkSizeBeforeShrink";

bool IsFramedWindow(const QWidget* Window) {
    return Window->isWindow() && !Window->windowFlags().testFlag(Qt::FramelessWindowHint) &&
           Window->windowType() != Qt::Popup && Window->windowType() != Qt::ToolTip;
}

// Whether the window system has framed Window by now: a window is framed while it is on the
// screen (a window manager frames a window when it maps it, after its show event). A hidden
// window's last frame says nothing of its next: a window fixed in size may lose the borders it
// is resized by.
bool IsFramedYet(const QWidget* Window) {
    const QWindow* handle = Window->windowHandle();
    return handle != nullptr && handle->isExposed();
}

// Form's frame; for a framed window not framed yet, that of Decorated.
QMargins ExpectedFrameMargins(const QWidget* Form, const QWidget* Decorated) {
    QMargins frame = WindowFrameMargins(Form);
    if (frame.isNull() && Decorated != nullptr && IsFramedWindow(Form)) {
        frame = WindowFrameMargins(Decorated);
    }
    return frame;
}

// Where Window's frame stands; for a window not framed yet, where MoveFrameTo asked it to stand
// (else pos(), a window's position being its frame's).
QPoint CurrentFrameTopLeft(const QWidget* Window) {
    if (!IsFramedWindow(Window) || IsFramedYet(Window)) {
        return WindowFrameRect(Window).topLeft();
    }
    const QVariant requested = Window->property(RequestedFramePositionProperty);
    return requested.isValid() ? requested.toPoint() : Window->pos();
}

} // namespace

QMargins WindowFrameMargins(const QWidget* Window) {
    if (Window == nullptr || !Window->isWindow() || !IsFramedYet(Window)) {
        return {};
    }
    if (SimulatedFrame.has_value()) {
        return IsFramedWindow(Window) ? *SimulatedFrame : QMargins();
    }
    const QRect frame = Window->frameGeometry();
    const QRect client = Window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QRect WindowFrameRect(const QWidget* Window) {
    return Window == nullptr ? QRect()
                             : Window->geometry().marginsAdded(WindowFrameMargins(Window));
}

void SimulateWindowFrame(std::optional<QMargins> Frame) {
    SimulatedFrame = Frame;
}

void MoveFrameTo(QWidget* Window, QPoint FrameTopLeft) {
    if (Window == nullptr) {
        return;
    }
    const bool framed = IsFramedYet(Window);
    Window->setProperty(RequestedFramePositionProperty,
                        framed || !IsFramedWindow(Window) ? QVariant() : QVariant(FrameTopLeft));
    if (SimulatedFrame.has_value()) {
        // The window manager simulated puts the frame where it is asked to, framed or not, and
        // the client area under it (the platform's own frame is not the one simulated).
        const QMargins frame = IsFramedWindow(Window) ? *SimulatedFrame : QMargins();
        Window->setGeometry(
            QRect(FrameTopLeft + QPoint(frame.left(), frame.top()), Window->size()));
        return;
    }
    Window->move(FrameTopLeft);
    // A window not made yet takes move()'s place as its frame's. One made but not framed yet
    // takes it as its client area's, and the window manager would hang the frame above it:
    // the window system is asked for the frame's place.
    if (Window->testAttribute(Qt::WA_WState_Created) && !framed && IsFramedWindow(Window)) {
        if (QWindow* handle = Window->windowHandle()) {
            handle->setFramePosition(FrameTopLeft);
        }
    }
}

namespace {

// The rectangle a frame at Frame takes once kept inside Area: no larger than Area in either
// direction, and moved in past any edge it crossed.
QRect FitFrameIntoArea(const QRect& Frame, const QRect& Area) {
    const QSize size = Frame.size().boundedTo(Area.size());
    const int left = std::clamp(Frame.left(), Area.left(), Area.right() + 1 - size.width());
    const int top = std::clamp(Frame.top(), Area.top(), Area.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}

} // namespace

QPoint ShrinkFrameIntoArea(QWidget* Window, const QMargins& Frame, QPoint FrameTopLeft,
                           const QRect& Area) {
    const QRect outer(FrameTopLeft, Window->size().grownBy(Frame));
    const QRect fitted = FitFrameIntoArea(outer, Area);
    if (fitted.size() != outer.size()) {
        const QSize room = fitted.size().shrunkBy(Frame);
        Window->setMinimumSize(Window->minimumSize().boundedTo(room));
        Window->resize(Window->size().boundedTo(room));
    }
    return FitFrameIntoArea(QRect(FrameTopLeft, Window->size().grownBy(Frame)), Area).topLeft();
}

namespace {

// A window KeepFormOnScreen shrank into a smaller screen takes back its size and minimum size,
// unless it was sized since; where the screen is too small still, it is shrunk again.
void TakeBackSizeBeforeShrink(QWidget* Form) {
    const QVariantList before = Form->property(SizeBeforeShrinkProperty).toList();
    Form->setProperty(SizeBeforeShrinkProperty, QVariant());
    if (before.size() == 3 && Form->size() == before[2].toSize()) {
        Form->setMinimumSize(before[1].toSize());
        Form->resize(before[0].toSize());
    }
}

} // namespace

void CentreFormOnMainForm(const QWidget* MainForm, QWidget* Form) {
    if (MainForm == nullptr || Form == nullptr) {
        return;
    }
    TakeBackSizeBeforeShrink(Form);
    const QRect main = WindowFrameRect(MainForm);
    const QSize size = Form->size().grownBy(ExpectedFrameMargins(Form, MainForm));
    const int left = qRound(main.x() + main.width() / 2.0) - qRound(size.width() / 2.0);
    const int top = qRound(main.y() + main.height() / 2.0) - qRound(size.height() / 2.0);
    MoveFrameTo(Form, QPoint(left, top));
    KeepFormOnScreen(Form, MainForm->screen(), MainForm);
}

void KeepFormOnScreen(QWidget* Form, const QScreen* Screen, const QWidget* Decorated) {
    if (Form == nullptr || Screen == nullptr) {
        return;
    }
    TakeBackSizeBeforeShrink(Form);
    const QSize size = Form->size();
    const QSize minimum = Form->minimumSize();
    const QRect area = Screen->availableGeometry();
    const QPoint topLeft = CurrentFrameTopLeft(Form);
    const QPoint placed =
        ShrinkFrameIntoArea(Form, ExpectedFrameMargins(Form, Decorated), topLeft, area);
    if (Form->size() != size) {
        Form->setProperty(SizeBeforeShrinkProperty, QVariantList{size, minimum, Form->size()});
    }
    if (placed != topLeft) {
        MoveFrameTo(Form, placed);
    }
}

void StyleStringGrid(QTableView* Grid, int HeaderHeight, bool KeepVerticalScrollBar) {
    if (Grid == nullptr) {
        return;
    }
    Grid->horizontalHeader()->setFixedHeight(HeaderHeight);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!KeepVerticalScrollBar) {
        Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void DrawStringGridColumnHeader(QPainter& Canvas, const QString& Caption, const QRect& Bounds,
                                QColor FontColor, QPoint Inset) {
    Canvas.save();
    Canvas.fillRect(Bounds, QColor::fromRgba(GridColumnHeaderColour));
    QFont font = Canvas.font();
    font.setBold(true);
    Canvas.setFont(font);
    Canvas.setPen(FontColor);
    Canvas.drawText(Bounds.translated(Inset), Qt::AlignLeft | Qt::AlignVCenter, Caption);
    Canvas.restore();
}

void DrawUserCellMarker(QPainter& Canvas, const QRect& Bounds, int FontSize) {
    Canvas.save();
    Canvas.fillRect(Bounds, QColor::fromRgba(UserCellMarkerColour));
    QFont font = Canvas.font();
    if (FontSize > 0) {
        font.setPixelSize(FontSize);
    }
    Canvas.setFont(font);
    Canvas.setPen(Qt::black);
    Canvas.drawText(Bounds, Qt::AlignCenter, QStringLiteral("USER"));
    Canvas.restore();
}

QUrl ShellOpenFileUrl(const std::string& FileName, const std::string& Directory) {
    if (FileName.empty()) {
        return {};
    }
    if (HasUrlScheme(FileName)) {
        return QUrl(QString::fromStdString(FileName));
    }
    std::filesystem::path path(FileName);
    if (path.is_relative() && !Directory.empty()) {
        path = std::filesystem::path(Directory) / path;
    }
    return QUrl::fromLocalFile(QString::fromStdString(path.lexically_normal().string()));
}

bool ShellOpenFile(const std::string& FileName, const std::string& Directory) {
    const QUrl url = ShellOpenFileUrl(FileName, Directory);
    return url.isValid() && QDesktopServices::openUrl(url);
}
