// What the solver tests' tables of lines share in building a calculation: their natural gas, the
// pipe, rise, start pressure and gas figures of a line (each table names them alike), and the
// last step, the start of the line and its flow; and what a solve that finds no line says.
#pragma once

#include "calculation/qmkClassCalculation.h"

#include <cmath>
#include <string>

namespace qmk::test {

// What a solve that finds no line says.
inline const std::string NoResultMessage =
    "No result found.\r\rInput values may define a scenario that is not possible.";

// Natural gas at 15 °C: air's figures but for its name, density, viscosity and ratio of
// specific heats.
inline void SetToNaturalGas(TFluid& fluid) {
    fluid.SetToAir();
    fluid.name = "Natural gas";
    fluid.degrees_K = 288.15;
    fluid.density_kgs_m3 = 0.7;
    fluid.centipoise = 0.011;
    fluid.specificHeatRatio = 1.31;
}

// The pipe (D, L, e in m), the rise (m, negative for a fall), the start pressure P1 (bar g), the
// pipeline efficiency and the custom Z of a line of a table.
template <typename Line> void SetPipeAndStart(TCalculation& c, const Line& k) {
    c.ZCompressibilityFactor = k.customZ;
    c.PipelineEfficiency = k.efficiency;
    c.Pressure_bar_g = k.P1;
    c.Pipe.InnerDiameter_m = k.D;
    c.Pipe.Length_m = k.L;
    c.Pipe.InnerRoughness_m = k.e;
    c.ElevationChangeType = k.rise < 0 ? ElevationFall : ElevationRise;
    c.ElevationChange_m = std::fabs(k.rise);
}

// The Z and the density at the start of the line, then its mass flow: the last step, once the
// fluid, the pipe and its fittings are set.
inline void SetStartDensityAndFlow(TCalculation& c, double massFlow_kgs) {
    std::string msg;
    bool zOk = true, densityOk = true;
    c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
    c.SetAllFlowRateValues(massFlow_kgs, unt_kg_sec, MassFlow);
}

} // namespace qmk::test
