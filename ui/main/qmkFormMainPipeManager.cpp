// The panels' Pipe and Diam. buttons: the pipe manager on the active calculation, and what the
// panel shows after it handed a material or a size back.
#include "ui/main/qmkFormMain.h"

#include <QLineEdit>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "ui/windows/qmkButtonToTakeFocus.h"
#include "ui/windows/qmkFormPipeManager.h"

namespace {

bool IsEditEmpty(const QLineEdit* Edit) {
    return Edit != nullptr && Edit->text().isEmpty();
}

} // namespace

void TFormMain::ButtonMaterialClick() {
    ShowPipeManagerMaterials();
}

void TFormMain::ButtonInternalDiameterClick() {
    ShowPipeManagerDiameters();
}

void TFormMain::FocusButtonToTakeFocus() {
    if (buttonToTakeFocus_ == nullptr) {
        buttonToTakeFocus_ = CreateButtonToTakeFocus(this);
        buttonToTakeFocus_->setFocusPolicy(Qt::ClickFocus); // never a stop of the Tab chain
        buttonToTakeFocus_->show();
    }
    buttonToTakeFocus_->setFocus(Qt::OtherFocusReason);
}

// Opens the pipe manager on the active calculation; false when it handed nothing back.
bool TFormMain::OpenPipeManager(TPipeManagerScreen Screen) {
    if (FormPipeManager == nullptr) {
        return false;
    }
    TCalculation& calculation = *Calculations[GetActiveCalculation()];
    FormPipeManager->OpenForm(calculation, Screen);
    ManagerHandBack().MaterialChosen = FormPipeManager->gMaterialChosen;
    ManagerHandBack().PipeChosen = FormPipeManager->gPipeChosen;
    return FormPipeManager->gSaved;
}

void TFormMain::ShowPipeManagerMaterials() {
    const TEnumCalculations kind = GetActiveCalculation();
    if (!OpenPipeManager(ScreenMaterialDatabase)) {
        return;
    }
    const bool roughnessWasEmpty = IsEditEmpty(InputEdit(kind, AttributeInternalRoughness));
    PopulateFormMaterialAndPipeSize(kind, CalculationModeEdit);
    PopulateFormInternalRoughnessValue(kind, CalculationModeEdit, true);
    PopulateFormInternalDiameterValue(kind, CalculationModeEdit, true);
    HighlightInputInternalRoughness(roughnessWasEmpty);
    HighlightInputInternalDiameter(false);
    FocusButtonToTakeFocus();
    Calculations[kind]->MarkChanged();
}

void TFormMain::ShowPipeManagerDiameters() {
    FocusButtonToTakeFocus();
    const TEnumCalculations kind = GetActiveCalculation();
    if (!OpenPipeManager(ScreenPipeDiameterData)) {
        return;
    }
    const bool diameterWasEmpty = IsEditEmpty(InputEdit(kind, AttributeInternalDiameter));
    if (ManagerHandBack().MaterialChosen) {
        PopulateFormMaterialAndPipeSize(kind, CalculationModeEdit);
        PopulateFormInternalRoughnessValue(kind, CalculationModeEdit, true);
        HighlightInputInternalRoughness(false);
    }
    PopulateFormInternalDiameterValue(kind, CalculationModeEdit, true);
    HighlightInputInternalDiameter(diameterWasEmpty);
    Calculations[kind]->MarkChanged();
}
