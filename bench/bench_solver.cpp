// The four solves of a calculation, for water in 250 m of 4" line and for air in 10 km of 6"
// line from 50 bar g (Panhandle A with the ideal gas law, and the general equation with CNGA),
// each with two kinds of fitting. No progress callbacks, so no pause. The counter "evaluations"
// is the number of pipe evaluations of one solve.
//
// And the inverse solves of six small gas lines near the steps of the friction factor and near
// the limits of the loss, from their losses rounded to three digits: the counters give the pipe
// evaluations and the progress messages of the six together (each message a second's wait in
// the program, left out of the time here).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "calculation/qmkClassCalculation.h"
#include "model/qmkClassPipeNominalSizeSet.h"

namespace {

enum class Fluid { Water, AirPanhandleA, AirGeneralCNGA };

void Prepare(TCalculation& c, Fluid fluid) {
    const bool gas = fluid != Fluid::Water;
    if (gas) {
        c.Fluid.SetToAir();
        c.Pressure_bar_g = 50;
        c.GasMethodOfCalculation = fluid == Fluid::AirPanhandleA ? PanhandleAIsomthermalFlowEquation
                                                                 : GeneralIsothermalFlowEquation;
        c.ZCompressibilityModel = fluid == Fluid::AirPanhandleA ? IdealGasLawModel : CNGAModel;
    }
    c.Pipe.InnerDiameter_m = gas ? 0.1541 : 0.1023;
    c.Pipe.Length_m = gas ? 10000 : 250;
    c.Pipe.InnerRoughness_m = 4.57e-5;
    c.ElevationChange_m = 10;
    TFitting bend;
    bend.SetFittingData(0, 3, "LR90", "", "", "Long radius bend", 0.3);
    TFitting valve;
    valve.SetFittingData(0, 8, "Globe", "", "", "Globe valve", 6.0);
    c.Pipe.FittingSet.AddFitting(bend, 4, EntryFitting);
    c.Pipe.FittingSet.AddFitting(valve, 1, ExitFitting);
    std::string msg;
    bool zOk = true, densityOk = true;
    c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
    c.SetAllFlowRateValues(gas ? 3.0 : 20.0, unt_kg_sec, MassFlow);
}

void BM_Solve(benchmark::State& state, TEnumCalculations kind, Fluid fluid) {
    const TPipeNominalSizeSet noSizes(1, 1);
    const TFittingSet noFittings(1);
    bool success = false;
    std::string msg;

    // The loss of the line as it stands is the target of the searching kinds.
    TCalculation reference(CalculationFindPressure);
    Prepare(reference, fluid);
    reference.CalcResults(success, msg, noSizes, noFittings, nullptr, nullptr);
    if (!success) {
        throw std::runtime_error(msg);
    }

    TCalculation c(kind);
    Prepare(c, fluid);
    c.PressureLoss_bar_a = reference.PressureLoss_bar_a;
    for (auto _ : state) {
        c.CalcResults(success, msg, noSizes, noFittings, nullptr, nullptr);
        benchmark::DoNotOptimize(c.Pipe.TotalPressureLossWithElevationChange_Bar);
    }
    if (!success) {
        state.SkipWithError(msg.c_str());
    }
    state.counters["evaluations"] = c.PipeEvaluationCount;
}

#define QMK_SOLVER_BENCHMARK(kind, fluid)                                                          \
    BENCHMARK_CAPTURE(BM_Solve, kind##_##fluid, kind, Fluid::fluid)                                \
        ->Unit(benchmark::kMicrosecond)                                                            \
        ->Repetitions(9)                                                                           \
        ->ReportAggregatesOnly(true)                                                               \
        ->DisplayAggregatesOnly(true)

QMK_SOLVER_BENCHMARK(CalculationFindPressure, Water);
QMK_SOLVER_BENCHMARK(CalculationFindFlow, Water);
QMK_SOLVER_BENCHMARK(CalculationFindDiameter, Water);
QMK_SOLVER_BENCHMARK(CalculationFindLength, Water);
QMK_SOLVER_BENCHMARK(CalculationFindPressure, AirPanhandleA);
QMK_SOLVER_BENCHMARK(CalculationFindFlow, AirPanhandleA);
QMK_SOLVER_BENCHMARK(CalculationFindDiameter, AirPanhandleA);
QMK_SOLVER_BENCHMARK(CalculationFindLength, AirPanhandleA);
QMK_SOLVER_BENCHMARK(CalculationFindPressure, AirGeneralCNGA);
QMK_SOLVER_BENCHMARK(CalculationFindFlow, AirGeneralCNGA);
QMK_SOLVER_BENCHMARK(CalculationFindDiameter, AirGeneralCNGA);
QMK_SOLVER_BENCHMARK(CalculationFindLength, AirGeneralCNGA);

struct TStepLine {
    TEnumCalculations kind;
    double target_bar;
    bool naturalGas; // else air
    TMethodOfCalculationCompressible equation;
    TZCompressibilityModel zModel;
    double D, L, e, P1, massFlow_kgs, rise, efficiency;
    std::vector<std::pair<int, double>> entryFittings, exitFittings; // quantity, K
};

const std::vector<TStepLine>& StepLines() {
    static const std::vector<TStepLine> lines = {
        {CalculationFindFlow,
         0.000434,
         true,
         WeymouthIsothermalFlowEquation,
         IdealGasLawModel,
         0.012256035687879183,
         1.239707766432788,
         1.5e-06,
         2.1793348316952517,
         0.00024920395491166057,
         1.239707766432788,
         0.91482445855189698,
         {{4, 1}},
         {{3, 0.9}}},
        {CalculationFindFlow,
         0.0265,
         true,
         IGTIsothermalFlowEquation,
         CNGAModel,
         0.013619326537224613,
         44.896059412837467,
         1.5e-06,
         44.556945452775722,
         0.00039577106438417351,
         7.7765213356922844,
         0.88760597076990577,
         {{3, 0.3}},
         {{3, 0.5}}},
        {CalculationFindDiameter,
         0.000324,
         false,
         AGAIsothermalFlowEquation,
         IdealGasLawModel,
         0.025514752347501193,
         1.6191527522861124,
         0.00015,
         0.61664168631039062,
         0.001431463967855289,
         0,
         0.92350278856481149,
         {{4, 1}, {1, 0.9}},
         {{4, 0.2}, {4, 0.3}, {3, 2}}},
        {CalculationFindLength,
         0.03,
         false,
         WeymouthIsothermalFlowEquation,
         IdealGasLawModel,
         0.0079686772134037135,
         3.4837437566916098,
         4.57e-05,
         72.558804598404905,
         0.00029784775020484801,
         3.4837437566916098,
         0.97622733734738476,
         {{3, 6}, {4, 6}},
         {{4, 2}, {2, 0.3}, {2, 1}}},
        {CalculationFindFlow,
         -0.357,
         false,
         PanhandleBIsomthermalFlowEquation,
         CNGAModel,
         0.024531042858347198,
         303.75500176221834,
         4.57e-05,
         13.261840412597758,
         0.000761558540161841,
         -182.81649140101285,
         0.89722891645336333,
         {{1, 2}},
         {}},
        {CalculationFindDiameter,
         -0.357,
         false,
         PanhandleBIsomthermalFlowEquation,
         CNGAModel,
         0.024531042858347198,
         303.75500176221834,
         4.57e-05,
         13.261840412597758,
         0.000761558540161841,
         -182.81649140101285,
         0.89722891645336333,
         {{1, 2}},
         {}},
    };
    return lines;
}

void PrepareStepLine(TCalculation& c, const TStepLine& line) {
    c.Fluid.SetToAir();
    if (line.naturalGas) {
        c.Fluid.name = "Natural gas";
        c.Fluid.degrees_K = 288.15;
        c.Fluid.density_kgs_m3 = 0.7;
        c.Fluid.centipoise = 0.011;
    }
    c.GasMethodOfCalculation = line.equation;
    c.ZCompressibilityModel = line.zModel;
    c.PipelineEfficiency = line.efficiency;
    c.Pressure_bar_g = line.P1;
    c.Pipe.InnerDiameter_m = line.D;
    c.Pipe.Length_m = line.L;
    c.Pipe.InnerRoughness_m = line.e;
    c.ElevationChangeType = line.rise < 0 ? ElevationFall : ElevationRise;
    c.ElevationChange_m = std::fabs(line.rise);
    for (const auto& [fittings, position] : {std::pair{&line.entryFittings, EntryFitting},
                                             std::pair{&line.exitFittings, ExitFitting}}) {
        for (const auto& [quantity, K] : *fittings) {
            TFitting fitting;
            fitting.SetFittingData(0, 3, "F", "", "", "Fitting", K);
            c.Pipe.FittingSet.AddFitting(fitting, quantity, position);
        }
    }
    std::string msg;
    bool zOk = true, densityOk = true;
    c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
    c.SetAllFlowRateValues(line.massFlow_kgs, unt_kg_sec, MassFlow);
    c.PressureLoss_bar_a = line.target_bar;
}

void BM_SolveNearFrictionSteps(benchmark::State& state) {
    const TPipeNominalSizeSet noSizes(1, 1);
    const TFittingSet noFittings(1);
    const TCalculationPause previous =
        TCalculation::SetProgressPause([](std::chrono::milliseconds) {});
    std::vector<std::unique_ptr<TCalculation>> calculations;
    for (const TStepLine& line : StepLines()) {
        calculations.push_back(std::make_unique<TCalculation>(line.kind));
        PrepareStepLine(*calculations.back(), line);
    }
    int shows = 0;
    int evaluations = 0;
    bool success = false;
    std::string msg;
    for (auto _ : state) {
        shows = 0;
        evaluations = 0;
        for (const auto& calculation : calculations) {
            TCalculation& c = *calculation;
            c.CalcResults(
                success, msg, noSizes, noFittings, [&](TCalculation&) { ++shows; }, nullptr);
            evaluations += c.PipeEvaluationCount;
            benchmark::DoNotOptimize(c.Pipe.TotalPressureLossWithElevationChange_Bar);
        }
    }
    TCalculation::SetProgressPause(previous);
    state.counters["evaluations"] = evaluations;
    state.counters["progress messages"] = shows;
}

BENCHMARK(BM_SolveNearFrictionSteps)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

} // namespace
