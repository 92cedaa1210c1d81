// Input field entry: the numeric edits of the four panels are committed when the user leaves
// them, the fluid pressure also while it is typed, and the clear buttons inside the edits reset
// their values. A refused entry keeps the stored value, empties the edit and shows "?" as its
// prompt, without a message.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "calculation/qmkInputFields.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "foundation/qmkUnitLists.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "ui/main/qmkInputFieldControls.h"
#include "ui/main/qmkPanelBuilder.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

// Values within InputChangeEpsilon count as equal. The test is negated instead of written as >, so
// a NaN on either side counts as a change. For example, Before NaN and After 2 gives fabs(NaN) <=
// eps as false, hence true.
bool Differs(double Before, double After) {
    return !(std::fabs(After - Before) <= InputChangeEpsilon);
}

// Calls its handler when the watched edit receives the keyboard focus.
class TFocusInFilter : public QObject {
public:
    // Parented to the watched object, so the filter is deleted with it.
    TFocusInFilter(QObject* owner, std::function<void()> handler)
        : QObject(owner), handler_(std::move(handler)) {}

protected:
    // Returns false for every event, so the edit still receives the focus change and all else; the
    // handler only observes it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            handler_();
        }
        return false;
    }

private:
    std::function<void()> handler_;
};

const TAttributeInputRule& Rule(TEnumAttributes Attribute) {
    return InputRule(Attribute);
}

// The digit limits of an edit while it is typed.
void InstallKeyFilter(QLineEdit* Edit, TEnumAttributes Attribute, TEnumDecimals Decimals) {
    // Without an edit nothing is installed. Negative entry follows the attribute's rule, and the
    // digit counts before and after the separator come from the field's row in EditDecimalsTables.
    if (Edit != nullptr) {
        InstallEditKeyPressFloat(Edit, Rule(Attribute).NegativeAccepted,
                                 EditDecimalsTables[Decimals].PreDecimals,
                                 EditDecimalsTables[Decimals].PostDecimals);
    }
}

// Set on a clear action once its triggered handler is connected, so repeated calls of
// SetClearEditButtonsVisible don't connect it twice.
constexpr const char* ClearHandlerBoundProperty = "qmkClearHandlerBound";

TCalculation* CalculationOf(TEnumCalculations Kind) {
    // Gives nullptr both for an out-of-range kind and for an empty slot; the handlers below return
    // early on it.
    return Kind < TEnumCalculationsCount ? Calculations[Kind] : nullptr;
}

} // namespace

QLineEdit* TFormMain::InputEdit(TEnumCalculations Kind, TEnumAttributes Attribute) const {
    // Same range guard as CalculationOf; callers check the result for null.
    return Kind < TEnumCalculationsCount ? InputFieldEdit(gPanels[Kind], Attribute) : nullptr;
}

void TFormMain::RefuseEdit(QLineEdit* Edit) {
    // Touches only the edit, never the stored value; callers that must roll a value back do so
    // themselves.
    SetEditTextAndPrompt(Edit, "?", "");
}

void TFormMain::InitialiseInputEntry(TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    BuildProcessingOverlay();
    const TCalculationPanel& panel = gPanels[Kind];
    // For every input field, a key filter is installed only where the field asks for one, and the
    // left text margin comes from the field's control record.
    for (const TInputField& field : InputFields()) {
        QLineEdit* edit = InputFieldEdit(panel, field.Attribute);
        if (field.KeyFilter) {
            InstallKeyFilter(edit, field.Attribute, field.Decimals);
        }
        SetEditContentLeftMargin(edit, InputFieldControls(field.Attribute)->TextMargin);
    }
    if (panel.PressureEdit != nullptr) {
        // The focus-in snapshot matters because typing stores the pressure as it goes.
        // ProcessEditPressureExit rolls back to this snapshot, not to whatever typing last held.
        panel.PressureEdit->installEventFilter(new TFocusInFilter(
            panel.PressureEdit, [this, Kind] { ProcessEditPressureEnter(Kind); }));
    }
    // Covers every panel, not only Kind. The bound-handler property keeps panels that are already
    // done from being connected again.
    SetClearEditButtonsVisible();
}

