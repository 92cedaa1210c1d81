// The main window of the program: the four calculation panels side by side in columns or as
// tabs, the active calculation, the panel colours and the flash timers.
//
// Its members spread over several sources by concern: qmkFormMain.cpp (life, caption, first
// show), qmkFormMainLayout.cpp (columns and tabs, selection), qmkFormMainColours.cpp (panel
// colours, active look, flashes), qmkFormMainPanels.cpp (the panels themselves).
#pragma once

#include "foundation/qmkClassRecentFileStrings.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkConstants.h"
#include "foundation/qmkUnits.h"
#include "platform/qmkDialogs.h"
#include "ui/main/qmkCalculationPanel.h"
#include "ui/main/qmkColumnPlan.h"

#include "platform/qmkDialogs.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QColor>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCloseEvent;
class QComboBox;
class QFileDialog;
class QFrame;
class TFluid;
class QLabel;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TCalculation;
class TFluid;
struct TInputField;
class TLanguage;
class TQmkTimer;
enum TPipeManagerScreen : std::uint8_t;

// The design heights of three input rows of a panel: the fluid row, the fluid-pressure row and
// the flow row's expandable part (Find Pressure and Find Length only, 0 elsewhere).
struct TInputRowHeights {
    float FluidRowHeight = 0.0f;
    float PressureRowHeight = 0.0f;
    float FlowExpandableHeight = 0.0f;
};

// The exit velocity that the sonic limit is compared with: a gas's exit velocity, a liquid's
// velocity in the pipe.
double ExitVelocityForSonicCheck(const TCalculation& Calculation);

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // ---- Start-up and life ----

    // The application-level exception dialog: shows the message and returns; the program goes
    // on in whatever state the failed command left it.
    void ApplicationExceptionHandlerProcedure(const std::string& ExceptionMessage);
    // Runs once, at the first show: colours, tab items, the stored arrangement with its window
    // size, the caption.
    void InitialiseMainFormAsNeeded();
    bool IsMainFormInitialised() const { return mainFormInitialised_; }
    // "Quenmark v2.1.3", followed by " - " and the file name of the active calculation when it
    // has one.
    void SetFormCaption();

    // Client size: the size of the central widget (the menu bar lies outside it).
    QSize ClientSize() const;
    void SetClientSize(int Width, int Height);
    // Keeps the whole window, its frame and title bar included, inside the available area of
    // its screen: shrunk where larger than the area, moved in past any edge it crosses. Until
    // the window system has framed the window, the place its creation asked for stands for the
    // frame's, and is asked for again.
    void KeepWindowOnScreen();

    // ---- Columns and tabs (qmkFormMainLayout.cpp) ----

    static int GetColumnCountForWidth(int Width);
    void SetLayoutArrangement(TEnumLayoutArrangement Arrangement);
    // The View menu's arrangement commands: the window's size for the arrangement, then the
    // arrangement itself.
    void ShowColumnsArrangement();
    void ShowTabsArrangement();
    void ArrangeColumns(bool SelectionChanged);
    void PositionCalculationLayouts();
    void SelectCalculation(TEnumCalculations Kind, bool TabTransition, bool Force);
    void GoToCalculation(TEnumCalculations Kind, bool Force);
    TEnumCalculations GetActiveCalculation() const { return gActiveCalculation; }
    bool IsCalculationPanelVisible(TEnumCalculations Kind) const;
    void InitialiseTabItems();
    // Help > About: the program's splash window for 10 seconds.
    void ShowSplashScreenAsNeeded();
    void PositionResultsFittingRow(TEnumCalculations Kind, int Slot, float Y);
    void SetResultsFittingSeparatorVisible(TEnumCalculations Kind, int Slot, bool Visible);
    // A press anywhere in a column selects its kind (Find Flow with the tab transition and
    // forced, the others neither).
    void LayoutColumnMouseDown(TEnumCalculations Kind);
    // A click on a collapsed strip goes to its kind.
    void LayoutCalculationCollapsedClick(TEnumCalculations Kind);
    void TabControlChange();

    // The direction of the last slide between tabs: true when it ran reversed.
    bool LastTabTransitionReversed() const { return lastTabTransitionReversed_; }
    QTabWidget* TabControl() const { return tabControl_; }
    // The column that holds a kind's panel in the column arrangement.
    QWidget* ColumnLayout(TEnumCalculations Kind) const { return columnLayouts_[Kind]; }

    // ---- Panel colours, active look and flashes (qmkFormMainColours.cpp) ----

    void InitialiseCalculationColours();
    void SetCalculationActiveAppearance(TEnumCalculations Kind, bool Active);
    // The input captions of a panel in its look: black on the active panel, grey on the
    // others and while the panel's flow-rate calculator is open.
    void ApplyInputCaptionColours(TEnumCalculations Kind, bool Active);
    // Ends the field highlights at once and stops the selection flash.
    void TimerSelectionFlashTimer();
    // Ends the background flash: every background back to its colour.
    void TimerCalculationFlashTimer();
    void FlashCalculationBackground(TEnumCalculations Kind);
    void FlashAllCalculationBackgrounds();
    TQmkTimer& TimerSelectionFlash() const { return *timerSelectionFlash_; }
    TQmkTimer& TimerCalculationFlash() const { return *timerCalculationFlash_; }

    // The control of a kind's panel with that name pattern: %1 stands for the panel word
    // ("FindPressure") and %2 for the kind word ("Pressure"). nullptr when the panel has none.
    // A search of the window by name, for the tests; the program reaches its controls by id.
    template <class T = QWidget>
    T* PanelControl(TEnumCalculations Kind, const QString& NamePattern) const {
        return findChild<T*>(PanelControlName(Kind, NamePattern));
    }
    static QString PanelControlName(TEnumCalculations Kind, QString NamePattern);
    // The control of a kind's panel by id, as the panel record holds it; nullptr when the panel
    // has none or it is not a T.
    template <class T = QWidget> T* PanelControl(TEnumCalculations Kind, TPanelControlId Id) const {
        if (static_cast<unsigned>(Kind) >= static_cast<unsigned>(TEnumCalculationsCount) ||
            Id < 0 || Id >= PanelControlIdCount) {
            return nullptr;
        }
        return qobject_cast<T*>(gPanels[Kind].Controls[Id]);
    }

    // Builds the panel of one kind: the layout named "LayoutFind<Kind>Calculation" with
    // everything inside it.
    QWidget* CreateCalculationPanel(TEnumCalculations Kind);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFrame();
    // Checks the panel records that the builder filled: every id is held on some panel.
    void RecordPanelControls();
    void PlaceColumnLayouts();
    void SlideToTab(int Index, bool Reversed);

    bool mainFormInitialised_ = false;
    TEnumCalculations gActiveCalculation = CalculationFindPressure;
    TEnumCalculations gPreviousActiveCalculation = CalculationFindPressure;
    int gSavedClientWidth = 0;
    int gPreviousColumnCount = 0;
    bool gFlowDiameterPairExpanded = false;
    qmk::ui::TCalculationColumns gCalculationColumns{};
    bool lastTabTransitionReversed_ = false;
    bool columnMouseDownBound_ = false;

    QWidget* layoutColumns_ = nullptr;
    QWidget* layoutTabControl_ = nullptr;
    QWidget* layoutIOS_ = nullptr;
    QTabWidget* tabControl_ = nullptr;
    std::array<QWidget*, TEnumCalculationsCount> columnLayouts_{};
    std::array<QWidget*, TEnumCalculationsCount> tabItems_{};
    std::array<QWidget*, TEnumCalculationsCount> calculationLayouts_{};
    TQmkTimer* timerSelectionFlash_ = nullptr;
    TQmkTimer* timerCalculationFlash_ = nullptr;

    // ---- Calculation panels ----
    // (qmkFormMainPanels.cpp and qmkFormMainResultRows.cpp build them; qmkFormMainPanelSetup.cpp
    // sets them up, qmkFormMainCaptions.cpp gives their texts and icons, qmkFormMainWiring.cpp
    // connects their controls, qmkFormMainUnitLists.cpp and qmkFormMainUnitsSystem.cpp keep
    // their unit lists.)
