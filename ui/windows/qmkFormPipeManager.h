// The pipe manager: the modal window in which the user chooses a pipe material, or a material
// and a size, for one calculation, and manages user materials and user sizes.
//
// Two modes, chosen by the starting screen: the compact materials mode (choose a material; add,
// change and remove materials) and the diameters mode (choose a material and a size from the
// size list; add and delete user sizes). What the window hands back goes into the pipe of the
// calculation given to OpenForm; gSaved, gMaterialChosen and gPipeChosen tell the caller what
// happened.
//
// The pipe database itself is the Qt-free store model/qmkPipeDatabase (PipeDatabase()): the
// window reads and changes it in place, so the main window and the options window, which hold
// references into it, never see it freed. The lists are item views over that store.
//
// The window's sources: qmkFormPipeManagerBuild.cpp (its controls and their events),
// qmkFormPipeManager.cpp (opening, screens, units, colours, keys), qmkFormPipeManagerModels.cpp
// (the item models over the store and the grid's look), qmkFormPipeManagerLists.cpp (the size
// grid, material selection, transfer, the editor fields and their validation, the hand-back) and
// qmkFormPipeManagerEditing.cpp (saving and removing materials, adding and deleting sizes, the
// pipe file writers).
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/qmkConstants.h"
#include "foundation/qmkUiTables.h"
#include "foundation/qmkUnits.h"
#include "model/qmkClassPipe.h"
#include "ui/windows/qmkStoreAtCreation.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TCalculation;
class TPipeDatabase;
class TPipeDiameterSet;
class TPipeNominalSizeSet;

namespace qmk::ui::pipes {
class TPipeMaterialListModel;
class TPipeSizeTableModel;
class TPipeGridHeader;
} // namespace qmk::ui::pipes

// The screens of the window, in this order.
enum TPipeManagerScreen : std::uint8_t {
    ScreenFormMain = 0,         // leave the window: going to this screen closes it
    ScreenMaterialDatabase = 1, // materials mode: choose a material
    ScreenPipeDiameterData = 2, // diameters mode: choose a material and a size
    ScreenAddNewPipeSize = 3,   // diameters mode: enter a new user size
    ScreenAddNewMaterial = 4,   // materials mode: enter a new user material
    ScreenEditMaterial = 5,     // materials mode: change a user material
};

class TFormPipeManager : public QDialog {
    Q_OBJECT

public:
    // The file name prefix of every user material file.
    static constexpr const char* UserMaterialPrefix = "UserMaterial";
    // Geometry of the two modes.
    static constexpr int MaterialsModeWidth = 790;
    static constexpr int MaterialsModeHeight = 189;
    static constexpr int DiametersModeWidth = 860;
    static constexpr int DiametersModeHeight = 709;
    // Duration of the selection and transfer flashes.
    static constexpr int FlashDuration_ms = 500;

    // Builds the window and loads the pipe database (LoadAllMaterials), unless Store says it was
    // loaded just before.
    explicit TFormPipeManager(QWidget* parent = nullptr,
                              TStoreAtCreation Store = TStoreAtCreation::Load);
    ~TFormPipeManager() override;

    // ---- Public operations ----

    // Opens the window modally on the calculation, starting on TheScreen (ScreenMaterialDatabase
    // or ScreenPipeDiameterData); returns when it has closed.
    void OpenForm(TCalculation& TheCalculation, TPipeManagerScreen TheScreen);
    // The default pipe for new and cleared calculations, without its components.
    void GetDefaultPipe(TPipe& ThePipe) const;
    // The pipe database (the window keeps it).
    TPipeNominalSizeSet& GetPipeNominalSizeSet() const;
    // Reloads the pipe database in place and chooses the default pipe.
    void LoadAllMaterials();

    // ---- What the caller reads after OpenForm ----
    bool gMaterialChosen = false;
    bool gPipeChosen = false;
    bool gSaved = false;
    TUnitsSystem gUnitsSystem = UnitsSystemMetric;

    // ---- Operations of the screens (also used by the editing actions) ----

    // Fills the size set with the sizes of the material whose file is Filename.
    void LoadPipeDiameterSetFromText(const std::string& Filename, bool& Loaded);
    void SetScreenVisible(TPipeManagerScreen FromScreen, TPipeManagerScreen ToScreen);
    void ProcessMaterialSelection(bool Flash);
    void PopulateMaterialSelectorComboBox();
    void PopulateStringGridPipeDiameterData();
    void ReloadAllMaterials();
    void ValidateAndUpdateMaterialPropertiesAsNeeded(bool& Valid);
    void ValidateAndUpdatePipePropertiesAsNeeded(bool& Valid);
    void ValidatePropertiesAsNeeded(bool& Valid);
    void UseWorkingMaterial();
    void UseWorkingPipeSize();
    bool IsStandardMaterialDefined(const std::string& Material, const std::string& Schedule) const;
    bool IsUserMaterialDefined(const std::string& Material, const std::string& Schedule) const;
    // Takes size Id of the size list into the editor (a double-click or "Transfer Pipe").
    void TransferPipeSize(int Id, bool Flash);

