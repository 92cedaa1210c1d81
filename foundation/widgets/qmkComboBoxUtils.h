// The unit combo boxes and the other fixed lists of the windows: filling them from the unit
// lists (foundation/qmkUnitLists.h), translating between the selected item and a unit, and
// protecting them against the mouse wheel.
//
// Selections made by code never fire a box's change handler when asked to be silent: the box's
// signals are blocked (QSignalBlocker) for the selection and unblocked on every path, failures
// and exceptions included. Filling a box is always silent.
//
// The wheel guard: every box filled or styled here gets an event filter that swallows a wheel
// turn over the closed box unless Settings->EnableComboBoxMouseWheel is set, so a user scrolling
// a panel never changes a unit by accident; the turn goes on to the box's parent (the panel
// scrolls). Keyboard changes of a closed box and every change through its open list stay
// allowed. Boxes filled by other code get the guard from InstallComboBoxWheelGuard. The undo
// family keeps the handlers' old contract: a change handler calls it first and returns at once
// when it answers Undone. A guarded box never has a wheel change to undo; for a box without the
// guard a change of the closed box counts as a wheel turn and is put back.
//
// Failures are shown as error dialogs with one OK button (MessageDlg with IgnoreDialogResult)
// and the caller goes on.
#pragma once

#include <QColor>

#include "foundation/qmkConstants.h"
#include "foundation/qmkUnits.h"

class QComboBox;
class QLabel;

// The guard against wheel turns over the closed box; installing it twice changes nothing.
void InstallComboBoxWheelGuard(QComboBox* ComboBox);
bool HasComboBoxWheelGuard(const QComboBox* ComboBox);

// Every item (and the box's own text) in FontColor, bold when asked, aligned to the leading
// edge, and at FontSize pixels when FontSize is above 0.
void StyleComboBoxItems(QComboBox* ComboBox, QColor FontColor, bool Bold, int FontSize);

// A position in the parent's pixels, each coordinate named at the call, so that a box placed at
// (Y, X) does not compile: PopulateUnitComboBox(box, UnitOfLength, false, TPositionX{8},
// TPositionY{30}).
struct TPositionX {
    constexpr explicit TPositionX(int X) : Value(X) {}
    int Value;
};
struct TPositionY {
    constexpr explicit TPositionY(int Y) : Value(Y) {}
    int Value;
};

// Fills the box with the unit list of the kind (for UnitOfViscosity the short or long names),
// styles it (black, Bold, FontSize), selects item 0, moves it to (X, Y) and shows all items in
// its drop-down; silently, and with the wheel guard. A missing box is ignored.
void PopulateUnitComboBox(QComboBox* ComboBox, TEnumTypeOfUnit TypeOfUnit, bool Bold, TPositionX X,
                          TPositionY Y, int FontSize = 0, bool ShortViscosityNames = true);
// The same styling, placing and drop-down count for the items already there.
void RestyleComboBox(QComboBox* ComboBox, bool Bold, TPositionX X, TPositionY Y);

// The unit at the selected index of the kind's list. A missing box, no selection or an index
// beyond the list shows "GetComboBoxUnitValue - failed to determine unit value" with the box's
// name and the kind's name, and gives the first unit of the kind's list (unt_m for
// UnitOfViscosity, which has no TUnit list).
TUnit GetComboBoxUnitValue(const QComboBox* ComboBox, TEnumTypeOfUnit TypeOfUnit);
// The viscosity unit at the selected index; unt_CENTIPOISE with its message on failure.
TUnitViscosity GetComboBoxUnitValue(const QComboBox* ComboBox);

// Selects the unit's item of the kind's list, silently when asked. A unit that the list does
// not hold (or an item the box does not have) shows "SetComboBoxUnitValue - failed to set unit
// value." with the box, the kind and the unit, and leaves the selection. A missing box is
// ignored.
void SetComboBoxUnitValue(QComboBox* ComboBox, TEnumTypeOfUnit TypeOfUnit, TUnit Unit,
                          bool Silently);
void SetComboBoxViscosityUnitValue(QComboBox* ComboBox, TUnitViscosity ViscosityUnit,
                                   bool Silently);
// Selects an index without firing the change handler.
void SetComboBoxItemIndexSilently(QComboBox* ComboBox, int Index);

// The fixed lists, translated, filled silently and guarded; a missing box is ignored.
// "Metric", "Imperial", then Index selected.
void PopulateUnitsSystemComboBox(QComboBox* ComboBox, int Index);
// "Rise", "Fall" in black, Index selected and its text copied into Label (when given).
void PopulateElevationChangeTypeComboBox(QComboBox* ComboBox, QLabel* Label, int Index);
// "Volume Flow", "Mass Flow" for a liquid; "Compressed", "Mass Flow", "Gas Flow" for a gas.
// The selection is the caller's.
void PopulateFlowRateTypeComboBox(QComboBox* ComboBox, bool IsGas);

// Whether a change that has reached the box's handler stands: always for a missing box, with
// the wheel setting on, while the list is dropped down, and for a guarded box (the guard has
// already stopped every wheel turn). A closed box without the guard: no.
bool IsComboBoxChangeAllowed(const QComboBox* ComboBox);

// The undo family: Undone := false; when the change is not allowed, the previous value is
// selected again silently and Undone := true.
void UndoComboBoxWheelUnitChange(QComboBox* ComboBox, TEnumTypeOfUnit TypeOfUnit,
                                 TUnit PreviousUnit, bool& Undone);
void UndoComboBoxWheelChange(QComboBox* ComboBox, int PreviousIndex, bool& Undone);
void UndoComboBoxWheelViscosityUnitChange(QComboBox* ComboBox, TUnitViscosity PreviousUnit,
                                          bool& Undone);
void UndoComboBoxWheelFluidTypeChange(QComboBox* ComboBox, TFluidType PreviousType, bool& Undone);
void UndoComboBoxWheelFlowTypeChange(QComboBox* ComboBox, TFlowType PreviousType, bool& Undone);
void UndoComboBoxWheelUnitsSystemChange(QComboBox* ComboBox, TUnitsSystem PreviousSystem,
                                        bool& Undone);
// The position of a fitting (entry 0, exit 1) as its ordinal.
void UndoComboBoxWheelFittingPositionChange(QComboBox* ComboBox, int PreviousPosition,
                                            bool& Undone);
// Pipe materials and sizes: a 1-based id, item id - 1.
void UndoComboBoxWheelIdChange(QComboBox* ComboBox, int PreviousId, bool& Undone);
// The six-unit pressure list; nothing happens (Undone false) for a unit it does not hold.
void UndoComboBoxWheelPressureUnitChange(QComboBox* ComboBox, TUnit PreviousUnit, bool& Undone);
// The gas (9 units) or liquid (11 units) pressure-loss list; nothing for a unit it lacks.
void UndoComboBoxWheelPressureLossUnitChange(QComboBox* ComboBox, TUnit PreviousUnit, bool IsGas,
                                             bool& Undone);
// Stricter: only a change that is not allowed while the mouse is over the box is put back.
void UndoComboBoxWheelElevationChangeTypeChange(QComboBox* ComboBox,
                                                TEnumElevationChangeType PreviousType,
                                                bool& Undone);
