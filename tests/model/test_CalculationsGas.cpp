// The gas routines: gas state, compressibility, densities, transmission factors, the seven
// isothermal equations, the end-pressure solver and the fitting loss of a gas.
//
// Reference values were worked out by hand from the formulas with 30-digit arithmetic, and the
// equations are also checked against their customary-unit textbook forms and a published worked
// example.
#include "model/qmkCalculations.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/qmkUnits.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Atm = 1.01325;

void ExpectRelative(double actual, double expected, double tolerance) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance)
        << "expected " << expected << ", got " << actual;
}

// A natural gas line: 0.7 kg/m3 at 0 bar g and 15 degC, 50 km of 300 mm from 50 to 30 bar g.
struct GasLine {
    double StdT = 288.15, StdP = 101325.0;
    double P1 = 50.0, P2 = 30.0, A = Atm;
    double L = 50000.0, D = 0.3, e = 4.5e-5, f = 0.012, E = 0.95;
    double rhoR = 0.7, Pr = 0.0, Ar = Atm, T = 288.15, mu = 0.011, Z = 0.9;

    // The equation's own routine, as the pipe would call it.
    double Flow(TMethodOfCalculationCompressible eq, double p1, double p2) const {
        switch (eq) {
        case GeneralIsothermalFlowEquation:
            return CalcMassFlowGeneralIsothermal(StdT, StdP, p1, p2, A, L, D, f, rhoR, Pr, Ar, T,
                                                 Z);
        case CompleteIsothermalFlowEquation:
            return CalcMassFlowCompleteIsothermal(p1, p2, A, L, D, f, rhoR, Pr, Ar, T, Z);
        case AGAIsothermalFlowEquation:
            return CalcMassFlowAGAIsothermal(StdT, StdP, p1, p2, A, L, D, e, E, rhoR, Pr, Ar, T, mu,
                                             Z);
        case WeymouthIsothermalFlowEquation:
            return CalcMassFlowWeymouth(StdT, StdP, p1, p2, A, L, D, E, rhoR, Pr, Ar, T, Z);
        case PanhandleAIsomthermalFlowEquation:
            return CalcMassFlowPanhandleA(StdT, StdP, p1, p2, A, L, D, E, rhoR, Pr, Ar, T, Z);
        case PanhandleBIsomthermalFlowEquation:
            return CalcMassFlowPanhandleB(StdT, StdP, p1, p2, A, L, D, E, rhoR, Pr, Ar, T, Z);
        case IGTIsothermalFlowEquation:
            return CalcMassFlowIGT(StdT, StdP, p1, p2, A, L, D, E, rhoR, Pr, Ar, T, mu, Z);
        }
        return NaN;
    }
    double Dispatch(TMethodOfCalculationCompressible eq, double p1, double p2) const {
        return CalcMassFlowIsothermal(eq, StdT, StdP, E, p1, p2, A, L, D, e, f, rhoR, Pr, Ar, T, mu,
                                      Z);
    }
    double Solve(TMethodOfCalculationCompressible eq, double p1, double flow) const {
        return SolveCompressiblePressureLoss_Bar(eq, StdT, StdP, E, p1, flow, A, L, D, e, f, rhoR,
                                                 Pr, Ar, T, mu, Z);
    }
    double Loss(TMethodOfCalculationCompressible eq, TZCompressibilityModel model, double p1,
                double flow, double customZ) const {
        return CalcCompressiblePressureLoss_Bar(eq, model, StdT, StdP, E, p1, flow, A, L, D, e, f,
                                                rhoR, Pr, Ar, T, mu, customZ);
    }
};

