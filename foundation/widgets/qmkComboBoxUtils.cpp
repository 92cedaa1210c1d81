#include "foundation/widgets/qmkComboBoxUtils.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUnitLists.h"
#include "platform/qmkDialogs.h"

namespace {

constexpr const char* WheelGuardName = "qmkComboBoxWheelGuard";
constexpr QRgb Black = 0xFF000000;

// Swallows a wheel turn over a closed box unless the settings allow it. The event is marked
// ignored, so the application passes it on to the box's parent: the panel under the mouse
// scrolls instead.
class TComboBoxWheelGuard : public QObject {
public:
    explicit TComboBoxWheelGuard(QComboBox* box) : QObject(box) {
        setObjectName(WheelGuardName);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || Settings->EnableComboBoxMouseWheel) {
            return false;
        }
        const auto* box = qobject_cast<QComboBox*>(watched);
        if (box == nullptr || box->view()->isVisible()) {
            return false;
        }
        event->ignore();
        return true;
    }
};

QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

std::string BoxName(const QComboBox* box) {
    return box ? box->objectName().toStdString() : std::string();
}

void ShowError(const std::string& text) {
    MessageDlg(text, mtError, {mbOK}, mbOK, IgnoreDialogResult);
}

// Replaces the items of the box, silently, selects item 0 and guards the box.
void FillSilently(QComboBox* box, const std::vector<std::string>& texts, bool translate) {
    const QSignalBlocker blocker(box);
    QStringList items;
    for (const std::string& text : texts) {
        items << ToQString(translate ? Translate(text) : text);
    }
    box->clear();
    box->addItems(items);
    InstallComboBoxWheelGuard(box);
}

template <typename Array> std::vector<std::string> Texts(const Array& items) {
    return std::vector<std::string>(std::begin(items), std::end(items));
}

void PlaceAndShowAllItems(QComboBox* box, int x, int y) {
    box->move(x, y);
    box->setMaxVisibleItems(std::max(1, box->count()));
    box->update();
}

// Undone := whether the change is put back; index < 0 means the value has no item.
void UndoToIndex(QComboBox* box, int index, bool& Undone) {
    Undone = false;
    if (IsComboBoxChangeAllowed(box) || index < 0) {
        return;
    }
    SetComboBoxItemIndexSilently(box, index);
    Undone = true;
}

} // namespace

void InstallComboBoxWheelGuard(QComboBox* ComboBox) {
    if (ComboBox != nullptr && !HasComboBoxWheelGuard(ComboBox)) {
        new TComboBoxWheelGuard(ComboBox);
    }
}

bool HasComboBoxWheelGuard(const QComboBox* ComboBox) {
    return ComboBox != nullptr &&
           ComboBox->findChild<QObject*>(WheelGuardName, Qt::FindDirectChildrenOnly) != nullptr;
}

