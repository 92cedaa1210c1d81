// The pipe's evaluation checked against calculations written out here from the textbook
// formulas: Darcy-Weisbach with Colebrook's friction factor and K x v^2/2g for liquids; the
// complete isothermal gas-flow equation over the length extended by K x D / f for gases; rho g h
// for the elevation change.
#include "model/qmkClassPipe.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "model/qmkCalculations.h"
#include "model/qmkClassComponentPressure.h"
#include "model/qmkClassFluid.h"
#include "model/qmkClassPump.h"

namespace {

constexpr double g = 9.80665;
constexpr double Atm = 1.01325;

void ExpectRel(double actual, double expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance + 1e-300)
        << "actual " << actual << ", expected " << expected;
}

double Area(double D) {
    return std::numbers::pi * D * D / 4;
}

// Colebrook in the form 1/sqrt(f) = 1.14 - 2 log10(e/D + 9.35/(Re sqrt(f))), by fixed point.
double Colebrook(double Re, double D, double e) {
    double x = 8; // 1/sqrt(f)
    for (int i = 0; i < 200; ++i) {
        x = 1.14 - 2 * std::log10(e / D + 9.35 * x / Re);
    }
    return 1 / (x * x);
}

TFluid Water() {
    TFluid f;
    f.name = "Water";
    f.density_kgs_m3 = 998;
    f.centipoise = 1.0;
    f.degrees_K = 293.15;
    f.pressure_bar_g = 0;
    f.FluidIsGas = false;
    return f;
}

TFluid Air() {
    TFluid f;
    f.name = "Air";
    f.density_kgs_m3 = 1.2;
    f.centipoise = 0.018;
    f.degrees_K = 293.15;
    f.pressure_bar_g = 0;
    f.FluidIsGas = true;
    return f;
}

TFitting Fitting(double k) {
    TFitting f;
    f.SetFittingData(100, 1, "Bend", "100 mm", "4\"", "bend", k);
    return f;
}

// 100 m of 100 mm pipe with two bends of K 0.5 at the entry and a valve of K 1.5 at the exit.
TPipe LiquidPipe() {
    TPipe p;
    p.Length_m = 100;
    p.InnerDiameter_m = 0.1;
    p.InnerRoughness_m = 0.045e-3;
    p.FittingSet.AddFitting(Fitting(0.5), 2, EntryFitting);
    p.FittingSet.AddFitting(Fitting(1.5), 1, ExitFitting);
    return p;
}

void EvaluateLiquid(TPipe& p, double flow_m3s, double rise_m, TUnit lengthUnit = unt_m) {
    p.FlowUncompressed_m3s = flow_m3s;
    p.FlowGuessUncompressed_m3s = flow_m3s;
    p.CalcPipeInfo(Water(), lengthUnit, LinearTheoryThenNewton, GeneralIsothermalFlowEquation,
                   273.15, 101325, 1, IdealGasLawModel, 1, 0, rise_m, 2, 0, Atm);
}

void EvaluateGas(TPipe& p, double flow_m3s, double start_bar_g, double rise_m,
                 TMethodOfSolution method = CompressibleNodeAdjust) {
    p.FlowUncompressed_m3s = flow_m3s;
    p.FlowGuessUncompressed_m3s = flow_m3s;
    p.CalcPipeInfo(Air(), unt_m, method, CompleteIsothermalFlowEquation, 273.15, 101325, 1,
                   IdealGasLawModel, 1, 0, rise_m, start_bar_g, 0, Atm);
}

// Ideal-gas density of the test air at a gauge pressure.
double AirDensity(double P_bar_g) {
    return 1.2 * (P_bar_g + Atm) / Atm;
}

double AveragePressure(double p1, double p2) {
    const double a = p1 + Atm;
    const double b = p2 + Atm;
    return 2.0 / 3.0 * (a + b - a * b / (a + b)) - Atm;
}

} // namespace

