// The pipe manager: the size grid and the material selectors over the store, choosing a
// material, transferring a size into the editor, the editor fields and their validation, and
// what the window hands back.
#include "ui/windows/qmkFormPipeManager.h"

#include <algorithm>
#include <cctype>

#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkDialogs.h"
#include "ui/windows/qmkFormPipeManagerModels.h"
#include "ui/windows/qmkStoredTextEntry.h"
#include "ui/windows/qmkWindowLook.h"

using namespace qmk::ui::pipes;

namespace {

QString Text(const std::string& Text) {
    return QString::fromStdString(Text);
}

std::string Trimmed(const QLineEdit* Edit) {
    return Edit->text().trimmed().toStdString();
}

// Each byte goes through unsigned char before std::tolower, because passing a negative char is
// undefined behaviour. Only single bytes are lowered, so multibyte text compares byte for byte and
// is not case-folded.
std::string Lower(std::string Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return Text;
}

// The sentence is translated first and the full stop is added after it, so callers pass sentences
// without closing punctuation.
void Inform(const std::string& Sentence) {
    MessageDlg(Translate(Sentence) + ".", mtInformation, {mbOK}, mbOK, IgnoreDialogResult);
}

// QLineEdit::setText clears the edit's modified flag. ReadEditValue and the Commit methods rely on
// that to tell a displayed value from a typed one.
void ShowValue(QLineEdit* Edit, TUnit Unit, double Value_m) {
    Edit->setText(Text(FormatFixedDecimals(6, ConvertValue(unt_m, Unit, Value_m))));
}

// The value in m that Edit stands for: its number in Unit when the user changed its text, else
// Held_m, the value it shows rounded (an empty edit stands for none). False when there is none.
bool ReadEditValue(const QLineEdit* Edit, TUnit Unit, double Held_m, double& Value_m) {
    // Emptiness is checked before the modified flag, so an edit the user cleared reads as no value
    // even though it counts as modified.
    if (Edit->text().trimmed().isEmpty()) {
        return false;
    }
    // An unmodified edit gives back the held value at full precision rather than its rounded text.
    // Saving without retyping therefore keeps the stored value exactly.
    if (!Edit->isModified()) {
        Value_m = Held_m;
        return true;
    }
    bool ok = false;
    // If parsing fails, Value_m is left as it was and false is returned.
    const double value = GetEditFloatValue(Edit, ok, false, false);
    if (ok) {
        Value_m = ConvertValue(Unit, unt_m, value);
    }
    return ok;
}

} // namespace

// ---- Loading sizes ------------------------------------------------------------------------------

void TFormPipeManager::LoadPipeDiameterSetFromText(const std::string& Filename, bool& Loaded) {
    // Loaded reports only whether the database accepted the file; each caller decides for itself
    // whether to warn.
    Loaded = Database().LoadPipeDiameterSetFromText(Filename);
}

// The selectors are filled before ProcessMaterialSelection runs, because that method reads the
// selector's current row. Setting the size id to 1 first makes the reload start at the top of the
// grid.
void TFormPipeManager::ReloadAllMaterials() {
    LoadAllMaterials();
    Database().CurrentPipeSizeId = 1;
    PopulateMaterialSelectorComboBox();
    ProcessMaterialSelection(true);
}

// ---- The size grid ------------------------------------------------------------------------------

void TFormPipeManager::PopulateStringGridPipeDiameterData() {
    // The three grid units are read from their combos before the refresh, so the model is rebuilt
    // in the units now shown.
    gridRoughnessUnit_ = GetComboBoxUnitValue(comboGridRoughnessUnit_, UnitOfRoughness);
    gridNominalSizeUnit_ = GetComboBoxUnitValue(comboGridNominalSizeUnit_, UnitOfNominalSize);
    gridDiameterUnit_ = GetComboBoxUnitValue(comboGridDiameterUnit_, UnitOfDiameter);
    {
        // Selection signals are blocked while the model resets. Otherwise SizeGridSelectionChanged
        // would fire mid-reset and overwrite CurrentPipeSizeId before it is clamped below.
        const QSignalBlocker blocker(gridSizes_->selectionModel());
        sizeModel_->Refresh(gridRoughnessUnit_, gridNominalSizeUnit_, gridDiameterUnit_);
    }
    // The stored id is clamped to the rows that exist. For example, 0 with 8 rows becomes 1, and
    // 12 with 8 rows becomes 8. With no rows, any id becomes 0 and nothing is selected.
    const int count = PipeDiameterSet().PipeCount();
    int& id = Database().CurrentPipeSizeId;
    if (id == 0 && count > 0) {
        id = 1;
    }
    if (id > count) {
        id = count;
    }
    if (id > 0) {
        // Size ids are 1-based and grid rows are 0-based, so id 3 is row 2.
        const QModelIndex index = sizeModel_->index(id - 1, 0);
        // This selection is made by the code, and the id is already correct. Blocking stops the
        // handler from running again.
        const QSignalBlocker blocker(gridSizes_->selectionModel());
        gridSizes_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
        gridSizes_->scrollTo(index);
    }
    RefreshButtonStates();
}