// ---- Exits ----

void TFormMain::ProcessInputFieldExit(TEnumCalculations Kind, TEnumAttributes Attribute) {
    // An unknown attribute is ignored. The edit may be null, and each handler checks that itself.
    const TInputField* field = InputField(Attribute);
    QLineEdit* edit = InputEdit(Kind, Attribute);
    if (field == nullptr) {
        return;
    }
    switch (field->Reading) {
    case ReadLength:
        ProcessEditLengthInputExit(Kind, *field, edit);
        break;
    case ReadPressure: {
        // The pressure exit's accept result isn't needed on this path.
        bool accepted = true;
        ProcessEditPressureExit(Kind, edit, accepted);
        break;
    }
    case ReadPressureLoss:
        ProcessEditPressureLossExit(Kind, edit);
        break;
    case ReadFlow:
        ProcessEditFlowValueExit(Kind, edit);
        break;
    case ReadVelocity:
        ProcessEditFlowCalculatorVelocityExit(Kind, edit);
        break;
    }
}

void TFormMain::ProcessInputFieldTyping(TEnumCalculations Kind, TEnumAttributes Attribute) {
    // Checked before any attribute, so no value from refused text is stored, even briefly.
    if (!IsEditTextTypeable(InputEdit(Kind, Attribute))) {
        return; // a paste the key filter refuses: nothing of it is taken, not even for a moment
    }
    // Only pressure and velocity react while typed; other fields wait for their exit.
    if (Attribute == AttributePressure) {
        ProcessEditPressureTyping(Kind, InputEdit(Kind, Attribute));
    } else if (Attribute == AttributeFluidVelocity) {
        EditVelocityValueTyping(Kind);
        EditFlowCalculatorVelocityValueKeyUp(Kind);
    }
}

// One length-like input: read in the field's unit into metres and stored when valid.
void TFormMain::ProcessEditLengthInputExit(TEnumCalculations Kind, const TInputField& Field,
                                           QObject* Edit) {
    auto* edit = qobject_cast<QLineEdit*>(Edit);
    TCalculation* c = CalculationOf(Kind);
    if (edit == nullptr || c == nullptr) {
        return;
    }
    const TAttributeInputRule& rule = Rule(Field.Attribute);
    bool ok = false;
    // Starts from the stored value in the field's stored unit; the conversion reads the edit in
    // the panel's unit for that field.
    double value = *Field.Value(*c);
    GetEditConvertedValue(edit, InputUnit(Field, *c), Field.StoredUnit, ok, value,
                          GetDecimals(CalculationModeEdit, Field.Decimals), rule.ShowZeroOnError,
                          rule.NegativeAccepted, rule.ZeroAccepted);
    // There are three outcomes. A finite value is stored. An ok read with a non-finite value, such
    // as infinity, is refused. A failed read leaves the stored value and the edit to the
    // conversion's own error rules.
    if (ok && std::isfinite(value)) {
        c->StoreInput(Field.Attribute, value);
    } else if (ok) {
        RefuseEdit(edit);
    }
}

namespace {

// The pressure loss of a panel read into bar (atmospheric pressure 0); false when refused.
bool ReadPressureLossEdit(QLineEdit* Edit, const TCalculation& Calculation, double& Value) {
    const TAttributeInputRule& rule = Rule(AttributePressureLoss);
    bool ok = false;
    try {
        // An atmospheric pressure of 0 makes bar(a) here a plain pressure difference. The density
        // is passed for the conversion, and when it fails the loss is refused below.
        GetEditConvertedPressure(Edit, Calculation.PressureLossUnit, unt_Bar_A, ok, Value,
                                 Calculation.Fluid.density_kgs_m3, 0,
                                 GetDecimals(CalculationModeEdit, DecimalsPressureLoss),
                                 rule.ShowZeroOnError, rule.NegativeAccepted, rule.ZeroAccepted);
    } catch (const std::exception&) {
        ok = false; // a head of a fluid without density: no pressure loss to read
    }
    // A thrown conversion, a refused read and a non-finite result all end the same way: the edit
    // is refused, and the caller's value stays unstored.
    if (!ok || !std::isfinite(Value)) {
        SetEditTextAndPrompt(Edit, "?", "");
        return false;
    }
    return true;
}

} // namespace

