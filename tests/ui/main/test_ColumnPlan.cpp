#include "ui/main/qmkColumnPlan.h"

#include <gtest/gtest.h>

#include <string>

using namespace qmk::ui;

namespace {

// The window's layout state carried from one column pass to the next.
struct Window {
    TColumnPassState state;
    TCalculationColumns columns{};
    TColumnPlan last;

    void Pass(int width, bool selectionChanged) {
        last = PlanColumns(width, width, selectionChanged, state, columns);
        columns = last.Columns;
        state.FlowDiameterPairExpanded = last.FlowDiameterPairExpanded;
        state.PreviousColumnCount = last.ColumnCount;
    }
    void GoTo(TEnumCalculations kind, int width) {
        state.PreviousActiveCalculation = state.ActiveCalculation;
        state.ActiveCalculation = kind;
        Pass(width, true);
    }
    // The full columns as letters P, F, D, L in kind order.
    std::string Full() const {
        std::string full;
        for (const TCalculationColumn& column : columns) {
            if (!column.Collapsed) {
                full += "PFDL"[column.CalculationName];
            }
        }
        return full;
    }
};

} // namespace

TEST(ColumnPlan, ColumnCountFollowsTheWidthAtEachEdge) {
    const struct {
        int width;
        int count;
    } cases[] = {{1641, 4}, {1640, 4}, {1639, 3}, {1331, 3}, {1330, 3}, {1329, 2}, {1021, 2},
                 {1020, 2}, {1019, 1}, {711, 1},  {710, 1},  {709, 1},  {0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnCountForWidth(c.width), c.count) << "width " << c.width;
    }
}

TEST(ColumnPlan, FullWidthIsRoundedHalfToEven) {
    const struct {
        int clientWidth;
        float fullWidth;
    } cases[] = {{1101, 450.0f}, {1102, 451.0f}, {1103, 452.0f}, {1105, 452.0f}};
    for (const auto& c : cases) {
        const TColumnPlan plan = PlanColumns(1200, c.clientWidth, false, {}, {});
        ASSERT_EQ(plan.ColumnCount, 2);
        EXPECT_EQ(plan.Columns[CalculationFindPressure].FullWidth, c.fullWidth)
            << "client width " << c.clientWidth;
    }
}

TEST(ColumnPlan, CountFollowsTheOuterWidthAndSizesFollowTheClientWidth) {
    // The frame makes the window wider than its client: the count is the frame's.
    const TColumnPlan plan = PlanColumns(1640, 1630, false, {}, {});
    EXPECT_EQ(plan.ColumnCount, 4);
    EXPECT_EQ(plan.Columns[0].FullWidth, 408.0f); // 407.5 to even
}

TEST(ColumnPlan, FourColumnsSitSideBySide) {
    const TColumnPlan plan = PlanColumns(1800, 1800, false, {}, {});
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        EXPECT_FALSE(plan.Columns[kind].Collapsed);
        EXPECT_EQ(plan.Columns[kind].X, 450.0f * kind);
        EXPECT_EQ(plan.Columns[kind].CollapsedWidth, 100.0f);
    }
}

TEST(ColumnPlan, SelectionFillsTheNeighbourTheUserCameFrom) {
    Window fromPressure;
    fromPressure.Pass(1100, false);
    fromPressure.GoTo(CalculationFindDiameter, 1100);
    EXPECT_EQ(fromPressure.Full(), "FD");

    Window fromLength;
    fromLength.state.ActiveCalculation = CalculationFindLength;
    fromLength.Pass(1100, false);
    fromLength.GoTo(CalculationFindDiameter, 1100);
    EXPECT_EQ(fromLength.Full(), "DL");

    Window threeColumns;
    threeColumns.Pass(1400, false);
    threeColumns.GoTo(CalculationFindLength, 1400);
    EXPECT_EQ(threeColumns.Full(), "FDL");
    // Strip of 100, then three full columns of (1400 - 100) / 3 = 433.33 -> 433.
    EXPECT_EQ(threeColumns.columns[CalculationFindFlow].X, 100.0f);
    EXPECT_EQ(threeColumns.columns[CalculationFindLength].X, 100.0f + 2 * 433.0f);
}

TEST(ColumnPlan, FindFlowInTwoColumnsPairsWithFindDiameterUntilAResizeThroughThree) {
    Window window;
    window.Pass(1100, false);
    window.GoTo(CalculationFindFlow, 1100);
    EXPECT_EQ(window.Full(), "FD");
    EXPECT_TRUE(window.last.FlowDiameterPairExpanded);

    window.Pass(1700, false); // maximised
    EXPECT_EQ(window.Full(), "PFDL");
    window.Pass(1100, false); // restored straight to two
    EXPECT_EQ(window.Full(), "FD");

    window.Pass(1400, false);
    window.Pass(1100, false);
    EXPECT_EQ(window.Full(), "PF");
    EXPECT_FALSE(window.last.FlowDiameterPairExpanded);
}

TEST(ColumnPlan, OneColumnShowsTheActiveKindAmongStripsInKindOrder) {
    Window window;
    window.state.ActiveCalculation = CalculationFindDiameter;
    window.Pass(900, false);
    EXPECT_EQ(window.Full(), "D");
    const float full = 900.0f - 300.0f;
    EXPECT_EQ(window.columns[CalculationFindPressure].X, 0.0f);
    EXPECT_EQ(window.columns[CalculationFindFlow].X, 100.0f);
    EXPECT_EQ(window.columns[CalculationFindDiameter].X, 200.0f);
    EXPECT_EQ(window.columns[CalculationFindLength].X, 200.0f + full);
}

TEST(ColumnPlan, AResizeNeverCollapsesTheActiveKind) {
    for (int active = 0; active < TEnumCalculationsCount; ++active) {
        for (int width : {700, 1100, 1400}) {
            Window window;
            window.state.ActiveCalculation = static_cast<TEnumCalculations>(active);
            window.Pass(width, false);
            EXPECT_FALSE(window.columns[active].Collapsed) << active << " at " << width;
        }
    }
}