TEST(PipeEvaluation, LiquidWithFittingsAndRise) {
    TPipe p = LiquidPipe();
    EvaluateLiquid(p, 0.01, 10, unt_ft);

    const double v = 0.01 / Area(0.1);
    const double Re = 998 * v * 0.1 / 1e-3;
    const double f = Colebrook(Re, 0.1, 0.045e-3);
    const double vh = v * v / (2 * g);
    const double friction = f * 100 / 0.1 * vh;
    ExpectRel(p.Velocity_ms, v);
    ExpectRel(p.ReynoldsNumber, Re);
    ExpectRel(p.FrictionFactor, f, 1e-8);
    EXPECT_EQ(p.FlowType, "Turbulent");
    ExpectRel(p.PipeFrictionLoss_mHd_Fluid, friction, 1e-8);
    ExpectRel(p.PipeFrictionLoss_mHd_Fluid_per100, friction / (100 / 0.3048) * 100, 1e-8);
    ExpectRel(p.FittingsLoss_mHd_Fluid, 2.5 * vh);
    ExpectRel(p.EntryFittingsLoss_mHd_Fluid, 1.0 * vh);
    ExpectRel(p.ExitFittingsLoss_mHd_Fluid, 1.5 * vh);
    ExpectRel(p.equivPipeLengthForFittings_m, 2.5 * 0.1 / f, 1e-8);
    ExpectRel(p.equivPipeLengthForEntryFittings_m, 1.0 * 0.1 / f, 1e-8);
    ExpectRel(p.TotalPressureLossWithoutElevationChange_mHd, friction + 2.5 * vh, 1e-8);
    ExpectRel(p.PressureLossDueToElevationChange_Bar, 998 * g * 10 / 1e5);
    ExpectRel(p.TotalPressureLossWithElevationChange_Bar,
              998 * g * (friction + 2.5 * vh) / 1e5 + 998 * g * 10 / 1e5, 1e-8);
    EXPECT_EQ(p.Length_m, 100);
    EXPECT_EQ(p.CompressedFlowFactor, 1);

    // A fall takes the same column off; without fittings in the evaluation only the pipe counts.
    TPipe plain = LiquidPipe();
    plain.FittingsUseInCalc = false;
    EvaluateLiquid(plain, 0.01, -10);
    EXPECT_EQ(plain.FittingsLoss_mHd_Fluid, 0);
    EXPECT_EQ(plain.equivPipeLengthForFittings_m, 0);
    ExpectRel(plain.TotalPressureLossWithElevationChange_Bar,
              998 * g * friction / 1e5 - 998 * g * 10 / 1e5, 1e-8);
}

TEST(PipeEvaluation, LiquidLaminarAndReversedFlow) {
    TPipe p = LiquidPipe();
    EvaluateLiquid(p, 1e-5, 0);
    const double v = 1e-5 / Area(0.1);
    const double Re = 998 * v * 0.1 / 1e-3;
    EXPECT_EQ(p.FlowType, "Laminar");
    ExpectRel(p.FrictionFactor, 64 / Re);

    TPipe forward = LiquidPipe();
    TPipe reverse = LiquidPipe();
    EvaluateLiquid(forward, 0.01, 0);
    EvaluateLiquid(reverse, -0.01, 0);
    EXPECT_GT(forward.PipeFrictionLoss_mHd_Fluid, 0);
    EXPECT_EQ(reverse.PipeFrictionLoss_mHd_Fluid, -forward.PipeFrictionLoss_mHd_Fluid);
    EXPECT_EQ(reverse.FittingsLoss_mHd_Fluid, -forward.FittingsLoss_mHd_Fluid);
    EXPECT_EQ(reverse.TotalPressureLossWithElevationChange_Bar,
              -forward.TotalPressureLossWithElevationChange_Bar);
}

TEST(PipeEvaluation, NoFlowKeepsTheTotalWithoutElevation) {
    for (double flow : {0.0, 1e-14}) {
        TPipe p = LiquidPipe();
        EvaluateLiquid(p, 0.01, 0);
        p.TotalPressureLossWithoutElevationChange_mHd = 2.0;
        EvaluateLiquid(p, flow, 10);
        EXPECT_EQ(p.FlowType, "None");
        EXPECT_EQ(p.ReynoldsNumber, 1);
        EXPECT_EQ(p.FrictionFactor, 64);
        EXPECT_EQ(p.PipeFrictionLoss_mHd_Fluid, 0);
        EXPECT_EQ(p.PipeFrictionLoss_mHd_Fluid_per100, 0);
        EXPECT_EQ(p.FittingsLoss_mHd_Fluid, 0);
        EXPECT_EQ(p.EntryFittingsLoss_mHd_Fluid, 0);
        EXPECT_EQ(p.ExitFittingsLoss_mHd_Fluid, 0);
        EXPECT_EQ(p.TotalPressureLossWithoutElevationChange_mHd, 2.0);
        ExpectRel(p.TotalPressureLossWithElevationChange_Bar, 998 * g * (2.0 + 10) / 1e5);
    }
}

