// The fluid manager: the modal window in which the user chooses the fluid of one calculation.
//
// Above, the property panel shows the fluid being prepared (WorkingFluid, a copy of the
// calculation's fluid at every opening) in one row of edits under the column captions and unit
// boxes; Save validates it and copies it into the calculation. Below, the database grid shows the
// liquids or the gases of the fluid store (model/qmkFluidDatabase) through an item view, with its
// own unit boxes; "Use Fluid" (or a double click) puts the selected row into the panel, "Add Fluid"
// enters the add mode in which Save adds the panel's fluid as a user fluid, "Delete Fluid" removes
// the selected row, and for gases "Calc Gas Data" opens the gas data calculator.
//
// The caller reads gFluidSaved and gUseFluidUpdateStartPressure after OpenForm returns. The
// fluid reaches the calculation only through a successful Save outside the add mode; gFluidSaved
// is set then, so a Cancel after a refused Save changes nothing. Database changes are written to
// the fluid files at once (safe replacement) and stay when the window is cancelled.
//
// Sources: qmkFormFluidManager.cpp (the window, units, the hand-back),
// qmkFormFluidManagerDatabase.cpp (the database grid) and qmkFormFluidManagerEditor.cpp (the
// property panel, validation, adding and deleting).
#pragma once

#include <QDialog>

#include <array>

#include "foundation/qmkConstants.h"
#include "foundation/qmkUnits.h"
#include "model/qmkClassFluid.h"
#include "ui/windows/qmkStoreAtCreation.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCalculation;
class TFluidDataSet;
class TFluidDatabase;
class TFluidDatabaseModel;
class TQmkTimer;
class TRectangle;
struct TFluidDataRec;

class TFormFluidManager : public QDialog {
    Q_OBJECT

public:
    // The database grid's columns and their widths in pixels: wide enough for a whole value
    // beside an edit's clear button (the density of mercury, 13533.600000, the widest), the
    // longest names of the standard fluids and the "Specific Heat Ratio" caption. The panel's
    // captions, unit boxes and edits stand over the same columns.
    static constexpr int ColumnCount = 8;
    static constexpr std::array<int, ColumnCount> ColumnWidths = {212, 80,  112, 112,
                                                                  132, 112, 136, 80};
    // The pitch of a column: its width and the 2 pixels between columns.
    static constexpr int ColumnGap = 2;
    static constexpr int RowHeight = 22;

    // Creates the window and loads the fluid store (LoadFluids), unless Store says it was loaded
    // just before.
    explicit TFormFluidManager(QWidget* parent = nullptr,
                               TStoreAtCreation Store = TStoreAtCreation::Load);
    ~TFormFluidManager() override;

    // Opens the window modally on the calculation and the fluid type shown first; returns after
    // it has closed.
    void OpenForm(TCalculation& TheCalculation, TFluidType TheFluidType);

    // The store's answers, for the main window.
    void GetDefaultFluid(TFluid& TheFluid, TFluidType TheFluidType) const;
    bool IsFluidDataLoaded(TFluidType TheFluidType) const;
    void LoadFluids();
    void SetUnitsSystem(TUnitsSystem TheUnitsSystem);

    // Public results of the last opening.
    TUnitsSystem gUnitsSystem = UnitsSystemMetric;
    bool gFluidSaved = false;
    bool gUseFluidUpdateStartPressure = true;

    // For the tests and the benchmark.
    TFluidType CurrentFluidType() const { return gCurrentFluidType; }
    const TFluid& WorkingFluid() const { return workingFluid_; }
    bool IsAddFluidMode() const { return addMode_; }
    int SelectedRow(TFluidType TheFluidType) const { return gSelectedRow[Slot(TheFluidType)]; }
    QTableView* DatabaseGrid() const { return grid_; }
    // The 1-based id in the shown set of a grid row; 0 for none.
    int RecordIdOfRow(int Row) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The selected row of each type: its default fluid.
    void SelectDefaultFluids();
    // The five quantities that have a unit box in the panel and above the grid.
    enum TUnitField {
        FieldTemperature,
        FieldPressure,
        FieldDensity,
        FieldViscosity,
        FieldVapourPressure,
        UnitFieldCount
    };
    // The panel's number edits, in column order (column 6 holds two, one visible at a time).
    enum TPanelEdit {
        EditTemperature,
        EditPressure,
        EditDensity,
        EditViscosity,
        EditVapourPressure,
        EditSpecificHeatRatio,
        PanelEditCount
    };
    struct TUnitBoxes {
        std::array<QComboBox*, UnitFieldCount> Boxes{};
        std::array<TUnit, UnitFieldCount> Remembered{}; // viscosity as its TUnitViscosity value
    };

    static std::size_t Slot(TFluidType TheFluidType) { return TheFluidType == FluidTypeGas; }
    TFluidDataSet& CurrentSet() const;

    // ---- building (qmkFormFluidManager.cpp) ----
    void BuildForm();
    QWidget* BuildPanel();
    QWidget* BuildDatabase();
    QWidget* BuildUnitRow(TUnitBoxes& Units, const QString& Prefix, bool Panel);
    void ConnectHandlers();
    void InitialiseForCalculation();
    void SetDefaultUnits();
    void ApplyColours();