constexpr TMethodOfCalculationCompressible AllEquations[] = {
    GeneralIsothermalFlowEquation,     CompleteIsothermalFlowEquation,
    AGAIsothermalFlowEquation,         WeymouthIsothermalFlowEquation,
    PanhandleAIsomthermalFlowEquation, PanhandleBIsomthermalFlowEquation,
    IGTIsothermalFlowEquation,
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Gas state
// ---------------------------------------------------------------------------------------------

TEST(CalculationsGas, MolecularWeightAndGasConstantOfAir) {
    // Air at 1.204 kg/m3, 20 degC and 1.01325 bar a: M = 28.96, R = 287.07 J/(kg K).
    const double M = CalcMolecularWeight(1.204, 0.0, Atm, 293.15);
    ExpectRelative(M, 28.962358902506390, 1e-14);
    ExpectRelative(CalcSpecificGasConstant(M), 287.07, 1e-4);
    EXPECT_EQ(CalcMolecularWeight(1.204, -Atm, Atm, 293.15), 0.0);
    EXPECT_EQ(CalcMolecularWeight(1.204, -2.0, Atm, 293.15), 0.0);
}

TEST(CalculationsGas, IdealGasDensityFollowsPressureAndTemperature) {
    const double rho0 = CalcIdealGasDensity(1.204, 0.0, Atm, 293.15, Atm, 0.0, 293.15);
    ExpectRelative(rho0, 1.204, 1e-14); // the reference state itself
    // Proportional to the absolute pressure, inversely to the absolute temperature.
    for (double P : {-0.5, 1.01325, 9.0, 99.0}) {
        SCOPED_TRACE(P);
        ExpectRelative(CalcIdealGasDensity(1.204, 0.0, Atm, 293.15, Atm, P, 293.15),
                       1.204 * (P + Atm) / Atm, 1e-14);
    }
    ExpectRelative(CalcIdealGasDensity(1.204, 0.0, Atm, 293.15, Atm, 0.0, 586.3), 0.602, 1e-14);
    // The atmospheric pressure of the pipe counts: 0 bar g at 0.9 bar a is thinner air.
    ExpectRelative(CalcIdealGasDensity(1.204, 0.0, Atm, 293.15, 0.9, 0.0, 293.15),
                   1.204 * 0.9 / Atm, 1e-14);
    // No reference state: 0 rather than a division by zero.
    EXPECT_EQ(CalcIdealGasDensity(1.204, -Atm, Atm, 293.15, Atm, 0.0, 293.15), 0.0);
    EXPECT_EQ(CalcIdealGasDensity(1.204, -3.0, Atm, 293.15, Atm, 0.0, 293.15), 0.0);
    // A pressure at or below absolute zero takes the density at 0.1 bar a of the reference.
    EXPECT_DOUBLE_EQ(CalcIdealGasDensity(1.204, 0.0, Atm, 293.15, Atm, -Atm, 293.15),
                     1.204 * 0.1 / Atm);
    EXPECT_DOUBLE_EQ(CalcIdealGasDensity(1.204, 0.0, Atm, 293.15, Atm, -5.0, 293.15),
                     1.204 * 0.1 / Atm);
    // A temperature that is not positive gives 0.
    EXPECT_EQ(CalcIdealGasDensity(1.204, 0.0, Atm, 293.15, Atm, 0.0, 0.0), 0.0);
}

TEST(CalculationsGas, ValuesThatAreNotNumbersShowInTheResultInsteadOfRaising) {
    // The gas routines report nothing: a pressure that is not a number or not finite passes the
    // guards and gives not a number, for the callers' checks to find.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(CalcIdealGasDensity(1.204, 0.0, Atm, 293.15, Atm, NaN, 293.15)));
    EXPECT_TRUE(std::isnan(CalcIdealGasDensity(1.204, 0.0, Atm, 293.15, Atm, inf, 293.15)));
    EXPECT_TRUE(std::isnan(CalcMolecularWeight(1.204, NaN, Atm, 293.15)));
    EXPECT_TRUE(std::isnan(CalcSpeedOfSound(1.4, NaN, 1.204, Atm)));
    EXPECT_TRUE(std::isnan(CalcGasDensityAtPressure(1.204, 0.0, Atm, 293.15, 1.0, NaN, Atm)));
    // A density that is not above 0 has no head of fluid.
    EXPECT_TRUE(std::isnan(CalcPressureLossDueToElevationChange_Bar(
        LinearTheoryThenNewton, 0, 100, 5, 3, Atm, 0.0, 0, Atm, 293.15, 1)));
    EXPECT_TRUE(std::isnan(CalcWeightPerMetre_kg(0.1, 0.11, NaN)));
}

TEST(CalculationsGas, RelativeDensity) {
    // Air stored as 1.225 kg/m3 at 15 degC and 0 bar g is the reference itself.
    ExpectRelative(CalcRelativeDensity(1.225, 0.0, Atm, 288.15), 1.0, 1e-14);
    // The same air stored at 20 degC and 1.01325 bar g: 2 x 1.225 x 288.15/293.15 kg/m3 there.
    ExpectRelative(CalcRelativeDensity(2.0 * 1.225 * 288.15 / 293.15, Atm, Atm, 293.15), 1.0,
                   1e-14);
    ExpectRelative(CalcRelativeDensity(0.7, 0.0, Atm, 288.15), 0.7 / 1.225, 1e-14);
    EXPECT_EQ(CalcRelativeDensity(0.0, 0.0, Atm, 288.15), 1.0);
}

TEST(CalculationsGas, CNGACompressibility) {
    // G 0.6 at 80 degF and 1000 psig: Z = 1 / (1 + 1000 x 344400 x 10^1.071 / 539.67^3.825).
    const double P1000 = 68.947570000134584; // 1000 psig in bar g
    const double T80F = 299.81666666666667;  // 80 degF in K
    ExpectRelative(CalcZCompressibilityFactorCNGA(P1000, T80F, 0.6), 0.87430058560696830, 1e-12);

    // At 100 psig exactly Z is 1; the first pressure above it gives 1/X < 1 (a step to ~0.985).
    double P100 = 100.0 / 14.5037743897;
    while (ConvertValue(unt_Bar_G, unt_Psi_G, P100) > 100.0) {
        P100 = std::nextafter(P100, 0.0);
    }
    double Pabove = P100;
    while (ConvertValue(unt_Bar_G, unt_Psi_G, Pabove) <= 100.0) {
        Pabove = std::nextafter(Pabove, 1.0e300);
    }
    EXPECT_EQ(CalcZCompressibilityFactorCNGA(P100, T80F, 0.6), 1.0);
    const double Zabove = CalcZCompressibilityFactorCNGA(Pabove, T80F, 0.6);
    EXPECT_LT(Zabove, 1.0);
    EXPECT_GT(Zabove, 0.98);

    struct Case {
        const char* name;
        double P, T, G;
    };
    const Case ones[] = {
        {"low pressure", 5.0, T80F, 0.6},
        {"vacuum", -0.5, T80F, 0.6},
        {"negative absolute temperature: power of a negative base", P1000, -10.0, 0.6},
        {"overflowing relative density", P1000, T80F, 1e300},
        {"NaN pressure", NaN, T80F, 0.6},
        {"NaN relative density", P1000, T80F, NaN},
    };
    for (const auto& k : ones) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(CalcZCompressibilityFactorCNGA(k.P, k.T, k.G), 1.0);
    }
}

TEST(CalculationsGas, CNGAOfAGasWhosePowerOverflowsSaysSoAtEveryCall) {
    // A relative density of 1000 overflows 10^(1.785 G): the call gives 1 and raises the overflow
    // flag, by which a checked evaluation fails. Its second call must tell the same, not give a
    // quiet 1 from a power kept from the first; the temperature's power likewise.
    const double P1000 = 68.947570000134584;
    const double T80F = 299.81666666666667;
    struct Case {
        const char* name;
        double T, G;
    };
    const Case cases[] = {{"relative density", T80F, 1000.0}, {"temperature", 1e100, 0.6}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (int call = 1; call <= 2; ++call) {
            std::feclearexcept(FE_ALL_EXCEPT);
            EXPECT_EQ(CalcZCompressibilityFactorCNGA(P1000, k.T, k.G), 1.0) << "call " << call;
            EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW)) << "call " << call;
        }
        std::feclearexcept(FE_ALL_EXCEPT);
    }
}