void TFormMain::ProcessEditPressureLossExit(TEnumCalculations Kind, QObject* Edit) {
    auto* edit = qobject_cast<QLineEdit*>(Edit);
    TCalculation* c = CalculationOf(Kind);
    if (edit == nullptr || c == nullptr) {
        return;
    }
    // Starts from the stored loss, which is replaced only when the read succeeds.
    double value = c->PressureLoss_bar_a;
    if (ReadPressureLossEdit(edit, *c, value)) {
        c->StoreInput(AttributePressureLoss, value);
    }
}

void TFormMain::ProcessEditPressureEnter(TEnumCalculations Kind) {
    if (Kind < TEnumCalculationsCount && Calculations[Kind] != nullptr) {
        // The pressure is held in bar(g), and the flag marks the snapshot as valid for the next
        // exit.
        pressureOnEnter_[Kind] = Calculations[Kind]->Pressure_bar_g;
        pressureEntered_[Kind] = true;
    }
}

void TFormMain::ProcessEditPressureExit(TEnumCalculations Kind, QObject* Edit, bool& Accepted) {
    auto* edit = qobject_cast<QLineEdit*>(Edit);
    TCalculation* c = CalculationOf(Kind);
    if (edit == nullptr || c == nullptr) {
        return;
    }
    // Typing stores the pressure as it goes: the value before the entry is the one held when
    // the user entered the edit.
    const double before = pressureEntered_[Kind] ? pressureOnEnter_[Kind] : c->Pressure_bar_g;
    // Cleared at once, so a later exit without a new focus-in compares against the current
    // pressure instead of an old snapshot.
    pressureEntered_[Kind] = false;
    // Rolls back what typing stored, recomputing density only when the value actually changed.
    // Through Differs, a NaN on either side counts as a change.
    const auto restore = [&] {
        if (Differs(c->Pressure_bar_g, before)) {
            c->Pressure_bar_g = before;
            RecomputeCompressibilityAndDensity(Kind);
        }
    };
    // An emptied edit stores nothing and rolls back to the pressure held at entry.
    if (edit->text().isEmpty()) {
        restore();
        return;
    }

    const TAttributeInputRule& rule = Rule(AttributePressure);
    bool ok = false;
    double value = c->Pressure_bar_g;
    try {
        GetEditConvertedPressure(edit, c->PressureUnit, unt_Bar_G, ok, value,
                                 c->Fluid.density_kgs_m3, c->AtmosphericPressure_bar_a,
                                 GetDecimals(CalculationModeEdit, DecimalsPressure),
                                 rule.ShowZeroOnError, rule.NegativeAccepted, rule.ZeroAccepted);
    } catch (const std::exception&) {
        ok = false;
    }
    // Reports only the read so far; it is cleared again below when the value is refused or out of
    // range.
    Accepted = ok;
    double absolute = std::nan("");
    if (ok) {
        try {
            // Gauge to absolute adds the atmospheric pressure. For example, 2 bar(g) with 1.013
            // bar(a) atmospheric gives 3.013 bar(a), and the physical limit is checked on that
            // value.
            absolute = ConvertPressure(unt_Bar_G, unt_Bar_A, value, c->AtmosphericPressure_bar_a,
                                       c->Fluid.density_kgs_m3);
        } catch (const std::exception&) {
            absolute = std::nan("");
        }
    }
    if (!ok || !std::isfinite(value) || std::isnan(absolute)) {
        // Not a number: the pressure held before the entry stands.
        Accepted = false;
        RefuseEdit(edit);
        restore();
        HighlightInputDensity(Kind, false);
        return;
    }
    // The density highlight is turned off whatever follows.
    HighlightInputDensity(Kind, false);
    // Within the limit, the pressure is set back to its entry value before StoreInput, so the
    // store starts from the pressure held before the entry rather than from what typing left.
    if (IsWithinPhysicalLimit(LimitAbsolutePressure_bar_a, absolute)) {
        c->Pressure_bar_g = before;
        c->StoreInput(AttributePressure, value);
        return;
    }
    c->Pressure_bar_g = value; // held while the message is open, as typing holds it

    Accepted = false;
    std::string message;
    // Above the range's high end, the limit itself is named. Otherwise the value lies at or below
    // the low end, and the message gives atmospheric and fluid pressure side by side.
    if (absolute > PhysicalLimitRange(LimitAbsolutePressure_bar_a).High) {
        message = PhysicalLimitSentence(
                      LimitAbsolutePressure_bar_a,
                      Translate("The pressure at the start of the pipe"), absolute,
                      {c->PressureUnit, c->AtmosphericPressure_bar_a, c->Fluid.density_kgs_m3}) +
                  "." + "\r\r" + Translate("Please re-enter a valid fluid pressure") + ".";
    } else {
        try {
            const TUnit selected =
                GetComboBoxUnitValue(GetPressureUnitsComboBox(Kind), UnitOfPressure);
            // Both figures are shown in the absolute unit matching the selected gauge unit,
            // rounded to the atmospheric pressure's decimals, so they compare directly.
            const TUnit absoluteUnit = associatedAbsolutePressureUnit(selected);
            const int decimals = EditDecimalsTables[DecimalsAtmosphericPressure].PostDecimals;
            message =
                Translate("Atmospheric pressure is") + " " +
                RemoveTrailingZeros(ConvertGaugeAbsolutePressureToString(
                    unt_Bar_A, absoluteUnit, decimals, c->AtmosphericPressure_bar_a,
                    c->AtmosphericPressure_bar_a)) +
                " " + GetUnitSymbol(absoluteUnit) + "\r\r" + Translate("Fluid pressure is") + " " +
                RemoveTrailingZeros(ConvertGaugeAbsolutePressureToString(
                    unt_Bar_A, absoluteUnit, decimals, absolute, c->AtmosphericPressure_bar_a)) +
                " " + GetUnitSymbol(absoluteUnit) + " " +
                Translate("which is at or below absolute zero and is not physically possible") +
                "." + "\r\r" + Translate("Please re-enter a valid fluid pressure") + ".";
        } catch (const std::exception&) {
            // If the unit lookup or a conversion throws, this short message is shown instead.
            message = Translate("Please re-enter a valid fluid pressure") + ".";
        }
    }
    // The screen whose edit was left is the one reset.
    MessageDlg(message, mtConfirmation, {mbOK}, mbOK, [this, Kind, c, edit, before](TModalResult) {
        c->Pressure_bar_g = before;
        c->ClearInput(AttributePressure);
        RefuseEdit(edit);
        RecomputeCompressibilityAndDensity(Kind);
    });
}

