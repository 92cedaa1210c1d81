// Temporary: the column record, until the shared table of it lands in foundation/.
#pragma once

#include "foundation/qmkConstants.h"

struct TCalculationColumn {
    TEnumCalculations CalculationName = CalculationFindPressure;
    float X = 0.0f;
    float FullWidth = 0.0f;
    float CollapsedWidth = 0.0f;
    bool Collapsed = false;
    float FluidRowHeight = 0.0f;
    float PressureValueRowHeight = 0.0f;
    float FlowRowHeight = 0.0f;
};
