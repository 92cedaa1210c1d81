#include "qmkClippedTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace qmk::test {

namespace {

constexpr int Unbounded = INT_MAX / 4;

std::string Name(const QWidget* Widget) {
    if (!Widget->objectName().isEmpty()) {
        return Widget->objectName().toStdString();
    }
    std::string name = Widget->metaObject()->className();
    for (const QWidget* parent = Widget->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (!parent->objectName().isEmpty()) {
            return name + " in " + parent->objectName().toStdString();
        }
    }
    return name;
}

std::string SizeText(const QRect& Rect) {
    return std::to_string(Rect.width()) + "x" + std::to_string(Rect.height());
}

// The part of Widget (in its own coordinates) that its parents up to its window leave visible.
// Unless Shown, the part the user can bring into view: a scroll area's viewport cuts nothing in
// a direction its content scrolls in, and nothing outside it does either.
QRect VisibleRect(const QWidget* Widget, bool Shown = false) {
    QRect visible = Widget->rect();
    bool scrollsAcross = false;
    bool scrollsDown = false;
    const QWidget* child = Widget;
    for (const QWidget* parent = Widget->parentWidget(); parent != nullptr && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        QRect room(Widget->mapFrom(parent, QPoint(0, 0)), parent->size());
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
            !Shown && area != nullptr && area->viewport() == parent) {
            scrollsAcross =
                scrollsAcross || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            scrollsDown = scrollsDown || area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        }
        if (scrollsAcross) {
            room.setLeft(-Unbounded);
            room.setRight(Unbounded);
        }
        if (scrollsDown) {
            room.setTop(-Unbounded);
            room.setBottom(Unbounded);
        }
        visible &= room;
    }
    return visible;
}

// Whether Needed (the room a text takes, in the control's coordinates) is drawn whole: inside
// the control's room for it and inside the control's visible part.
bool FitsIn(const QRect& Needed, const QRect& Room, const QRect& Visible) {
    return Room.contains(Needed) && Visible.contains(Needed);
}

QSize LabelTextSize(const QLabel* Label) {
    const QString text = Label->text();
    const bool rich = Label->textFormat() == Qt::RichText ||
                      (Label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(Label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        return {static_cast<int>(std::ceil(document.idealWidth())),
                static_cast<int>(std::ceil(document.size().height()))};
    }
    return Label->fontMetrics().size(Qt::TextShowMnemonic, text);
}

void CheckLabel(const QLabel* Label, const QRect& Visible, std::vector<std::string>& Faults) {
    if (Label->text().isEmpty() || Label->wordWrap() || !Label->pixmap().isNull()) {
        return;
    }
    QRect room = Label->contentsRect();
    const int margin = Label->margin();
    room.adjust(margin, margin, -margin, -margin);
    const QSize size = LabelTextSize(Label);
    // Across, every pixel of the text; down, its lines without the descent of the last one
    // (the room under the baseline that most letters leave empty).
    const QSize ink(size.width(), std::max(1, size.height() - Label->fontMetrics().descent()));
    const Qt::LayoutDirection direction = Label->layoutDirection();
    const QRect needed = QStyle::alignedRect(
        direction, QStyle::visualAlignment(direction, Label->alignment()), ink, room);
    if (!FitsIn(needed, room, Visible)) {
        Faults.push_back(Name(Label) + ": \"" + Label->text().toStdString() + "\" needs " +
                         SizeText(QRect(QPoint(), ink)) + " in " + SizeText(room) + ", " +
                         SizeText(Visible) + " of it visible");
    }
}

// From its first character: with the cursor at the end the edit scrolls only when the text does
// not fit, and its first character then moves from where it was drawn.
bool ShowsWholeText(QLineEdit* Edit) {
    const int cursor = Edit->cursorPosition();
    Edit->setCursorPosition(0);
    Edit->grab();
    const QRect start = Edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    Edit->setCursorPosition(static_cast<int>(Edit->text().size()));
    Edit->grab();
    const bool whole =
        Edit->cursorPositionAt(QPoint(start.center().x() + 1, start.center().y())) == 0;
    Edit->setCursorPosition(cursor);
    return whole;
}

void CheckEdit(QLineEdit* Edit, const QRect& Visible, std::vector<std::string>& Faults) {
    if (Edit->text().isEmpty() || Edit->width() < 4 || Edit->echoMode() != QLineEdit::Normal) {
        return;
    }
    if (!ShowsWholeText(Edit) || Visible.width() < Edit->width()) {
        Faults.push_back(Name(Edit) + ": \"" + Edit->text().toStdString() + "\" cut in " +
                         SizeText(Edit->rect()) + ", " + SizeText(Visible) + " of it visible");
    }
}

void CheckComboBox(const QComboBox* Box, const QRect& Visible, std::vector<std::string>& Faults) {
    if (Box->isEditable() || Box->count() == 0) {
        return; // an editable box's edit is checked as an edit
    }
    QStyleOptionComboBox option;
    option.initFrom(Box);
    option.editable = false;
    option.frame = Box->hasFrame();
    option.currentText = Box->currentText();
    option.iconSize = Box->iconSize();
    const QRect field = Box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, Box);
    // The label is drawn in the field less a pixel each side.
    const QRect room = field.adjusted(1, 0, -1, 0);
    const QFontMetrics metrics = Box->fontMetrics();
    std::vector<QString> texts;
    for (int item = 0; item < Box->count(); ++item) {
        texts.push_back(Box->itemText(item));
    }
    texts.push_back(Box->currentText()); // a text set without an item
    std::string cut;
    for (const QString& text : texts) {
        const int iconWidth = Box->itemIcon(std::max(0, Box->findText(text))).isNull()
                                  ? 0
                                  : Box->iconSize().width() + 4;
        const int width = metrics.horizontalAdvance(text) + iconWidth;
        const QRect needed(room.left(), room.top(), width, room.height());
        if (!FitsIn(needed, room, Visible) &&
            cut.find('"' + text.toStdString() + '"') == std::string::npos) {
            cut += (cut.empty() ? "\"" : ", \"") + text.toStdString() + "\" (" +
                   std::to_string(width) + ")";
        }
    }
    if (!cut.empty()) {
        Faults.push_back(Name(Box) + ": " + cut + " in a field of " + std::to_string(room.width()) +
                         ", " + SizeText(Visible) + " of the box visible");
    }
}