void TFormMain::ProcessEditPressureTyping(TEnumCalculations Kind, QObject* Edit) {
    auto* edit = qobject_cast<QLineEdit*>(Edit);
    TCalculation* c = CalculationOf(Kind);
    if (edit == nullptr || c == nullptr) {
        return;
    }
    const std::string text = edit->text().toStdString();
    // A lone separator such as "." is taken as 0, a number just begun, without recomputing
    // density.
    if (IsDecimalSeparatorOnly(text)) {
        c->Pressure_bar_g = 0;
        return;
    }
    const TAttributeInputRule& rule = Rule(AttributePressure);
    bool ok = false;
    // Text that doesn't parse leaves the held pressure as it is.
    const double number = GetEditFloatValue(text, ok, rule.ZeroAccepted, rule.NegativeAccepted);
    if (!ok || !std::isfinite(number)) {
        return;
    }
    double absolute = 0;
    double gauge = 0;
    try {
        // Read in the unit the panel's combo box shows, giving both the absolute value for the
        // limit check and the gauge value to hold.
        const TUnit unit = GetComboBoxUnitValue(GetPressureUnitsComboBox(Kind), UnitOfPressure);
        absolute = ConvertPressure(unit, unt_Bar_A, number, c->AtmosphericPressure_bar_a,
                                   c->Fluid.density_kgs_m3);
        gauge = ConvertPressure(unit, unt_Bar_G, number, c->AtmosphericPressure_bar_a,
                                c->Fluid.density_kgs_m3);
    } catch (const std::exception&) {
        return;
    }
    // An out-of-limit or non-finite value turns off the density highlight and leaves the pressure
    // unchanged; the message is left to the exit.
    if (!IsWithinPhysicalLimit(LimitAbsolutePressure_bar_a, absolute) || !std::isfinite(gauge)) {
        HighlightInputDensity(Kind, false);
        return;
    }
    // Held live so compressibility and density follow each keystroke; the exit rolls back against
    // the focus-in snapshot when needed.
    c->Pressure_bar_g = gauge;
    RecomputeCompressibilityAndDensity(Kind);
}

