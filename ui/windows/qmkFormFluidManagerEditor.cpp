// The fluid manager's property panel: showing a fluid, storing what is typed, unit changes,
// the validation of every Save, and the database edits (adding a user fluid, deleting a fluid).
#include "ui/windows/qmkFormFluidManager.h"
#include "ui/windows/qmkFormFluidManagerShared.h"
#include "ui/windows/qmkStoredTextEntry.h"
#include "ui/windows/qmkWindowLook.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkStoredText.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "foundation/widgets/qmkTimer.h"
#include "model/qmkCalculations.h"
#include "model/qmkClassFluidDataSet.h"
#include "model/qmkFluidDatabase.h"
#include "platform/qmkDialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <exception>
#include <optional>

using namespace qmk::ui::fluids;

namespace {

// Every value text has the edit decimals of its kind: 6.
constexpr int ValueDecimals = 6;
constexpr double StandardAtmosphere = 1.01325;

std::string Fixed(double Value) {
    return FormatFixedDecimals(ValueDecimals, Value);
}

// The refusal of a temperature outside its limit, with the temperature entered and the bounds
// in the panel's unit.
std::string TemperatureLimitMessage(double Kelvin, TUnit Unit) {
    return Translate("Please enter a valid temperature") + "." + "\r\r" +
           PhysicalLimitSentence(LimitTemperature_K, Translate("The temperature"), Kelvin, {Unit}) +
           ".";
}

// The parsing rule of each number edit (zero accepted, negative accepted).
constexpr std::array<TAttributeInputRule, 6> EditRules = {
    AttributeInputRules[AttributeTemperature], AttributeInputRules[AttributePressure],
    AttributeInputRules[AttributeDensity],     AttributeInputRules[AttributeViscosity],
    AttributeInputRules[AttributePressure],    AttributeInputRules[AttributeSpecificHeatRatio]};

} // namespace

TUnit TFormFluidManager::PanelUnit(TUnitField Field) const {
    QComboBox* box = panelUnits_.Boxes[Field];
    return Field == FieldViscosity ? static_cast<TUnit>(GetComboBoxUnitValue(box))
                                   : GetComboBoxUnitValue(box, UnitKinds[Field]);
}

QString TFormFluidManager::FluidValueText(const TFluid& TheFluid, TUnitField Field,
                                          TUnit Unit) const {
    const double atmosphere =
        gCalculation != nullptr ? gCalculation->AtmosphericPressure_bar_a : StandardAtmosphere;
    try {
        switch (Field) {
        case FieldTemperature:
            return QString::fromStdString(
                Unit == unt_degrees_K
                    ? Fixed(TheFluid.degrees_K)
                    : ConvertValueToString(unt_degrees_K, Unit, ValueDecimals, TheFluid.degrees_K));
        case FieldPressure:
            return QString::fromStdString(
                Unit == unt_Bar_G ? Fixed(TheFluid.pressure_bar_g)
                                  : Fixed(ConvertPressure(unt_Bar_G, Unit, TheFluid.pressure_bar_g,
                                                          atmosphere, TheFluid.density_kgs_m3)));
        case FieldDensity:
            return QString::fromStdString(
                Unit == unt_kg_m3 ? Fixed(TheFluid.density_kgs_m3)
                                  : Fixed(ConvertValue(unt_kg_m3, Unit, TheFluid.density_kgs_m3)));
        case FieldViscosity:
            return QString::fromStdString(Fixed(static_cast<TUnitViscosity>(Unit) == unt_CENTISTOKES
                                                    ? TheFluid.centistokes
                                                    : TheFluid.centipoise));
        case FieldVapourPressure:
            if (TheFluid.FluidIsGas) {
                return {};
            }
            if (ConvertGaugeAbsolutePressure(unt_Bar_A, unt_kPa_A, TheFluid.vapourPressure_bar_a,
                                             atmosphere) <= 0.001) {
                return Tr("N/A");
            }
            return QString::fromStdString(Fixed(ConvertGaugeAbsolutePressure(
                unt_Bar_A, Unit, TheFluid.vapourPressure_bar_a, atmosphere)));
        default:
            return {};
        }
    } catch (const std::exception&) {
        return Tr("N/A");
    }
}

