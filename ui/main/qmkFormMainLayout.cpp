// The columns and tabs of the main window, and the active calculation.
#include "ui/main/qmkFormMain.h"

#include "foundation/qmkGlobals.h"
#include "foundation/widgets/qmkAnimation.h"
#include "foundation/widgets/qmkTimer.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "ui/windows/qmkFormSplashScreen.h"

#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include <cmath>
#include <vector>

namespace qmk::ui {

// Counts down from the number of calculations and returns the first n for which n full columns
// plus one collapsed strip for each other calculation fit in Width. A width of exactly
// n·FullColumnWidth + (count−n)·CollapsedColumnWidth is just enough for n. If even one full column
// does not fit, it still returns 1.
int ColumnCountForWidth(int Width) {
    for (int n = TEnumCalculationsCount; n >= 1; --n) {
        if (n * FullColumnWidth + (TEnumCalculationsCount - n) * CollapsedColumnWidth <= Width) {
            return n;
        }
    }
    return 1;
}

// Copies the current columns so that fields not set here, such as the row heights, carry over. It
// takes the column count n from the outer width but divides the client width, less the collapsed
// strips, among the n full columns. Columns are then marked full or collapsed, and X offsets are
// laid out in calculation order.
TColumnPlan PlanColumns(int OuterWidth, int ClientWidth, bool SelectionChanged,
                        const TColumnPassState& State, const TCalculationColumns& Columns) {
    TColumnPlan plan;
    plan.Columns = Columns;
    const int n = ColumnCountForWidth(OuterWidth);
    plan.ColumnCount = n;
    // Half to even, as the current rounding mode (round to nearest) does.
    const double fullWidth = std::nearbyint(
        static_cast<double>(ClientWidth - (TEnumCalculationsCount - n) * CollapsedColumnWidth) / n);
    const int active = State.ActiveCalculation;

    // Counts the columns made full so far. The first n columns passed to assignCounting are full,
    // and every later one is collapsed.
    int madeFull = 0;
    auto assign = [&](int kind, bool collapsed) {
        TCalculationColumn& column = plan.Columns[kind];
        column.CalculationName = static_cast<TEnumCalculations>(kind);
        column.FullWidth = static_cast<float>(fullWidth);
        column.CollapsedWidth = static_cast<float>(CollapsedColumnWidth);
        column.Collapsed = collapsed;
    };
    auto assignCounting = [&](int kind) {
        // madeFull stops at n, so once n columns are full, each later call collapses its column.
        assign(kind, madeFull >= n);
        if (madeFull < n) {
            ++madeFull;
        }
    };
    auto leftThenRight = [&] {
        for (int kind = active - 1; kind >= 0; --kind) {
            assignCounting(kind);
        }
        for (int kind = active + 1; kind < TEnumCalculationsCount; ++kind) {
            assignCounting(kind);
        }
    };
    // With two columns and the flow calculation active, the flow and diameter columns are both
    // kept full and the pressure and length columns are collapsed. This bypasses madeFull, and the
    // pair flag is set for later passes.
    auto middlePair = [&] {
        assign(CalculationFindFlow, false);
        assign(CalculationFindDiameter, false);
        assign(CalculationFindPressure, true);
        assign(CalculationFindLength, true);
        plan.FlowDiameterPairExpanded = true;
    };

    plan.FlowDiameterPairExpanded = State.FlowDiameterPairExpanded;
    const bool flowActive = active == CalculationFindFlow;
    if (SelectionChanged) {
        if (n == 2 && flowActive) {
            middlePair();
        } else {
            assignCounting(active);
            // When moving to an earlier calculation, the columns to its right are filled first.
            // These lie toward the previous selection, so they stay open; moving right fills the
            // left side first.
            if (active < State.PreviousActiveCalculation) {
                for (int kind = active + 1; kind < TEnumCalculationsCount; ++kind) {
                    assignCounting(kind);
                }
                for (int kind = active - 1; kind >= 0; --kind) {
                    assignCounting(kind);
                }
            } else {
                leftThenRight();
            }
        }
    } else if (State.FlowDiameterPairExpanded && n == 2 && flowActive) {
        middlePair();
    } else {
        const int previous = State.PreviousColumnCount;
        // Outside a selection change, the pair flag survives only while flow is active and the
        // count switches between two and four. Any other resize clears it.
        const bool betweenTwoAndFour = (previous == 2 && n == 4) || (previous == 4 && n == 2);
        plan.FlowDiameterPairExpanded =
            State.FlowDiameterPairExpanded && flowActive && betweenTwoAndFour;
        assignCounting(active);
        leftThenRight();
    }

    // Each column starts where the one before it ends. For example, collapsed C, then full F, then
    // full F gives X values of 0, C and C+F.
    float x = 0.0f;
    for (TCalculationColumn& column : plan.Columns) {
        column.X = x;
        x += column.Collapsed ? column.CollapsedWidth : column.FullWidth;
    }
    return plan;
}

} // namespace qmk::ui

