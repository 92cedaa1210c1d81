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

#include <QMainWindow>
#include <QString>

#include <array>
#include <string>

class QTabWidget;
class TQmkTimer;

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
};