TEST(CalculationsGas, CompressibilityModels) {
    const double P = 68.947570000134584, T = 299.81666666666667;
    // A gas of relative density 0.6: 0.6 x 1.225 kg/m3 at 15 degC and 0 bar g.
    const double rhoR = 0.6 * 1.225;
    EXPECT_EQ(CalcZCompressibilityFactor(IdealGasLawModel, P, T, rhoR, 0, Atm, 288.15, 0.5), 1.0);
    for (double custom : {0.87, 0.0, -0.5, 3.0}) {
        EXPECT_EQ(CalcZCompressibilityFactor(CustomZModel, P, T, rhoR, 0, Atm, 288.15, custom),
                  custom);
    }
    const double cnga = CalcZCompressibilityFactor(CNGAModel, P, T, rhoR, 0, Atm, 288.15, 0.5);
    EXPECT_EQ(cnga, CalcZCompressibilityFactorCNGAForFluid(P, T, rhoR, 0, Atm, 288.15));
    ExpectRelative(cnga, 0.87430058560696830, 1e-12);
    EXPECT_EQ(CalcZCompressibilityFactor(static_cast<TZCompressibilityModel>(7), P, T, rhoR, 0, Atm,
                                         288.15, 0.5),
              1.0);
}

TEST(CalculationsGas, GasDensityAtPressure) {
    struct Case {
        const char* name;
        double Pr, Ar, Z, P, A, expected;
    };
    const double rhoR = 1.204;
    const Case cases[] = {
        {"the reference state", 0.0, Atm, 1.0, 0.0, Atm, rhoR},
        {"twice the absolute pressure", 0.0, Atm, 1.0, Atm, Atm, 2.0 * rhoR},
        {"Z divides", 0.0, Atm, 0.8, Atm, Atm, 2.0 * rhoR / 0.8},
        {"another atmosphere", 1.0, 1.0, 1.0, 1.0, 0.5, rhoR * 1.5 / 2.0},
        {"absolute zero", 0.0, Atm, 1.0, -Atm, Atm, rhoR * 0.1 / Atm},
        {"Z of 0", 0.0, Atm, 0.0, 5.0, Atm, rhoR * 0.1 / Atm},
        {"negative Z", 0.0, Atm, -1.0, 5.0, Atm, rhoR * 0.1 / Atm},
        {"no reference pressure", -Atm, Atm, 1.0, 5.0, Atm, 0.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_DOUBLE_EQ(CalcGasDensityAtPressure(rhoR, k.Pr, k.Ar, 293.15, k.Z, k.P, k.A),
                         k.expected);
    }
    // The reference temperature does not enter.
    EXPECT_EQ(CalcGasDensityAtPressure(rhoR, 0.0, Atm, 293.15, 0.9, 7.0, Atm),
              CalcGasDensityAtPressure(rhoR, 0.0, Atm, 10.0, 0.9, 7.0, Atm));
}

TEST(CalculationsGas, AveragePressureVelocityAndSpeedOfSound) {
    for (double P : {-0.5, 0.0, 3.0, 70.0}) {
        EXPECT_NEAR(CalcAveragePressure_Bar(P, P, Atm), P, 1e-13);
    }
    // 11 and 1 bar a: 2/3 (12 - 11/12) = 7.3889 bar a, above the arithmetic mean.
    EXPECT_NEAR(CalcAveragePressure_Bar(10.0, 0.0, 1.0), 6.3888888888888889, 1e-14);
    EXPECT_EQ(CalcAveragePressure_Bar(10.0, 0.0, 1.0), CalcAveragePressure_Bar(0.0, 10.0, 1.0));
    EXPECT_EQ(CalcAveragePressure_Bar(-1.0, -1.0, 1.0), -1.0);

    // 2 kg/s of gas at 7.52 kg/m3 in 100 mm: 33.857 m/s.
    ExpectRelative(CalcVelocityFromMassFlow(2.0, 7.5213453322425234, 0.1), 33.856696867169121,
                   1e-14);

    // Air at 1.204 kg/m3, k 1.4 and 1 atm: 343.25 m/s.
    ExpectRelative(CalcSpeedOfSound(1.4, 0.0, 1.204, Atm), 343.24884186528651, 1e-14);
    EXPECT_EQ(CalcSpeedOfSound(1.4, -Atm, 1.204, Atm), 0.0);
    EXPECT_EQ(CalcSpeedOfSound(1.4, -2.0, 1.204, Atm), 0.0);
    EXPECT_EQ(CalcSpeedOfSound(1.4, 0.0, 0.0, Atm), 0.0);
}

TEST(CalculationsGas, PressureChangeOfAnElevationDifference) {
    // 100 m of rise in water: 9.7870 bar; a fall gives the negative.
    ExpectRelative(CalcPressureLossDueToElevationChange_Bar(LinearTheoryThenNewton, 0, 100, 5, 3,
                                                            Atm, 998, 0, Atm, 293.15, 1),
                   9.7870367, 1e-14);
    EXPECT_EQ(CalcPressureLossDueToElevationChange_Bar(LinearTheoryThenNewton, 100, 0, 5, 3, Atm,
                                                       998, 0, Atm, 293.15, 1),
              -CalcPressureLossDueToElevationChange_Bar(LinearTheoryThenNewton, 0, 100, 5, 3, Atm,
                                                        998, 0, Atm, 293.15, 1));
    // Methods other than CompressibleNodeAdjust ignore the pressures and Z.
    for (auto method : {LinearTheoryThenNewton, CompressibleFlowAdjust}) {
        EXPECT_EQ(CalcPressureLossDueToElevationChange_Bar(method, 0, 100, 5, 3, Atm, 998, 0, Atm,
                                                           293.15, 1),
                  CalcPressureLossDueToElevationChange_Bar(method, 0, 100, 50, -1, 0.5, 998, 2, Atm,
                                                           10, 0.3));
    }
    // CompressibleNodeAdjust uses the gas density at the average of the two pressures.
    const double average = CalcAveragePressure_Bar(10.0, 6.0, Atm);
    const double rho = CalcGasDensityAtPressure(1.204, 0, Atm, 293.15, 0.95, average, Atm);
    ExpectRelative(CalcPressureLossDueToElevationChange_Bar(CompressibleNodeAdjust, 20, 120, 10, 6,
                                                            Atm, 1.204, 0, Atm, 293.15, 0.95),
                   rho * 9.80665 * 100.0 / 100000.0, 1e-14);
}

// ---------------------------------------------------------------------------------------------
// Transmission factors
// ---------------------------------------------------------------------------------------------

TEST(CalculationsGas, TransmissionFactors) {
    // Fully turbulent: 4 log10(3.7 D/e).
    ExpectRelative(CalcTransmissionFactorFullyTurbulent(0.5, 4.572e-5), 18.428262026719079, 1e-14);
    EXPECT_EQ(CalcTransmissionFactorFullyTurbulent(0.5, 0.0), 1.0);
    EXPECT_EQ(CalcTransmissionFactorFullyTurbulent(0.5, -1e-5), 1.0);

    // Smooth pipe: solves Ft = 4 log10(Re/Ft) - 0.6 to a residual of 1e-4.
    struct Root {
        double Re, Ft;
    };
    for (const Root& k : {Root{1e5, 14.727485575774037}, Root{1e6, 18.345848763881138},
                          Root{1e7, 22.028092438842050}}) {
        SCOPED_TRACE(k.Re);
        const double Ft = CalcTransmissionFactorSmoothPipe(k.Re);
        EXPECT_LE(std::fabs(Ft - (4.0 * std::log10(k.Re / Ft) - 0.6)), 1e-4);
        EXPECT_NEAR(Ft, k.Ft, 1e-4);
    }
    // Never below 10: where the root is lower (or there is none) it is raised to 10. A negative
    // Reynolds number does not converge in 100 steps and takes the start value 20.
    for (double Re : {0.0, 1.0, 100.0, 2000.0}) {
        SCOPED_TRACE(Re);
        EXPECT_EQ(CalcTransmissionFactorSmoothPipe(Re), 10.0);
    }
    EXPECT_EQ(CalcTransmissionFactorSmoothPipe(-5.0), 20.0);

    // Partially turbulent: 4 Df log10(Re / (1.4125 Ft)); 1 without flow.
    EXPECT_NEAR(CalcTransmissionFactorPartiallyTurbulent(1e6, 0.95), 17.428600191019472, 1e-4);
    EXPECT_EQ(CalcTransmissionFactorPartiallyTurbulent(0.0, 0.95), 1.0);
    EXPECT_EQ(CalcTransmissionFactorPartiallyTurbulent(-1.0, 0.95), 1.0);

    // AGA takes the smaller: partially turbulent at Re 1e6 (17.43 < 18.43), fully turbulent
    // at Re 1e8; a smooth pipe (roughness 0) gives F = 1.
    EXPECT_EQ(CalcTransmissionFactorAGA(0.5, 4.572e-5, 1e6, 0.95),
              CalcTransmissionFactorPartiallyTurbulent(1e6, 0.95));
    EXPECT_EQ(CalcTransmissionFactorAGA(0.5, 4.572e-5, 1e8, 0.95),
              CalcTransmissionFactorFullyTurbulent(0.5, 4.572e-5));
    EXPECT_EQ(CalcTransmissionFactorAGA(0.5, 0.0, 1e6, 0.95), 1.0);

    EXPECT_DOUBLE_EQ(CalcFrictionFactorFromTransmissionFactor(20.0), 0.01);
}

// ---------------------------------------------------------------------------------------------
// Ordering of the end pressures
// ---------------------------------------------------------------------------------------------

TEST(CalculationsGas, OrderedAbsolutePressures) {
    struct Case {
        const char* name;
        double P1, P2;
        double P1abs, P2abs;
        bool reversed;
    };
    const Case cases[] = {
        {"in order", 5.0, 1.0, 601325.0, 201325.0, false},
        {"reversed", 1.0, 5.0, 601325.0, 201325.0, true},
        {"equal", 2.0, 2.0, 301325.0, 301325.0, false},
        {"end 2 below absolute zero", 0.0, -3.0, 101325.0, 0.0001, false},
        {"end 1 below absolute zero", -3.0, 0.0, 101325.0, 0.0001, true},
        {"both below absolute zero", -3.0, -Atm, 0.0001, 0.0001, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        double p1 = NaN, p2 = NaN;
        bool reversed = !k.reversed;
        GetOrderedAbsolutePressures_Pa(p1, p2, reversed, k.P1, k.P2, Atm);
        EXPECT_NEAR(p1, k.P1abs, 1e-9);
        EXPECT_NEAR(p2, k.P2abs, 1e-9);
        EXPECT_EQ(reversed, k.reversed);
    }

    // A pressure that is not finite makes its end not a number (the comparison is undecided and
    // exchanges), so that the flow of the equations shows the fault.
    for (double bad : {NaN, std::numeric_limits<double>::infinity()}) {
        double p1 = 0, p2 = 0;
        bool reversed = false;
        GetOrderedAbsolutePressures_Pa(p1, p2, reversed, 5.0, bad, Atm);
        EXPECT_TRUE(std::isnan(p1));
        EXPECT_NEAR(p2, 601325.0, 1e-9);
        EXPECT_TRUE(reversed);
        const GasLine line;
        EXPECT_TRUE(std::isnan(line.Flow(GeneralIsothermalFlowEquation, 50.0, bad)));
        EXPECT_TRUE(std::isnan(line.Flow(AGAIsothermalFlowEquation, bad, 30.0)));
        EXPECT_EQ(line.Flow(CompleteIsothermalFlowEquation, 50.0, bad), 0.0); // a failure: 0
        EXPECT_TRUE(std::isnan(line.Solve(GeneralIsothermalFlowEquation, bad, 10.0)));
    }

    // The gauge variant exchanges the gauge pressures themselves, and never clears Reversed.
    double p1 = 1.0, p2 = 5.0;
    bool reversed = false;
    OrderGaugePressuresByAbsolutePressure(p1, p2, reversed, Atm);
    EXPECT_EQ(p1, 5.0);
    EXPECT_EQ(p2, 1.0);
    EXPECT_TRUE(reversed);
    OrderGaugePressuresByAbsolutePressure(p1, p2, reversed, Atm);
    EXPECT_EQ(p1, 5.0);
    EXPECT_TRUE(reversed);
    // Below absolute zero end 1 counts as 0.001 Pa and end 2 as 0.0001 Pa: no exchange.
    p1 = -5.0, p2 = -3.0, reversed = false;
    OrderGaugePressuresByAbsolutePressure(p1, p2, reversed, Atm);
    EXPECT_EQ(p1, -5.0);
    EXPECT_FALSE(reversed);
}

// ---------------------------------------------------------------------------------------------
// The isothermal equations
// ---------------------------------------------------------------------------------------------

TEST(CalculationsGas, EquationsGiveTheirFormulaValues) {
    // The formulas evaluated by hand for the gas line, in kg/s. G = 0.5714 and the standard
    // density is 0.7 kg/m3 (the reference state is the standard condition).
    const GasLine line;
    struct Case {
        TMethodOfCalculationCompressible equation;
        double flow;
    };
    const Case cases[] = {
        {GeneralIsothermalFlowEquation, 17.732319975082637},
        {CompleteIsothermalFlowEquation, 17.732538008380037},
        {WeymouthIsothermalFlowEquation, 15.579936452766790},
        {PanhandleAIsomthermalFlowEquation, 20.381993556894293},
        {PanhandleBIsomthermalFlowEquation, 20.820247047822017},
        {IGTIsothermalFlowEquation, 19.872930244281321},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.equation));
        ExpectRelative(line.Flow(k.equation, line.P1, line.P2), k.flow, 1e-12);
    }
    ExpectRelative(CalcMassFlowAGAForTransmissionFactor(line.StdT, line.StdP, line.P1, line.P2,
                                                        line.A, line.L, line.D, 18.0, line.rhoR,
                                                        line.Pr, line.Ar, line.T, line.Z),
                   17.482304965053970, 1e-12);
    // The general equation with f = 4/F^2 is the AGA equation for F.
    GasLine withF = line;
    withF.f = CalcFrictionFactorFromTransmissionFactor(18.0);
    ExpectRelative(withF.Flow(GeneralIsothermalFlowEquation, line.P1, line.P2), 17.482304965053970,
                   1e-12);
    // A friction factor that is not positive is taken as 0.001.
    GasLine zeroF = line;
    zeroF.f = 0.0;
    withF.f = 0.001;
    EXPECT_EQ(zeroF.Flow(GeneralIsothermalFlowEquation, 50, 30),
              withF.Flow(GeneralIsothermalFlowEquation, 50, 30));
}

