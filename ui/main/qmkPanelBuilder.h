// The pieces the calculation panels are built from, shared by the sources of the panel
// builder: the per-kind table, control names by kind, and the small factories of labels,
// edits, combo boxes and buttons that give every control its name and look.
//
// A name pattern holds %1 for the panel word ("FindPressure") and %2 for the kind word
// ("Pressure"), as TFormMain::PanelControlName expands it; a TName gives one pattern per kind,
// nullptr where the kind has no such control. Patterns and TNames carry the id of their
// pattern (qmkPanelControlIds.h), worked out by the compiler; a factory given a TControlName
// names the control and keeps it under that id in the panel record.
#pragma once

#include "foundation/qmkConstants.h"
#include "ui/main/qmkCalculationPanel.h"
#include "ui/main/qmkPanelControlIds.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <array>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

namespace qmk::ui::panels {

// Panels by letter, as masks: P Find Pressure, F Find Flow, D Find Diameter, L Find Length.
enum TKindMask : unsigned { P = 1, F = 2, D = 4, L = 8, PFDL = 15 };
inline constexpr unsigned KindBit(TEnumCalculations Kind) {
    return 1u << Kind;
}

// A name pattern with its id, worked out by the compiler from a literal.
struct TPattern {
    const char* Text = nullptr;
    TPanelControlId Id = NoPanelControl;
    consteval TPattern(const char* Pattern)
        : Text(Pattern), Id(Pattern != nullptr ? PanelControlIdOf(Pattern) : NoPanelControl) {}
    consteval TPattern(std::nullptr_t) {}
};

struct TName {
    std::array<const char*, TEnumCalculationsCount> Patterns{};
    std::array<TPanelControlId, TEnumCalculationsCount> Ids{NoPanelControl, NoPanelControl,
                                                            NoPanelControl, NoPanelControl};
    const char* operator[](TEnumCalculations Kind) const { return Patterns[Kind]; }
    TPanelControlId Id(TEnumCalculations Kind) const { return Ids[Kind]; }
};
// One pattern per panel.
constexpr TName PerKind(const char* OnP, const char* OnF, const char* OnD, const char* OnL) {
    TName name{{OnP, OnF, OnD, OnL}};
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const char* pattern = name.Patterns[kind];
        name.Ids[kind] = pattern != nullptr ? PanelControlIdOf(pattern) : NoPanelControl;
    }
    return name;
}
// The same pattern on the panels of the mask.
constexpr TName Named(const char* Pattern, unsigned Kinds = PFDL) {
    std::array<const char*, TEnumCalculationsCount> patterns{};
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        patterns[kind] = (Kinds & (1u << kind)) != 0 ? Pattern : nullptr;
    }
    return PerKind(patterns[0], patterns[1], patterns[2], patterns[3]);
}
// Whether every pattern of the names has an id: the tables the window reaches its controls
// through check themselves with it when compiled.
template <class Row, std::size_t Count, class Member>
constexpr bool EveryNameHasAnId(const Row (&Rows)[Count], Member Name) {
    for (const Row& row : Rows) {
        const TName& name = row.*Name;
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            if (name.Patterns[kind] != nullptr && name.Ids[kind] == NoPanelControl) {
                return false;
            }
        }
    }
    return true;
}

template <std::size_t Count> constexpr bool EveryNameHasAnId(const TName (&Names)[Count]) {
    for (const TName& name : Names) {
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            if (name.Patterns[kind] != nullptr && name.Ids[kind] == NoPanelControl) {
                return false;
            }
        }
    }
    return true;
}

// A control's name and the place of the panel record that keeps it (none where no code reaches
// the control by id).
struct TControlName {
    QString Text;
    QObject** Slot = nullptr;
    TControlName() = default;
    TControlName(const QString& Name) : Text(Name) {}
    TControlName(const QString& Name, QObject** Kept) : Text(Name), Slot(Kept) {}
    bool isEmpty() const { return Text.isEmpty(); }
    // Names the object and keeps it in the panel record.
    template <class T> T* Apply(T* Object) const {
        Object->setObjectName(Text);
        if (Slot != nullptr) {
            *Slot = Object;
        }
        return Object;
    }
};

// The names of one panel's controls, as its builder gives them: each name keeps its control
// in the panel record when applied.
class TPanelNames {
public:
    explicit TPanelNames(TCalculationPanel& Panel) : panel_(Panel) {}
    TControlName operator()(TPattern Pattern) const;
    TControlName operator()(const TName& Name) const;
    TEnumCalculations Kind() const { return panel_.Kind; }

private:
    TCalculationPanel& panel_;
};

