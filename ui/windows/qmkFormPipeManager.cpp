// The pipe manager: its life, opening, screens, units, colours, keys and flashes.
#include "ui/windows/qmkFormPipeManager.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkDialogs.h"
#include "ui/windows/qmkFormPipeManagerModels.h"
#include "ui/windows/qmkWindowLook.h"

// Cleared by the destructor only while it still points at that instance.
TFormPipeManager* FormPipeManager = nullptr;

using namespace qmk::ui::pipes;

namespace {

constexpr QRgb Black = PipeManagerBlack;
constexpr QRgb Grey = PipeManagerGrey;

// Translate returns a std::string; this wraps it as a QString for the widgets.
QString Tr(const char* Text) {
    return QString::fromStdString(Translate(Text));
}

} // namespace

// workingPipe_ is created before BuildWindow and WireControls, so those steps can already use it.
TFormPipeManager::TFormPipeManager(QWidget* parent, TStoreAtCreation Store)
    : QDialog(parent), workingPipe_(std::make_unique<TPipe>()) {
    setObjectName(QStringLiteral("FormPipeManager"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Quenmark - ") + Tr("Pipe Diameter"));
    setModal(true);
    BuildWindow();
    WireControls();
    gCurrentScreen = ScreenPipeDiameterData;
    gPreviousScreen = ScreenFormMain;
    // Load reads every material into the shared database first; otherwise the window shows
    // whatever the database already holds.
    if (Store == TStoreAtCreation::Load) {
        LoadAllMaterials();
    } else {
        ShowLoadedMaterials();
    }
}

TFormPipeManager::~TFormPipeManager() {
    if (FormPipeManager == this) {
        FormPipeManager = nullptr;
    }
}

// Each database accessor below goes through the reference PipeDatabase() returns, so the window
// and the rest of the program see the same sets and the same current size.
TPipeDatabase& TFormPipeManager::Database() const {
    return PipeDatabase();
}

TPipeNominalSizeSet& TFormPipeManager::GetPipeNominalSizeSet() const {
    return Database().GetPipeNominalSizeSet();
}

TPipeDiameterSet& TFormPipeManager::PipeDiameterSet() const {
    return Database().GetPipeDiameterSet();
}

int TFormPipeManager::CurrentPipeSizeId() const {
    return Database().CurrentPipeSizeId;
}

void TFormPipeManager::GetDefaultPipe(TPipe& ThePipe) const {
    Database().GetDefaultPipe(ThePipe);
}

void TFormPipeManager::LoadAllMaterials() {
    Database().LoadAllMaterials();
    ShowLoadedMaterials();
}

void TFormPipeManager::ShowLoadedMaterials() {
    // Recording LoadCount lets OpenForm tell whether the database was reloaded elsewhere after
    // this point.
    databaseGeneration_ = Database().LoadCount();
    // Material indices run from 1 to MaterialCount, with 0 meaning none; with 3 materials an index
    // of 4 is reset to 0.
    if (gCurrentMaterialIndex > GetPipeNominalSizeSet().MaterialCount()) {
        gCurrentMaterialIndex = 0;
    }
    materialModel_->Refresh();
    sizeModel_->Refresh(gridRoughnessUnit_, gridNominalSizeUnit_, gridDiameterUnit_);
}

// These three screens use the materials panel; all the others use the diameter editor and the size
// grid.
bool TFormPipeManager::IsMaterialsMode() const {
    return gCurrentScreen == ScreenMaterialDatabase || gCurrentScreen == ScreenAddNewMaterial ||
           gCurrentScreen == ScreenEditMaterial;
}

// ---- Opening ------------------------------------------------------------------------------------

void TFormPipeManager::OpenForm(TCalculation& TheCalculation, TPipeManagerScreen TheScreen) {
    // Per-show state is reset on every open; gPipeOnMainForm stays set only for the duration of
    // exec (see 616).
    gUnitsSystem = TheCalculation.UnitsSystem;
    gPipeOnMainForm = &TheCalculation;
    gPreviousScreen = ScreenFormMain;
    gCurrentScreen = TheScreen;
    gSaved = false;
    gMaterialChosen = false;
    gPipeChosen = false;
    editingMissingMaterial_ = false;
    InitialiseFormAsNeeded();
    LayoutForMode();
    buttonMetric_->setChecked(gUnitsSystem == UnitsSystemMetric);
    buttonImperial_->setChecked(gUnitsSystem == UnitsSystemImperial);

    // Clear buttons per the setting.
    for (QLineEdit* edit : {editName_, editSchedule_, editRoughness_, editDiameter_, editPanelName_,
                            editPanelSchedule_, editPanelRoughness_}) {
        ShowClearEditButton(edit, Settings->ShowClearEditButtons);
        QAction* clear = GetEditClearButton(edit);
        // The property marks a clear action already connected, so opening the window again does
        // not connect ClearEditField a second time.
        if (clear != nullptr && !clear->property("qmkPipeManagerBound").toBool()) {
            clear->setProperty("qmkPipeManagerBound", true);
            connect(clear, &QAction::triggered, this, [this, edit] { ClearEditField(edit); });
        }
    }
    CentreFormOnMainForm(parentWidget(), this);
    // The working pipe starts from the calculation's pipe, copied without its components.
    workingPipe_->CopyWithoutComponents(TheCalculation.Pipe);

    // A reload of the database elsewhere may have moved the materials.
    TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    // After a reload, or when the index is past the material count, the old index may point at a
    // different material, so it is dropped to 0.
    if (databaseGeneration_ != Database().LoadCount() ||
        gCurrentMaterialIndex > set.MaterialCount()) {
        databaseGeneration_ = Database().LoadCount();
        gCurrentMaterialIndex = 0;
    }
    materialModel_->Refresh();
    bool materialMissing = false;
    // With no material selected, or in materials mode, the pipe's material and schedule are looked
    // up; 0 means not found, and the fallback is the first material, or 0 when there are none
    // (min(1, 0) = 0).
    if (gCurrentMaterialIndex == 0 || IsMaterialsMode()) {
        const int found =
            set.GetMaterialArrayIndex(workingPipe_->Material, workingPipe_->ScheduleClass);
        materialMissing = found == 0;
        gCurrentMaterialIndex = found > 0 ? found : std::min(1, set.MaterialCount());
    }
    if (gCurrentMaterialIndex > 0) {
        bool loaded = false;
        // The selected material's sizes are loaded from its file-name string; with no material the
        // size set is emptied instead.
        LoadPipeDiameterSetFromText(set.GetPipeMaterialFilenameString(gCurrentMaterialIndex),
                                    loaded);
    } else {
        PipeDiameterSet().Clear();
    }

    // The calculation's colours and units.
    setWindowTitle(QStringLiteral("Quenmark - ") +
                   Tr(IsMaterialsMode() ? "Pipe Material" : "Pipe Diameter"));
    // Colours and units are set before the grid, the editor and the panel are filled, so all of
    // them display in the calculation's units.
    ApplyCalculationColours();
    ApplyCalculationUnits();
    PopulateStringGridPipeDiameterData();
    ShowWorkingPipeInEditor();
    PopulateMaterialSelectorComboBox();
    ShowWorkingPipeInPanel();
    SelectMaterialInSelectors(gCurrentMaterialIndex);

    TPipeManagerScreen first = TheScreen;
    // A named material that is not in the database opens straight in the material editor and not
    // in the list, with editingMissingMaterial_ marking that case.
    if (TheScreen == ScreenMaterialDatabase && materialMissing && !workingPipe_->Material.empty()) {
        first = ScreenEditMaterial;
        editingMissingMaterial_ = true;
    }
    gCurrentScreen = first;
    // Coming from ScreenFormMain, so that gPreviousScreen points back to the main window.
    SetScreenVisible(ScreenFormMain, first);
    SetTabOrderForMode();
    // Blocks until the window closes, for example through CloseWindow.
    exec();
    gPipeOnMainForm = nullptr;
}

void TFormPipeManager::LayoutForMode() {
    const bool materials = IsMaterialsMode();
    // Only one of the two layouts is visible at a time, and each mode has its own fixed size.
    layoutEditor_->setVisible(!materials);
    separator_->setVisible(!materials);
    layoutSizeArea_->setVisible(!materials);
    layoutMaterialsPanel_->setVisible(materials);
    if (materials) {
        setFixedSize(MaterialsModeWidth, MaterialsModeHeight);
    } else {
        setFixedSize(DiametersModeWidth, DiametersModeHeight);
    }
    // The mode's size, shrunk again on a screen too small for it.
    KeepFormOnScreen(this, parentWidget() != nullptr ? parentWidget()->screen() : screen(),
                     parentWidget());
}

void TFormPipeManager::SetTabOrderForMode() {
    std::vector<QWidget*> chain;
    if (IsMaterialsMode()) {
        chain = {comboPanelMaterial_,
                 editPanelName_,
                 editPanelSchedule_,
                 editPanelRoughness_,
                 buttonMaterialEditorCancel_,
                 buttonUseMaterial_,
                 buttonSaveMaterial_,
                 comboPanelRoughnessUnit_,
                 buttonMaterialEdit_,
                 buttonMaterialNew_,
                 buttonMaterialDelete_,
                 buttonPanelCancel_,
                 buttonPanelSave_};
    } else {
        chain = {comboMaterial_,
                 buttonTransferPipe_,
                 gridSizes_,
                 buttonMetric_,
                 buttonImperial_,
                 buttonAddSize_,
                 buttonDeleteSize_,
                 comboGridRoughnessUnit_,
                 comboGridNominalSizeUnit_,
                 comboGridDiameterUnit_,
                 editName_,
                 editSchedule_,
                 editRoughness_,
                 comboNominalSize_,
                 editDiameter_,
                 comboEditorRoughnessUnit_,
                 comboEditorNominalSizeUnit_,
                 comboEditorDiameterUnit_,
                 buttonPropertiesCancel_,
                 buttonPropertiesSave_};
    }
    // Links each widget to the one after it: a chain of n widgets makes n-1 setTabOrder calls.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

const TCalculationColourScheme& TFormPipeManager::ColourScheme() const {
    // With no calculation open, the pressure calculation's scheme is used.
    return CalculationColourScheme[gPipeOnMainForm != nullptr ? gPipeOnMainForm->CalculationName
                                                              : CalculationFindPressure];
}

void TFormPipeManager::ApplyCalculationColours() {
    const TCalculationColourScheme& scheme = ColourScheme();
    // The add-size screen keeps its own editor colour over the scheme's header colour.
    SetBackground(layoutEditor_, gCurrentScreen == ScreenAddNewPipeSize
                                     ? AddSizeEditorColour
                                     : scheme[ColourEntryHeader]);
    SetBackground(layoutSizeArea_, scheme[ColourEntryBackground]);
    SetBackground(layoutMaterialsPanel_, scheme[ColourEntryBackground]);
}

// Roughness in the calculation's roughness unit, diameter in its diameter unit, nominal size in
// the nominal-size unit of that diameter unit: in the editor, the grid and the panel.
void TFormPipeManager::ApplyCalculationUnits() {
    // Dereferences gPipeOnMainForm, so it may run only while OpenForm has it set.
    const TUnit roughness = gPipeOnMainForm->InternalRoughnessUnit;
    const TUnit diameter = gPipeOnMainForm->InternalDiameterUnit;
    // The nominal-size unit is derived from the diameter unit.
    const TUnit nominal = GetNominalSizeUnit(diameter);
    for (QComboBox* box :
         {comboEditorRoughnessUnit_, comboGridRoughnessUnit_, comboPanelRoughnessUnit_}) {
        SetComboBoxUnitValue(box, UnitOfRoughness, roughness, true);
    }
    for (QComboBox* box : {comboEditorDiameterUnit_, comboGridDiameterUnit_}) {
        SetComboBoxUnitValue(box, UnitOfDiameter, diameter, true);
    }
    for (QComboBox* box : {comboEditorNominalSizeUnit_, comboGridNominalSizeUnit_}) {
        SetComboBoxUnitValue(box, UnitOfNominalSize, nominal, true);
    }
    // The unit fields are assigned together with the boxes so that later conversions read the same
    // units the boxes show.
    editorRoughnessUnit_ = gridRoughnessUnit_ = roughness;
    editorDiameterUnit_ = gridDiameterUnit_ = diameter;
    editorNominalSizeUnit_ = gridNominalSizeUnit_ = nominal;
}

// ---- Screens ------------------------------------------------------------------------------------

void TFormPipeManager::SetScreenVisible(TPipeManagerScreen FromScreen,
                                        TPipeManagerScreen ToScreen) {
    gPreviousScreen = FromScreen;
    gCurrentScreen = ToScreen;
    // Reset.
    overlaySizeArea_->hide();
    comboMaterial_->show();
    // Disabled here; RefreshButtonStates at the end enables them again only on the diameter
    // screen.
    buttonAddSize_->setEnabled(false);
    buttonTransferPipe_->setEnabled(false);
    ApplyCalculationColours();
    for (QWidget* control :
         {static_cast<QWidget*>(editName_), static_cast<QWidget*>(editSchedule_),
          static_cast<QWidget*>(editRoughness_), static_cast<QWidget*>(editDiameter_),
          static_cast<QWidget*>(comboEditorRoughnessUnit_),
          static_cast<QWidget*>(comboEditorNominalSizeUnit_),
          static_cast<QWidget*>(comboEditorDiameterUnit_),
          static_cast<QWidget*>(comboNominalSize_)}) {
        control->setEnabled(true);
    }
    for (QComboBox* box :
         {comboEditorRoughnessUnit_, comboEditorNominalSizeUnit_, comboEditorDiameterUnit_,
          comboGridRoughnessUnit_, comboGridNominalSizeUnit_, comboGridDiameterUnit_}) {
        SetTextColour(box, Black);
    }
    SetTextColour(labelPipeMaterial_, Black);
    SetTextColour(labelPipeSize_, Black);
    labelPipeSize_->setText(Tr("Pipe Size"));
    editorHighlight_->hide();
    comboPanelMaterial_->hide();
    editPanelName_->hide();
    editPanelSchedule_->hide();
    labelMaterialsSchedule_->hide();
    panelButtonColumn_->hide();
    panelSaveRow_->hide();
    panelEditorRow_->hide();
    labelMaterialsTitle_->setText(Tr("Select Pipe Material"));
    labelMaterialsFirstColumn_->setText(Tr("Name") + QStringLiteral(" + ") +
                                        Tr("Schedule / Class"));
    labelMaterialsFirstColumn_->setBuddy(comboPanelMaterial_);

    switch (ToScreen) {
    case ScreenFormMain:
        // Returning to the main window closes this one and skips the header and button updates
        // below.
        CloseWindow();
        return;
    case ScreenMaterialDatabase:
        LayoutForMode();
        comboPanelMaterial_->show();
        panelButtonColumn_->show();
        panelSaveRow_->show();
        break;
    case ScreenPipeDiameterData:
        LayoutForMode();
        break;
    case ScreenAddNewPipeSize:
        LayoutForMode();
        // The overlay is sized to the size area and raised over the grid while a new size is
        // entered.
        overlaySizeArea_->setGeometry(layoutSizeArea_->rect());
        overlaySizeArea_->raise();
        overlaySizeArea_->show();
        SetBackground(layoutEditor_, AddSizeEditorColour);
        for (QWidget* control :
             {static_cast<QWidget*>(editName_), static_cast<QWidget*>(editSchedule_),
              static_cast<QWidget*>(editRoughness_),
              static_cast<QWidget*>(comboEditorRoughnessUnit_)}) {
            control->setEnabled(false);
        }
        for (QComboBox* box : {comboEditorRoughnessUnit_, comboGridRoughnessUnit_,
                               comboGridNominalSizeUnit_, comboGridDiameterUnit_}) {
            SetTextColour(box, Grey);
        }
        editorHighlight_->raise();
        editorHighlight_->show();
        labelPipeSize_->setText(Tr("Enter Pipe Size"));
        SetTextColour(labelPipeMaterial_, Grey);
        break;
    case ScreenAddNewMaterial:
    case ScreenEditMaterial:
        LayoutForMode();
        editPanelName_->show();
        editPanelSchedule_->show();
        labelMaterialsSchedule_->show();
        panelEditorRow_->show();
        labelMaterialsTitle_->setText(
            Tr(ToScreen == ScreenAddNewMaterial ? "Add Pipe Material" : "Edit Pipe Material"));
        labelMaterialsFirstColumn_->setText(Tr("Name"));
        labelMaterialsFirstColumn_->setBuddy(editPanelName_);
        break;
    // An unknown screen only gets a warning and keeps the baseline state set above.
    default:
        MessageDlg("SetScreenVisible: ToScreen ord " + std::to_string(int(ToScreen)) +
                       " unhandled.",
                   mtWarning, {mbOK}, mbOK, IgnoreDialogResult);
        return;
    }
    if (ToScreen == ScreenAddNewPipeSize) {
        buttonPropertiesSave_->setText(Tr("Save Size"));
    } else {
        buttonPropertiesSave_->setText(Tr("Save"));
    }
    SetHeaderColours();
    RefreshButtonStates();
}

// Header captions: on the add-size screen only the editor's Nominal Size and Internal Diameter
// are black; on the material screens the editor's first three; the size grid's are grey on both.
void TFormPipeManager::SetHeaderColours() {
    // Only one of addSize and material can be true for a given screen.
    const bool addSize = gCurrentScreen == ScreenAddNewPipeSize;
    const bool material =
        gCurrentScreen == ScreenAddNewMaterial || gCurrentScreen == ScreenEditMaterial;
    for (int c = 0; c < PipeGridColumnCount; ++c) {
        QRgb editor = Black;
        // On the add-size screen, Nominal Size and Internal Diameter stay black; on the material
        // screens, every column after Roughness turns grey.
        if (addSize && c != ColumnNominalSize && c != ColumnInternalDiameter) {
            editor = Grey;
        } else if (material && c > ColumnRoughness) {
            editor = Grey;
        }
        gridEditorHeader_->SetCaptionColour(c, editor);
        gridSizesHeader_->SetCaptionColour(c, addSize || material ? Grey : Black);
    }
}

void TFormPipeManager::RefreshButtonStates() {
    const bool diameters = gCurrentScreen == ScreenPipeDiameterData;
    const int count = PipeDiameterSet().PipeCount();
    buttonTransferPipe_->setEnabled(diameters && count > 0);
    // Deleting needs a selected size that IsUserSize accepts; adding a size needs at least one
    // material.
    buttonDeleteSize_->setEnabled(diameters && count > 0 && IsUserSize(SelectedSizeId()));
    buttonAddSize_->setEnabled(diameters && GetPipeNominalSizeSet().MaterialCount() > 0);
    // "Transfer Pipe" stands out while it can be used.
    QFont font = buttonTransferPipe_->font();
    // The bold font follows the button's enabled state, which is set just above.
    font.setBold(buttonTransferPipe_->isEnabled());
    buttonTransferPipe_->setFont(font);
    UpdateGridNotes();
}

void TFormPipeManager::UpdateGridNotes() {
    QString note;
    // A missing material list takes precedence over an empty size list; with both present, the
    // note is empty and hidden.
    if (GetPipeNominalSizeSet().MaterialCount() == 0) {
        note = Tr("No materials available") + "." + "\n\n" +
               Tr("Click the Add Pipe Material button to add your first material") + ".";
    } else if (PipeDiameterSet().PipeCount() == 0) {
        note = Tr("This material does not have any pipe sizes defined") + "." + "\n\n" +
               Tr("Click the Add New Size button to define your first pipe size") + ".";
    }
    labelGridNote_->setText(note);
    // The note covers the grid's viewport, and eventFilter keeps it that size when the viewport is
    // resized.
    labelGridNote_->setGeometry(gridSizes_->viewport()->rect());
    labelGridNote_->setVisible(!note.isEmpty());
}

void TFormPipeManager::FocusInertControl() {
    // Moving focus to this control sends a focus-out to the edit that had it, which commits that
    // edit through eventFilter.
    buttonToTakeFocus_->setFocus(Qt::OtherFocusReason);
}

void TFormPipeManager::CloseWindow() {
    FocusInertControl();
    // Ends exec with Accepted only while the window is shown; a hidden window just loses its
    // focus.
    if (isVisible()) {
        done(QDialog::Accepted);
    }
}

// ---- Units --------------------------------------------------------------------------------------

// The Metric and Imperial buttons: every unit box to the system's unit (mm or inch), silently;
// the editor and the grid shown again.
void TFormPipeManager::UnitsSystemButtonClick(TUnitsSystem UnitsSystem) {
    gUnitsSystem = UnitsSystem;
    buttonMetric_->setChecked(UnitsSystem == UnitsSystemMetric);
    buttonImperial_->setChecked(UnitsSystem == UnitsSystemImperial);
    // The roughness and diameter edits are committed before the unit boxes change.
    CommitRoughnessEdit(editRoughness_);
    CommitDiameterEdit();
    // The same unit, mm or inch, goes to the roughness, diameter and nominal-size boxes alike.
    const TUnit unit = UnitsSystem == UnitsSystemMetric ? unt_mm : unt_inch;
    for (QComboBox* box :
         {comboEditorRoughnessUnit_, comboGridRoughnessUnit_, comboPanelRoughnessUnit_}) {
        SetComboBoxUnitValue(box, UnitOfRoughness, unit, true);
    }
    for (QComboBox* box : {comboEditorDiameterUnit_, comboGridDiameterUnit_}) {
        SetComboBoxUnitValue(box, UnitOfDiameter, unit, true);
    }
    for (QComboBox* box : {comboEditorNominalSizeUnit_, comboGridNominalSizeUnit_}) {
        SetComboBoxUnitValue(box, UnitOfNominalSize, unit, true);
    }
    editorRoughnessUnit_ = editorDiameterUnit_ = editorNominalSizeUnit_ = unit;
    ShowWorkingPipeInEditor();
    PopulateStringGridPipeDiameterData();
}

// ---- Keys and edits -----------------------------------------------------------------------------

// Escape: the editor's Cancel on screens 1 and 2, the panel editor's Cancel on screens 4 and 5.
// Enter: Save on screen 1, Use Material on screens 4 and 5. Neither on screen 3; Enter nothing
// on screen 2.
void TFormPipeManager::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        // Accepting the key and returning without QDialog::keyPressEvent keeps Escape from
        // rejecting the dialog and Enter from pressing a default button.
        event->accept();
        FocusInertControl();
        if (gCurrentScreen == ScreenMaterialDatabase || gCurrentScreen == ScreenPipeDiameterData) {
            ButtonPropertiesCancelClick();
        } else if (gCurrentScreen == ScreenAddNewMaterial || gCurrentScreen == ScreenEditMaterial) {
            ButtonMaterialEditorCancelClick();
        }
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        FocusInertControl();
        if (gCurrentScreen == ScreenMaterialDatabase) {
            ButtonPropertiesSaveClick();
        } else if (gCurrentScreen == ScreenAddNewMaterial || gCurrentScreen == ScreenEditMaterial) {
            ButtonUseMaterialClick();
        }
        return;
    }
    // Every other key goes to QDialog's default handling.
    QDialog::keyPressEvent(event);
}

bool TFormPipeManager::eventFilter(QObject* watched, QEvent* event) {
    // Keeps the grid note the same size as the viewport.
    if (event->type() == QEvent::Resize && gridSizes_ != nullptr &&
        watched == gridSizes_->viewport()) {
        labelGridNote_->setGeometry(gridSizes_->viewport()->rect());
    }
    if (event->type() == QEvent::FocusOut) {
        // Leaving an edit commits its text.
        if (watched == editRoughness_ || watched == editPanelRoughness_) {
            CommitRoughnessEdit(static_cast<QLineEdit*>(watched));
        } else if (watched == editDiameter_) {
            CommitDiameterEdit();
        }
    } else if (watched == comboNominalSize_ && IsFocusEntry(event)) {
        // The list opens itself a moment after the user enters it (not when the focus comes
        // back from its own list: a pick or Escape closes it for good).
        QTimer::singleShot(50, this, [this] {
            if (comboNominalSize_->hasFocus() && comboNominalSize_->view() != nullptr &&
                !comboNominalSize_->view()->isVisible()) {
                comboNominalSize_->showPopup();
            }
        });
    } else if (event->type() == QEvent::KeyPress &&
               (watched == editName_ || watched == editSchedule_ || watched == editPanelName_ ||
                watched == editPanelSchedule_)) {
        // Names become file names: characters a file name may not hold are refused.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Only printable keys are checked, so editing keys such as Backspace pass through.
        if (!text.isEmpty() && text.at(0).isPrint()) {
            char32_t key = text.toUcs4().value(0);
            BlockInvalidFileNameChar(key);
            // A key zeroed by BlockInvalidFileNameChar is swallowed: returning true stops the edit
            // from receiving it.
            if (key == 0) {
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Flashes ------------------------------------------------------------------------------------

void TFormPipeManager::FlashFrame(QWidget* Target) {
    // Created as a child of the target's parent, so the target's geometry is in the same
    // coordinates; the outline extends 2 pixels past it on every side.
    auto* frame = new TRectangle(Target->parentWidget());
    frame->setObjectName(QStringLiteral("RectangleFlash"));
    // The frame lets mouse clicks through to the controls under it.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->SetColours(0, windowlook::DodgerBlue, 2);
    frame->setGeometry(Target->geometry().adjusted(-2, -2, 2, 2));
    frame->show();
    frame->raise();
    // The frame is deleted after FlashDuration_ms.
    QTimer::singleShot(FlashDuration_ms, frame, &QObject::deleteLater);
}

void TFormPipeManager::FlashBackground(QWidget* Area, std::uint32_t Colour, std::uint32_t Normal) {
    SetBackground(Area, Colour);
    // Area is the timer's context, so the restore is dropped if Area is destroyed first.
    QTimer::singleShot(FlashDuration_ms, Area, [this, Area, Normal] {
        // On the add-size screen the editor keeps its add-size colour instead of getting Normal
        // back.
        if (!(Area == layoutEditor_ && gCurrentScreen == ScreenAddNewPipeSize)) {
            SetBackground(Area, Normal);
        }
    });
}