TEST(CalculationsGas, EquationsAgreeWithThePublishedCustomaryUnitForms) {
    // A worked example in customary units: 23.376 in ID, 14.375 miles, 690.4 and 455.2 psia,
    // G 0.542, 555 degR, Z 0.99, E 0.85, base 520 degR and 14.7 psia. Its Weymouth result is
    // 19,268,522 ft3/h, i.e. 462.44 MMSCFD. The other values are the customary forms
    // (Panhandle A 435.87, Panhandle B 737, IGT 136.9 with mu in lb/(ft s), general 77.54 with
    // f 0.0098) evaluated by hand for the same line.
    GasLine line;
    line.A = Atm;
    line.StdT = 520.0 / 1.8;
    line.StdP = 14.7 / 14.5037743897 * 100000.0;
    line.P1 = 690.4 / 14.5037743897 - Atm;
    line.P2 = 455.2 / 14.5037743897 - Atm;
    line.L = 14.375 * 1609.344;
    line.D = 23.376 * 0.0254;
    line.T = 555.0 / 1.8;
    line.Z = 0.99;
    line.E = 0.85;
    line.f = 0.0098;
    line.mu = 0.011;
    line.rhoR = 0.542 * 1.225 * 288.15 / line.T; // G = 0.542
    line.Pr = 0.0;
    line.Ar = Atm;
    ASSERT_NEAR(CalcRelativeDensity(line.rhoR, line.Pr, line.Ar, line.T), 0.542, 1e-12);

    const double standardDensity = CalcIdealGasDensity(line.rhoR, line.Pr, line.Ar, line.T, line.A,
                                                       line.StdP / 100000.0 - line.A, line.StdT);
    auto scfd = [&](TMethodOfCalculationCompressible eq) {
        return line.Flow(eq, line.P1, line.P2) / standardDensity * 86400.0 / 0.028316846592;
    };
    struct Case {
        TMethodOfCalculationCompressible equation;
        double scfd;
    };
    const Case cases[] = {
        {WeymouthIsothermalFlowEquation, 19268522.0 * 24.0},
        {PanhandleAIsomthermalFlowEquation, 592373338.28},
        {PanhandleBIsomthermalFlowEquation, 564547961.15},
        {IGTIsothermalFlowEquation, 632482527.45},
        {GeneralIsothermalFlowEquation, 580753407.38},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.equation));
        ExpectRelative(scfd(k.equation), k.scfd, 2e-4);
    }
}