void StyleComboBoxItems(QComboBox* ComboBox, QColor FontColor, bool Bold, int FontSize) {
    if (ComboBox == nullptr) {
        return;
    }
    QFont font = ComboBox->font();
    font.setBold(Bold);
    if (FontSize > 0) {
        font.setPixelSize(FontSize);
    }
    ComboBox->setFont(font);
    QPalette palette = ComboBox->palette();
    palette.setColor(QPalette::ButtonText, FontColor);
    palette.setColor(QPalette::Text, FontColor);
    ComboBox->setPalette(palette);
    for (int i = 0; i < ComboBox->count(); ++i) {
        ComboBox->setItemData(i, font, Qt::FontRole);
        ComboBox->setItemData(i, FontColor, Qt::ForegroundRole);
        ComboBox->setItemData(i, int(Qt::AlignLeading | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
}

void PopulateUnitComboBox(QComboBox* ComboBox, TEnumTypeOfUnit TypeOfUnit, bool Bold, TPositionX X,
                          TPositionY Y, int FontSize, bool ShortViscosityNames) {
    if (ComboBox == nullptr) {
        return;
    }
    FillSilently(ComboBox, GetUnitListItemTexts(TypeOfUnit, ShortViscosityNames), false);
    const QSignalBlocker blocker(ComboBox);
    StyleComboBoxItems(ComboBox, QColor::fromRgba(Black), Bold, FontSize);
    ComboBox->setCurrentIndex(ComboBox->count() > 0 ? 0 : -1);
    PlaceAndShowAllItems(ComboBox, X.Value, Y.Value);
}

void RestyleComboBox(QComboBox* ComboBox, bool Bold, TPositionX X, TPositionY Y) {
    if (ComboBox == nullptr) {
        return;
    }
    const QSignalBlocker blocker(ComboBox);
    StyleComboBoxItems(ComboBox, QColor::fromRgba(Black), Bold, 0);
    PlaceAndShowAllItems(ComboBox, X.Value, Y.Value);
    InstallComboBoxWheelGuard(ComboBox);
}

TUnit GetComboBoxUnitValue(const QComboBox* ComboBox, TEnumTypeOfUnit TypeOfUnit) {
    const std::span<const TUnit> list = GetUnitList(TypeOfUnit);
    const int index = ComboBox ? ComboBox->currentIndex() : -1;
    if (index >= 0 && index < static_cast<int>(list.size())) {
        return list[static_cast<std::size_t>(index)];
    }
    ShowError(Translate("GetComboBoxUnitValue - failed to determine unit value") + "\r\r" +
              BoxName(ComboBox) + GetTypeOfUnitName(TypeOfUnit));
    return list.empty() ? unt_m : list.front();
}

TUnitViscosity GetComboBoxUnitValue(const QComboBox* ComboBox) {
    const std::span<const TUnitViscosity> list = GetViscosityUnitList();
    const int index = ComboBox ? ComboBox->currentIndex() : -1;
    if (index >= 0 && index < static_cast<int>(list.size())) {
        return list[static_cast<std::size_t>(index)];
    }
    ShowError(Translate("GetComboBoxUnitValue - failed to determine viscosity unit value") +
              "\r\r" + BoxName(ComboBox));
    return unt_CENTIPOISE;
}

void SetComboBoxUnitValue(QComboBox* ComboBox, TEnumTypeOfUnit TypeOfUnit, TUnit Unit,
                          bool Silently) {
    if (ComboBox == nullptr) {
        return;
    }
    const int index = GetUnitListIndex(TypeOfUnit, Unit);
    if (index < 0 || index >= ComboBox->count()) {
        ShowError(Translate("SetComboBoxUnitValue - failed to set unit value.") + "\r\r" +
                  BoxName(ComboBox) + "\r" + GetTypeOfUnitName(TypeOfUnit) + "\r" +
                  GetUnitEnumerationName(Unit));
        return;
    }
    const QSignalBlocker blocker(Silently ? ComboBox : nullptr);
    ComboBox->setCurrentIndex(index);
}

void SetComboBoxViscosityUnitValue(QComboBox* ComboBox, TUnitViscosity ViscosityUnit,
                                   bool Silently) {
    if (ComboBox == nullptr) {
        return;
    }
    const int index = GetViscosityUnitListIndex(ViscosityUnit);
    if (index < 0 || index >= ComboBox->count()) {
        ShowError(Translate("SetComboBoxViscosityUnitValue - failed to set viscosity unit value") +
                  "\r\r" + BoxName(ComboBox) + "\r" +
                  GetViscosityUnitEnumerationName(ViscosityUnit));
        return;
    }
    const QSignalBlocker blocker(Silently ? ComboBox : nullptr);
    ComboBox->setCurrentIndex(index);
}

void SetComboBoxItemIndexSilently(QComboBox* ComboBox, int Index) {
    if (ComboBox == nullptr) {
        return;
    }
    const QSignalBlocker blocker(ComboBox);
    ComboBox->setCurrentIndex(Index);
}

void PopulateUnitsSystemComboBox(QComboBox* ComboBox, int Index) {
    if (ComboBox == nullptr) {
        return;
    }
    FillSilently(ComboBox, Texts(UnitsSystemListItems), true);
    SetComboBoxItemIndexSilently(ComboBox, Index);
}

void PopulateElevationChangeTypeComboBox(QComboBox* ComboBox, QLabel* Label, int Index) {
    if (ComboBox == nullptr) {
        return;
    }
    FillSilently(ComboBox, Texts(ElevationChangeTypeListItems), true);
    {
        const QSignalBlocker blocker(ComboBox);
        StyleComboBoxItems(ComboBox, QColor::fromRgba(Black), ComboBox->font().bold(), 0);
        ComboBox->setCurrentIndex(Index);
    }
    if (Label != nullptr) {
        Label->setText(ComboBox->currentText());
    }
}

void PopulateFlowRateTypeComboBox(QComboBox* ComboBox, bool IsGas) {
    if (ComboBox == nullptr) {
        return;
    }
    FillSilently(ComboBox,
                 IsGas ? Texts(GasFlowRateTypeListItems) : Texts(LiquidFlowRateTypeListItems),
                 true);
}

bool IsComboBoxChangeAllowed(const QComboBox* ComboBox) {
    return ComboBox == nullptr || Settings->EnableComboBoxMouseWheel ||
           ComboBox->view()->isVisible() || HasComboBoxWheelGuard(ComboBox);
}

void UndoComboBoxWheelUnitChange(QComboBox* ComboBox, TEnumTypeOfUnit TypeOfUnit,
                                 TUnit PreviousUnit, bool& Undone) {
    Undone = false;
    if (IsComboBoxChangeAllowed(ComboBox)) {
        return;
    }
    SetComboBoxUnitValue(ComboBox, TypeOfUnit, PreviousUnit, true);
    Undone = true;
}

void UndoComboBoxWheelChange(QComboBox* ComboBox, int PreviousIndex, bool& Undone) {
    UndoToIndex(ComboBox, PreviousIndex, Undone);
}

void UndoComboBoxWheelViscosityUnitChange(QComboBox* ComboBox, TUnitViscosity PreviousUnit,
                                          bool& Undone) {
    UndoToIndex(ComboBox, static_cast<int>(PreviousUnit), Undone);
}

void UndoComboBoxWheelFluidTypeChange(QComboBox* ComboBox, TFluidType PreviousType, bool& Undone) {
    UndoToIndex(ComboBox, static_cast<int>(PreviousType), Undone);
}

void UndoComboBoxWheelFlowTypeChange(QComboBox* ComboBox, TFlowType PreviousType, bool& Undone) {
    UndoToIndex(ComboBox, static_cast<int>(PreviousType), Undone);
}

void UndoComboBoxWheelUnitsSystemChange(QComboBox* ComboBox, TUnitsSystem PreviousSystem,
                                        bool& Undone) {
    UndoToIndex(ComboBox, static_cast<int>(PreviousSystem), Undone);
}

void UndoComboBoxWheelFittingPositionChange(QComboBox* ComboBox, int PreviousPosition,
                                            bool& Undone) {
    UndoToIndex(ComboBox, PreviousPosition, Undone);
}

void UndoComboBoxWheelIdChange(QComboBox* ComboBox, int PreviousId, bool& Undone) {
    UndoToIndex(ComboBox, PreviousId - 1, Undone);
}

void UndoComboBoxWheelPressureUnitChange(QComboBox* ComboBox, TUnit PreviousUnit, bool& Undone) {
    UndoToIndex(ComboBox, GetUnitListIndex(UnitOfPressure, PreviousUnit), Undone);
}

void UndoComboBoxWheelPressureLossUnitChange(QComboBox* ComboBox, TUnit PreviousUnit, bool IsGas,
                                             bool& Undone) {
    UndoToIndex(ComboBox,
                GetUnitListIndex(IsGas ? UnitOfGasPressureLoss : UnitOfPressureLoss, PreviousUnit),
                Undone);
}

void UndoComboBoxWheelElevationChangeTypeChange(QComboBox* ComboBox,
                                                TEnumElevationChangeType PreviousType,
                                                bool& Undone) {
    Undone = false;
    if (ComboBox == nullptr || !ComboBox->underMouse()) {
        return;
    }
    UndoToIndex(ComboBox, static_cast<int>(PreviousType), Undone);
}