public:
    const TCalculationPanel& CalculationPanel(TEnumCalculations Kind) const {
        return gPanels[static_cast<std::size_t>(Kind) % gPanels.size()];
    }

    // Set-up of the four panels at the first show, and its parts.
    void InitialiseFormControls();
    void InitialiseCalculationRowLayout(TEnumCalculations Kind);
    void SetPanelCaptions();
    void SetPanelHints();
    void SetPanelIcons();

    // Expandable result rows: row 0 .. 8; a row is expanded when it is taller than one row.
    bool IsResultsRowExpanded(TEnumCalculations Kind, int Row) const;
    void SetExpandableResultsRowHeight(TEnumCalculations Kind, int Row, bool Expanded,
                                       int DetailLines);
    // Collapses the row at once when forced; opening a row is part of the results display.
    void ToggleResultsAttribute(TEnumCalculations Kind, int Row, bool ForceCollapse,
                                double DurationSeconds);
    // Closes the flow-rate calculator at once when forced (Find Pressure and Find Length).
    void ToggleFlowCalculator(TEnumCalculations Kind, bool ForceClose);

    // Units system and the fixed lists that follow the calculation.
    void PopulateFormComboBoxUnitsSystem(TEnumCalculations Kind);
    void FillComboBoxFlowUnits(TEnumCalculations Kind);
    void FillComboBoxPressureLossUnits(TEnumCalculations Kind);
    void FillComboBoxFlowRateType(TEnumCalculations Kind);
    void ResetAllCalculations(bool UpdatedSinceLoad);
    // One calculation cleared to the default pipe and liquid, its units kept.
    void ResetCalculation(TEnumCalculations Kind, bool UpdatedSinceLoad);
    // The pipe database's default pipe (without its components) and the fluid database's
    // default liquid into the calculation.
    void ApplyDefaultPipeAndFluid(TCalculation& Calculation);
    // A change of a panel's units-system box: the calculation's units for the system, shown.
    void ProcessUnitsSystemChange(TEnumCalculations Kind);

    // Control accessors (nullptr, empty or 0 where the kind has no such control).
    QLineEdit* GetPressureValueEdit(TEnumCalculations Kind) const;
    std::string GetFlowValueEditText(TEnumCalculations Kind) const;
    double GetFlowEditValue(TEnumCalculations Kind) const;
    QLineEdit* GetFlowCalculatorVelocityEdit(TEnumCalculations Kind) const;
    QComboBox* GetPressureUnitsComboBox(TEnumCalculations Kind) const;
    QComboBox* GetPressureLossUnitsComboBox(TEnumCalculations Kind) const;
    QComboBox* GetFlowCalculatorVelocityUnitsComboBox(TEnumCalculations Kind) const;
    double GetPressureEditValue(TEnumCalculations Kind);
    TUnit GetComboBoxFlowUnit(int ItemIndex, TFlowType TheFlowRateType) const;
    TUnit GetComboBoxPressureLossUnit(int ItemIndex, bool FluidIsGas) const;

    // The calculation's unit selected in one combo box of its panel.
    void PopulateFormComboBoxInternalRoughnessUnit(TEnumCalculations Kind);
    void PopulateFormComboBoxInternalDiameterUnit(TEnumCalculations Kind);
    void PopulateFormComboBoxLengthUnit(TEnumCalculations Kind);
    void PopulateFormComboBoxElevationChangeUnit(TEnumCalculations Kind);
    void PopulateFormComboBoxFlowRateUnit(TEnumCalculations Kind, TUnit TheFlowRateUnit,
                                          TFlowType TheFlowRateType);
    void PopulateFormComboBoxPressureUnit(TEnumCalculations Kind, TUnit TheUnit);
    void PopulateFormComboBoxPressureLossUnit(TEnumCalculations Kind, bool FluidIsGas);
    // The unit of one field: its input combo box (edit mode) or result caption (results mode).
    void PopulateFormInternalRoughnessUnit(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormInternalDiameterUnit(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormLengthUnit(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormElevationChangeUnit(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormPressureUnit(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormVelocityUnit(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormFlowRateUnit(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormNominalSizeUnit(TEnumCalculations Kind);
    void PopulateFormPressureLossUnit(TEnumCalculations Kind);
    // Detaches (Attach false) or re-attaches the change handlers of the panel's combo boxes of
    // that mode.
    void SetComboBoxChangeEvents(TEnumCalculations Kind, TEnumCalculationMode Mode, bool Attach);
    bool AreComboBoxChangeEventsAttached(TEnumCalculations Kind, TEnumCalculationMode Mode) const;

    // Operations the panels' controls reach, completed by the windows and commands they open.
    void ProcessCalculateCommand(TEnumCalculations Kind);
    void ProcessResultsExpanderClick(TEnumCalculations Kind, int Row);
    void ProcessInputFieldExit(TEnumCalculations Kind, TEnumAttributes Attribute);
    void ProcessInputFieldTyping(TEnumCalculations Kind, TEnumAttributes Attribute);
    void ProcessUnitsComboBoxChange(TEnumCalculations Kind, QComboBox* ComboBox);
    void ProcessFlowRateTypeChange(TEnumCalculations Kind);
    void ProcessElevationChangeTypeChange(TEnumCalculations Kind);
    void ProcessFlowCalculatorButton(TEnumCalculations Kind, bool Accept);
    void ProcessFluidValueClick(TEnumCalculations Kind);
    // The fluid manager on the active calculation (qmkFormMainFluidManager.cpp): opened on the
    // type's database; a saved fluid runs the fluid change. ShowFluidDatabase opens the database
    // of the type of the kind's fluid.
    void ShowFluids(TFluidType TheFluidType);
    void ShowFluidDatabase(TEnumCalculations Kind);
    void ButtonMaterialClick();
    void ButtonInternalDiameterClick();
    // The pipe manager on the active calculation, on its materials or its sizes; the panel
    // shows and flashes what it handed back (qmkFormMainPipeManager.cpp).
    void ShowPipeManagerMaterials();
    void ShowPipeManagerDiameters();
    bool OpenPipeManager(TPipeManagerScreen Screen);
    // The focus to the window's hidden "ButtonToTakeFocus" (made at its first use), so that the
    // edit being typed in is committed before a window opens and keeps no focus after it.
    void FocusButtonToTakeFocus();
    void ButtonPipeFittingsClick();
    // Opens the fitting manager on the active calculation; after a Save refreshes the panel's
    // pipe-fittings caption, flashes it when the fittings changed and marks the calculation.
    void ShowPipeFittings();
    void ButtonLiquidDatabaseClick();
    void ButtonGasDatabasesClick();
    void ButtonOptionsClick();
    void MenuItemUnitsSpecifyUnitsClick();
    void ProcessLoadCalculation(TEnumCalculations Kind);
    void ProcessSaveCalculation(TEnumCalculations Kind);
    void ProcessCopyCalculation(TEnumCalculations Kind);
    void ProcessResultsDecimals(TEnumCalculations Kind);
    void ProcessResultsOptions(TEnumCalculations Kind);
    void FloatAnimationResultsFinish(TEnumCalculations Kind);

private:
    void BuildPanelHeader(TCalculationPanel& Panel, QWidget* Parent);
    void BuildPanelInputs(TCalculationPanel& Panel, QWidget* Content, QVBoxLayout* Column);
    void BuildPanelFlowRows(TCalculationPanel& Panel, QWidget* Content, QVBoxLayout* Column);
    void BuildResultsPanel(TCalculationPanel& Panel, QWidget* Parent);
    void BuildResultRow(TCalculationPanel& Panel, QWidget* Parent, QVBoxLayout* Column,
                        const void* RowSpec);
    void BuildFittingRows(TCalculationPanel& Panel, QWidget* Lines, QWidget* Summary,
                          QHBoxLayout* SummaryLayout);
    void WireCalculationPanel(TEnumCalculations Kind);
    // The handler that a listed combo box runs on a change, and whether it is attached.
    void ConnectComboBoxChange(TEnumCalculations Kind, QComboBox* ComboBox);

    std::array<TCalculationPanel, TEnumCalculationsCount> gPanels{};
    std::array<std::array<bool, 2>, TEnumCalculationsCount> comboBoxChangeEventsAttached_{};

    // ---- files ----
    // Fluid change and the flow-rate calculator (qmkFormMainFluid.cpp).
public:
    // After a new fluid has been put into the kind's calculation: the conditions, the flows and
    // units of a change between liquid and gas, the screen and its flashes. The fluid
    // database's choice that the fluid's pressure becomes the calculation's pressure arrives as
    // UseFluidUpdateStartPressure.
    void ProcessFluidChange(TEnumCalculations Kind, bool UseFluidUpdateStartPressure = false);
    void AnimateFlowCalculator(TEnumCalculations Kind, bool ForceClose, float DurationSeconds);
    bool IsFlowCalculatorVisible(TEnumCalculations Kind) const;
    // Greys and disables the screen's other inputs while its flow-rate calculator is open.
    void SetCalculationInputsEnabled(TEnumCalculations Kind);
    void ProcessFlowCalculatorOKClick(TEnumCalculations Kind);
    // The velocity edit of the calculator: typing shows the flow, leaving it stores the
    // velocity, the unit box converts the text, the clear button empties it.
    void EditVelocityValueTyping(TEnumCalculations Kind);
    void EditFlowCalculatorVelocityValueKeyUp(TEnumCalculations Kind);
    void ProcessEditFlowCalculatorVelocityExit(TEnumCalculations Kind, QObject* Edit);
    void ClearFlowCalculatorVelocity(TEnumCalculations Kind);
    // The fluid-pressure row shown for a gas, hidden for a liquid.
    void PositionCalculationInputRows(TEnumCalculations Kind, bool ShowPressure);

    // Unit and selector changes (qmkFormMainUnitChanges.cpp).
    // The answer's unit boxes: Find Diameter's diameter, Find Length's length, Find Pressure's
    // total pressure drop; the result and the input of that quantity take the unit together.
    void ProcessResultsUnitsChange(TEnumCalculations Kind, QComboBox* ComboBox);
    void ComboBoxFindFlowResultsVolumeFlowUnitsChange();
    void ComboBoxFindFlowResultsFlowEntryAndExitCompressedUnitsChange(QComboBox* ComboBox);
    void ComboBoxFindFlowResultsMassFlowUnitsChange();
    void ComboBoxFindFlowResultsStandardFlowUnitsChange();
    // The Units menu's switch of every calculation: each panel's pending edits are committed
    // in the units they were typed in, then its units-system box changes (its handler switches
    // the units and shows the same values again).
    void SetUnitsSystemOfAllCalculations(TUnitsSystem UnitsSystem);
    // Commits the input edits of the panel that the user changed since they were filled; an
    // edit the program filled is left alone, so that a shown (rounded) value never replaces
    // the stored one.
    void CommitModifiedInputs(TEnumCalculations Kind);

    // Calculation files and recent files (qmkFormMainFiles.cpp).
    // File > Load.
    void MenuItemFileOpenClick();
    void SaveCalculation(TEnumCalculations Kind, bool AutoSave);
    // File > Load: a file of any kind, the kind from its extension.
    void LoadCalculation(TEnumCalculations& Kind, bool& Success);
    // One kind, from its automatic save (AutoLoad) or through the open dialog.
    void LoadCalculationOfName(TEnumCalculations Kind, bool& Success, bool AutoLoad);
    // A named file (a recent file, the command line); the kind from its extension.
    void LoadCalculationFile(const std::string& TheFilename, bool& Success);
    // The user's load commands: they ask before unsaved changes are overwritten.
    void LoadCalculationAndPopulateAsNeeded();
    void LoadCalculationOfNameAndPopulateAsNeeded(TEnumCalculations Kind);
    void LoadCalculationFileAndPopulateAsNeeded(const std::string& TheFilename);
    // The last step of the main menu's set-up: the stored list into the File menu ("MenuItemFile",
    // separator at 8, files from 9), or the missing-folder warning queued.
    void InitialiseRecentFiles();
    void AddRecentFile(const std::string& TheFileString);
    void TimerRecreateOSMenuTimer();
    // One of the recent-file items of the File menu.
    void MenuItemFileRecentFileClick(QAction* Sender);
    void LoadAndCalculateTestFile(const std::string& TheFilename,
                                  TEnumCalculations& TheCalculationName, std::string& Result,
                                  bool& Success);
    TRecentFileStrings& RecentFileStrings();
    TQmkTimer& TimerRecreateOSMenu();
    // The shared open and save dialogs; each command sets their properties before each use.
    QFileDialog* OpenDialog();
    QFileDialog* SaveDialog();

private:
    // The chosen file of the open or save dialog after the properties are set; empty when
    // cancelled.
    std::string RunFileDialog(QFileDialog* Dialog, const std::string& FileName,
                              const QStringList& Filters, int FilterIndex,
                              const std::string& DefaultExt);
    // Reads the file into the kind's calculation through a scratch one; reports a version
    // error, and any other failure under FailureHeading (when not empty) with the file and the
    // reason on the next line. True when the calculation now holds the file.
    bool ReadCalculationFile(TEnumCalculations Kind, const std::string& FileName, bool& Reported,
                             const std::string& FailureHeading);
    // Asks before unsaved changes of the kind's calculation are lost; true to go on.
    bool ConfirmLoadOverUnsavedChanges(TEnumCalculations Kind);
    void ShowLoadedCalculation(TEnumCalculations Kind);
    void ProcessInputUnitsChange(TEnumCalculations Kind, TEnumAttributes Attribute);
    void CommitModifiedInput(TEnumCalculations Kind, TEnumAttributes Attribute);
    void ProcessFindFlowResultsFlowUnitsChange(QComboBox* ComboBox, TEnumTypeOfUnit TypeOfUnit,
                                               TFlowType FlowType);

    std::unique_ptr<TRecentFileStrings> gRecentFileStrings;
    TQmkTimer* timerRecreateOSMenu_ = nullptr;
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    bool recentFilesWriteFailureReported_ = false;

    // ---- populate ----
    // (qmkFormMainPopulate.cpp the input side, qmkFormMainPopulateResults.cpp the result rows,
    // qmkFormMainPopulateFlows.cpp velocities, flows and the flow-rate calculator,
    // qmkFormMainHighlight.cpp field highlights and flashes.)
public:
    // The input side of a panel from its calculation; the change handlers of its combo boxes
    // are detached meanwhile and attached again on every path. ForceUpdate false leaves an
    // edit the user emptied empty.
    void PopulateFormCalculationInputs(TEnumCalculations Kind, bool ForceUpdate);
    // The results side of a panel, then the arrangement of its result rows.
    void PopulateFormCalculationResults(TEnumCalculations Kind);
    // One panel whole: its result units from its input units, its inputs and its results.
    void PopulateFormCalculation(TEnumCalculations Kind);
    // Inputs and results of the four panels, then the flash of what the settings changed.
    void PopulateFormAllCalculations();

    // One field or group of fields: the input edit or caption in edit mode, the value label
    // of its result row in results mode.
    void PopulateFormInternalRoughnessValue(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                            bool ForceUpdate);
    void PopulateFormInternalDiameterValue(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                           bool ForceUpdate);
    void PopulateFormLengthValue(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                 bool ForceUpdate);
    void PopulateFormElevationChangeValue(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                          bool ForceUpdate);
    void PopulateFormFlowRateValue(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                   bool ForceUpdate);
    void PopulateFormPressureLossValue(TEnumCalculations Kind, bool ForceUpdate);
    void PopulateFormPressureValue(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormFluidProperties(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                     bool IncludePressureValue);
    void PopulateFormFluidValue(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormAtmosphereValue(TEnumCalculations Kind);
    void PopulateFormAtmosphereUnit(TEnumCalculations Kind);
    void PopulateFormMethodOfCalculation(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormPipelineEfficiency(TEnumCalculations Kind);
    void PopulateFormModelOfCompressibility(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormZCompressibilityFactor(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                            bool Highlight);
    void PopulateFormViscosityValueAndUnit(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormDensityValueAndUnit(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                         bool Highlight);
    void PopulateFormMaterialAndPipeSize(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormPipeFittings(TEnumCalculations Kind);
    void PopulateFormElevationChangeType(TEnumCalculations Kind);
    void PopulateFormFlowRateType(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormResultsFluidPressure(TEnumCalculations Kind);
    // The "(" flow-type ")" captions of the flow row (edit mode) or the titles of the three
    // result flow rows (results mode).
    void SetFlowRateTypeLabels(TEnumCalculations Kind, TEnumCalculationMode Mode);
    // Tells the user once when the Z factor or the density at the start of the pipe could not
    // be computed, then shows and highlights the replaced value.
    void ShowCompressibilityAndDensityCalcErrorsAsNeeded(TEnumCalculations Kind, bool ZSuccess,
                                                         std::string MsgString,
                                                         bool DensitySuccess);

    // Result rows only.
    void PopulateFormFlowTypeValue(TEnumCalculations Kind);
    void PopulateFormReynoldsNumber(TEnumCalculations Kind);
    void PopulateFormFrictionFactor(TEnumCalculations Kind);
    void PopulateFormTransmissionFactor(TEnumCalculations Kind);
    void PopulateFormFrictionLoss(TEnumCalculations Kind);
    void PopulateFormFrictionLossUnit(TEnumCalculations Kind);
    void PopulateFormFittingsLoss(TEnumCalculations Kind);
    void PopulateFormFittingsLossUnit(TEnumCalculations Kind);
    void PopulateFormResultsFittings(TEnumCalculations Kind);
    void PopulateFormResultsFittingRows(TEnumCalculations Kind);
    void PopulateFormResultsFittingRow(TEnumCalculations Kind, int TheFittingId);
    void PopulateFormResultsFittingsTotalKValues(TEnumCalculations Kind);
    void PopulateFormResultsFittingsEntryExitLoss(TEnumCalculations Kind);
    void PopulateFormElevationLoss(TEnumCalculations Kind);
    void PopulateFormElevationLossUnit(TEnumCalculations Kind);
    void PopulateFormCompressedDensityValueAndUnit(TEnumCalculations Kind);
    void PopulateFormEntryFlowDensityValueAndUnit(TEnumCalculations Kind);
    void PopulateFormExitFlowDensityValueAndUnit(TEnumCalculations Kind);
    void PopulateFormCompressedViscosityValueAndUnit(TEnumCalculations Kind);
    void PopulateFormNominalSizeValue(TEnumCalculations Kind);
    // The fitting symbol Index (none for a negative Index) drawn at the image's size, with its
    // hint.
    void SetFittingSymbol(QLabel* Image, int Index, const std::string& Hint);

    // The arrangement of the result rows for the fluid and the options.
    void ArrangeResultsDefinedPressureRow(TEnumCalculations Kind);
    void ArrangeResultsMethodOfCalculationRows(TEnumCalculations Kind);
    void EmptyPopulateResultsStep() {}
    void ArrangeResultsFluidRows(TEnumCalculations Kind);
    void ArrangeResultsFluidVelocityRow(TEnumCalculations Kind);
    void ArrangeResultsExitPressureRow(TEnumCalculations Kind);
    void ArrangeResultsFlowExpandableRow(TEnumCalculations Kind);
    void ArrangeResultsTransmissionFactorRow(TEnumCalculations Kind);
    void ArrangeFindFlowResultsFlowRows(TEnumCalculations Kind);
    void ArrangeResultsFlowRow(TEnumCalculations Kind);

    // Velocities, flow rows and the flow-rate calculator.
    void PopulateFormFluidVelocities(TEnumCalculations Kind, TEnumCalculationMode Mode);
    void PopulateFormResultsFluidVelocity(TEnumCalculations Kind);
    void PopulateFormResultsFlows(TEnumCalculations Kind);
    void PopulateFormResultsFlowUnits(TEnumCalculations Kind);
    // UseFlowEditValue wins over ClearFlowValue; with neither the flow comes from the
    // calculator's velocity.
    void PopulateFormFlowRateCalculatorFlowRateValue(TEnumCalculations Kind, bool UseFlowEditValue,
                                                     bool ClearFlowValue);

    // The result fields of the highlights, each the labels of one quantity on a panel (a label a
    // panel does not have is passed over); in their order (qmkFormMainHighlight.cpp).
    enum TResultsHighlightField : int {
        FieldVelocityValues,
        FieldPressureValues,
        FieldDensityValues,
        FieldVolumeFlowValues,
        FieldMassFlowValue,
        FieldStandardFlowValue,
        FieldFrictionLossValue,
        FieldFittingsLossValues,
        FieldElevationLossValue,
        FieldPressureLossValue,
        FieldAtmosphericPressureValue,
        FieldViscosityValues,
        FieldFluidValues,
        FieldElevationChangeValue,
        FieldLengthValue,
        FieldInternalDiameterValue,
        FieldInternalRoughnessValue,
        FieldNominalSizeValue,
        FieldFittingKValues,
        FieldFrictionFactorValue,
        FieldVelocityUnits,
        FieldPressureUnits,
        FieldDensityUnits,
        FieldVolumeFlowUnits,
        FieldMassFlowUnits,
        FieldStandardFlowUnits,
        FieldPressureLossUnits,
        FieldAtmosphericPressureUnits,
        FieldViscosityUnits,
        FieldTemperatureUnits,
        FieldElevationChangeUnits,
        FieldLengthUnits,
        FieldInternalDiameterUnits,
        FieldInternalRoughnessUnits,
        FieldNominalSizeUnits,
        FieldFittingNames,
        FieldCount
    };
    // The highlight of a result field of one panel: DodgerBlue when On, the field's normal colour
    // otherwise (with OnlyHighlighted, only labels that are highlighted go back). It never
    // touches the timer.
    void HighlightResultsField(TEnumCalculations Kind, TResultsHighlightField Field, bool On,
                               bool OnlyHighlighted = false);
    // The highlight, then the selection flash of 4000 ms.
    void FlashResultsField(TEnumCalculations Kind, TResultsHighlightField Field);

    // Highlights of input fields with a switch.
    void HighlightInputDensity(TEnumCalculations Kind, bool On);
    void HighlightInputViscosity(TEnumCalculations Kind, bool On);
    void HighlightInputEquation(TEnumCalculations Kind, bool On);
    void HighlightInputZCompressibility(TEnumCalculations Kind, bool On);
    void HighlightInputFlowValue(TEnumCalculations Kind, bool On);
    void HighlightInputPressureLossValue(TEnumCalculations Kind, bool On);
    void HighlightInputFlowCalculator(TEnumCalculations Kind, bool On);
    // Highlights of the active panel that the selection flash ends.
    void HighlightInputInternalDiameter(bool Force);
    void HighlightInputInternalRoughness(bool Force);
    void HighlightInputFluid();
    void HighlightInputPressureValue();

    // Flashes: the highlight, then the selection flash (4000 ms results, 2000 ms inputs).
    void FlashInputDensity();
    void FlashInputViscosity();
    void FlashInputEquation();
    void FlashInputZCompressibility();
    void FlashInputFlowValue();
    void FlashInputPressureLossValue();
    void FlashPipeFittingsLabelAsNeeded();
    // The result fields whose decimals or units the settings window changed, on every panel.
    void FlashUpdatedDecimalsFields();
    void FlashUpdatedUnitsFields();
    // Every highlight of every panel off (the end of the selection flash).
    void ClearAllFieldHighlights();

    // What the settings window changed at its last visit: kinds of decimals (all panels) and
    // kinds of unit (UnitOfLength .. UnitOfViscosity) per panel.
    struct TSettingsChanges {
        std::bitset<32> Decimals;
        std::array<std::bitset<32>, TEnumCalculationsCount> Units;
    };
    TSettingsChanges& SettingsChanges() { return settingsChanges_; }
    // What the pipe and fitting managers handed back at their last visit.
    struct TManagerHandBack {
        bool PipeChosen = false;
        bool MaterialChosen = false;
        bool PipeOnMainFormModified = false;
    };
    TManagerHandBack& ManagerHandBack() { return managerHandBack_; }

private:
    void FlashInputField(void (TFormMain::*Highlight)(TEnumCalculations, bool));
    TSettingsChanges settingsChanges_{};
    TManagerHandBack managerHandBack_{};

    // ---- life ----
    // (qmkFormMainLife.cpp: creation, first show, keys, closing; qmkFormMainLifeFiles.cpp: the
    // automatic saves at start and close.)
public:
    // Creation (the constructor runs it): the exception handler, the data-path file, the
    // configuration (defaults and a flag when it is damaged), the language, the four
    // calculations, the frame and the menus, the window's size and the units-system boxes.
    void FormCreate();
    // The first show: the one-time initialisation, the automatic saves and the command-line
    // file, the panels filled, the start-up splash closed 2 s later, the active calculation
    // shown and the after-launch messages started. Later shows do nothing.
    void FormShow();
    // Escape: the active panel's flow-rate calculator cancelled, then its results hidden; Enter:
    // the calculator accepted. Returns whether the key was one of these.
    bool FormKeyDown(int Key);
    void FormResize();
    // Whether the window may close (the quit question when the settings ask for it).
    bool FormCloseQuery();
    // The automatic saves and the active kind, then the configuration, each on its own: a
    // failure is reported and the rest still saved.
    void FormClose();
    bool GetUserExitApplicationPermission();
    // File > Exit: closes the window as its close box would.
    void ExitApplication();
    // Starts the after-launch timer (2 s, once) when a message is queued.
    void StartAfterLaunchMessagesTimerAsNeeded();
    void TimerShowMessageDialogAfterLaunchAndTerminateAsNeededTimer();
    void EmptyInitialisationStep() {}
    TQmkTimer& TimerShowMessageDialogAfterLaunchAndTerminateAsNeeded() const {
        return *timerShowMessageDialogAfterLaunch_;
    }
    // The automatic save of each kind, in kind order; one kind that fails is reported and the
    // others are still written. A kind whose unreadable automatic save could not be moved aside
    // at start is not written, so that file is kept.
    void SaveAllCalculations();
    void InitialiseUnitsSystemComboBoxes();
    void PopulateUnitsSystemComboBoxes();
    // The reset of all calculations, answered: on Yes this machine's four automatic saves are
    // moved aside (never deleted), the four calculations reset and shown, the results hidden,
    // the backgrounds flashed and the reset confirmed. Other answers change nothing.
    void FormSettingsResetAllCalculationsCallback__ConfirmationDialogCallback(TModalResult AResult);
    // The program's arguments after its own name; exactly one names a calculation file that the
    // first show opens (its kind becomes the active one). Set before the first show.
    void SetCommandLineArguments(const QStringList& Arguments) {
        commandLineArguments_ = Arguments;
    }
    // Where this start kept an automatic save that could not be read (empty when it kept none).
    const std::string& AutoSaveKeptAs(TEnumCalculations Kind) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadUserDataAndConfiguration();
    void CreateLanguage();
    void CreateCalculations();
    void SizeWindowAtCreation();
    void RecordInputRowHeights();
    void SizeWindowAtFirstShow();
    void WatchFirstExposure();
    void QueueDataLoadMessages();
    void LoadAutoSavedCalculations();
    void LoadCommandLineCalculation();
    // The first show's fill of the four panels, each on its own: a calculation that cannot be
    // shown is reset alone, its automatic save kept aside and its reset told after launch; the
    // other three and their automatic saves stay as they are.
    void PopulateCalculationsAtStart();

public:
    // A file that a later start of the program handed over: the window comes to the front and
    // loads it as the command line would, asking first about unsaved changes (after any dialog
    // that is open has closed).
    void OpenFileFromAnotherStart(const QString& File);
    // Whether a file of a later start can be opened now: the window is initialised and not
    // closing, and no dialog is open (the quit question among them).
    bool CanOpenFileFromAnotherStartNow() const;
    // True from the moment a close is agreed (the quit question answered Yes, or not asked) on:
    // the window opens no more files from other starts.
    bool IsClosing() const { return closing_; }
    // The window and any dialog of it in front of the user.
    void ComeToTheFront();

private:
    // Renames an automatic save that could not be read to "<name>.unreadable" (a free name,
    // never over another file) and notes it; false when it could not be moved.
    bool KeepUnreadableAutoSave(TEnumCalculations Kind);

    std::array<std::unique_ptr<TCalculation>, TEnumCalculationsCount> calculations_;
    // Where the creation placed the frame's top-left corner, until the window is framed; none
    // when the window system places the window.
    std::optional<QPoint> requestedFramePosition_;
    // The window has been shown on the screen once: its frame is known.
    bool windowFramed_ = false;
    std::unique_ptr<TLanguage> language_;
    QStringList commandLineArguments_;
    TQmkTimer* timerShowMessageDialogAfterLaunch_ = nullptr;
    std::array<TInputRowHeights, TEnumCalculationsCount> gInputRowHeights{};
    std::array<std::string, TEnumCalculationsCount> autoSaveKeptAs_{};
    // The damaged configuration file, the reason and where it was kept, for the message.
    std::string configKeptAsideNote_;
    bool askingToQuit_ = false;
    bool closing_ = false;
    std::array<bool, TEnumCalculationsCount> autoSaveBlocked_{};

    // ---- menu ----
    // (qmkFormMainMenu.cpp: the menu bar, the Copy buttons' menu and the commands that live only
    // in the menu; qmkFormMainReports.cpp: reports and screenshots of a calculation.)
public:
    // Builds the menu bar with its captions, shortcuts, icons and visibility; the recent files
    // are shown last. Runs once: a later call does nothing.
    void InitialiseMainMenu();
    // Builds the Copy buttons' popup menu with its five captions. Runs once.
    void InitialiseCopyToCalculationMenu();
    QMenu* PopupMenuCopyCalculation() const { return popupMenuCopyCalculation_; }

    // Units > Metric Units and Imperial Units: every calculation to the system, with all its
    // units back to the system's defaults, and the screens filled again.
    void MenuItemUnitsMetricClick();
    void MenuItemUnitsImperialClick();
    // Tools > Settings: the settings window on its Units page, then the screens filled again
    // (qmkFormMainSettings.cpp).
    void MenuItemToolsSettingsClick();
    // The documents of the Documentation folder beside the program, opened with the desktop;
    // "Failed to open document" with the full path when that fails.
    void MenuItemDocumentationUserGuideClick();
    void MenuItemMSWHelpBrochureClick();
    void MenuItemVerificationNonCompressibleResultsVerificationClick();
    void MenuItemVerificationCompressibleGasResultsVerificationClick();
    void MenuItemVerificationCompressibileFlowEquationsClick();
    // Help > Go to ...: the maker's web site in the browser.
    void MenuItemMSWHelpOrvendaWebsiteClick();
    // Help > About: the splash window for 10 seconds, whatever the splash setting.
    void MenuItemMSWHelpAboutClick();
    // File > Exit: the window closes through its close query.
    void MenuItemMSWFileExitClick();
    // The report and screenshot items of the File menu (and the screens' buttons) of a kind:
    // the spreadsheet report in the format of the settings, the PDF report, the screenshot.
    void MenuItemFileExcelReportClick(TEnumCalculations Kind);
    void MenuItemFilePDFReportClick(TEnumCalculations Kind);
    void MenuItemFileCreateScreenshotClick(TEnumCalculations Kind);
    // The screens' screenshot button and their results toolbar's report buttons.
    void ProcessScreenshot(TEnumCalculations Kind);
    void ProcessReport(TEnumCalculations Kind, bool Pdf);

    // Reports and screenshots: written into the system's temporary folder and opened with the
    // desktop. A report of a calculation without results is refused; a panel that is not
    // visible is not captured. Every failure ends in an error dialog; nothing half-written stays.
    void CreateExcelReport(TEnumCalculations Kind, TExcelFileFormat TheExcelFileFormat);
    void CreatePDFReport(TEnumCalculations Kind);
    void CreateScreenshot(TEnumCalculations Kind);

    // What opens documents, reports, screenshots and web pages with the desktop: ShellOpenFile
    // unless replaced (tests record instead); true when the desktop took it. An empty hook
    // restores ShellOpenFile.
    using TShellOpenFileHook = std::function<bool(const std::string& FileName)>;
    void SetShellOpenFileHook(TShellOpenFileHook Hook);

private:
    bool OpenWithShell(const std::string& FileName) const;
    void OpenDocument(const std::string& DocumentFileName);

    QMenu* menuItemFile_ = nullptr; // the File menu, which shows the recent files
    QMenu* popupMenuCopyCalculation_ = nullptr;
    std::array<QAction*, TEnumCalculationsCount> menuItemsCopyToCalculation_{};
    TShellOpenFileHook shellOpenFile_;

    // ---- calculate ----
    // Input entry (qmkFormMainEntry.cpp): an input is committed when the user leaves its edit;
    // a refused entry keeps the stored value, empties the edit and shows "?" as its prompt.
public:
    // Sets of kinds: bit k stands for TEnumCalculations k.
    using TCalculationSet = std::uint8_t;
    static constexpr TCalculationSet CalculationBit(TEnumCalculations Kind) {
        return static_cast<TCalculationSet>(1u << static_cast<unsigned>(Kind));
    }

    // Key filters, focus-in snapshots and clear buttons of a panel's input edits.
    void InitialiseInputEntry(TEnumCalculations Kind);
    // The input edit of an attribute on a panel; nullptr where the panel has none.
    QLineEdit* InputEdit(TEnumCalculations Kind, TEnumAttributes Attribute) const;
    void ProcessEditPressureLossExit(TEnumCalculations Kind, QObject* Edit);
    // Accepted: whether the text was a number, then false when the pressure is at or below
    // absolute zero; left as the caller set it for an empty edit.
    void ProcessEditPressureExit(TEnumCalculations Kind, QObject* Edit, bool& Accepted);
    void ProcessEditPressureTyping(TEnumCalculations Kind, QObject* Edit);
    // The stored pressure when the user entered the pressure edit; typing stores as it goes,
    // and an exit that is refused or empty puts this value back.
    void ProcessEditPressureEnter(TEnumCalculations Kind);
    void ProcessEditFlowValueExit(TEnumCalculations Kind, QObject* Edit);
    void ProcessClearEditButton(QObject* Button, TEnumCalculations Kind, TEnumAttributes Attribute);
    void FocusAndClearEditOfButton(QObject* Button);
    void SetClearEditButtonsVisible();

    // Calculation runs and input validation (qmkFormMainCalculate.cpp).
    bool ValidateCalculationParameters(TEnumCalculations Kind);
    void CommitCalculationInputs(TEnumCalculations Kind);
    void ProcessFindPressureCalculation(bool& Success);
    void ProcessFindFlowCalculation(bool& Success);
    void ProcessFindDiameterCalculation(bool& Success);
    void ProcessFindLengthCalculation(bool& Success);

    // The calculate command (qmkFormMainCalculate.cpp, qmkFormMainCalculateSonic.cpp).
    void ProcessCalculationClickOrTap(TEnumCalculations Kind);
    void ProcessCalculationClickOrTap__UpdateFittingsAsNeededAndProcessCalculationProc();
    void ProcessCalculationClickOrTap__UpdateFittingsProc(TModalResult Answer);
    // The solve with its sonic check, maximum-flow search and validation; true when the results
    // were shown.
    bool ProcessCalculationClickOrTap__CalculateValidateAndDisplayResultsAsNeededProc();
    void RunCalculation(TEnumCalculations Kind, bool& Success);
    void CalculateMaximumFlowBelowSonicVelocity(double SonicVelocity_ms);
    void ShowGasCalcOptionsWarningAsNeeded(TEnumCalculations Kind);
    void ShowCalculatingMsg();
    void HideCalculatingMsg();
    // The solve steps the last maximum-flow search made (diagnostics).
    int LastMaximumFlowSearchSteps() const { return lastMaximumFlowSearchSteps_; }

    // Results panel and its expandable rows (qmkFormMainResults.cpp).
    void ShowHideResults(TEnumCalculations Kind, bool Show, bool Animate = true);
    // Kind -1: the active kind.
    bool IsResultsHidden(int Kind) const;
    static bool IsValidCalculationKind(int Ordinal) { return Ordinal >= 0 && Ordinal <= 3; }
    void HideAllResults();
    void ProcessCloseResultsClick(TEnumCalculations Kind);
    void UpdateResultsUnitsFromInputUnits(TEnumCalculations Kind);
    void CopyFluidConditionsToCalculation(TEnumCalculations Kind, const TFluid& Fluid,
                                          bool CopyPressure, bool SetFlowType);
    void AnimateResultsExpander(TEnumCalculations Kind, int Row, double DurationSeconds,
                                bool Expanded);
    void ToggleExpandableResultsRow(TEnumCalculations Kind, int Row, bool ForceCollapse,
                                    double DurationSeconds, int DetailLines);
    void PositionResultsFittingRows(TEnumCalculations Kind);
    void PositionResultsLossRows(TEnumCalculations Kind, bool Exit, float Y);

    // Processing message and copying to the other calculations (qmkFormMainProcessing.cpp).
    void ShowProcessingMsg(const std::string& MsgString, bool Show,
                           TEnumCalculations TheCalculationName);
    void ShowCopyToCalculationMenu(TEnumCalculations Kind);
    void CopyToOtherCalculations(TEnumCalculations TheCalculationName, TCalculationSet Targets);
    // The solver's pause after a progress message, as a local event loop that keeps the window
    // painting and ignores user input (installed by the program, replaced by the tests).
    static void InstallPaintingProgressPause();
    // The items of the Copy buttons' menu: the source's data into one kind, or into all others.
    void MenuItemCopyToCalculationClick(TEnumCalculations Kind);
    void MenuItemCopyToCalculationClickAll();

private:
    void BuildProcessingOverlay();
    void RefuseEdit(QLineEdit* Edit);
    // A length-like field (roughness, diameter, length, elevation) read in its unit and stored.
    void ProcessEditLengthInputExit(TEnumCalculations Kind, const TInputField& Field,
                                    QObject* Edit);
    // The compressibility and density at the start of the pipe for the stored pressure,
    // reported and shown highlighted.
    void RecomputeCompressibilityAndDensity(TEnumCalculations Kind);
    // Runs the solve with its message on failure; FindDiameter adds the fitting report.
    void ProcessCalculationRun(TEnumCalculations Kind, bool& Success);

    std::array<double, TEnumCalculationsCount> pressureOnEnter_{};
    std::array<bool, TEnumCalculationsCount> pressureEntered_{};
    std::int32_t gNominalMetricSize = 0;
    std::string gNominalMetricString;
    std::string gNominalImperialString;
    int lastMaximumFlowSearchSteps_ = 0;
    TEnumCalculations gCopyToCalculationSource = CalculationFindPressure;
    TCalculationSet gCopyToAllCalculations = 0;
    QWidget* layoutDesktopPopup_ = nullptr;
    QFrame* popupBackground_ = nullptr;
    QLabel* popupMessage_ = nullptr;
    QLabel* popupSwoosh30_ = nullptr;
    QLabel* popupSwoosh60_ = nullptr;

    // ---- events ----
    // (qmkFormMainEvents.cpp binds the hidden tab-stop edits and the clicks that stand for an
    // expander's click; qmkFormMainTabOrder.cpp keeps the Tab chain.)
public:
    // Focus on a hidden tab-stop edit: its row's title turns DodgerBlue (the colour it had is
    // kept on the label and given back when the focus leaves); on the close-results tab stop the
    // close-results button with its image turns DodgerBlue instead.
    void ProcessTabStopEnter(QLineEdit* Edit);
    void ProcessTabStopExit(QLineEdit* Edit);
    // A key on a tab-stop edit: Enter and the arrow keys click the row's expander (on the
    // close-results tab stop, Enter clicks the close-results button); true when the key was
    // used. Every other key, Tab and Shift+Tab among them, goes on to the window.
    bool ProcessTabStopKeyDown(QLineEdit* Edit, int Key);
    // The Tab chain of the window: only the panel of the kind takes part, its inputs in edit
    // mode and its result rows in results mode; every other control takes the focus only by a
    // click.
    void SetTabOrderForCalculation(TEnumCalculations Kind);
    // The controls of that chain, in order (hidden ones included: Tab passes over them).
    std::vector<QWidget*> TabOrderForCalculation(TEnumCalculations Kind) const;

private:
    void BindCalculationPanelEvents(TEnumCalculations Kind);
    // The focus and key filter of the tab-stop edits; gone before the window's controls are, so
    // that their last focus changes reach no half-destroyed window.
    std::unique_ptr<QObject> tabStopFilter_;

    // ---- options and settings ----
    // (qmkFormMainOptions.cpp: the gas options window and what follows its OK;
    // qmkFormMainSettings.cpp: the settings window's openers and its two reset callbacks.)
public:
    // The options window on the active calculation; a saved change is shown and marks the
    // calculation changed.
    void ShowOptions();
    // The options window on a kind's results; a saved change re-solves the calculation.
    void ShowOptionsFromResults(QObject* Sender, TEnumCalculations Kind);
    // After saved options: the pressure, compressibility and density of the active panel brought
    // into line with the new options, and the changed fields flashed.
    void FormOptionsCallbackDone(QObject* Sender);
    // The same, then the active kind solved again through the calculate command's own path;
    // when that fails the panel returns to edit mode.
    void FormOptionsResultsCallbackDone(QObject* Sender);
    // Asks, then on Yes resets all calculations.
    void FormSettingsResetAllCalculationsCallback(QObject* Sender);
    // The panels filled again with the reset settings.
    void FormSettingsResetAllSettingsCallback(QObject* Sender);

private:
    // The settings window on a page for a kind, with the two reset callbacks; what it changed
    // is kept for the flashes.
    void OpenSettingsForm(int Screen, TEnumCalculations Kind);
    void TakeSettingsChanges();

    QPushButton* buttonToTakeFocus_ = nullptr;
};