// The name of the control on a panel; empty when the panel has none.
QString ControlName(TEnumCalculations Kind, const char* Pattern);
QString ControlName(TEnumCalculations Kind, const TName& Name);

// What stands in the rows where the panels differ.
enum TInputRowKind { InputRowInternalDiameter, InputRowLength, InputRowPressureLoss, InputRowFlow };

// The differences between the four panels.
struct TPanelKindRecord {
    const char* Title;         // "Find Pressure": the panel's accessible name and tab caption
    const char* HeaderWord;    // the word after "Find" in the header
    const char* CalculateText; // the calculate button's text and hint
    const char* LoadHint;
    const char* SaveHint;
    TInputRowKind SecondPipeRow;
    TInputRowKind ThirdPipeRow;
    TInputRowKind FlowRow;
    bool HasFlowCalculator;
    TPattern CalculateButton;
    TPattern CalculateImage;
    TPattern CalculateLabel;
    TPattern GasDatabaseButton;
    TPattern EquationLabel;
    TPattern OptionsButtonLabel;
    TPattern PipeFittingsImage;
    TPattern UnitsImage;
    int SaveImageEntry; // "Save As" on Find Pressure, "Save As Gray" on the others
};
const TPanelKindRecord& PanelKind(TEnumCalculations Kind);

// Fixed widths of the input grid's columns, so that every row's caption, value, unit and
// button line up under each other.
inline constexpr int CaptionColumnWidth = 118;
inline constexpr int UnitColumnWidth = 83;
inline constexpr int ButtonColumnWidth = 96;
inline constexpr int InputRowHeight = 30;
// The row's side margins and the spacing between its columns, kept small: every pixel of a
// 410-pixel panel that they leave goes to the edit.
inline constexpr int InputRowMargin = 4;
inline constexpr int InputColumnSpacing = 2;

// Translated text of the program's own words.
QString Tr(const char* Text);

// An image of the window's image list at a size, as a label of that size.
QLabel* NewImage(QWidget* Parent, const TControlName& Name, int Entry, QSize Size);
void SetImage(QLabel* Image, int Entry, QSize Size);
// A label; PixelSize 0 keeps the font's size.
QLabel* NewLabel(QWidget* Parent, const TControlName& Name, const QString& Text = {},
                 int PixelSize = 0);
QLineEdit* NewEdit(QWidget* Parent, const TControlName& Name, const QString& AccessibleName);
// An invisible edit that only takes the keyboard focus for its row.
QLineEdit* NewTabStopEdit(QWidget* Parent, const TControlName& Name);
QComboBox* NewComboBox(QWidget* Parent, const TControlName& Name, const QString& AccessibleName);
// A rectangle: a frame filled with its palette's Window colour and stroked with WindowText.
QFrame* NewRectangle(QWidget* Parent, const TControlName& Name);
// The control in a cell with its highlight rectangle drawn over it (the stroke starts without
// colour and lets the pointer through); hiding the highlight leaves the control shown.
QWidget* NewHighlight(QWidget* Parent, const TControlName& Name, QWidget* Control,
                      QFrame** Highlight);
// A button that shows an image and a text label side by side (either may be empty).
QPushButton* NewImageButton(QWidget* Parent, const TControlName& Name,
                            const TControlName& ImageName, int Entry, QSize Size,
                            const TControlName& LabelName);
// A flat tool button with one image.
QToolButton* NewToolButton(QWidget* Parent, const TControlName& Name, const TControlName& ImageName,
                           int Entry, QSize Size, QSize ButtonSize);
// A vertical scroll box whose content follows its width; Content becomes its widget and lets
// the panel's colour show through.
QScrollArea* NewScrollBox(QWidget* Parent, const TControlName& Name, QWidget* Content);
// A rectangle that only pads the end of a scroll box.
QFrame* NewPadding(QWidget* Parent, const TControlName& Name);
// A plain container with a grid whose four columns are the input grid's.
QGridLayout* NewInputGrid(QWidget* Row);
// Gives the caption, unit and button cells of every input grid inside Content their column's
// width, so that the rows line up whatever their contents.
void FixInputGridColumns(QWidget* Content);
// Sets the caption as buddy and accessible name of the control.
void SetCaption(QLabel* Caption, QWidget* Control);
// Names an expander arrow "<Word> details" and the tab-stop edit that stands for it on the
// keyboard "Show / hide <Word> details" (either may be nullptr).
void NameExpander(QWidget* Expander, QLineEdit* TabStop, const QString& Word);

} // namespace qmk::ui::panels