namespace {

// Results count as hidden when there is no results widget, when it is hidden, or when it lies
// below the header. PositionCalculationLayouts parks hidden results at frame height + 1, which is
// below the header.
bool AreResultsHidden(const TFormMain& form, TEnumCalculations Kind) {
    const QWidget* results = form.PanelControl(Kind, IdLayoutResults);
    const QWidget* header = form.PanelControl(Kind, IdLayoutHeader);
    if (results == nullptr) {
        return true;
    }
    return results->isHidden() || (header != nullptr && results->y() > header->height());
}

} // namespace

int TFormMain::GetColumnCountForWidth(int Width) {
    return qmk::ui::ColumnCountForWidth(Width);
}

// Does nothing before the first show has initialised the form, and does nothing in the tab
// arrangement. Each pass saves the client width and reads the pass state from the globals. It then
// writes back the plan's columns and pair flag.
void TFormMain::ArrangeColumns(bool SelectionChanged) {
    if (!mainFormInitialised_ || Settings->LayoutArrangement == LayoutTabArrangement) {
        return;
    }
    gSavedClientWidth = ClientSize().width();
    const qmk::ui::TColumnPassState state{gActiveCalculation, gPreviousActiveCalculation,
                                          gFlowDiameterPairExpanded, gPreviousColumnCount};
    const qmk::ui::TColumnPlan plan = qmk::ui::PlanColumns(
        frameGeometry().width(), gSavedClientWidth, SelectionChanged, state, gCalculationColumns);
    gCalculationColumns = plan.Columns;
    gFlowDiameterPairExpanded = plan.FlowDiameterPairExpanded;
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        const bool collapsed = gCalculationColumns[kind].Collapsed;
        // A collapsed column shows its narrow strip, and a full one shows its expanded panel;
        // exactly one of the two is visible.
        if (auto* layout = PanelControl(Kind, IdLayoutCalculationCollapsed)) {
            layout->setVisible(collapsed);
        }
        if (auto* layout = PanelControl(Kind, IdLayoutCalculationExpanded)) {
            layout->setVisible(!collapsed);
        }
        // Collapsed strips are raised above the full columns so that they are not covered where
        // the geometries meet.
        if (collapsed) {
            columnLayouts_[kind]->raise();
        } else {
            columnLayouts_[kind]->lower();
        }
    }
    PlaceColumnLayouts();
    // Recorded only after planning, because PlanColumns compares the previous count with the new
    // one to decide whether the flow and diameter pair stays open.
    gPreviousColumnCount = plan.ColumnCount;
}