TEST(CalculationsGas, ExchangingTheEndsNegatesTheFlow) {
    const GasLine line;
    for (auto eq : AllEquations) {
        SCOPED_TRACE(static_cast<int>(eq));
        const double forward = line.Flow(eq, 50.0, 30.0);
        const double backward = line.Flow(eq, 30.0, 50.0);
        EXPECT_GT(forward, 0.0);
        if (eq == CompleteIsothermalFlowEquation) {
            // The complete equation takes its density at the P1 passed in.
            ExpectRelative(backward, -13.826206628473061, 1e-12);
        } else {
            EXPECT_EQ(backward, -forward);
        }
        // Equal ends carry nothing.
        EXPECT_EQ(line.Flow(eq, 40.0, 40.0), 0.0);
    }
}

TEST(CalculationsGas, DispatcherChoosesTheEquation) {
    const GasLine line;
    for (auto eq : AllEquations) {
        SCOPED_TRACE(static_cast<int>(eq));
        EXPECT_EQ(line.Dispatch(eq, 50.0, 30.0), line.Flow(eq, 50.0, 30.0));
    }
    EXPECT_EQ(line.Dispatch(static_cast<TMethodOfCalculationCompressible>(7), 50.0, 30.0), 0.0);
}

TEST(CalculationsGas, CompleteEquationEdgeCases) {
    GasLine line;
    EXPECT_EQ(line.Flow(CompleteIsothermalFlowEquation, 50.0, 50.0), 0.0);
    line.D = 0.0;
    EXPECT_EQ(line.Flow(CompleteIsothermalFlowEquation, 50.0, 30.0), 0.0);
    line.D = 0.3;
    // A negative denominator is an arithmetic failure (the square root of a negative): 0.
    line.f = -0.5;
    EXPECT_EQ(line.Flow(CompleteIsothermalFlowEquation, 50.0, 30.0), 0.0);
    // So is an overflow of the squared pressures.
    line.f = 0.012;
    EXPECT_EQ(line.Flow(CompleteIsothermalFlowEquation, 1e300, 30.0), 0.0);
    // A density of 0 at the inlet is replaced by 1 kg/m3.
    GasLine noRef;
    noRef.Pr = -Atm;
    GasLine unit = noRef;
    unit.rhoR = 1.0;
    unit.Pr = 0.0;
    unit.Ar = 50.0 + Atm;
    unit.Z = 1.0;
    EXPECT_DOUBLE_EQ(noRef.Flow(CompleteIsothermalFlowEquation, 50.0, 30.0),
                     unit.Flow(CompleteIsothermalFlowEquation, 50.0, 30.0));
}