void CheckButton(const QAbstractButton* Button, const QRect& Visible,
                 std::vector<std::string>& Faults) {
    if (Button->text().isEmpty()) {
        return;
    }
    QStyleOptionButton option;
    option.initFrom(Button);
    option.text = Button->text();
    option.icon = Button->icon();
    option.iconSize = Button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(Button) != nullptr) {
        element = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(Button) != nullptr) {
        element = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QPushButton*>(Button) == nullptr) {
        return; // tool buttons show their pictures
    }
    const QRect room = Button->style()->subElementRect(element, &option, Button);
    int width = Button->fontMetrics().size(Qt::TextShowMnemonic, Button->text()).width();
    if (!Button->icon().isNull() && element == QStyle::SE_PushButtonContents) {
        width += Button->iconSize().width() + 4;
    }
    const QRect needed =
        QStyle::alignedRect(Button->layoutDirection(), Qt::AlignCenter, QSize(width, 1), room);
    if (width > room.width() || !Visible.contains(QRect(needed.left(), Visible.top(), width, 1))) {
        Faults.push_back(Name(Button) + ": \"" + Button->text().toStdString() + "\" needs " +
                         std::to_string(width) + " in " + std::to_string(room.width()) + ", " +
                         SizeText(Visible) + " of it visible");
    }
}

void CheckTabBar(const QTabBar* Bar, const QRect& Visible, std::vector<std::string>& Faults) {
    const int space = Bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, Bar);
    for (int tab = 0; tab < Bar->count(); ++tab) {
        if (!Bar->isTabVisible(tab)) {
            continue;
        }
        const QRect rect = Bar->tabRect(tab);
        const int width = Bar->fontMetrics().size(Qt::TextShowMnemonic, Bar->tabText(tab)).width();
        if (width + space > rect.width() || !Visible.contains(rect)) {
            Faults.push_back(Name(Bar) + " tab \"" + Bar->tabText(tab).toStdString() + "\" needs " +
                             std::to_string(width + space) + " in " + SizeText(rect) + ", " +
                             SizeText(Visible) + " of the bar visible");
        }
    }
}

// The shown cells and header sections of a view: their display text with the margins the
// style draws around an item's text.
void CheckItemView(const QAbstractItemView* View, std::vector<std::string>& Faults) {
    const QAbstractItemModel* model = View->model();
    if (model == nullptr) {
        return;
    }
    const int margin = View->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, View) + 1;
    const QRect viewport = View->viewport()->rect();
    const QFontMetrics metrics = View->fontMetrics();
    int reported = 0;
    for (int row = 0; row < model->rowCount() && reported < 5; ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QRect cell = View->visualRect(index);
            if (cell.isEmpty() || !viewport.intersects(cell)) {
                continue;
            }
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) {
                continue;
            }
            int width = metrics.horizontalAdvance(text) + 2 * margin;
            if (!index.data(Qt::DecorationRole).isNull()) {
                width += View->iconSize().isValid() ? View->iconSize().width() + 4 : 20;
            }
            if (width > cell.width()) {
                Faults.push_back(Name(View) + " row " + std::to_string(row + 1) + " column " +
                                 std::to_string(column + 1) + ": \"" + text.toStdString() +
                                 "\" needs " + std::to_string(width) + " in " + SizeText(cell));
                ++reported;
            }
        }
    }
}