void TFormMain::ProcessEditFlowValueExit(TEnumCalculations Kind, QObject* Edit) {
    auto* edit = qobject_cast<QLineEdit*>(Edit);
    TCalculation* c = CalculationOf(Kind);
    if (edit == nullptr || c == nullptr) {
        return;
    }
    // Snapshot taken before any conversion; putBack restores all four values only when an
    // exception is thrown.
    const std::array<double, 4> before = {c->UncompressedFlow_m3s, c->FlowAtStartOfNode_m3_sec,
                                          c->Flow_kg_sec, c->Flow_SCMH};
    const auto putBack = [&] {
        c->UncompressedFlow_m3s = before[0];
        c->FlowAtStartOfNode_m3_sec = before[1];
        c->Flow_kg_sec = before[2];
        c->Flow_SCMH = before[3];
    };
    const TAttributeInputRule& rule = Rule(AttributeFlow);
    try {
        const TUnit unit = c->GetFlowUnitForFlowRateType();
        bool ok = false;
        double value = 0;
        // The base unit follows the flow-rate type. Mass flow uses kg/s. Gas flow uses SCMH,
        // converted with the gas model, atmospheric pressure and the fluid's temperature, pressure
        // and density. Any other type uses m³/s.
        TUnit base = unt_m3_sec;
        switch (c->FlowRateType) {
        case MassFlow:
            base = unt_kg_sec;
            GetEditConvertedValue(edit, unit, base, ok, value,
                                  GetDecimals(CalculationModeEdit, DecimalsMassFlow),
                                  rule.ShowZeroOnError, rule.NegativeAccepted, rule.ZeroAccepted);
            break;
        case GasFlow:
            base = unt_SCMH;
            GetEditConvertedFlow(edit, unit, base, ok, value, c->GasFlowTemperaturePressureModel,
                                 c->AtmosphericPressure_bar_a, c->Fluid.degrees_K,
                                 c->Fluid.pressure_bar_g, c->Fluid.density_kgs_m3,
                                 GetDecimals(CalculationModeEdit, DecimalsGasFlow),
                                 rule.ShowZeroOnError, rule.NegativeAccepted, rule.ZeroAccepted);
            break;
        default:
            GetEditConvertedValue(edit, unit, base, ok, value,
                                  GetDecimals(CalculationModeEdit, DecimalsFlowRate),
                                  rule.ShowZeroOnError, rule.NegativeAccepted, rule.ZeroAccepted);
            break;
        }
        // Same three outcomes as a length input: stored, refused when non-finite, or left to the
        // conversion's own error rules.
        if (ok && std::isfinite(value)) {
            c->StoreInput(AttributeFlow, value);
        } else if (ok) {
            RefuseEdit(edit);
        }
    } catch (const std::exception&) {
        putBack(); // a conversion that failed half-way leaves no mixture of flows
        // A fluid state no line can have (from a file) gives no flow to convert: named with
        // its limit.
        bool physical = true;
        std::string message;
        // A physical-limit violation is reported with its own message; any other exception gets
        // the generic error.
        c->CheckPhysicalLimits(physical, message);
        if (!physical) {
            MessageDlg(message, mtConfirmation, {mbOK}, mbOK);
            return;
        }
        MessageDlg(Translate("ProcessEditFlowValueExit - failed to set value"), mtError, {mbOK},
                   mbOK);
        return;
    }
}