void TFormFluidManager::ShowFluidInEditor(const TFluid& TheFluid) {
    editName_->setText(QString::fromStdString(TheFluid.name));
    editFormula_->setText(QString::fromStdString(TheFluid.chemicalFormula));
    // A name longer than its edit shows its beginning.
    editName_->setCursorPosition(0);
    editFormula_->setCursorPosition(0);
    for (const TUnitField field :
         {FieldTemperature, FieldPressure, FieldDensity, FieldViscosity, FieldVapourPressure}) {
        panelUnits_.Remembered[field] = PanelUnit(field);
    }
    for (const TUnitField field : {FieldTemperature, FieldPressure, FieldDensity, FieldViscosity}) {
        edits_[field]->setText(FluidValueText(TheFluid, field, panelUnits_.Remembered[field]));
    }
    const TFluidType state = TheFluid.FluidIsGas ? FluidTypeGas : FluidTypeLiquid;
    SetComboBoxItemIndexSilently(comboState_, state == FluidTypeGas ? 1 : 0);
    gEditorFluidState = state;
    if (state == FluidTypeGas) {
        edits_[EditSpecificHeatRatio]->setText(SpecificHeatRatioText(TheFluid));
    } else {
        TFluid liquid;
        liquid.CopyFluid(TheFluid);
        liquid.FluidIsGas = false;
        QString text = FluidValueText(liquid, FieldVapourPressure,
                                      panelUnits_.Remembered[FieldVapourPressure]);
        if (text == Tr("N/A")) {
            text = QString::fromStdString(Fixed(0));
        }
        edits_[EditVapourPressure]->setText(text);
    }
    ShowColumn6ForState(state);
}

void TFormFluidManager::ShowColumn6ForState(TFluidType State) {
    const bool gas = State == FluidTypeGas;
    edits_[EditVapourPressure]->setVisible(!gas);
    edits_[EditSpecificHeatRatio]->setVisible(gas);
    panelUnits_.Boxes[FieldVapourPressure]->setVisible(!gas);
    panelCaptions_[6]->setText(ColumnCaption(6, gas));
    panelCaptions_[6]->setBuddy(gas ? edits_[EditSpecificHeatRatio] : edits_[EditVapourPressure]);
}

void TFormFluidManager::StoreEdit(TPanelEdit Edit) {
    // An edit the user did not change shows WorkingFluid's value: its rounded text is not stored.
    if (!edits_[Edit]->isModified()) {
        return;
    }
    const TAttributeInputRule& rule = EditRules[Edit];
    bool ok = false;
    const double value =
        GetEditFloatValue(edits_[Edit], ok, rule.ZeroAccepted, rule.NegativeAccepted);
    if (!ok) {
        return;
    }
    const TUnit unit = Edit == EditSpecificHeatRatio ? unt_m : panelUnits_.Remembered[Edit];
    TFluid& f = workingFluid_;
    try {
        switch (Edit) {
        case EditTemperature: {
            const double kelvin =
                unit == unt_degrees_K ? value : ConvertValue(unit, unt_degrees_K, value);
            if (!IsWithinPhysicalLimit(LimitTemperature_K, kelvin)) {
                // Refused as the main window refuses a pressure at or below absolute zero.
                SetEditTextAndPrompt(edits_[Edit], "?", "");
                MessageDlg(TemperatureLimitMessage(kelvin, unit), mtInformation, {mbOK}, mbOK);
                return;
            }
            f.degrees_K = kelvin;
            break;
        }
        case EditPressure:
            f.pressure_bar_g = unit == unt_Bar_G ? value : ConvertValue(unit, unt_Bar_G, value);
            break;
        case EditDensity: {
            f.density_kgs_m3 = unit == unt_kg_m3 ? value : ConvertValue(unit, unt_kg_m3, value);
            // The viscosity the panel shows stays; the other follows the new density, as Save
            // computes it.
            const TDensity_kgs_m3 density{f.density_kgs_m3};
            if (static_cast<TUnitViscosity>(panelUnits_.Remembered[FieldViscosity]) ==
                unt_CENTISTOKES) {
                f.centipoise = Centistokes_To_Centipoise(f.centistokes, density);
            } else {
                f.centistokes = Centipoise_To_Centistokes(f.centipoise, density);
            }
            break;
        }
        case EditViscosity:
            if (static_cast<TUnitViscosity>(unit) == unt_CENTISTOKES) {
                f.centistokes = value;
                f.centipoise = Centistokes_To_Centipoise(value, TDensity_kgs_m3{f.density_kgs_m3});
            } else {
                f.centipoise = value;
                f.centistokes = Centipoise_To_Centistokes(value, TDensity_kgs_m3{f.density_kgs_m3});
            }
            break;
        case EditVapourPressure:
            f.vapourPressure_bar_a =
                unit == unt_Bar_A
                    ? value
                    : ConvertGaugeAbsolutePressure(unit, unt_Bar_A, value, StandardAtmosphere);
            break;
        default:
            f.specificHeatRatio = value;
            break;
        }
    } catch (const std::exception&) {
        // A unit without a conversion stores nothing.
    }
}

