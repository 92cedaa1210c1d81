// Helpers shared by the sources of the pump: the standard state through which volume and mass
// flows are exchanged, and two small tests of values and curves.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/qmkUnits.h"
#include "model/qmkClassQuadraticCurves.h"

namespace pumpshared {

// Volume and mass flows are exchanged through the density alone; the gas state that ConvertFlow
// also takes does not enter, so the standard state is passed.
inline constexpr TGasFlowTemperaturePressureModel StandardModel = std_15degC_101325Pa;
inline constexpr double StandardTemperature_K = 288.15;
inline constexpr double StandardAtmosphere_bar_a = 1.01325;

inline bool IsPositive(double value) {
    return value > 0.0 && std::isfinite(value);
}

inline double LastX(const TQuadraticCurves& curve) {
    const std::int32_t n = std::clamp(curve.PointsCount, 0, curve.MaxCurvePoints);
    return n >= 1 ? curve.CurvePoints[n].X : 0.0;
}

} // namespace pumpshared
