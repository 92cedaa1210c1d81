// Which calculation columns of the main window are full width and where each one starts: a
// pure function of the window's widths and the selection, so that it can be checked without
// a window.
#pragma once

#include "foundation/qmkConstants.h"
#include "foundation/qmkUiTables.h"

#include <array>

namespace qmk::ui {

inline constexpr int FullColumnWidth = 410;
inline constexpr int CollapsedColumnWidth = 100;

using TCalculationColumns = std::array<TCalculationColumn, TEnumCalculationsCount>;

// The number of full-width columns that fit a width, the others collapsed to their strips:
// the largest n of 4..1 with n * 410 + (4 - n) * 100 <= Width; 1 when none fits.
int ColumnCountForWidth(int Width);

// What a column pass reads besides the widths.
struct TColumnPassState {
    TEnumCalculations ActiveCalculation = CalculationFindPressure;
    TEnumCalculations PreviousActiveCalculation = CalculationFindPressure;
    bool FlowDiameterPairExpanded = false;
    int PreviousColumnCount = 0;
};

struct TColumnPlan {
    TCalculationColumns Columns{}; // X, FullWidth, CollapsedWidth and Collapsed filled in
    int ColumnCount = 1;
    bool FlowDiameterPairExpanded = false;
};

// One column pass. The count follows the outer width; the full width is the client width less
// the strips, shared by the full columns and rounded half to even. The active kind is always
// full width; after a selection the neighbour the user came from is filled first, after a
// resize the ones on the left. With two columns and Find Flow active after a selection (or
// still, after a resize straight from two to four columns and back) Find Flow and Find
// Diameter are the pair shown. Fields of the records other than the placement are kept.
TColumnPlan PlanColumns(int OuterWidth, int ClientWidth, bool SelectionChanged,
                        const TColumnPassState& State, const TCalculationColumns& Columns);

} // namespace qmk::ui