TEST(PipeEvaluation, VelocityTooLarge) {
    TPipe p = LiquidPipe();
    p.TotalPressureLossWithoutElevationChange_mHd = 3.0;
    EvaluateLiquid(p, 1e30, 0);
    EXPECT_EQ(p.FlowType, "Too Large");
    EXPECT_EQ(p.ReynoldsNumber, 0);
    EXPECT_EQ(p.FrictionFactor, 0);
    EXPECT_EQ(p.PipeFrictionLoss_mHd_Fluid, 1e24);
    // The loss of the evaluation before does not pass for this one's.
    ExpectRel(p.TotalPressureLossWithElevationChange_Bar, 998 * g * 1e24 / 1e5);

    p.FlowUncompressed_m3s = std::numeric_limits<double>::quiet_NaN();
    EvaluateLiquid(p, p.FlowUncompressed_m3s, 0);
    EXPECT_EQ(p.FlowType, "Too Large");
}

TEST(PipeEvaluation, GasFittingsActAsExtraLength) {
    TPipe p = LiquidPipe();
    p.Length_m = 200;
    p.InnerDiameter_m = 0.05;
    const double flow = 0.05; // m3/s at the reference state: 0.06 kg/s
    EvaluateGas(p, flow, 5, 10);

    const double D = 0.05;
    const double m = flow * 1.2;
    const double Re = 4 * m / (std::numbers::pi * D * 0.018e-3);
    const double f = Colebrook(Re, D, 0.045e-3);
    const double Lfit = 2.5 * D / f;
    const double Lext = 200 + Lfit;
    ExpectRel(p.ReynoldsNumber, Re);
    ExpectRel(p.FrictionFactor, f, 1e-8);
    ExpectRel(p.TransmissionFactor, 2 / std::sqrt(f), 1e-8);
    EXPECT_EQ(p.FlowType, "Turbulent");
    ExpectRel(p.equivPipeLengthForFittings_m, Lfit, 1e-8);
    EXPECT_EQ(p.Length_m, 200); // the extended length never shows

    // The loss over the extended length carries the mass flow by the complete isothermal
    // equation, m^2 = (P1^2 - P2^2)/P1 S^2 rho1 / (2 ln(P1/P2) + f Lext / D).
    const double lossBar = p.TotalPressureLossWithoutElevationChange_Bar;
    const double P1 = (5 + Atm) * 1e5;
    const double P2 = (5 - lossBar + Atm) * 1e5;
    const double S = Area(D);
    const double mCheck = std::sqrt((P1 * P1 - P2 * P2) / P1 * S * S * AirDensity(5) /
                                    (2 * std::log(P1 / P2) + f * Lext / D));
    ExpectRel(mCheck, m, 1e-6);

    // Shares by length, entry and exit by K and the velocity head at each end.
    const double totalHead = lossBar * 1e5 / (1.2 * g);
    ExpectRel(p.TotalPressureLossWithoutElevationChange_mHd, totalHead, 1e-9);
    ExpectRel(p.PipeFrictionLoss_mHd_Fluid, 200 / Lext * totalHead, 1e-9);
    ExpectRel(p.FittingsLoss_mHd_Fluid, Lfit / Lext * totalHead, 1e-9);
    const double vs = m / AirDensity(5) / S;
    const double ve = m / AirDensity(0) / S;
    const double hs = vs * vs / (2 * g), he = ve * ve / (2 * g);
    const double w1 = 1.0 / 2.5 * hs / (hs + he), w2 = 1.5 / 2.5 * he / (hs + he);
    ExpectRel(p.EntryFittingsLoss_mHd_Fluid, w1 / (w1 + w2) * p.FittingsLoss_mHd_Fluid, 1e-9);
    ExpectRel(p.ExitFittingsLoss_mHd_Fluid, w2 / (w1 + w2) * p.FittingsLoss_mHd_Fluid, 1e-9);
    ExpectRel(p.PipeFrictionLoss_mHd_Fluid_per100, p.PipeFrictionLoss_mHd_Fluid / 2, 1e-12);

    // The 10 m column weighs as gas at the line's average pressure, found in two steps.
    const double column1 = AirDensity(AveragePressure(5, 5 - lossBar)) * g * 10 / 1e5;
    const double column2 = AirDensity(AveragePressure(5, 5 - lossBar - column1)) * g * 10 / 1e5;
    ExpectRel(p.PressureLossDueToElevationChange_Bar, column2, 1e-9);
    ExpectRel(p.TotalPressureLossWithElevationChange_Bar, lossBar + column2, 1e-9);
}

