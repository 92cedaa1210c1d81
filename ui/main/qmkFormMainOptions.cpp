// The gas options window's openers (the panels' Options buttons and the results toolbars'
// options buttons) and what the main window does after the window saved.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "platform/qmkDialogs.h"
#include "ui/windows/qmkFormOptions.h"

#include <QLineEdit>

#include <cmath>

namespace {

constexpr double DensityTolerance = 1e-10;

std::string MassAndStandardFlows(const TCalculation& c) {
    return c.GetFlowRateValueForAFlowRateTypeAndUnit(CalculationModeEdit, MassFlow, c.MassFlowUnit,
                                                     true) +
           "\r" +
           c.GetFlowRateValueForAFlowRateTypeAndUnit(CalculationModeEdit, GasFlow, c.GasFlowUnit,
                                                     true);
}

} // namespace

void TFormMain::ButtonOptionsClick() {
    ShowOptions();
}

void TFormMain::ProcessResultsOptions(TEnumCalculations Kind) {
    ShowOptionsFromResults(CalculationPanel(Kind).ResultsOptionsButton, Kind);
}

void TFormMain::ShowOptions() {
    FocusButtonToTakeFocus();
    const TEnumCalculations kind = GetActiveCalculation();
    TCalculation* c = Calculations[kind];
    if (FormOptions == nullptr || c == nullptr) {
        return;
    }
    FormOptions->OpenForm(*c);
    if (FormOptions->gSaved) {
        FormOptionsCallbackDone(this);
        c->MarkChanged();
    }
}

void TFormMain::ShowOptionsFromResults(QObject*, TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount || FormOptions == nullptr || Calculations[Kind] == nullptr) {
        return;
    }
    // The callbacks act on the active calculation: the toolbar's panel is that one.
    if (GetActiveCalculation() != Kind) {
        SelectCalculation(Kind, false, false);
    }
    FormOptions->OpenForm(*Calculations[Kind]);
    if (FormOptions->gSaved) {
        Calculations[Kind]->MarkChanged();
        FormOptionsResultsCallbackDone(this);
    }
}

void TFormMain::FormOptionsCallbackDone(QObject*) {
    const TEnumCalculations kind = GetActiveCalculation();
    TCalculation* c = Calculations[kind];
    if (FormOptions == nullptr || c == nullptr) {
        return;
    }
    bool populatePressure = true;
    if (FormOptions->gAtmosphericPressureChanged) {
        // The pressure typed is read again with the new atmospheric pressure.
        ProcessEditPressureExit(kind, GetPressureValueEdit(kind), populatePressure);
        if (c->PressureUnit == unt_Bar_A) {
            populatePressure = false;
            c->Pressure_bar_g = GetPressureEditValue(kind);
        }
    }
    const double densityBefore = c->EntryDensity_kgs_m3;
    std::string message;
    bool zSuccess = true;
    bool densitySuccess = true;
    c->SetCompressibilityAndDensityAtStartOfPipeAsNeeded(message, zSuccess, densitySuccess);
    ShowCompressibilityAndDensityCalcErrorsAsNeeded(kind, zSuccess, message, densitySuccess);
    PopulateFormFluidProperties(kind, CalculationModeEdit, populatePressure);

    if (FormOptions->gZCompressibilityFactorChanged) {
        HighlightInputPressureValue();
        FlashInputDensity();
        FlashInputZCompressibility();
        QLineEdit* flowEdit = CalculationPanel(kind).FlowEdit;
        if (c->FlowRateType == VolumeFlow && c->Pressure_bar_g != 0 && flowEdit != nullptr &&
            !GetFlowValueEditText(kind).empty()) {
            HighlightInputFlowValue(kind, true);
            const std::string before = MassAndStandardFlows(*c);
            ProcessEditFlowValueExit(kind, flowEdit);
            const std::string after = MassAndStandardFlows(*c);
            const std::string volume = c->GetFlowRateValue(CalculationModeEdit, true);
            MessageDlg(
                Translate("Previously Gas Compressibility Factor Z") + " " + "=" + " " +
                    RemoveTrailingZeros(
                        c->GetZCompressibilityFactorPreviouslyString(CalculationModeEdit)) +
                    "\r\r" + volume + " " + Translate("of actual compressed flow was") + ":" +
                    "\r" + before + "\r\r" +
                    Translate("Gas Compressibility Factor has been changed to Z") + " " + "=" +
                    " " +
                    RemoveTrailingZeros(c->GetZCompressibilityFactorString(CalculationModeEdit)) +
                    "\r\r" +
                    Translate("The density at the start of the pipe has been recalculated") + "." +
                    "\r\r" + volume + " " + Translate("of actual compressed flow is now") + ":" +
                    "\r" + after,
                mtConfirmation, {mbOK}, mbOK);
            HighlightInputFlowValue(kind, false);
        }
    }
    if (FormOptions->gMethodOfCalculationChanged) {
        FlashInputEquation();
    }
    if (std::fabs(c->EntryDensity_kgs_m3 - densityBefore) > DensityTolerance) {
        FlashInputDensity();
    }
}

void TFormMain::FormOptionsResultsCallbackDone(QObject* Sender) {
    FormOptionsCallbackDone(Sender);
    const TEnumCalculations kind = GetActiveCalculation();
    // The calculate command's own path: the solve, the sonic check with the search for the
    // largest flow below it, the validation, and the results shown. Results that no longer
    // match the options are never left on screen.
    if (ProcessCalculationClickOrTap__CalculateValidateAndDisplayResultsAsNeededProc()) {
        PopulateFormCalculationInputs(kind, true);
        PopulateFormCalculationResults(kind);
    } else {
        ShowHideResults(kind, false, true);
    }
}
