// The four solves of a calculation, for water in 250 m of 4" line and for air in 10 km of 6"
// line from 50 bar g (Panhandle A with the ideal gas law, and the general equation with CNGA),
// each with two kinds of fitting. No progress callbacks, so no pause. The counter "evaluations"
// is the number of pipe evaluations of one solve.
//
// And the inverse solves of the solver tests' small gas lines near the steps of the friction
// factor, near the limits of the loss and in the critical band with fittings and a rise, those
// whose loss a line has: the counters give the pipe evaluations and the progress messages of all
// of them together (each message a second's wait in the program, left out of the time here).
//
// And the same of the solver tests' short lines whose rise takes nearly all of the loss, with
// standard fittings on pipes of the shipped databases (find diameter sizes the fittings to every
// trial diameter), gas lines in the critical band among them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "calculation/qmkClassCalculation.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "tests/calculation/qmkSolverRisingLines.h"
#include "tests/calculation/qmkSolverStepLines.h"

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

using TCalculations = std::vector<std::unique_ptr<TCalculation>>;

// Solves the calculations one after the other in each round, each from its line as entered where
// those are given (the copy is timed with it); the counters give the pipe evaluations and the
// progress messages of one round, without the messages' pause.
void SolveEach(benchmark::State& state, const TCalculations& calculations,
               const TCalculations* entered, const TPipeNominalSizeSet& sizes,
               const TFittingSet& fittings) {
    const TCalculationPause previous =
        TCalculation::SetProgressPause([](std::chrono::milliseconds) {});
    int shows = 0;
    int evaluations = 0;
    bool success = false;
    std::string msg;
    for (auto _ : state) {
        shows = 0;
        evaluations = 0;
        for (std::size_t i = 0; i < calculations.size(); ++i) {
            TCalculation& c = *calculations[i];
            if (entered != nullptr) {
                c.Copy(*(*entered)[i]);
            }
            c.CalcResults(
                success, msg, sizes, fittings, [&](TCalculation&) { ++shows; }, nullptr);
            evaluations += c.PipeEvaluationCount;
            benchmark::DoNotOptimize(c.Pipe.TotalPressureLossWithElevationChange_Bar);
        }
    }
    TCalculation::SetProgressPause(previous);
    state.counters["evaluations"] = evaluations;
    state.counters["progress messages"] = shows;
}

void BM_SolveNearFrictionSteps(benchmark::State& state) {
    TCalculations calculations;
    for (const qmk::test::TStepCase& line : qmk::test::StepLines()) {
        if (line.target == qmk::test::TStepTarget::NoLinesLoss) {
            continue;
        }
        calculations.push_back(std::make_unique<TCalculation>(line.kind));
        qmk::test::PrepareStepLine(*calculations.back(), line);
        calculations.back()->PressureLoss_bar_a = line.target_bar;
    }
    SolveEach(state, calculations, nullptr, TPipeNominalSizeSet(1, 1), TFittingSet(1));
}

BENCHMARK(BM_SolveNearFrictionSteps)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

void BM_SolveRisingLines(benchmark::State& state) {
    const qmk::test::TStandardDatabases& databases = qmk::test::StandardDatabases();
    TCalculations calculations;
    TCalculations entered;
    for (const qmk::test::TRisingCase& line : qmk::test::RisingLines()) {
        for (auto* list : {&calculations, &entered}) {
            list->push_back(std::make_unique<TCalculation>(line.kind));
            qmk::test::PrepareRisingLine(*list->back(), line);
            list->back()->PressureLoss_bar_a = line.target_bar;
        }
    }
    // Find diameter leaves the pipe and its fittings at the diameter found: each solve starts
    // from the line as entered.
    SolveEach(state, calculations, &entered, databases.Sizes(), databases.StandardFittings());
}

BENCHMARK(BM_SolveRisingLines)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

} // namespace