TEST(PipeEvaluation, GasLengthStaysAndZeroExtendedLengthSharesNothing) {
    TPipe p;
    p.Length_m = 0;
    p.InnerDiameter_m = 0.05;
    EvaluateGas(p, 0.05, 5, 0);
    EXPECT_EQ(p.Length_m, 0);
    EXPECT_EQ(p.PipeFrictionLoss_mHd_Fluid, 0);
    EXPECT_EQ(p.FittingsLoss_mHd_Fluid, 0);
    EXPECT_EQ(p.TotalPressureLossWithElevationChange_Bar, 0);

    // A failing evaluation leaves the length as it was too.
    TPipe bad = LiquidPipe();
    bad.PumpCount = 1;
    bad.PumpUseInCalc = true;
    EXPECT_THROW(EvaluateGas(bad, 0.05, 5, 0), EPipeClass);
    EXPECT_EQ(bad.Length_m, 100);
}

TEST(PipeEvaluation, GasWithoutFlowWeighsTheColumnAtTheStartPressure) {
    TPipe p = LiquidPipe();
    TPipe q = LiquidPipe();
    EvaluateGas(q, 0.05, 5, -50); // an earlier evaluation must not show in the next
    const double column1 = AirDensity(5) * g * 10 / 1e5;
    const double column2 = AirDensity(AveragePressure(5, 5 - column1)) * g * 10 / 1e5;
    for (TPipe* pipe : {&p, &q}) {
        pipe->TotalPressureLossWithoutElevationChange_mHd = 0;
        EvaluateGas(*pipe, 0, 5, 10);
        EXPECT_EQ(pipe->FlowType, "None");
        ExpectRel(pipe->TotalPressureLossWithElevationChange_Bar, column2, 1e-9);
    }
    EXPECT_EQ(p.PressureLossDueToElevationChange_Bar, q.PressureLossDueToElevationChange_Bar);
}

TEST(PipeEvaluation, GasFittingsAsVelocityHeads) {
    TPipe p = LiquidPipe();
    p.Length_m = 200;
    p.InnerDiameter_m = 0.05;
    EvaluateGas(p, 0.05, 5, 0, CompressibleFlowAdjust);
    const double S = Area(0.05);
    const double m = 0.06;
    // Entry: K = 1 at the start pressure, as a head of the reference gas.
    const double vs = m / AirDensity(5) / S;
    ExpectRel(p.EntryFittingsLoss_mHd_Fluid, 1.0 * vs * vs / (2 * g) * AirDensity(5) / 1.2, 1e-9);
    EXPECT_GT(p.ExitFittingsLoss_mHd_Fluid, 1.5 / 1.0 * p.EntryFittingsLoss_mHd_Fluid);
    EXPECT_EQ(p.FittingsLoss_mHd_Fluid,
              p.EntryFittingsLoss_mHd_Fluid + p.ExitFittingsLoss_mHd_Fluid);
    ExpectRel(p.TotalPressureLossWithoutElevationChange_mHd,
              p.PipeFrictionLoss_mHd_Fluid + p.FittingsLoss_mHd_Fluid, 1e-12);
    EXPECT_EQ(p.Length_m, 200);
}