void TFormFluidManager::WriteFieldBack(TUnitField Field) {
    const TUnit unit = PanelUnit(Field);
    QLineEdit* edit = edits_[Field];
    const bool sameDensityUnit = Field == FieldDensity && unit == panelUnits_.Remembered[Field];
    if (!edit->text().isEmpty() && !sameDensityUnit) {
        QString text = FluidValueText(workingFluid_, Field, unit);
        if (Field == FieldVapourPressure && text == Tr("N/A")) {
            text = QString::fromStdString(Fixed(0));
        }
        edit->setText(text);
    }
    panelUnits_.Remembered[Field] = unit;
}

void TFormFluidManager::ComboBoxFluidPropertiesUnitsChange(TUnitField Field) {
    bool undone = false;
    UndoComboBoxWheelUnitChange(panelUnits_.Boxes[Field], UnitKinds[Field],
                                panelUnits_.Remembered[Field], undone);
    if (undone) {
        return;
    }
    StoreEdit(static_cast<TPanelEdit>(Field));
    WriteFieldBack(Field);
}

void TFormFluidManager::ComboBoxFluidPropertiesViscosityUnitsChange() {
    QComboBox* box = panelUnits_.Boxes[FieldViscosity];
    const auto remembered = static_cast<TUnitViscosity>(panelUnits_.Remembered[FieldViscosity]);
    if (!gViscosityUnitChangeAllowed) {
        SetComboBoxViscosityUnitValue(box, remembered, true);
        return;
    }
    bool undone = false;
    UndoComboBoxWheelViscosityUnitChange(box, remembered, undone);
    if (undone) {
        return;
    }
    QLineEdit* edit = edits_[EditViscosity];
    const QString text = edit->text();
    StoreEdit(EditViscosity);
    const TUnitViscosity unit = GetComboBoxUnitValue(box);
    if (unit != remembered) {
        const TFluid& f = workingFluid_;
        const bool toCentipoise = unit == unt_CENTIPOISE;
        const double value =
            toCentipoise
                ? Centistokes_To_Centipoise(f.centistokes, TDensity_kgs_m3{f.density_kgs_m3})
                : Centipoise_To_Centistokes(f.centipoise, TDensity_kgs_m3{f.density_kgs_m3});
        const char* word = toCentipoise ? "centipoise" : "centistokes";
        if (!text.isEmpty()) {
            if (!edits_[EditDensity]->text().trimmed().isEmpty()) {
                // The value shown is held as calculated, not as its rounded text.
                (toCentipoise ? workingFluid_.centipoise : workingFluid_.centistokes) = value;
                edit->setText(QString::fromStdString(Fixed(value)));
                gViscosityUnitChangeAllowed = false;
                pendingMessage_ = Translate(std::string("The ") + word +
                                            " value will be calculated using the current density") +
                                  ".";
            } else {
                edit->clear();
                pendingMessage_ =
                    Translate(std::string("A valid density is required to calculate the ") + word +
                              " value") +
                    ".";
            }
            timerViscosityUnitChangeMessage_->SetInterval(100);
        }
    }
    panelUnits_.Remembered[FieldViscosity] = static_cast<TUnit>(unit);
}

void TFormFluidManager::TimerViscosityUnitChangeMessageTimer() {
    timerViscosityUnitChangeMessage_->SetInterval(0);
    if (pendingMessage_.empty()) {
        return;
    }
    const std::string message = std::move(pendingMessage_);
    pendingMessage_.clear();
    MessageDlg(message, mtInformation, {mbOK}, mbOK, [this](TModalResult answer) {
        if (answer == mrOk) {
            gViscosityUnitChangeAllowed = true;
        }
    });
}