TEST(CalculationsGas, AGAEquationIteratesItsTransmissionFactor) {
    const GasLine line;
    const double m = line.Flow(AGAIsothermalFlowEquation, line.P1, line.P2);
    // The flow and its transmission factor agree: F from the Reynolds number of m carries m.
    const double velocity = CalcVelocityFromFlow(m / line.rhoR, line.D, 1.0);
    const double Re = CalcReynoldsNumber(velocity, line.D, line.mu, line.rhoR, 1.0);
    const double F = CalcTransmissionFactorAGA(line.D, line.e, Re, line.E);
    ExpectRelative(CalcMassFlowAGAForTransmissionFactor(line.StdT, line.StdP, line.P1, line.P2,
                                                        line.A, line.L, line.D, F, line.rhoR,
                                                        line.Pr, line.Ar, line.T, line.Z),
                   m, 1e-5);
    // Not the start value 20.
    EXPECT_GT(std::fabs(F - 20.0), 0.1);
}

// ---------------------------------------------------------------------------------------------
// The end-pressure solver
// ---------------------------------------------------------------------------------------------

TEST(CalculationsGas, SolverRecoversTheEndPressureOfAKnownFlow) {
    const GasLine line;
    for (auto eq : AllEquations) {
        for (double P2 : {49.99, 45.0, 30.0, 5.0, 0.0, -0.5}) {
            // Below about 0.13 bar g this line chokes under the complete equation (see below).
            if (eq == CompleteIsothermalFlowEquation && P2 < 1.0) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "equation " << static_cast<int>(eq) << " P2 " << P2);
            const double m = line.Flow(eq, line.P1, P2);
            const double loss = line.Solve(eq, line.P1, m);
            EXPECT_NEAR(line.P1 - loss, P2, 1e-9);
        }
    }
}

