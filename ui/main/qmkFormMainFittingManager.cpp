// The panels' Fittings buttons: the fitting manager opened on the active calculation, and what
// the main window does with what it hands back.
#include "ui/main/qmkFormMain.h"

#include <QWidget>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "ui/windows/qmkFormFittingManager.h"

void TFormMain::ButtonPipeFittingsClick() {
    ShowPipeFittings();
}

void TFormMain::ShowPipeFittings() {
    FocusButtonToTakeFocus();
    const TEnumCalculations kind = GetActiveCalculation();
    TCalculation* calculation = Calculations[kind];
    if (calculation == nullptr || FormFittingManager == nullptr) {
        return;
    }
    FormFittingManager->OpenForm(*calculation, TFormFittingManager::ScreenFittingManager);
    ManagerHandBack().PipeOnMainFormModified = FormFittingManager->gPipeOnMainFormModified;
    if (!FormFittingManager->gFittingsSaved) {
        return;
    }
    PopulateFormPipeFittings(kind);
    FlashPipeFittingsLabelAsNeeded();
    calculation->MarkChanged();
}