    // Materials (qmkFormPipeManagerEditing.cpp).
    void SaveMaterial(bool IsNew, bool& Saved);
    void DeleteCurrentMaterial();
    // Sizes (qmkFormPipeManagerEditing.cpp).
    void SavePipe(bool IsNew, bool& Saved);

    // The user material file name of a material: "UserMaterial" + Material + "_" + Schedule +
    // ".qmpi", every character a file name may not hold replaced by "_". A name longer than
    // MaxUserMaterialFilenameBytes (room left for the sizes file, kept copies and the staged
    // files of a save within the system's 255 bytes) is cut at a whole character and ends with
    // "_" and eight hexadecimal digits made from the whole name, before ".qmpi".
    static constexpr std::size_t MaxUserMaterialFilenameBytes = 200;
    static std::string UserMaterialFilename(const std::string& Material,
                                            const std::string& Schedule);

    // ---- State, for the caller and the tests ----
    TPipeManagerScreen CurrentScreen() const { return gCurrentScreen; }
    TPipeManagerScreen PreviousScreen() const { return gPreviousScreen; }
    int CurrentMaterialIndex() const { return gCurrentMaterialIndex; }
    int CurrentPipeSizeId() const;
    const TPipe& WorkingPipe() const { return *workingPipe_; }
    TPipeDatabase& Database() const;
    TPipeDiameterSet& PipeDiameterSet() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lists follow the database as it is loaded now.
    void ShowLoadedMaterials();
    // Building (qmkFormPipeManager.cpp).
    void BuildWindow();
    void BuildEditor(QWidget* Parent);
    void BuildSizeArea(QWidget* Parent);
    void BuildMaterialsPanel(QWidget* Parent);
    void WireControls();
    void InitialiseFormAsNeeded();
    void LayoutForMode();
    void SetTabOrderForMode();
    void ApplyCalculationColours();
    // The colours of the calculation's kind.
    const TCalculationColourScheme& ColourScheme() const;
    void ApplyCalculationUnits();
    void SetHeaderColours();
    void RefreshButtonStates();
    void FocusInertControl();
    void CloseWindow();
    bool IsMaterialsMode() const;
    // The materials panel's edits, selector and roughness from WorkingPipe.
    void ShowWorkingPipeInPanel();
    // A short highlight of a widget (a DodgerBlue frame) or a fill of an area.
    void FlashFrame(QWidget* Target);
    void FlashBackground(QWidget* Area, std::uint32_t Colour, std::uint32_t Normal);

    // Lists and editor (qmkFormPipeManagerLists.cpp).
    void ShowWorkingPipeInEditor();
    void PopulateNominalSizeList();
    void SelectMaterialInSelectors(int MaterialIndex);
    int SelectedSizeId() const;
    bool IsUserSize(int Id) const;
    void SizeGridSelectionChanged();
    void CommitRoughnessEdit(QLineEdit* Edit);
    void CommitDiameterEdit();
    void NominalSizeChosen(int Item);
    void RoughnessUnitChanged(QComboBox* Box);
    void DiameterUnitChanged();
    void NominalSizeUnitChanged();
    void GridUnitChanged();
    void UnitsSystemButtonClick(TUnitsSystem UnitsSystem);
    void ButtonPropertiesSaveClick();
    void ButtonPropertiesCancelClick();
    void ButtonUseMaterialClick();
    void ButtonTransferPipeClick();
    void ClearEditField(QLineEdit* Edit);
    void UpdateGridNotes();

    // Editing actions (qmkFormPipeManagerEditing.cpp).
    void ButtonNewMaterialClick();
    void ButtonEditMaterialClick();
    void ButtonDeleteMaterialClick();
    void ButtonSaveMaterialClick();
    void ButtonMaterialEditorCancelClick();
    void ButtonAddSizeClick();
    void ButtonSaveSizeClick();
    void ButtonDeleteSizeClick();
    void ShowDuplicateMaterialMessage(const std::string& Material, const std::string& Schedule);
    void ShowCurrentSizesAgain(int SizeId);
    bool IsMaterialDefined(const std::string& Material, const std::string& Schedule,
                           bool User) const;
    void WarnFailedToLoadPipeDiameterData();
    TPipe* HandBackPipe(const char* Operation) const;

