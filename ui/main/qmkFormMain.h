// The main window of the program: the four calculation panels side by side in columns or as
// tabs, the active calculation, the panel colours and the flash timers.
//
// Its members spread over several sources by concern: qmkFormMain.cpp (life, caption, first
// show), qmkFormMainLayout.cpp (columns and tabs, selection), qmkFormMainColours.cpp (panel
// colours, active look, flashes), qmkFormMainPanels.cpp (the panels themselves).
#pragma once

#include "foundation/qmkClassSettings.h"
#include "foundation/qmkConstants.h"
#include "ui/main/qmkColumnPlan.h"

#include "platform/qmkDialogs.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <string>

class QCloseEvent;
class QFileDialog;
class QKeyEvent;
class QTabWidget;
class TCalculation;
class TLanguage;
class TQmkTimer;

// The design heights of three input rows of a panel: the fluid row, the fluid-pressure row and
// the flow row's expandable part (Find Pressure and Find Length only, 0 elsewhere).
struct TInputRowHeights {
    float FluidRowHeight = 0.0f;
    float PressureRowHeight = 0.0f;
    float FlowExpandableHeight = 0.0f;
};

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

    const TCalculationColumn& CalculationColumn(TEnumCalculations Kind) const {
        return gCalculationColumns[Kind];
    }
    bool IsFlowDiameterPairExpanded() const { return gFlowDiameterPairExpanded; }
    // The direction of the last slide between tabs: true when it ran reversed.
    bool LastTabTransitionReversed() const { return lastTabTransitionReversed_; }
    QTabWidget* TabControl() const { return tabControl_; }
    // The layout of a kind's panel (moved between its column and its tab item).
    QWidget* CalculationLayout(TEnumCalculations Kind) const { return calculationLayouts_[Kind]; }
    QWidget* ColumnLayout(TEnumCalculations Kind) const { return columnLayouts_[Kind]; }

    // ---- Panel colours, active look and flashes (qmkFormMainColours.cpp) ----

    void InitialiseCalculationColours();
    void SetCalculationActiveAppearance(TEnumCalculations Kind, bool Active);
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
    template <class T = QWidget>
    T* PanelControl(TEnumCalculations Kind, const QString& NamePattern) const {
        return findChild<T*>(PanelControlName(Kind, NamePattern));
    }
    static QString PanelControlName(TEnumCalculations Kind, QString NamePattern);

    // Builds the panel of one kind: the layout named "LayoutFind<Kind>Calculation" with
    // everything inside it.
    QWidget* CreateCalculationPanel(TEnumCalculations Kind);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFrame();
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
    void TimerElaborateFormsAfterLaunchTimer() {}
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
    void SetCommandLineArguments(const QStringList& Arguments) { commandLineArguments_ = Arguments; }
    // Where this start kept an automatic save that could not be read (empty when it kept none).
    const std::string& AutoSaveKeptAs(TEnumCalculations Kind) const;
    // The design heights of a panel's input rows, recorded at the first show.
    const TInputRowHeights& InputRowHeights(TEnumCalculations Kind) const;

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
    void QueueDataLoadMessages();
    void LoadAutoSavedCalculations();
    void LoadCommandLineCalculation();
    // Renames an automatic save that could not be read to "<name>.unreadable" (a free name,
    // never over another file) and notes it; false when it could not be moved.
    bool KeepUnreadableAutoSave(TEnumCalculations Kind);

    std::array<std::unique_ptr<TCalculation>, TEnumCalculationsCount> calculations_;
    std::unique_ptr<TLanguage> language_;
    QStringList commandLineArguments_;
    TQmkTimer* timerShowMessageDialogAfterLaunch_ = nullptr;
    QFileDialog* gSaveDialog = nullptr;
    QFileDialog* gOpenDialog = nullptr;
    std::array<TInputRowHeights, TEnumCalculationsCount> gInputRowHeights{};
    std::array<std::string, TEnumCalculationsCount> autoSaveKeptAs_{};
    std::array<bool, TEnumCalculationsCount> autoSaveBlocked_{};
    bool formClosed_ = false;
};