TFluidType TFormFluidManager::GetComboBoxFluidType() const {
    const QString text = comboState_->currentText().toLower();
    if (comboState_->count() > 0 && comboState_->currentIndex() >= 0) {
        if (text == Tr("Liquid").toLower()) {
            return FluidTypeLiquid;
        }
        if (text == Tr("Gas").toLower()) {
            return FluidTypeGas;
        }
    }
    MessageDlg(Translate("GetComboBoxFluidType - failed to determine fluid type"), mtError, {mbOK},
               mbOK);
    return FluidTypeLiquid;
}

void TFormFluidManager::ComboBoxStringGridFluidPropertiesFluidStateChange() {
    const TFluidType state = GetComboBoxFluidType();
    bool undone = false;
    UndoComboBoxWheelFluidTypeChange(comboState_, gEditorFluidState, undone);
    if (undone) {
        return;
    }
    ShowColumn6ForState(state);
    gEditorFluidState = state;
    // The column's edit of the other state holds no value of WorkingFluid: its text counts as
    // entered.
    if ((state == FluidTypeGas) != workingFluid_.FluidIsGas) {
        edits_[state == FluidTypeGas ? EditSpecificHeatRatio : EditVapourPressure]->setModified(
            true);
    }
}

bool TFormFluidManager::ValidateAndUpdateFluidDataAsNeeded() {
    const auto refuse = [](const char* sentence) {
        MessageDlg(Translate(sentence) + ".", mtInformation, {mbOK}, mbOK);
        return false;
    };
    const TFluidType state = GetComboBoxFluidType();
    const std::string name = editName_->text().trimmed().toStdString();
    if (name.empty()) {
        return refuse("Please enter a valid fluid name");
    }
    const std::string formula = editFormula_->text().trimmed().toStdString();
    // A name or formula its fluid file could not give back is refused with what it holds.
    if (qmk::ui::RefuseEnteredDatabaseText(editName_->text().trimmed(),
                                           Translate("The fluid name")) ||
        qmk::ui::RefuseEnteredDatabaseText(editFormula_->text().trimmed(),
                                           Translate("The formula"))) {
        return false;
    }
    bool ok = false;
    const double temperature = GetEditFloatValue(edits_[EditTemperature], ok, true, true);
    if (!ok) {
        return refuse("Please enter a valid temperature");
    }
    const TUnit temperatureUnit = PanelUnit(FieldTemperature);
    if (const double kelvin = temperatureUnit == unt_degrees_K
                                  ? temperature
                                  : ConvertValue(temperatureUnit, unt_degrees_K, temperature);
        !IsWithinPhysicalLimit(LimitTemperature_K, kelvin)) {
        MessageDlg(TemperatureLimitMessage(kelvin, temperatureUnit), mtInformation, {mbOK}, mbOK);
        return false;
    }
    const double pressure = GetEditFloatValue(edits_[EditPressure], ok, true, false);
    if (!ok) {
        return refuse("Please enter a valid pressure");
    }
    // A density or viscosity of 0 is a number, which its limit refuses below with its bounds.
    const double density = GetEditFloatValue(edits_[EditDensity], ok, true, false);
    if (!ok) {
        return refuse("Please enter a valid density");
    }
    const double viscosity = GetEditFloatValue(edits_[EditViscosity], ok, true, false);
    if (!ok) {
        return refuse("Please enter a valid viscosity");
    }
    double column6 = 0;
    if (state == FluidTypeLiquid) {
        column6 = GetEditFloatValue(edits_[EditVapourPressure], ok, true, true);
        if (!ok) {
            return refuse("Please enter a valid vapour pressure");
        }
    } else {
        column6 = GetEditFloatValue(edits_[EditSpecificHeatRatio], ok, true, false);
        if (!ok) {
            return refuse("Please enter a valid specific heat ratio");
        }
    }
    // Every value the user changed, in the units the panel shows now; an edit left as shown
    // keeps WorkingFluid's value, not its rounded text.
    TFluid f;
    f.CopyFluid(workingFluid_);
    const auto changed = [this](TPanelEdit Edit) { return edits_[Edit]->isModified(); };
    try {
        const TUnit t = PanelUnit(FieldTemperature);
        const TUnit p = PanelUnit(FieldPressure);
        const TUnit d = PanelUnit(FieldDensity);
        if (changed(EditTemperature)) {
            f.degrees_K =
                t == unt_degrees_K ? temperature : ConvertValue(t, unt_degrees_K, temperature);
        }
        if (changed(EditPressure)) {
            f.pressure_bar_g = p == unt_Bar_G ? pressure : ConvertValue(p, unt_Bar_G, pressure);
        }
        if (changed(EditDensity)) {
            f.density_kgs_m3 = d == unt_kg_m3 ? density : ConvertValue(d, unt_kg_m3, density);
        }
        const bool centistokes =
            static_cast<TUnitViscosity>(PanelUnit(FieldViscosity)) == unt_CENTISTOKES;
        const double entered =
            !changed(EditViscosity) ? (centistokes ? f.centistokes : f.centipoise) : viscosity;
        if (changed(EditViscosity) || changed(EditDensity)) {
            if (centistokes) {
                f.centistokes = entered;
                f.centipoise =
                    Centistokes_To_Centipoise(entered, TDensity_kgs_m3{f.density_kgs_m3});
            } else {
                f.centipoise = entered;
                f.centistokes =
                    Centipoise_To_Centistokes(entered, TDensity_kgs_m3{f.density_kgs_m3});
            }
        }
        if (state == FluidTypeLiquid) {
            const TUnit v = PanelUnit(FieldVapourPressure);
            if (changed(EditVapourPressure)) {
                f.vapourPressure_bar_a =
                    v == unt_Bar_A
                        ? column6
                        : ConvertGaugeAbsolutePressure(v, unt_Bar_A, column6, StandardAtmosphere);
            }
        } else if (changed(EditSpecificHeatRatio)) {
            f.specificHeatRatio = column6;
        }
    } catch (const std::exception& error) {
        MessageDlg(error.what(), mtInformation, {mbOK}, mbOK);
        return false;
    }
    // The fluid's state within the physical limits that a calculation is held to, each named
    // with its bounds in the unit the panel shows.
    const struct {
        TPhysicalLimit Limit;
        double Value;
        const char* Invalid;
        const char* Field;
        TLimitUnit Shown;
    } limited[] = {
        {LimitAbsolutePressure_bar_a,
         f.pressure_bar_g + StandardAtmosphere,
         "Please enter a valid pressure",
         "The pressure",
         {PanelUnit(FieldPressure), StandardAtmosphere}},
        {LimitDensity_kgs_m3,
         f.density_kgs_m3,
         "Please enter a valid density",
         "The density",
         {PanelUnit(FieldDensity)}},
        {LimitViscosity_cP,
         f.centipoise,
         "Please enter a valid viscosity",
         "The viscosity",
         {.Unit = std::nullopt,
          .Density_kgs_m3 = f.density_kgs_m3,
          .Centistokes =
              static_cast<TUnitViscosity>(PanelUnit(FieldViscosity)) == unt_CENTISTOKES}},
    };
    for (const auto& value : limited) {
        if (!IsWithinPhysicalLimit(value.Limit, value.Value)) {
            MessageDlg(Translate(value.Invalid) + "." + "\r\r" +
                           PhysicalLimitSentence(value.Limit, Translate(value.Field), value.Value,
                                                 value.Shown) +
                           ".",
                       mtInformation, {mbOK}, mbOK);
            return false;
        }
    }
    f.name = name;
    f.chemicalFormula = formula;
    f.FluidIsGas = state == FluidTypeGas;
    workingFluid_.CopyFluid(f);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Adding and deleting

void TFormFluidManager::SetPanelTitles() {
    labelPanelTitle_->setText(Tr(addMode_ ? "Enter Fluid Properties" : "Fluid Properties"));
    buttonSave_->setText(Tr(addMode_ ? "Save Fluid" : "Save"));
}

void TFormFluidManager::SetAddFluidMode(bool On) {
    addMode_ = On;
    addModeOverlay_->setGeometry(databaseArea_->rect());
    addModeOverlay_->setVisible(On);
    if (On) {
        addModeOverlay_->raise();
    }
    grid_->setEnabled(!On);
    for (QWidget* control :
         {static_cast<QWidget*>(buttonLiquids_), static_cast<QWidget*>(buttonGases_),
          static_cast<QWidget*>(buttonCalcGasData_), static_cast<QWidget*>(buttonAddFluid_)}) {
        control->setEnabled(!On);
    }
    for (QComboBox* box : gridUnits_.Boxes) {
        box->setEnabled(!On);
    }
    SetPanelTitles();
    ApplyColours();
    UpdateDatabaseButtons();
}

void TFormFluidManager::ButtonAddToFluidDataClick() {
    buttonToTakeFocus_->setFocus();
    SetAddFluidMode(true);
    MessageDlg(Translate("Clear fluid properties") + "?", mtConfirmation, mbYesNo, mbNo,
               [this](TModalResult answer) {
                   if (answer == mrYes) {
                       editName_->clear();
                       editFormula_->clear();
                       for (QLineEdit* edit : edits_) {
                           edit->clear();
                       }
                   }
               });
}

void TFormFluidManager::SaveNewFluid() {
    if (!ValidateAndUpdateFluidDataAsNeeded()) {
        return;
    }
    if (MessageDlg(Translate("Add New Fluid") + ".", mtConfirmation, mbYesNo, mbNo) != mrYes) {
        return;
    }
    TFluidDataRec rec;
    rec.Fluid.CopyFluid(workingFluid_);
    rec.Is_UserFluidData = true;
    if (AddFluidToDatabase(rec)) {
        SetAddFluidMode(false);
    }
}

void TFormFluidManager::SaveFluidDataFile(TFluidType TheFluidType, bool User) {
    store_.GetFluidDataSet(TheFluidType).SaveFluidDataFile(TheFluidType, User);
}

bool TFormFluidManager::AddFluidToDatabase(const TFluidDataRec& Rec) {
    const TFluidType type = Rec.Fluid.FluidIsGas ? FluidTypeGas : FluidTypeLiquid;
    TFluidDataSet& set = store_.GetFluidDataSet(type);
    // The grid could not tell two fluids of one name at one temperature and pressure apart.
    if (set.FindSameFluid(Rec.Fluid) > 0) {
        MessageDlg("\"" + ShownText(Rec.Fluid.name) + "\"" + " " +
                       Translate("is already defined in the fluid database at this temperature "
                                 "and pressure") +
                       "." + "\r\r" +
                       Translate("Please use an alternative fluid name, temperature or pressure") +
                       ".",
                   mtInformation, {mbOK}, mbOK);
        return false;
    }
    try {
        set.AddFluidDataRec(Rec);
    } catch (const std::exception& error) {
        MessageDlg(error.what(), mtInformation, {mbOK}, mbOK);
        return false;
    }
    set.SortFluidDataSet(store_.SortAscending);
    const int id = set.FindEntryNameIDAndTemperaturePressure(Rec.Fluid.name, Rec.Fluid.degrees_K,
                                                             Rec.Fluid.pressure_bar_g, true);
    try {
        SaveFluidDataFile(type, true);
    } catch (const std::exception& error) {
        MessageDlg(error.what(), mtInformation, {mbOK}, mbOK);
    }
    if (id > 0) {
        gSelectedRow[Slot(type)] = id - 1;
    }
    FillFluidDatabaseGrid();
    if (type == gCurrentFluidType && id > 0) {
        ShowDatabaseRow(id - 1, gCurrentFluidType, true);
    }
    return true;
}

void TFormFluidManager::ButtonFluidDatabaseRemoveFluidClick() {
    buttonToTakeFocus_->setFocus();
    gSelectedRow[Slot(gCurrentFluidType)] = CurrentGridRow();
    DeleteFluid();
}

void TFormFluidManager::DeleteFluid() {
    TFluidDataSet& set = CurrentSet();
    const int row = gSelectedRow[Slot(gCurrentFluidType)];
    if (row < 0 || row >= set.FluidCount()) {
        return; // nothing selected, or a row the set no longer has
    }
    if (MessageDlg(Translate("The selected fluid data will be permanently deleted") + "." + "\r\r" +
                       Translate("Continue with removal") + "?",
                   mtConfirmation, mbYesNo, mbNo) != mrYes) {
        return;
    }
    const bool user = set.GetFluidDataRec(row + 1).Is_UserFluidData;
    set.RemoveFluidDataRec(row + 1);
    try {
        SaveFluidDataFile(gCurrentFluidType, user);
    } catch (const std::exception& error) {
        MessageDlg(error.what(), mtInformation, {mbOK}, mbOK);
    }
    if (set.FluidCount() < row + 1) {
        gSelectedRow[Slot(gCurrentFluidType)] = set.FluidCount() - 1;
    }
    FillFluidDatabaseGrid();
    ShowDatabaseRow(gSelectedRow[Slot(gCurrentFluidType)], gCurrentFluidType, true);
}