    // State.
    TCalculation* gPipeOnMainForm = nullptr;
    TPipeManagerScreen gCurrentScreen = ScreenPipeDiameterData;
    TPipeManagerScreen gPreviousScreen = ScreenFormMain;
    int gCurrentMaterialIndex = 0;
    std::unique_ptr<TPipe> workingPipe_;
    // The store's load count when the current material was chosen: a reload elsewhere (the
    // settings window's restore) makes the window choose again.
    int databaseGeneration_ = -1;
    // Started on the edit screen for a material the database lacks: saving stores a new user
    // material.
    bool editingMissingMaterial_ = false;
    bool initialised_ = false;
    // The remembered units: editor roughness, nominal size and diameter; the grid's three.
    TUnit editorRoughnessUnit_ = unt_mm;
    TUnit editorNominalSizeUnit_ = unt_mm;
    TUnit editorDiameterUnit_ = unt_mm;
    TUnit gridRoughnessUnit_ = unt_mm;
    TUnit gridNominalSizeUnit_ = unt_mm;
    TUnit gridDiameterUnit_ = unt_mm;
    int rememberedNominalSizeItem_ = -1;

    // Controls.
    QPushButton* buttonToTakeFocus_ = nullptr;
    // Editor (diameters mode, top).
    QFrame* layoutEditor_ = nullptr;
    QLabel* labelPipeSize_ = nullptr;
    QTableView* gridEditor_ = nullptr;
    qmk::ui::pipes::TPipeGridHeader* gridEditorHeader_ = nullptr;
    QLineEdit* editName_ = nullptr;
    QLineEdit* editSchedule_ = nullptr;
    QLineEdit* editRoughness_ = nullptr;
    QComboBox* comboNominalSize_ = nullptr;
    QLineEdit* editDiameter_ = nullptr;
    QComboBox* comboEditorRoughnessUnit_ = nullptr;
    QComboBox* comboEditorNominalSizeUnit_ = nullptr;
    QComboBox* comboEditorDiameterUnit_ = nullptr;
    QPushButton* buttonPropertiesCancel_ = nullptr;
    QPushButton* buttonPropertiesSave_ = nullptr;
    QFrame* editorHighlight_ = nullptr;
    QFrame* separator_ = nullptr;
    // Size area (diameters mode).
    QFrame* layoutSizeArea_ = nullptr;
    QLabel* labelPipeMaterial_ = nullptr;
    QComboBox* comboMaterial_ = nullptr;
    QPushButton* buttonTransferPipe_ = nullptr;
    QPushButton* buttonMetric_ = nullptr;
    QPushButton* buttonImperial_ = nullptr;
    QPushButton* buttonAddSize_ = nullptr;
    QPushButton* buttonDeleteSize_ = nullptr;
    QTableView* gridSizes_ = nullptr;
    qmk::ui::pipes::TPipeGridHeader* gridSizesHeader_ = nullptr;
    QComboBox* comboGridRoughnessUnit_ = nullptr;
    QComboBox* comboGridNominalSizeUnit_ = nullptr;
    QComboBox* comboGridDiameterUnit_ = nullptr;
    QLabel* labelGridNote_ = nullptr;
    QWidget* overlaySizeArea_ = nullptr;
    // Materials panel (materials mode).
    QFrame* layoutMaterialsPanel_ = nullptr;
    QLabel* labelMaterialsTitle_ = nullptr;
    QLabel* labelMaterialsFirstColumn_ = nullptr;
    QLabel* labelMaterialsSchedule_ = nullptr;
    QLabel* labelMaterialsRoughness_ = nullptr;
    QComboBox* comboPanelMaterial_ = nullptr;
    QLineEdit* editPanelName_ = nullptr;
    QLineEdit* editPanelSchedule_ = nullptr;
    QLineEdit* editPanelRoughness_ = nullptr;
    QComboBox* comboPanelRoughnessUnit_ = nullptr;
    QWidget* panelButtonColumn_ = nullptr;
    QPushButton* buttonMaterialEdit_ = nullptr;
    QPushButton* buttonMaterialNew_ = nullptr;
    QPushButton* buttonMaterialDelete_ = nullptr;
    QWidget* panelSaveRow_ = nullptr;
    QPushButton* buttonPanelCancel_ = nullptr;
    QPushButton* buttonPanelSave_ = nullptr;
    QWidget* panelEditorRow_ = nullptr;
    QPushButton* buttonMaterialEditorCancel_ = nullptr;
    QPushButton* buttonUseMaterial_ = nullptr;
    QPushButton* buttonSaveMaterial_ = nullptr;

    // Models over the store.
    std::unique_ptr<qmk::ui::pipes::TPipeMaterialListModel> materialModel_;
    std::unique_ptr<qmk::ui::pipes::TPipeSizeTableModel> sizeModel_;
};

// The program's pipe manager, created with the other windows at start-up.
extern TFormPipeManager* FormPipeManager;