TEST(PipeEvaluation, EquipmentIsReachedOnlyWhenCountedAndUsed) {
    // No pump, component or flow control exists in any of these.
    TPipe reference = LiquidPipe();
    EvaluateLiquid(reference, 0.01, 0);
    struct Case {
        int pumps, components;
        bool pumpUsed, componentUsed;
        bool raises;
    };
    const Case cases[] = {
        {0, 0, true, true, false},   {1, 0, false, true, false}, {0, 1, true, false, false},
        {3, 1, false, false, false}, {1, 0, true, true, true},   {0, 1, false, true, true},
    };
    for (const auto& c : cases) {
        TPipe p = LiquidPipe();
        p.PumpCount = c.pumps;
        p.PumpUseInCalc = c.pumpUsed;
        p.ComponentPressureCount = c.components;
        p.ComponentPressureUseInCalc = c.componentUsed;
        p.FlowControlCount = 1;
        if (c.raises) {
            EXPECT_THROW(EvaluateLiquid(p, 0.01, 0), EPipeClass);
            continue;
        }
        EvaluateLiquid(p, 0.01, 0);
        EXPECT_EQ(p.TotalPressureLossWithElevationChange_Bar,
                  reference.TotalPressureLossWithElevationChange_Bar);
        EXPECT_EQ(p.Pump_mHd_Fluid, 0);
        EXPECT_EQ(p.ComponentPressureLoss_mHd_Fluid, 0);
        EXPECT_EQ(p.FlowControlLoss_Bar, 0);
    }
}

TEST(PipeEvaluation, UsedPumpAndComponentEnterTheLoss) {
    TPipe reference = LiquidPipe();
    EvaluateLiquid(reference, 0.01, 0);

    TPump pump;
    pump.PumpType = PumpFixedHead;
    pump.SetFixedHead_FluidHead_m = 5;
    TComponentPressure component;
    component.PressureType = ComponentPressureFixed;
    component.FixedPressureLoss_mHd = 2;
    TPipe p = LiquidPipe();
    p.Pump = &pump;
    p.PumpCount = 1;
    p.ComponentPressure = &component;
    p.ComponentPressureCount = 1;
    EvaluateLiquid(p, 0.01, 0);
    const double head = pump.calcPumpHead_mHd_Fluid(0.01, 998);
    const double loss = component.calcLoss_mHd_Fluid(0.01, 998, 0.1);
    EXPECT_GT(head, 0);
    EXPECT_GT(loss, 0);
    EXPECT_EQ(p.Pump_mHd_Fluid, head);
    EXPECT_EQ(p.PumpNPSHr_mHd_Fluid, pump.calcPumpNPSHr_mHd_Fluid(0.01, 998));
    EXPECT_EQ(p.ComponentPressureLoss_mHd_Fluid, loss);
    ExpectRel(p.TotalPressureLossWithoutElevationChange_mHd,
              reference.TotalPressureLossWithoutElevationChange_mHd + loss - head, 1e-12);
}

TEST(PipeEvaluation, ValveComponentAsEquivalentLength) {
    TComponentPressure valve;
    valve.Kv = 40;
    valve.Cv = 40 / 0.86497767;
    TPipe p = LiquidPipe();
    p.ComponentPressure = &valve;
    p.ComponentPressureCount = 1;
    p.FrictionFactor = 0.02;
    const double K = CalcKValueFromKv(40, 0.1);
    EXPECT_GT(K, 0);
    for (TPressureType type : {ComponentPressureKv, ComponentPressureCv}) {
        valve.PressureType = type;
        p.SetEquivPipeLengthForComponentCvKvSprinklerK();
        ExpectRel(p.equivPipeLengthForComponentCvKvSprinklerK, K * 0.1 / 0.02, 1e-12);
    }
    valve.PressureType = ComponentPressureFixed;
    p.SetEquivPipeLengthForComponentCvKvSprinklerK();
    EXPECT_EQ(p.equivPipeLengthForComponentCvKvSprinklerK, 0);

    // On the gas road the valve's length joins the pipe and takes its share of the loss.
    valve.PressureType = ComponentPressureKv;
    p.Length_m = 200;
    p.InnerDiameter_m = 0.05;
    p.FittingsUseInCalc = false;
    p.equivPipeLengthForComponentCvKvSprinklerK = 50;
    EvaluateGas(p, 0.05, 5, 0);
    ExpectRel(p.ComponentPressureLoss_mHd_Fluid, p.PipeFrictionLoss_mHd_Fluid * 50 / 200, 1e-12);
    EXPECT_EQ(p.Length_m, 200);
}