// Returns 0 when the grid has no current index, which callers treat as no size.
int TFormPipeManager::SelectedSizeId() const {
    const QModelIndex current = gridSizes_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// The range check comes first, so an id of 0 or past the end is answered false without asking the
// set for its file type.
bool TFormPipeManager::IsUserSize(int Id) const {
    return Id >= 1 && Id <= PipeDiameterSet().PipeCount() &&
           PipeDiameterSet().GetPipeDiameterFileType(Id) == PipeFileUser;
}

// When the selection is cleared (id 0), the previously stored size id is kept.
void TFormPipeManager::SizeGridSelectionChanged() {
    const int id = SelectedSizeId();
    if (id > 0) {
        Database().CurrentPipeSizeId = id;
    }
    RefreshButtonStates();
}

// ---- Materials ----------------------------------------------------------------------------------

void TFormPipeManager::SelectMaterialInSelectors(int MaterialIndex) {
    // Material indices are 1-based and combo rows are 0-based. Both selectors are set to the same
    // row, so the size screen and the panel always agree.
    for (QComboBox* box : {comboMaterial_, comboPanelMaterial_}) {
        SetComboBoxItemIndexSilently(box, MaterialIndex - 1);
    }
}

void TFormPipeManager::PopulateMaterialSelectorComboBox() {
    const TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    {
        // Both combos are blocked while the model refreshes, so the reset does not start a
        // material change through their signals.
        const QSignalBlocker a(comboMaterial_);
        const QSignalBlocker b(comboPanelMaterial_);
        materialModel_->Refresh();
    }
    // With no material chosen yet, the database defaults are matched against name and schedule
    // lower-cased. For example, "Steel" and "SCH 40" match a record holding "steel" and "sch 40".
    if (gCurrentMaterialIndex == 0) {
        const std::string material = Lower(Database().DefaultMaterial());
        const std::string schedule = Lower(Database().DefaultSchedule());
        for (int i = 1; i <= set.MaterialCount(); ++i) {
            if (Lower(set.GetPipeMaterialNameString(i)) == material &&
                Lower(set.GetPipeMaterialScheduleString(i)) == schedule) {
                gCurrentMaterialIndex = i;
                break;
            }
        }
    }
    // If nothing matched, the first material is used. Its sizes are loaded here because this
    // method otherwise never loads a size file. Returning early skips the plain selector update
    // below.
    if (gCurrentMaterialIndex == 0 && set.MaterialCount() > 0) {
        gCurrentMaterialIndex = 1;
        SelectMaterialInSelectors(1);
        bool loaded = false;
        LoadPipeDiameterSetFromText(set.GetPipeMaterialFilenameString(1), loaded);
        if (loaded) {
            PopulateStringGridPipeDiameterData();
        } else {
            WarnFailedToLoadPipeDiameterData();
        }
        return;
    }
    SelectMaterialInSelectors(gCurrentMaterialIndex);
}

void TFormPipeManager::ProcessMaterialSelection(bool Flash) {
    // Each screen owns one selector, so the index is read from the one the user can see.
    const QComboBox* selector =
        gCurrentScreen == ScreenPipeDiameterData ? comboMaterial_ : comboPanelMaterial_;
    const int index = selector->currentIndex() + 1;
    const TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    // An empty selector gives row -1, which becomes index 0, so the method returns without
    // changing anything.
    if (index < 1 || index > set.MaterialCount()) {
        return;
    }
    gCurrentMaterialIndex = index;
    SelectMaterialInSelectors(index);
    workingPipe_->Material = set.GetPipeMaterialNameString(index);
    workingPipe_->ScheduleClass = set.GetPipeMaterialScheduleString(index);
    workingPipe_->InnerRoughness_m = set.GetPipeMaterialInternalRoughness(index);
    // The material handed back carries its own file (the size area's transfer does the same).
    workingPipe_->PipeDataFilename = set.GetPipeMaterialFilenameString(index);
    bool loaded = false;
    LoadPipeDiameterSetFromText(set.GetPipeMaterialFilenameString(index), loaded);
    // Even after a failed load, the grid is rebuilt so that it and the clamped size id match
    // whatever set the database now holds.
    if (!loaded) {
        WarnFailedToLoadPipeDiameterData();
        PopulateStringGridPipeDiameterData();
        return;
    }
    if (gCurrentScreen == ScreenPipeDiameterData) {
        // This gives 1 when the new set has any sizes and 0 when it has none, so the grid starts
        // at its first row.
        Database().CurrentPipeSizeId = std::min(1, PipeDiameterSet().PipeCount());
        PopulateStringGridPipeDiameterData();
        if (Flash) {
            const TCalculationColourScheme& scheme = ColourScheme();
            FlashBackground(layoutSizeArea_, scheme[ColourEntrySecondFlash],
                            scheme[ColourEntryBackground]);
        }
    } else {
        // Off the size screen the stored size id is not reset; the grid rebuild only clamps it to
        // the new set.
        PopulateStringGridPipeDiameterData();
        ShowWorkingPipeInPanel();
        if (Flash) {
            FlashFrame(editPanelRoughness_);
        }
    }
}

void TFormPipeManager::ShowWorkingPipeInPanel() {
    editPanelName_->setText(Text(workingPipe_->Material));
    editPanelSchedule_->setText(Text(workingPipe_->ScheduleClass));
    // The panel shares editorRoughnessUnit_ with the editor, so both roughness edits show the same
    // unit.
    ShowValue(editPanelRoughness_, editorRoughnessUnit_, workingPipe_->InnerRoughness_m);
}

// Whether a material record of that kind (user or standard) has the name and schedule, both
// compared lower-cased.
bool TFormPipeManager::IsMaterialDefined(const std::string& Material, const std::string& Schedule,
                                         bool User) const {
    const TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    const std::string material = Lower(Material);
    const std::string schedule = Lower(Schedule);
    // This is a linear scan that returns at the first match. Whether a record is a user record is
    // judged from its file name through IsUserMaterial.
    for (int i = 1; i <= set.MaterialCount(); ++i) {
        if (Lower(set.GetPipeMaterialNameString(i)) == material &&
            Lower(set.GetPipeMaterialScheduleString(i)) == schedule &&
            TPipeNominalSizeSet::IsUserMaterial(set.GetPipeMaterialFilenameString(i)) == User) {
            return true;
        }
    }
    return false;
}

bool TFormPipeManager::IsStandardMaterialDefined(const std::string& Material,
                                                 const std::string& Schedule) const {
    return IsMaterialDefined(Material, Schedule, false);
}

bool TFormPipeManager::IsUserMaterialDefined(const std::string& Material,
                                             const std::string& Schedule) const {
    return IsMaterialDefined(Material, Schedule, true);
}

// ---- Transfer -----------------------------------------------------------------------------------

void TFormPipeManager::ButtonTransferPipeClick() {
    TransferPipeSize(SelectedSizeId(), false);
}

void TFormPipeManager::TransferPipeSize(int Id, bool Flash) {
    // Ids outside 1..PipeCount, including the 0 that SelectedSizeId gives with no selection, are
    // ignored.
    if (Id <= 0 || Id > PipeDiameterSet().PipeCount()) {
        return;
    }
    gPipeChosen = true;
    // gMaterialChosen is only ever raised here, and only when the working material or schedule
    // differs exactly (case-sensitive) from the main form's pipe. It is never cleared here.
    if (gPipeOnMainForm != nullptr &&
        (workingPipe_->Material != gPipeOnMainForm->Pipe.Material ||
         workingPipe_->ScheduleClass != gPipeOnMainForm->Pipe.ScheduleClass)) {
        gMaterialChosen = true;
    }
    Database().CurrentPipeSizeId = Id;
    // The copy comes before ShowWorkingPipeInEditor because the editor is filled from
    // workingPipe_.
    workingPipe_->CopyWithoutComponents(PipeDiameterSet().GetPipeDiameterData(Id));
    ShowWorkingPipeInEditor();
    const TCalculationColourScheme& scheme = ColourScheme();
    FlashBackground(layoutEditor_, scheme[ColourEntryFlash], scheme[ColourEntryHeader]);
    FlashFrame(gridEditor_);
    // The editor and the grid always flash. Flash only adds a flash on the transfer button.
    if (Flash) {
        FlashFrame(buttonTransferPipe_);
    }
}

// ---- Editor -------------------------------------------------------------------------------------

void TFormPipeManager::ShowWorkingPipeInEditor() {
    // Every edit is set through setText or ShowValue. This leaves them all unmodified, so a later
    // commit or validation uses the stored values and not their rounded text.
    editName_->setText(Text(workingPipe_->Material));
    editSchedule_->setText(Text(workingPipe_->ScheduleClass));
    ShowValue(editRoughness_, editorRoughnessUnit_, workingPipe_->InnerRoughness_m);
    ShowValue(editDiameter_, editorDiameterUnit_, workingPipe_->InnerDiameter_m);
    PopulateNominalSizeList();
    ShowWorkingPipeInPanel();
}

// The nominal sizes of the nominal-size file in the editor's unit, WorkingPipe's selected.
void TFormPipeManager::PopulateNominalSizeList() {
    const TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    // Blocking stops clear, addItems and setCurrentIndex from calling NominalSizeChosen while the
    // list is rebuilt.
    const QSignalBlocker blocker(comboNominalSize_);
    comboNominalSize_->clear();
    int selected = -1;
    QStringList items;
    // Record i goes to row i-1. NominalSizeChosen and NominalSizeUnitChanged both depend on this
    // mapping.
    for (int i = 1; i <= set.LastDefaultPipeIndex(); ++i) {
        const TPipeNominalSizeData record = set.getPipeNominalSizeData(i);
        items << Text(editorNominalSizeUnit_ == unt_inch ? record.NominalDiameterImperialString
                                                         : record.NominalDiameterMetricString);
        // Records are matched on exact equality of the metric value, and the first match wins.
        // With no match, selected stays -1 and the combo shows no item.
        if (selected < 0 && record.NominalDiameterMetric == workingPipe_->NominalDiameterMetric) {
            selected = i - 1;
        }
    }
    comboNominalSize_->addItems(items);
    comboNominalSize_->setCurrentIndex(selected);
    rememberedNominalSizeItem_ = selected;
}

void TFormPipeManager::NominalSizeChosen(int Item) {
    const TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    // Item is a combo row; rows outside the default records are ignored.
    if (Item < 0 || Item >= set.LastDefaultPipeIndex()) {
        return;
    }
    const TPipeNominalSizeData record = set.getPipeNominalSizeData(Item + 1);
    workingPipe_->NominalDiameterMetric = record.NominalDiameterMetric;
    workingPipe_->NominalDiameterMetricString = record.NominalDiameterMetricString;
    workingPipe_->NominalDiameterImperialString = record.NominalDiameterImperialString;
    rememberedNominalSizeItem_ = Item;
    gPipeChosen = true;
}

// An edit's text becomes the stored value only when the user changed it: the value shown,
// rounded to the edit's decimals in its unit, is not one the user entered.
void TFormPipeManager::CommitRoughnessEdit(QLineEdit* Edit) {
    // Text that does not parse leaves the stored roughness unchanged and shows no message.
    if (!Edit->isModified() || Edit->text().trimmed().isEmpty()) {
        return;
    }
    bool ok = false;
    // The number is read in editorRoughnessUnit_. The unit-change handlers therefore call this
    // before switching units.
    const double value = GetEditFloatValue(Edit, ok, true, false);
    if (ok) {
        workingPipe_->InnerRoughness_m = ConvertValue(editorRoughnessUnit_, unt_m, value);
    }
}

void TFormPipeManager::CommitDiameterEdit() {
    if (!editDiameter_->isModified() || editDiameter_->text().trimmed().isEmpty()) {
        return;
    }
    bool ok = false;
    const double value = GetEditFloatValue(editDiameter_, ok, true, false);
    if (ok) {
        workingPipe_->InnerDiameter_m = ConvertValue(editorDiameterUnit_, unt_m, value);
        gPipeChosen = true;
    }
}

void TFormPipeManager::ClearEditField(QLineEdit* Edit) {
    // The editor and panel edits for the same field clear the same working value. Only the editor
    // has a diameter edit, and any other edit is ignored.
    if (Edit == editName_ || Edit == editPanelName_) {
        workingPipe_->Material.clear();
    } else if (Edit == editSchedule_ || Edit == editPanelSchedule_) {
        workingPipe_->ScheduleClass.clear();
    } else if (Edit == editRoughness_ || Edit == editPanelRoughness_) {
        workingPipe_->InnerRoughness_m = 0;
    } else if (Edit == editDiameter_) {
        workingPipe_->InnerDiameter_m = 0;
    }
}

// ---- Unit changes -------------------------------------------------------------------------------

void TFormPipeManager::RoughnessUnitChanged(QComboBox* Box) {
    QLineEdit* edit = Box == comboPanelRoughnessUnit_ ? editPanelRoughness_ : editRoughness_;
    // The commit must come before the unit is read from the box. Otherwise the typed number would
    // be converted from the new unit. For example, 0.05 typed in mm and then switched to m is
    // stored as 0.00005 m before the edits are redrawn in m.
    CommitRoughnessEdit(edit);
    editorRoughnessUnit_ = GetComboBoxUnitValue(Box, UnitOfRoughness);
    // The other roughness box follows, so that both edits read in one unit.
    SetComboBoxUnitValue(Box == comboPanelRoughnessUnit_ ? comboEditorRoughnessUnit_
                                                         : comboPanelRoughnessUnit_,
                         UnitOfRoughness, editorRoughnessUnit_, true);
    // Only non-empty edits are redrawn, so a field the user cleared stays empty instead of being
    // refilled.
    for (QLineEdit* shown : {editRoughness_, editPanelRoughness_}) {
        if (!shown->text().trimmed().isEmpty()) {
            ShowValue(shown, editorRoughnessUnit_, workingPipe_->InnerRoughness_m);
        }
    }
}

void TFormPipeManager::DiameterUnitChanged() {
    // The same order is kept as for roughness: the typed diameter is committed in the old unit,
    // then the edit is redrawn in the new one.
    CommitDiameterEdit();
    editorDiameterUnit_ = GetComboBoxUnitValue(comboEditorDiameterUnit_, UnitOfDiameter);
    if (!editDiameter_->text().trimmed().isEmpty()) {
        ShowValue(editDiameter_, editorDiameterUnit_, workingPipe_->InnerDiameter_m);
    }
}

void TFormPipeManager::NominalSizeUnitChanged() {
    // The labels are replaced in place rather than rebuilt, so the chosen row survives. It is set
    // again under the blocker so NominalSizeChosen does not run.
    const int item = comboNominalSize_->currentIndex();
    editorNominalSizeUnit_ = GetComboBoxUnitValue(comboEditorNominalSizeUnit_, UnitOfNominalSize);
    const QSignalBlocker blocker(comboNominalSize_);
    const TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    for (int i = 0; i < comboNominalSize_->count(); ++i) {
        const TPipeNominalSizeData record = set.getPipeNominalSizeData(i + 1);
        comboNominalSize_->setItemText(i, Text(editorNominalSizeUnit_ == unt_inch
                                                   ? record.NominalDiameterImperialString
                                                   : record.NominalDiameterMetricString));
    }
    comboNominalSize_->setCurrentIndex(item);
}

// PopulateStringGridPipeDiameterData reads all three grid units itself, so one call covers any of
// the three combos.
void TFormPipeManager::GridUnitChanged() {
    PopulateStringGridPipeDiameterData();
}

// ---- Validation ---------------------------------------------------------------------------------

void TFormPipeManager::ValidateAndUpdateMaterialPropertiesAsNeeded(bool& Valid) {
    // Valid is cleared first so that every early return reports failure.
    Valid = false;
    // The edits are chosen by screen: the size screen checks the editor's fields and other screens
    // check the panel's.
    const bool editor = gCurrentScreen == ScreenPipeDiameterData;
    QLineEdit* nameEdit = editor ? editName_ : editPanelName_;
    QLineEdit* scheduleEdit = editor ? editSchedule_ : editPanelSchedule_;
    QLineEdit* roughnessEdit = editor ? editRoughness_ : editPanelRoughness_;
    QComboBox* roughnessUnit = editor ? comboEditorRoughnessUnit_ : comboPanelRoughnessUnit_;
    const std::string name = Trimmed(nameEdit);
    if (name.empty()) {
        Inform("Please enter a valid material name");
        return;
    }
    // A name or schedule its pipe files could not give back is refused with what it holds.
    if (qmk::ui::RefuseEnteredDatabaseText(nameEdit->text().trimmed(),
                                           Translate("The material name")) ||
        qmk::ui::RefuseEnteredDatabaseText(scheduleEdit->text().trimmed(),
                                           Translate("The schedule"))) {
        return;
    }
    double roughness_m = 0;
    const bool ok =
        ReadEditValue(roughnessEdit, GetComboBoxUnitValue(roughnessUnit, UnitOfRoughness),
                      workingPipe_->InnerRoughness_m, roughness_m);
    // The test !(roughness_m > 0) rejects zero, negatives and NaN alike.
    if (!ok || !(roughness_m > 0)) {
        Inform("Please enter a valid internal roughness");
        return;
    }
    // workingPipe_ is written only after all checks pass, so a failed validation leaves it
    // untouched. The schedule may be empty.
    workingPipe_->Material = name;
    workingPipe_->ScheduleClass = Trimmed(scheduleEdit);
    workingPipe_->InnerRoughness_m = roughness_m;
    Valid = true;
}

void TFormPipeManager::ValidateAndUpdatePipePropertiesAsNeeded(bool& Valid) {
    Valid = false;
    const int item = comboNominalSize_->currentIndex();
    const TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    // Row -1, meaning no nominal size is selected, fails here.
    if (item < 0 || item >= set.LastDefaultPipeIndex()) {
        Inform("The pipe nominal size is invalid");
        return;
    }
    double diameter_m = 0;
    const bool ok = ReadEditValue(editDiameter_, editorDiameterUnit_, workingPipe_->InnerDiameter_m,
                                  diameter_m);
    if (!ok || !(diameter_m > 0)) {
        Inform("Please enter a valid internal diameter");
        return;
    }
    workingPipe_->InnerDiameter_m = diameter_m;
    // The nominal fields are taken again from the selected row, so they match the combo even if
    // NominalSizeChosen never ran.
    const TPipeNominalSizeData record = set.getPipeNominalSizeData(item + 1);
    workingPipe_->NominalDiameterMetric = record.NominalDiameterMetric;
    workingPipe_->NominalDiameterImperialString = record.NominalDiameterImperialString;
    workingPipe_->NominalDiameterMetricString = record.NominalDiameterMetricString;
    Valid = true;
}

void TFormPipeManager::ValidatePropertiesAsNeeded(bool& Valid) {
    // Pipe checks run only on the size screen, and only after the material checks pass. A material
    // failure leaves Valid false.
    ValidateAndUpdateMaterialPropertiesAsNeeded(Valid);
    if (Valid && gCurrentScreen == ScreenPipeDiameterData) {
        ValidateAndUpdatePipePropertiesAsNeeded(Valid);
    }
}

// ---- Hand-back ----------------------------------------------------------------------------------

void TFormPipeManager::WarnFailedToLoadPipeDiameterData() {
    MessageDlg(Translate("Failed to load pipe diameter data") + ".", mtWarning, {mbOK}, mbOK,
               IgnoreDialogResult);
}

// The pipe that takes the hand-back; nullptr, with the developer's warning, without one.
TPipe* TFormPipeManager::HandBackPipe(const char* Operation) const {
    if (gPipeOnMainForm == nullptr) {
        MessageDlg(std::string(Operation) + ": gPipeOnMainForm is nil.", mtWarning, {mbOK}, mbOK,
                   IgnoreDialogResult);
        return nullptr;
    }
    return &gPipeOnMainForm->Pipe;
}

void TFormPipeManager::UseWorkingMaterial() {
    // The material's file travels with it, so the main form's pipe names the file its material
    // came from.
    if (TPipe* pipe = HandBackPipe("UseWorkingMaterial")) {
        pipe->Material = workingPipe_->Material;
        pipe->ScheduleClass = workingPipe_->ScheduleClass;
        pipe->InnerRoughness_m = workingPipe_->InnerRoughness_m;
        pipe->PipeDataFilename = workingPipe_->PipeDataFilename;
    }
}

void TFormPipeManager::UseWorkingPipeSize() {
    if (TPipe* pipe = HandBackPipe("UseWorkingPipeSize")) {
        pipe->NominalDiameterMetric = workingPipe_->NominalDiameterMetric;
        pipe->NominalDiameterImperialString = workingPipe_->NominalDiameterImperialString;
        pipe->NominalDiameterMetricString = workingPipe_->NominalDiameterMetricString;
        pipe->InnerDiameter_m = workingPipe_->InnerDiameter_m;
        // The size hand-back also sets the file. On the size screen UseWorkingMaterial runs first,
        // and both calls copy the same file name.
        pipe->PipeDataFilename = workingPipe_->PipeDataFilename;
    }
}

// The editor's save button and the panel's "Save", by screen.
void TFormPipeManager::ButtonPropertiesSaveClick() {
    FocusInertControl();
    bool valid = false;
    switch (gCurrentScreen) {
    case ScreenMaterialDatabase:
        // The material screen hands back only the material. The size screen below validates and
        // hands back both the material and the size.
        ValidateAndUpdateMaterialPropertiesAsNeeded(valid);
        // On failure the validators have already shown their message, and the window stays on the
        // same screen.
        if (valid) {
            UseWorkingMaterial();
            gMaterialChosen = true;
            gSaved = true;
            SetScreenVisible(gCurrentScreen, ScreenFormMain);
        }
        break;
    case ScreenPipeDiameterData:
        ValidatePropertiesAsNeeded(valid);
        if (valid) {
            UseWorkingMaterial();
            UseWorkingPipeSize();
            gMaterialChosen = true;
            gPipeChosen = true;
            gSaved = true;
            SetScreenVisible(gCurrentScreen, ScreenFormMain);
        }
        break;
    case ScreenAddNewPipeSize:
        // The add and edit screens delegate to their own save handlers, which decide whether to
        // leave the screen.
        ButtonSaveSizeClick();
        break;
    case ScreenAddNewMaterial:
    case ScreenEditMaterial:
        ButtonSaveMaterialClick();
        break;
    default:
        MessageDlg("ButtonPropertiesSaveClick: gCurrentScreen ord " +
                       std::to_string(int(gCurrentScreen)) + " unhandled.",
                   mtWarning, {mbOK}, mbOK, IgnoreDialogResult);
        break;
    }
    FocusInertControl();
}

// "Cancel": back to the screen it came from on screens 3 to 5, closing on the others; nothing
// chosen.
void TFormPipeManager::ButtonPropertiesCancelClick() {
    FocusInertControl();
    // Cancel clears both chosen flags. gSaved is left as it was.
    gMaterialChosen = false;
    gPipeChosen = false;
    // This test relies on the screen enumeration ordering the add and edit screens from
    // ScreenAddNewPipeSize onward.
    if (gCurrentScreen >= ScreenAddNewPipeSize) {
        SetScreenVisible(gCurrentScreen, gPreviousScreen);
    } else {
        SetScreenVisible(gCurrentScreen, ScreenFormMain);
    }
}

// "Use Material" on screens 4 and 5: the typed material handed back without being stored.
void TFormPipeManager::ButtonUseMaterialClick() {
    FocusInertControl();
    bool valid = false;
    // These screens are not the size screen, so only the material checks run here.
    ValidatePropertiesAsNeeded(valid);
    if (!valid) {
        return;
    }
    UseWorkingMaterial();
    gMaterialChosen = true;
    gSaved = true;
    SetScreenVisible(gCurrentScreen, ScreenFormMain);
}