void CheckHeader(const QHeaderView* Header, std::vector<std::string>& Faults) {
    const QAbstractItemModel* model = Header->model();
    if (model == nullptr || Header->orientation() != Qt::Horizontal) {
        return;
    }
    const int margin = Header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Header);
    for (int section = 0; section < Header->count(); ++section) {
        if (Header->isSectionHidden(section) || Header->sectionSize(section) == 0) {
            continue;
        }
        const QString text = model->headerData(section, Qt::Horizontal).toString();
        QFont font = Header->font();
        const QVariant headerFont = model->headerData(section, Qt::Horizontal, Qt::FontRole);
        if (headerFont.isValid()) {
            font = headerFont.value<QFont>();
        }
        // A caption of several lines is laid out by its lines.
        const int width = QFontMetrics(font).size(0, text).width() + 2 * margin;
        if (width > Header->sectionSize(section)) {
            Faults.push_back(Name(Header) + " section \"" + text.toStdString() + "\" needs " +
                             std::to_string(width) + " in " +
                             std::to_string(Header->sectionSize(section)));
        }
    }
}

// A control the user works with (not the button a window parks the focus on).
bool IsControl(const QWidget* Widget) {
    if (Widget->objectName() == QStringLiteral("ButtonToTakeFocus")) {
        return false;
    }
    return qobject_cast<const QAbstractButton*>(Widget) != nullptr ||
           qobject_cast<const QLineEdit*>(Widget) != nullptr ||
           qobject_cast<const QComboBox*>(Widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(Widget) != nullptr ||
           qobject_cast<const QTabBar*>(Widget) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(Widget) != nullptr;
}

// Whether Widget, or a container of it up to its window, is folded to nothing.
bool IsFoldedAway(const QWidget* Widget) {
    for (const QWidget* widget = Widget; widget != nullptr;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (widget->width() <= 0 || widget->height() <= 0) {
            return true;
        }
    }
    return false;
}

// Whether Layout, or a layout inside it, places Widget.
bool Places(const QLayout* Layout, const QWidget* Widget) {
    for (int item = 0; Layout != nullptr && item < Layout->count(); ++item) {
        QLayoutItem* placed = Layout->itemAt(item);
        if (placed->widget() == Widget || Places(placed->layout(), Widget)) {
            return true;
        }
    }
    return false;
}

// Whether Widget is placed by its parent's layout (not laid over other controls on purpose).
bool IsLaidOut(const QWidget* Widget) {
    return !Widget->isWindow() && Places(Widget->parentWidget()->layout(), Widget);
}

std::string ScreenText(const QRect& Rect) {
    return SizeText(Rect) + " at " + std::to_string(Rect.x()) + "," + std::to_string(Rect.y());
}

} // namespace

std::vector<std::string> CutControls(QWidget* Window, const QRect& Area) {
    std::vector<std::string> faults;
    if (Window == nullptr || !Window->isVisible()) {
        return faults;
    }
    std::vector<std::pair<const QWidget*, QRect>> laidOut; // with the part of it shown
    for (QWidget* control : Window->findChildren<QWidget*>()) {
        if (!control->isVisible() || control->window() != Window || !IsControl(control) ||
            IsFoldedAway(control)) {
            continue;
        }
        const QRect whole(control->mapToGlobal(QPoint(0, 0)), control->size());
        const QRect shown = VisibleRect(control, true);
        const QRect onScreen(control->mapToGlobal(shown.topLeft()), shown.size());
        if (!VisibleRect(control).contains(control->rect())) {
            faults.push_back(Name(control) + " " + ScreenText(whole) + ": cut to " +
                             ScreenText(onScreen) + " by its window");
        } else if (!shown.isEmpty() && !Area.contains(onScreen)) {
            faults.push_back(Name(control) + " " + ScreenText(whole) + ": outside the screen's " +
                             ScreenText(Area));
        }
        if (IsLaidOut(control) && !shown.isEmpty()) {
            laidOut.emplace_back(control, onScreen);
        }
    }
    // Two controls that layouts place side by side, squeezed one over the other.
    for (std::size_t a = 0; a < laidOut.size(); ++a) {
        for (std::size_t b = a + 1; b < laidOut.size(); ++b) {
            const auto& [first, firstRect] = laidOut[a];
            const auto& [second, secondRect] = laidOut[b];
            if (firstRect.intersects(secondRect) && !first->isAncestorOf(second) &&
                !second->isAncestorOf(first)) {
                faults.push_back(Name(first) + " " + ScreenText(firstRect) + " and " +
                                 Name(second) + " " + ScreenText(secondRect) + " overlap");
            }
        }
    }
    return faults;
}

std::vector<std::string> ClippedTexts(QWidget* Window) {
    std::vector<std::string> faults;
    if (Window == nullptr || !Window->isVisible()) {
        return faults;
    }
    QList<QWidget*> widgets = Window->findChildren<QWidget*>();
    widgets.prepend(Window);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible() || widget->window() != Window) {
            continue;
        }
        // Nothing of it to see (a results panel parked below the window): nothing cut.
        const QRect visible = VisibleRect(widget);
        if (visible.isEmpty()) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            CheckLabel(label, visible, faults);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            CheckEdit(edit, visible, faults);
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            CheckComboBox(box, visible, faults);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            CheckButton(button, visible, faults);
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            CheckTabBar(bar, visible, faults);
        } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            CheckHeader(header, faults);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            CheckItemView(view, faults);
        }
    }
    return faults;
}

} // namespace qmk::test