    // ---- the database side (qmkFormFluidManagerDatabase.cpp) ----
    void CreateDatabaseModel();
    void SpeedButtonFluidTypeClick(TFluidType TheFluidType);
    void ComboBoxFluidDatabaseUnitsChange(TUnitField Field);
    void FillFluidDatabaseGrid();
    void ShowDatabaseRow(int Row, TFluidType TheFluidType, bool Select);
    int FindCalculationFluidRow() const;
    int CurrentGridRow() const;
    void TransferFluidToEditor(int Id);
    void FlashFluidProperties();
    void ButtonFluidDatabaseTransferSelectedFluidClick();
    void TimerToggleFluidDisplayOrderTimer();
    void ShowGaugePressureNote();
    void UpdateDatabaseButtons();
    void ShowSortIndicator();
    void ButtonCalculateGasDataClick();

    // ---- the hand-back (qmkFormFluidManager.cpp) ----
    void ButtonFluidPropertiesUseFluidClick();
    void ButtonCancelClick();
    void UseEditorFluid();
    void UseFluid_ShowStartPressureMessage();
    void UseFluid();

    // ---- the property panel (qmkFormFluidManagerEditor.cpp) ----
    void ShowFluidInEditor(const TFluid& TheFluid);
    void ShowColumn6ForState(TFluidType State);
    QString FluidValueText(const TFluid& TheFluid, TUnitField Field, TUnit Unit) const;
    void StoreEdit(TPanelEdit Edit);
    void WriteFieldBack(TUnitField Field);
    void ComboBoxFluidPropertiesUnitsChange(TUnitField Field);
    void ComboBoxFluidPropertiesViscosityUnitsChange();
    void ComboBoxStringGridFluidPropertiesFluidStateChange();
    void TimerViscosityUnitChangeMessageTimer();
    bool ValidateAndUpdateFluidDataAsNeeded();
    TFluidType GetComboBoxFluidType() const;
    void SetAddFluidMode(bool On);
    void ButtonAddToFluidDataClick();
    void SaveNewFluid();
    // Adds a user fluid and rewrites the user file; false, with a message, when the set holds
    // that fluid already (TFluidDataSet::FindSameFluid), is full or refuses its texts.
    bool AddFluidToDatabase(const TFluidDataRec& Rec);
    void ButtonFluidDatabaseRemoveFluidClick();
    void DeleteFluid();
    void SaveFluidDataFile(TFluidType TheFluidType, bool User);
    void SetPanelTitles();
    TUnit PanelUnit(TUnitField Field) const;

    TFluidDatabase& store_;
    TCalculation* gCalculation = nullptr;
    TFluid workingFluid_;
    TFluidType gCurrentFluidType = FluidTypeLiquid;
    std::array<int, 2> gSelectedRow{0, 0};
    TFluidType gEditorFluidState = FluidTypeLiquid;
    bool addMode_ = false;
    bool gViscosityUnitChangeAllowed = true;
    bool firstShowDone_ = false;
    std::string pendingMessage_;

    // Controls.
    TRectangle* panelArea_ = nullptr;
    TRectangle* databaseArea_ = nullptr;
    TRectangle* addModeOverlay_ = nullptr;
    QLabel* labelPanelTitle_ = nullptr;
    QLabel* labelDatabaseTitle_ = nullptr;
    QLabel* labelGaugeNote_ = nullptr;
    std::array<QLabel*, ColumnCount> panelCaptions_{};
    QLineEdit* editName_ = nullptr;
    QLineEdit* editFormula_ = nullptr;
    std::array<QLineEdit*, PanelEditCount> edits_{};
    QComboBox* comboState_ = nullptr;
    TUnitBoxes panelUnits_;
    TUnitBoxes gridUnits_;
    QTableView* grid_ = nullptr;
    int gridWidth_ = 0; // the grid with all its columns and its scroll bar
    TFluidDatabaseModel* model_ = nullptr;
    QPushButton* buttonMetric_ = nullptr;
    QPushButton* buttonImperial_ = nullptr;
    QPushButton* buttonLiquids_ = nullptr;
    QPushButton* buttonGases_ = nullptr;
    QPushButton* buttonUseFluid_ = nullptr;
    QPushButton* buttonCalcGasData_ = nullptr;
    QPushButton* buttonAddFluid_ = nullptr;
    QPushButton* buttonDeleteFluid_ = nullptr;
    QPushButton* buttonCancel_ = nullptr;
    QPushButton* buttonSave_ = nullptr;
    QPushButton* buttonToTakeFocus_ = nullptr;
    TQmkTimer* timerToggleFluidDisplayOrder_ = nullptr;
    TQmkTimer* timerFluidSelected_ = nullptr;
    TQmkTimer* timerFlashButton_ = nullptr;
    TQmkTimer* timerViscosityUnitChangeMessage_ = nullptr;
    TQmkTimer* timerOpenFluidStateComboBox_ = nullptr;

    friend class TFluidDatabaseModel;
};

// The program's fluid manager, created with the other windows at start-up.
extern TFormFluidManager* FormFluidManager;