// Sets each column's geometry from gCalculationColumns, truncating the float X and width to int.
// Each column takes the full height of the columns container, so a resize of that container calls
// this again.
void TFormMain::PlaceColumnLayouts() {
    const int height = layoutColumns_->height();
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const TCalculationColumn& column = gCalculationColumns[kind];
        const float width = column.Collapsed ? column.CollapsedWidth : column.FullWidth;
        columnLayouts_[kind]->setGeometry(static_cast<int>(column.X), 0, static_cast<int>(width),
                                          height);
    }
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    // The first exposure of the native window removes this filter, so the block runs once. It sets
    // windowFramed_, after which KeepWindowOnScreen moves the window by its real frame.
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        // Framed by now (a window manager frames a window before it maps it): the whole frame
        // is checked before anything else can resize the window.
        windowHandle()->removeEventFilter(this);
        windowFramed_ = true;
        KeepWindowOnScreen();
    } else if (watched == layoutColumns_ && event->type() == QEvent::Resize) {
        PlaceColumnLayouts();
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            const auto Kind = static_cast<TEnumCalculations>(kind);
            if (watched == PanelControl(Kind, IdLayoutCalculationCollapsed)) {
                LayoutCalculationCollapsedClick(Kind);
                break;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Hides every container and every collapsed strip first, then moves each calculation layout into
// either a tab page or a column.
void TFormMain::SetLayoutArrangement(TEnumLayoutArrangement Arrangement) {
    Settings->LayoutArrangement = Arrangement;
    layoutColumns_->hide();
    layoutTabControl_->hide();
    tabControl_->hide();
    layoutIOS_->hide();
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        if (auto* collapsed =
                PanelControl(static_cast<TEnumCalculations>(kind), IdLayoutCalculationCollapsed)) {
            collapsed->hide();
        }
    }
    if (Arrangement == LayoutTabArrangement) {
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            const auto Kind = static_cast<TEnumCalculations>(kind);
            columnLayouts_[kind]->resize(frameGeometry().width(), columnLayouts_[kind]->height());
            tabItems_[kind]->layout()->addWidget(calculationLayouts_[kind]);
            calculationLayouts_[kind]->show();
            if (auto* expanded = PanelControl(Kind, IdLayoutCalculationExpanded)) {
                expanded->show();
            }
        }
        layoutTabControl_->show();
        tabControl_->show();
        {
            // Blocked so that setting the index does not emit a change that reaches
            // TabControlChange and selects again.
            const QSignalBlocker blocker(tabControl_);
            tabControl_->setCurrentIndex(gActiveCalculation);
        }
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            SetCalculationActiveAppearance(static_cast<TEnumCalculations>(kind), true);
        }
    } else {
        // The columns are planned before the layouts are moved into them.
        ArrangeColumns(false);
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            columnLayouts_[kind]->layout()->addWidget(calculationLayouts_[kind]);
            calculationLayouts_[kind]->show();
        }
        // Bound only once, so switching back to columns a second time does not add duplicate
        // mouse-down handlers.
        if (!columnMouseDownBound_) {
            columnMouseDownBound_ = true;
            for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
                const auto Kind = static_cast<TEnumCalculations>(kind);
                SetOnMouseDownRecursively(columnLayouts_[kind],
                                          [this, Kind](QWidget*) { LayoutColumnMouseDown(Kind); });
            }
        }
        layoutColumns_->show();
        layoutColumns_->raise();
    }
    PositionCalculationLayouts();
}

// The column width is read before SetClientSize, because a resize there can run ArrangeColumns and
// overwrite gSavedClientWidth.
void TFormMain::ShowTabsArrangement() {
    const int columnsWidth = ClientSize().width();
    SetClientSize(qmk::ui::FullColumnWidth, 670 + tabControl_->tabBar()->sizeHint().height());
    // Where the platform resizes at once, the column pass of that resize saved the tab width.
    gSavedClientWidth = columnsWidth;
    SetLayoutArrangement(LayoutTabArrangement);
    KeepWindowOnScreen();
}