// ---- Clear buttons ----

void TFormMain::SetClearEditButtonsVisible() {
    // The setting is read on each call and applied to every edit of every panel.
    const bool show = Settings->ShowClearEditButtons;
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        for (const TInputField& field : InputFields()) {
            const TEnumAttributes attribute = field.Attribute;
            QLineEdit* edit = InputEdit(Kind, attribute);
            if (edit == nullptr) {
                continue;
            }
            ShowClearEditButton(edit, show);
            QAction* button = GetEditClearButton(edit);
            // The button widget that shows the action: named and read by its field.
            for (QToolButton* widget : edit->findChildren<QToolButton*>()) {
                // A tool button is renamed when it shows the clear action or has no accessible
                // name yet. It gets the field's clear-button control name and a "Clear" label
                // followed by the edit's name.
                if (widget->defaultAction() == button || widget->accessibleName().isEmpty()) {
                    widget->setObjectName(qmk::ui::panels::ControlName(
                        Kind, InputFieldControls(attribute)->ClearButton));
                    widget->setAccessibleName(Translate("Clear").c_str() + QStringLiteral(" ") +
                                              edit->accessibleName());
                }
            }
            // With no action, or one already connected, there is nothing more to bind.
            if (button == nullptr || button->property(ClearHandlerBoundProperty).toBool()) {
                continue;
            }
            button->setProperty(ClearHandlerBoundProperty, true);
            // A field whose ClearButton flag is false (the velocity) has its action bound to the
            // flow-rate calculator instead of ProcessClearEditButton.
            if (!field.ClearButton) {
                // The velocity's button belongs to the flow-rate calculator.
                connect(button, &QAction::triggered, this,
                        [this, Kind] { ClearFlowCalculatorVelocity(Kind); });
                continue;
            }
            // Kind and attribute are captured by value, so each handler clears exactly its own
            // panel's field.
            connect(button, &QAction::triggered, this, [this, button, Kind, attribute] {
                ProcessClearEditButton(button, Kind, attribute);
            });
        }
    }
}

void TFormMain::ProcessClearEditButton(QObject* Button, TEnumCalculations Kind,
                                       TEnumAttributes Attribute) {
    TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    c->ClearInput(Attribute);
    // For pressure, the snapshot is reset to the cleared value after density is recomputed. A
    // following exit then rolls back to the cleared value, not to what the edit held before.
    if (Attribute == AttributePressure) {
        RecomputeCompressibilityAndDensity(Kind);
        pressureOnEnter_[Kind] = c->Pressure_bar_g;
        pressureEntered_[Kind] = true;
    }
    FocusAndClearEditOfButton(Button);
}

void TFormMain::FocusAndClearEditOfButton(QObject* Button) {
    // Focus comes first. On the pressure edit, the focus-in filter then records the pressure
    // again, which by now is the cleared one.
    FocusClearEditButtonEdit(Button);
    ClearClearEditButtonEdit(Button);
}

void TFormMain::RecomputeCompressibilityAndDensity(TEnumCalculations Kind) {
    TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    std::string message;
    bool zSuccess = true;
    bool densitySuccess = true;
    // Errors come back through the message and two flags, and are shown before the fields are
    // repopulated.
    c->SetCompressibilityAndDensityAtStartOfPipeAsNeeded(message, zSuccess, densitySuccess);
    ShowCompressibilityAndDensityCalcErrorsAsNeeded(Kind, zSuccess, message, densitySuccess);
    PopulateFormDensityValueAndUnit(Kind, CalculationModeEdit, true);
    // The Z factor field is refreshed only for the CNGA model, while density is refreshed for
    // every model.
    if (c->ZCompressibilityModel == CNGAModel) {
        PopulateFormZCompressibilityFactor(Kind, CalculationModeEdit, true);
    }
}