TEST(CalculationsGas, SolverAgreesWithThePlainBisection) {
    // The bisection as it is defined, pass for pass with both flows each time and all 1000
    // passes, through the public dispatcher. The solver's end pressure (in closed form where
    // the equation gives it) is the same to within 1e-12 of the inlet's absolute pressure, on
    // lines from 50 m to 500 km and 1 to 100 bar g, for flows from none to beyond what the line
    // carries, and on lines that carry none.
    auto plain = [](const GasLine& l, TMethodOfCalculationCompressible eq, double flow) {
        double lo = -l.A, hi = l.P1, C = -1000000.0, mid = 0.0;
        for (int n = 0; std::fabs(C - flow) > 1e-14 && n < 1000; ++n) {
            mid = (lo + hi) / 2.0;
            const double K = l.P1 - 1.001 * (l.P1 - mid);
            C = l.Dispatch(eq, l.P1, mid);
            const double M = l.Dispatch(eq, l.P1, K);
            if (!(C <= M)) {
                lo = mid;
            } else if (C <= flow) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
        return l.P1 - mid;
    };
    GasLine shortLine;
    shortLine.L = 50.0;
    GasLine longLine;
    longLine.L = 500000.0;
    longLine.P1 = 100.0;
    longLine.D = 0.9;
    GasLine lowPressure;
    lowPressure.P1 = 1.0;
    lowPressure.D = 0.1;
    lowPressure.Z = 1.0;
    // Lines no equation carries a flow on: the flows are not numbers or negative.
    GasLine negativeZ;
    negativeZ.Z = -0.9;
    GasLine negativeEfficiency;
    negativeEfficiency.E = -0.5;
    for (const GasLine& l :
         {GasLine(), shortLine, longLine, lowPressure, negativeZ, negativeEfficiency}) {
        const double largest = l.Flow(GeneralIsothermalFlowEquation, l.P1, -l.A);
        for (auto eq : AllEquations) {
            for (double share : {0.0, 1e-10, 0.01, 0.3, 0.9, 0.999, 3.0}) {
                const double flow = share * largest;
                SCOPED_TRACE(testing::Message() << "L " << l.L << " equation "
                                                << static_cast<int>(eq) << " flow " << flow);
                EXPECT_NEAR(l.Solve(eq, l.P1, flow), plain(l, eq, flow), 1e-12 * (l.P1 + l.A));
            }
        }
    }
}

TEST(CalculationsGas, SolverEdgeCases) {
    const GasLine line;
    for (auto eq : AllEquations) {
        SCOPED_TRACE(static_cast<int>(eq));
        // No flow, (nearly) no loss. The AGA factor of a vanishing flow turns negative, so its
        // flow changes sign a hair below the inlet pressure.
        EXPECT_NEAR(line.Solve(eq, line.P1, 0.0), 0.0, 1e-7);
    }

    // The complete equation carries most at an end pressure of about 0.13 bar g on this line
    // (choking); below that its flow falls again. Asked for more than the most, the solver ends
    // near that maximum: the midpoint where a slightly lower end pressure stops adding flow.
    double scanMax = 0.0, scanEnd = 0.0;
    for (int i = 1; i < 20000; ++i) {
        const double P2 = -Atm + i * (line.P1 + Atm) / 20000.0;
        const double m = line.Flow(CompleteIsothermalFlowEquation, line.P1, P2);
        if (m > scanMax) {
            scanMax = m;
            scanEnd = P2;
        }
    }
    ASSERT_GT(scanEnd, 0.0);
    ASSERT_LT(scanEnd, 0.3);
    const double end = line.P1 - line.Solve(CompleteIsothermalFlowEquation, line.P1, 1.0e6);
    EXPECT_NEAR(end, scanEnd, 0.1);
    ExpectRelative(line.Flow(CompleteIsothermalFlowEquation, line.P1, end), scanMax, 1e-5);

    // A flow that the choked branch also carries is found on the unchoked one.
    const double choked = line.Flow(CompleteIsothermalFlowEquation, line.P1, -0.5);
    const double unchokedEnd =
        line.P1 - line.Solve(CompleteIsothermalFlowEquation, line.P1, choked);
    EXPECT_GT(unchokedEnd, scanEnd);
    ExpectRelative(line.Flow(CompleteIsothermalFlowEquation, line.P1, unchokedEnd), choked, 1e-12);
}

TEST(CalculationsGas, PressureLossWithCompressibilityModels) {
    GasLine line;
    const double m = 15.0;
    for (auto eq : AllEquations) {
        SCOPED_TRACE(static_cast<int>(eq));
        GasLine ideal = line;
        ideal.Z = 1.0;
        EXPECT_EQ(line.Loss(eq, IdealGasLawModel, line.P1, m, 0.7), ideal.Solve(eq, line.P1, m));
        GasLine custom = line;
        custom.Z = 0.7;
        EXPECT_EQ(line.Loss(eq, CustomZModel, line.P1, m, 0.7), custom.Solve(eq, line.P1, m));

        // CNGA: after its three refinements Z at the average pressure of the loss gives back
        // (nearly) the same loss.
        const double loss = line.Loss(eq, CNGAModel, line.P1, m, 0.7);
        GasLine check = line;
        check.Z = CalcZCompressibilityFactor(
            CNGAModel, CalcAveragePressure_Bar(line.P1, line.P1 - loss, line.A), line.T, line.rhoR,
            line.Pr, line.Ar, line.T, 0.7);
        EXPECT_LT(check.Z, 1.0);
        ExpectRelative(check.Solve(eq, line.P1, m), loss, 1e-3);
    }
}

TEST(CalculationsGas, FittingLossOfAGas) {
    // 2 kg/s of air (1.204 kg/m3 at 0 bar g) at 5 bar g, Z 0.95, in 100 mm through K 3:
    // rho = 7.5213 kg/m3, v = 33.857 m/s, head 1095.29 m of the reference air.
    const double head = CalcCompressibleFittingsLoss_mHd_Fluid(2.0, 0.1, 3.0, 1.204, 0.0, Atm,
                                                               293.15, 0.95, 5.0, Atm);
    ExpectRelative(head, 1095.2891763253508, 1e-14);
    // In bar with the reference density it is the velocity-head loss rho K v^2 / 2.
    const double rho = 7.5213453322425234, v = 33.856696867169121;
    ExpectRelative(head * 1.204 * 9.80665 / 100000.0, rho * 3.0 * v * v / 2.0 / 100000.0, 1e-14);
}

// ---------------------------------------------------------------------------------------------
// Iteration limits and floors, against the textbook forms computed here
// ---------------------------------------------------------------------------------------------

namespace {

// The general equation of the gas line in its textbook SI form, m = Q rho_std / 86400 with
// Q = 0.0011494 Tb/Pb sqrt((p1^2 - p2^2) / (G T L Z f)) D^2.5 (kPa a, km, mm), solved for the end
// pressure: p2 = sqrt(p1^2 - (Q / (0.0011494 Tb/Pb D^2.5))^2 G T L Z f), bar g.
double TextbookGeneralEndPressure(const GasLine& l, double m, double Z) {
    const double G = l.rhoR / 1.225; // the reference state is 15 degC and 0 bar g
    const double Q = m / l.rhoR * 86400.0;
    const double C = 0.0011494 * l.StdT / (l.StdP / 1000.0) * std::pow(l.D * 1000.0, 2.5);
    const double p1 = (l.P1 + l.A) * 100.0;
    const double p2 = std::sqrt(p1 * p1 - (Q / C) * (Q / C) * G * l.T * (l.L / 1000.0) * Z * l.f);
    return p2 / 100.0 - l.A;
}

// CNGA: Z = 1 / (1 + 344400 psig 10^(1.785 G) / T_R^3.825) above 100 psig.
double TextbookCNGA(const GasLine& l, double P_bar_g) {
    const double psig = P_bar_g * 14.5037743897;
    if (psig <= 100) {
        return 1.0;
    }
    return 1.0 / (1.0 + 344400.0 * psig * std::pow(10.0, 1.785 * l.rhoR / 1.225) /
                            std::pow(l.T * 1.8, 3.825));
}

} // namespace

TEST(CalculationsGas, AGAIterationStopsOnceTheFactorChangesByAtMostATenThousandth) {
    // A smooth 300 mm line, partially turbulent: the factor converges from 20 by about a
    // twelfth per pass. Near 69,730.17 m the change of the fourth pass is 0.0001 itself; a
    // little shorter it is 0.000100032 and a fifth pass follows, a little longer 0.0000999680
    // and the fourth pass is the last.
    GasLine line;
    line.e = 1e-6;
    const double G = line.rhoR / 1.225;
    auto iterate = [&](double passesMore) {
        // The flow of the textbook AGA form, 0.0005747 F Tb/Pb sqrt(dP^2 / (G T L Z)) D^2.5,
        // with F from the Reynolds number of the flow of the pass before.
        const double p1 = (line.P1 + Atm) * 100.0, p2 = (line.P2 + Atm) * 100.0;
        double F = 20.0, change = 1000.0, m = 0.0;
        int passes = 0;
        for (; passes < 20 && (change > 0.0001 || passesMore-- > 0); ++passes) {
            const double Q =
                0.0005747 * F * line.StdT / (line.StdP / 1000.0) *
                std::sqrt((p1 * p1 - p2 * p2) / (G * line.T * line.L / 1000.0 * line.Z)) *
                std::pow(line.D * 1000.0, 2.5);
            m = Q / 86400.0 * line.rhoR;
            const double Re = 4.0 * m / (std::numbers::pi * line.D * line.mu / 1000.0);
            const double Fnew = CalcTransmissionFactorAGA(line.D, line.e, Re, line.E);
            change = std::fabs(Fnew - F);
            F = Fnew;
        }
        return std::pair{m, passes};
    };
    struct Case {
        double L;
        int passes;
    };
    for (const Case& k :
         {Case{69723.197764594341, 5}, Case{69730.17078167251, 5}, Case{69737.14379875068, 4}}) {
        SCOPED_TRACE(k.L);
        line.L = k.L;
        const auto [m, passes] = iterate(0);
        ASSERT_EQ(passes, k.passes);
        ExpectRelative(line.Flow(AGAIsothermalFlowEquation, line.P1, line.P2), m, 1e-12);
        // One pass more would give another flow.
        EXPECT_GT(std::fabs(iterate(1).first / m - 1.0), 1e-7);
    }
}

TEST(CalculationsGas, CNGARefinesZThreeTimesAtTheAveragePressure) {
    // 15 kg/s from 50 bar g: Z at the inlet, then three times at the average pressure of the
    // last loss, each loss that of the textbook end pressure.
    const GasLine line;
    const double m = 15.0;
    std::vector<double> losses;
    double Z = TextbookCNGA(line, line.P1);
    for (int pass = 0; pass < 6; ++pass) {
        const double end = TextbookGeneralEndPressure(line, m, Z);
        losses.push_back(line.P1 - end);
        const double a = line.P1 + Atm, b = end + Atm;
        Z = TextbookCNGA(line, 2.0 / 3.0 * (a + b - a * b / (a + b)) - Atm);
    }
    const double loss = line.Loss(GeneralIsothermalFlowEquation, CNGAModel, line.P1, m, 0.7);
    ExpectRelative(loss, losses[3], 1e-10);
    // Two or four refinements give measurably other losses.
    EXPECT_GT(std::fabs(losses[2] / losses[3] - 1.0), 1e-7);
    EXPECT_GT(std::fabs(losses[4] / losses[3] - 1.0), 1e-9);
}

TEST(CalculationsGas, EndPressureFloorsBelowAbsoluteZero) {
    // An end at or below absolute zero counts as 0.0001 Pa in the absolute ordering and, at
    // end 1, as 0.001 Pa in the gauge ordering: a real end pressure just above the floor is the
    // higher one, just below it is not.
    const double A = 1.0; // so that the gauge pressures of tiny absolute ones are exact enough
    struct Case {
        double P2_Pa_a;
        bool exchangedAbsolute, exchangedGauge;
    };
    for (const Case& k : {Case{0.00009, false, false}, Case{0.00011, true, false},
                          Case{0.0009, true, false}, Case{0.0011, true, true}}) {
        SCOPED_TRACE(k.P2_Pa_a);
        const double P2 = k.P2_Pa_a / 1e5 - A;
        double p1 = 0, p2 = 0;
        bool reversed = false;
        GetOrderedAbsolutePressures_Pa(p1, p2, reversed, -3.0, P2, A);
        EXPECT_EQ(reversed, k.exchangedAbsolute);
        EXPECT_NEAR(std::min(p1, p2), std::min(0.0001, k.P2_Pa_a), 1e-9);
        double g1 = -3.0, g2 = P2;
        reversed = false;
        OrderGaugePressuresByAbsolutePressure(g1, g2, reversed, A);
        EXPECT_EQ(reversed, k.exchangedGauge);
        EXPECT_EQ(g1, k.exchangedGauge ? P2 : -3.0);
    }
}