// Restores the saved column width. If it is 710 or less, the width is computed from the number of
// columns the screen holds. Any width wider than the screen is cut to 99 % of the screen; for
// example, a screen of 1000 gives 990.
void TFormMain::ShowColumnsArrangement() {
    const QScreen* screen = this->screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1280;
    int width = gSavedClientWidth;
    if (width <= 710) {
        // The width the screen's count of full columns takes, with the others' strips: n full
        // columns alone would leave the window a column short (one column of 110 px where the
        // screen takes one).
        const int columns = GetColumnCountForWidth(screenWidth);
        width = columns * qmk::ui::FullColumnWidth +
                (TEnumCalculationsCount - columns) * qmk::ui::CollapsedColumnWidth;
    }
    if (screenWidth < width) {
        width = static_cast<int>(std::nearbyint(0.99 * screenWidth));
    }
    SetClientSize(width, 670);
    // Every column is unfolded, so the forced selection and the ArrangeColumns that follow start
    // from full columns.
    for (TCalculationColumn& column : gCalculationColumns) {
        column.Collapsed = false;
    }
    SetLayoutArrangement(LayoutColumnArrangement);
    const int index = tabControl_->currentIndex();
    // The tab that was showing becomes the active calculation. If the index is out of range, the
    // pressure calculation is used instead. Force makes the selection run even when that
    // calculation is already active.
    SelectCalculation(index >= 0 && index < TEnumCalculationsCount
                          ? static_cast<TEnumCalculations>(index)
                          : CalculationFindPressure,
                      true, true);
    ArrangeColumns(false);
    KeepWindowOnScreen();
}

void TFormMain::PositionCalculationLayouts() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        QWidget* results = PanelControl(Kind, IdLayoutResults);
        if (results == nullptr) {
            continue;
        }
        const QWidget* scrollBox = PanelControl(Kind, IdVertScrollBoxCalculation);
        const QWidget* header = PanelControl(Kind, IdLayoutHeader);
        // Hidden results are parked just below the frame, and shown results sit directly under the
        // header. AreResultsHidden reads this same placement back.
        const int y = AreResultsHidden(*this, Kind) ? frameGeometry().height() + 1
                                                    : (header ? header->height() : 0);
        // As wide as the panel the results lie in (a collapsed column's strip is narrower).
        results->setGeometry(0, y, results->parentWidget()->width(),
                             scrollBox ? scrollBox->height() : results->height());
    }
}

// Out-of-range kinds are ignored. The flash timer and the splash close run before the
// same-calculation check, so they run even for a repeated click.
void TFormMain::SelectCalculation(TEnumCalculations Kind, bool TabTransition, bool Force) {
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    TimerSelectionFlashTimer();
    if (FormSplashScreen != nullptr) {
        FormSplashScreen->CloseIfOpenOnTimer();
    }
    if (Kind == gActiveCalculation && !Force) {
        return;
    }
    if (Settings->LayoutArrangement == LayoutTabArrangement) {
        if (TabTransition) {
            // The slide comes from the left when moving to a lower tab index.
            SlideToTab(Kind, Kind < gActiveCalculation);
        }
    } else {
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            SetCalculationActiveAppearance(static_cast<TEnumCalculations>(kind), false);
        }
        SetCalculationActiveAppearance(Kind, true);
    }
    // The previous calculation is kept so that PlanColumns can tell which way the selection moved.
    gPreviousActiveCalculation = gActiveCalculation;
    gActiveCalculation = Kind;
    SetFormCaption();
    SetTabOrderForCalculation(Kind);
}