TEST(PipeEvaluation, AnEvaluationAfterAnyChangeIsThatOfAFreshPipe) {
    // The pipe keeps its friction factor and gas friction solve for an evaluation with the same
    // inputs. After a change of any one input, a pipe that evaluated before gives what a pipe
    // that never did gives, to the bit; with nothing changed, the same as before.
    struct TInputs {
        TFluid fluid = Air();
        TMethodOfCalculationCompressible equation = GeneralIsothermalFlowEquation;
        TZCompressibilityModel zModel = CNGAModel;
        double customZ = 0.9, efficiency = 0.95, stdT = 288.15, stdP = 101325;
        double flow = 0.5, start = 60, end = 40, rise = 10, atmosphere = Atm;
        double D = 0.1, L = 2000, e = 4.5e-5, K = 0.5;
    };
    const auto evaluate = [](TPipe& p, const TInputs& in) {
        p.Length_m = in.L;
        p.InnerDiameter_m = in.D;
        p.InnerRoughness_m = in.e;
        p.FittingSet.Clear();
        p.FittingSet.AddFitting(Fitting(in.K), 2, EntryFitting);
        p.FlowUncompressed_m3s = in.flow;
        p.FlowGuessUncompressed_m3s = in.flow;
        p.CalcPipeInfo(in.fluid, unt_m, CompressibleNodeAdjust, in.equation, in.stdT, in.stdP,
                       in.efficiency, in.zModel, in.customZ, 0, in.rise, in.start, in.end,
                       in.atmosphere);
    };
    const auto results = [](const TPipe& p) {
        return std::vector<double>{p.FrictionFactor,
                                   p.TransmissionFactor,
                                   p.GasSolveZ,
                                   p.PipeFrictionLoss_mHd_Fluid,
                                   p.FittingsLoss_mHd_Fluid,
                                   p.EntryFittingsLoss_mHd_Fluid,
                                   p.TotalPressureLossWithoutElevationChange_Bar,
                                   p.PressureLossDueToElevationChange_Bar,
                                   p.TotalPressureLossWithElevationChange_Bar};
    };
    struct Change {
        const char* what;
        void (*apply)(TInputs&);
    };
    const Change changes[] = {
        {"nothing", [](TInputs&) {}},
        {"diameter", [](TInputs& in) { in.D = 0.11; }},
        {"roughness", [](TInputs& in) { in.e = 1e-4; }},
        {"length", [](TInputs& in) { in.L = 2100; }},
        {"flow", [](TInputs& in) { in.flow = 0.55; }},
        {"fittings", [](TInputs& in) { in.K = 0.7; }},
        {"inlet pressure", [](TInputs& in) { in.start = 61; }},
        {"end pressure", [](TInputs& in) { in.end = 30; }},
        {"atmosphere", [](TInputs& in) { in.atmosphere = 0.95; }},
        {"equation", [](TInputs& in) { in.equation = PanhandleAIsomthermalFlowEquation; }},
        {"AGA", [](TInputs& in) { in.equation = AGAIsothermalFlowEquation; }},
        {"Z model", [](TInputs& in) { in.zModel = IdealGasLawModel; }},
        {"custom Z",
         [](TInputs& in) {
             in.zModel = CustomZModel;
             in.customZ = 0.85;
         }},
        {"efficiency", [](TInputs& in) { in.efficiency = 0.9; }},
        {"standard conditions",
         [](TInputs& in) {
             in.stdT = 273.15;
             in.stdP = 100000;
         }},
        {"density", [](TInputs& in) { in.fluid.density_kgs_m3 = 0.8; }},
        {"viscosity", [](TInputs& in) { in.fluid.centipoise = 0.011; }},
        {"temperature", [](TInputs& in) { in.fluid.degrees_K = 280; }},
    };
    for (const TInputs& base : {TInputs{}, TInputs{.equation = AGAIsothermalFlowEquation}}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            TPipe used;
            evaluate(used, base);
            TInputs changed = base;
            change.apply(changed);
            evaluate(used, changed);
            TPipe fresh;
            evaluate(fresh, changed);
            EXPECT_EQ(results(used), results(fresh));
        }
    }
}
