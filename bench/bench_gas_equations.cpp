// Each isothermal gas equation as the engine calls it, next to its bare formula: the table form
// written out with the gas and the line already in the formula's units (p in kPa a, L in km, D
// in mm, G, the standard density and, for AGA, the transmission factor given). A call may cost
// a few times its formula (the unit conversions, the relative and the standard density, the
// ordering of the ends); the counter "ratio" of each call is its time over that of its formula,
// as measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <numbers>

#include "model/qmkCalculations.h"

namespace {

constexpr double Atm = 1.01325;

// Natural gas, 50 km of 300 mm from 50 to 30 bar g.
struct Line {
    double StdT = 288.15, StdP = 101325.0, E = 0.95;
    double P1 = 50.0, P2 = 30.0, A = Atm, L = 50000.0, D = 0.3, e = 4.5e-5, f = 0.012;
    double rhoR = 0.7, Pr = 0.0, Ar = Atm, T = 288.15, mu = 0.011, Z = 0.9, F = 18.0;
};

// The bare formulas, in kg/s.
double Bare(TMethodOfCalculationCompressible eq, const Line& l, double P2) {
    const double G = l.rhoR / 1.225, rhoStd = l.rhoR, TbPb = l.StdT / (l.StdP / 1000.0);
    const double p1 = (l.P1 + l.A) * 100.0, p2 = (P2 + l.A) * 100.0;
    const double dP2 = p1 * p1 - p2 * p2, Lkm = l.L / 1000.0, Dmm = l.D * 1000.0;
    double Q = 0;
    switch (eq) {
    case GeneralIsothermalFlowEquation:
        Q = 0.0011494 * TbPb * std::sqrt(dP2 / (G * l.T * Lkm * l.Z * l.f)) * std::pow(Dmm, 2.5);
        break;
    case AGAIsothermalFlowEquation:
        Q = 0.0005747 * l.F * TbPb * std::sqrt(dP2 / (G * l.T * Lkm * l.Z)) * std::pow(Dmm, 2.5);
        break;
    case WeymouthIsothermalFlowEquation:
        Q = 0.0037435 * l.E * TbPb * std::sqrt(dP2 / (G * l.T * Lkm * l.Z)) * std::pow(Dmm, 2.667);
        break;
    case PanhandleAIsomthermalFlowEquation:
        Q = 0.0045965 * l.E * std::pow(TbPb, 1.0788) *
            std::pow(dP2 / (std::pow(G, 0.8539) * l.T * Lkm * l.Z), 0.5394) * std::pow(Dmm, 2.6182);
        break;
    case PanhandleBIsomthermalFlowEquation:
        Q = 0.01002 * l.E * std::pow(TbPb, 1.02) *
            std::pow(dP2 / (std::pow(G, 0.961) * l.T * Lkm * l.Z), 0.51) * std::pow(Dmm, 2.53);
        break;
    case IGTIsothermalFlowEquation:
        Q = 0.0012822 * l.E * TbPb *
            std::pow(dP2 / (std::pow(G, 0.8) * l.T * Lkm * std::pow(l.mu / 100.0, 0.2)), 0.555) *
            std::pow(Dmm, 2.667);
        break;
    case CompleteIsothermalFlowEquation: {
        const double a = p1 * 1000.0, b = p2 * 1000.0;
        const double S = std::numbers::pi * l.D * l.D / 4.0;
        const double rho1 = l.rhoR * (l.P1 + l.A) / (l.Pr + l.Ar) / l.Z;
        return std::sqrt((a * a - b * b) / a * S * S * rho1 /
                         (2.0 * std::log(a / b) + l.f * l.L / l.D));
    }
    }
    return Q / 86400.0 * rhoStd;
}

// The engine's own routine of each equation; AGA with its transmission factor fixed.
double Call(TMethodOfCalculationCompressible eq, const Line& l, double P2) {
    if (eq == AGAIsothermalFlowEquation) {
        return CalcMassFlowAGAForTransmissionFactor(l.StdT, l.StdP, l.P1, P2, l.A, l.L, l.D, l.F,
                                                    l.rhoR, l.Pr, l.Ar, l.T, l.Z);
    }
    return CalcMassFlowIsothermal(eq, l.StdT, l.StdP, l.E, l.P1, P2, l.A, l.L, l.D, l.e, l.f,
                                  l.rhoR, l.Pr, l.Ar, l.T, l.mu, l.Z);
}

// Seconds per iteration of the bare formulas of this run, by equation.
std::map<int, double>& BareTimes() {
    static std::map<int, double> times;
    return times;
}

template <bool IsBare> void BM_Equation(benchmark::State& state) {
    const auto eq = static_cast<TMethodOfCalculationCompressible>(state.range(0));
    Line l;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Every input as if new, so that nothing of the formula is worked out once for all.
        benchmark::DoNotOptimize(l);
        benchmark::DoNotOptimize(IsBare ? Bare(eq, l, l.P2) : Call(eq, l, l.P2));
    }
    const double perCall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    if (IsBare) {
        BareTimes()[eq] = perCall;
    } else if (BareTimes().count(eq) != 0) {
        state.counters["ratio"] = perCall / BareTimes()[eq];
    }
}

#define QMK_EQUATION_BENCHMARK(equation)                                                           \
    BENCHMARK_TEMPLATE(BM_Equation, true)->Name("Bare/" #equation)->Arg(equation);                 \
    BENCHMARK_TEMPLATE(BM_Equation, false)->Name("Call/" #equation)->Arg(equation)

QMK_EQUATION_BENCHMARK(GeneralIsothermalFlowEquation);
QMK_EQUATION_BENCHMARK(CompleteIsothermalFlowEquation);
QMK_EQUATION_BENCHMARK(AGAIsothermalFlowEquation);
QMK_EQUATION_BENCHMARK(WeymouthIsothermalFlowEquation);
QMK_EQUATION_BENCHMARK(PanhandleAIsomthermalFlowEquation);
QMK_EQUATION_BENCHMARK(PanhandleBIsomthermalFlowEquation);
QMK_EQUATION_BENCHMARK(IGTIsothermalFlowEquation);

} // namespace