// Does nothing if the tab is already current. A page that is not visible changes without
// animation.
void TFormMain::SlideToTab(int Index, bool Reversed) {
    if (Index == tabControl_->currentIndex()) {
        return;
    }
    lastTabTransitionReversed_ = Reversed;
    {
        // Blocked so that TabControlChange does not select again while this call is switching
        // tabs.
        const QSignalBlocker blocker(tabControl_);
        tabControl_->setCurrentIndex(Index);
    }
    QWidget* page = tabControl_->currentWidget();
    if (page == nullptr || !page->isVisible()) {
        return;
    }
    auto* slide = new QPropertyAnimation(page, "pos", page);
    const QPoint home = page->pos();
    slide->setDuration(qmk::ui::AnimationDuration(250));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    // The page starts one page width off to the side and eases back to its own position. The
    // animation is parented to the page and deletes itself when it stops.
    slide->setStartValue(home + QPoint(Reversed ? -page->width() : page->width(), 0));
    slide->setEndValue(home);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TFormMain::GoToCalculation(TEnumCalculations Kind, bool Force) {
    SelectCalculation(Kind, true, Force);
    // True marks this as a selection change, so PlanColumns orders the columns by the direction
    // moved.
    ArrangeColumns(true);
    PositionCalculationLayouts();
}

void TFormMain::LayoutColumnMouseDown(TEnumCalculations Kind) {
    const bool findFlow = Kind == CalculationFindFlow;
    // Only the flow calculation gets the tab transition and Force. Other kinds only change the
    // active appearance; the columns are not rearranged here.
    SelectCalculation(Kind, findFlow, findFlow);
}

void TFormMain::LayoutCalculationCollapsedClick(TEnumCalculations Kind) {
    GoToCalculation(Kind, true);
}

// The tab widget has already switched pages, so no slide is asked for.
void TFormMain::TabControlChange() {
    try {
        const int index = tabControl_->currentIndex();
        if (index >= 0 && index < TEnumCalculationsCount) {
            SelectCalculation(static_cast<TEnumCalculations>(index), false, false);
        }
    } catch (...) {
        // A failed selection leaves the tab shown as it is.
    }
}

// In tabs only the active calculation counts as visible; in columns, the expanded panel must be
// visible. In either case, the panel is treated as not visible when its centred header is wider
// than the calculation layout.
bool TFormMain::IsCalculationPanelVisible(TEnumCalculations Kind) const {
    if (Kind >= TEnumCalculationsCount) {
        return false;
    }
    bool visible = false;
    if (Settings->LayoutArrangement == LayoutTabArrangement) {
        visible = Kind == gActiveCalculation;
    } else if (const QWidget* expanded = PanelControl(Kind, IdLayoutCalculationExpanded)) {
        visible = expanded->isVisible();
    }
    const QWidget* headerCentred = PanelControl(Kind, IdLayoutHeaderCentered);
    if (visible && headerCentred != nullptr &&
        headerCentred->width() > calculationLayouts_[Kind]->width()) {
        return false;
    }
    return visible;
}

void TFormMain::InitialiseTabItems() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        tabControl_->setTabVisible(kind, true);
    }
    // Blocked so that resetting to the first tab selects no calculation.
    const QSignalBlocker blocker(tabControl_);
    tabControl_->setCurrentIndex(0);
}

void TFormMain::ShowSplashScreenAsNeeded() {
    if (FormSplashScreen != nullptr) {
        FormSplashScreen->OpenForm(10000);
    }
}

void TFormMain::PositionResultsFittingRow(TEnumCalculations Kind, int Slot, float Y) {
    // Slots run from 1 to 5 and map to FittingSlots 0 to 4; for example, Slot 3 uses
    // FittingSlots[2]. Other values are ignored.
    if (Kind >= TEnumCalculationsCount || Slot < 1 || Slot > 5) {
        return;
    }
    if (QWidget* row = gPanels[Kind].FittingSlots[static_cast<std::size_t>(Slot - 1)].Layout) {
        // Only the vertical position changes, and the fractional part of Y is dropped.
        row->move(row->x(), static_cast<int>(Y));
    }
}

void TFormMain::SetResultsFittingSeparatorVisible(TEnumCalculations Kind, int Slot, bool Visible) {
    // The same slot range and mapping as PositionResultsFittingRow, here for the line below the
    // row.
    if (Kind >= TEnumCalculationsCount || Slot < 1 || Slot > 5) {
        return;
    }
    if (QWidget* line =
            gPanels[Kind].FittingSlots[static_cast<std::size_t>(Slot - 1)].SeparatorBottom) {
        line->setVisible(Visible);
    }
}
