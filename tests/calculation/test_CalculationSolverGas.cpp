// The solver with a gas: the four kinds against the general and Panhandle A flow equations
// written out here in their textbook SI form (Q in standard m³/day, p in kPa a, L in km, D in
// mm), the CNGA compressibility, fittings as equivalent length, elevation, the standard
// conditions of the find-pressure-drop calculation, the gas state at both ends of the pipe and
// a flow the line cannot carry.
#include "calculation/qmkClassCalculation.h"

#include <cfenv>
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "foundation/qmkGlobals.h"
#include "model/qmkCalculations.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "qmkSolverTestLine.h"

namespace {

constexpr double g = 9.80665;
constexpr double Pi = std::numbers::pi;
constexpr double Atm = 1.01325; // bar a
using qmk::test::NoResultMessage;

// Relative comparison, by default within 0.1 %.
#define EXPECT_RELATIVE(expected, actual, ...)                                                     \
    ExpectRelativeAt(__LINE__, expected, actual __VA_OPT__(, ) __VA_ARGS__)
void ExpectRelativeAt(int line, double expected, double actual, double tolerance = 1e-3) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << "checked at line " << line;
}

double Colebrook(double Re, double relativeRoughness) {
    double f = 0.02;
    for (int i = 0; i < 200; ++i) {
        const double s = 1.14 - 2 * std::log10(relativeRoughness + 9.35 / (Re * std::sqrt(f)));
        f = 1 / (s * s);
    }
    return f;
}

enum class Equation { General, PanhandleA };

// Air (1.204 kg/m³ at 0 bar g and 20 °C) in 10 km of 6" schedule 40 line from 50 bar g.
struct TGasLine {
    Equation equation = Equation::General;
    bool cnga = false;
    double D = 0.1541, L = 10000, e = 4.57e-5;
    double P1 = 50;  // bar g
    double K = 0;    // total K of the fittings
    double rise = 0; // m
    double Tb = 288.15, Pb_kPa = 101.325;
    double efficiency = 0.92;
    const double rhoRef = 1.204, Tref = 293.15, mu = 0.018e-3;

    double G() const { return rhoRef * Tref / 288.15 / 1.225; }
    double StandardDensity() const { return rhoRef * (Pb_kPa / 101.325) * (Tref / Tb); }
    double FrictionFactor(double m) const { return Colebrook(4 * m / (Pi * D * mu), e / D); }
    // The average pressure of a gas pipe, 2/3 (a + b - ab / (a + b)), bar a.
    static double Average(double a, double b) { return 2.0 / 3.0 * (a + b - a * b / (a + b)); }
    // CNGA at an average pressure in bar a: 1 / (1 + 344400 p 10^(1.785 G) / T^3.825), p in
    // psig and T in °R; 1 up to 100 psig.
    double Z(double average_bar_a) const {
        const double psig = (average_bar_a - Atm) * 14.503773773;
        if (!cnga || psig <= 100) {
            return 1.0;
        }
        return 1 / (1 + 344400 * psig * std::pow(10, 1.785 * G()) / std::pow(Tref * 1.8, 3.825));
    }
    // The standard volume flow (m³/day) the equation carries between two absolute pressures (bar
    // a) over a length (m) at a given Z.
    double StandardFlow(double p1, double p2, double length, double z, double m) const {
        const double a = p1 * 100, b = p2 * 100; // kPa
        const double Lkm = length / 1000, Dmm = D * 1000;
        if (equation == Equation::General) {
            return 1.1494e-3 * (Tb / Pb_kPa) *
                   std::sqrt((a * a - b * b) / (G() * Tref * Lkm * z * FrictionFactor(m))) *
                   std::pow(Dmm, 2.5);
        }
        return 4.5965e-3 * efficiency * std::pow(Tb / Pb_kPa, 1.0788) *
               std::pow((a * a - b * b) / (std::pow(G(), 0.8539) * Tref * Lkm * z), 0.5394) *
               std::pow(Dmm, 2.6182);
    }
    double MassFlow(double p1, double p2, double length, double z, double m) const {
        return StandardFlow(p1, p2, length, z, m) / 86400 * StandardDensity();
    }
    double EquivalentLength(double m) const { return K * D / FrictionFactor(m); }
    // The end pressure (bar a) at which the line carries m, by bisection, with Z at the average
    // pressure settled by repetition.
    double EndPressure(double m) const {
        const double p1 = P1 + Atm;
        double z = 1, p2 = p1;
        for (int pass = 0; pass < 20; ++pass) {
            double lo = 1e-6, hi = p1;
            for (int i = 0; i < 200; ++i) {
                const double mid = (lo + hi) / 2;
                (MassFlow(p1, mid, L + EquivalentLength(m), z, m) > m ? lo : hi) = mid;
            }
            p2 = lo;
            z = Z(Average(p1, p2));
        }
        return p2;
    }
    // The gas density (ideal, over Z) at an absolute pressure.
    double Density(double p_bar_a, double z = 1) const { return rhoRef * p_bar_a / Atm / z; }
    // The loss of the gas column, bar, at the average pressure of the ends.
    double ElevationLoss(double p1, double pEnd) const {
        return Density(Average(p1, pEnd)) * g * rise / 1e5;
    }
    // Friction, fittings and elevation: the loss in bar at mass flow m.
    double Loss(double m) const {
        const double p1 = P1 + Atm;
        const double pFriction = EndPressure(m);
        double elevation = 0;
        for (int i = 0; i < 10; ++i) {
            elevation = ElevationLoss(p1, pFriction - elevation);
        }
        return p1 - pFriction + elevation;
    }
};

void Prepare(TCalculation& c, const TGasLine& line) {
    c.Fluid.SetToAir();
    c.Pipe.InnerDiameter_m = line.D;
    c.Pipe.Length_m = line.L;
    c.Pipe.InnerRoughness_m = line.e;
    c.Pressure_bar_g = line.P1;
    c.GasMethodOfCalculation = line.equation == Equation::General
                                   ? GeneralIsothermalFlowEquation
                                   : PanhandleAIsomthermalFlowEquation;
    c.ZCompressibilityModel = line.cnga ? CNGAModel : IdealGasLawModel;
    c.ElevationChangeType = line.rise < 0 ? ElevationFall : ElevationRise;
    c.ElevationChange_m = std::fabs(line.rise);
    if (line.K > 0) {
        // Half of K at each end.
        TFitting entry;
        entry.SetFittingData(0, 3, "LR90", "", "", "Bend", line.K / 4);
        TFitting exit;
        exit.SetFittingData(0, 8, "Globe", "", "", "Valve", line.K / 2);
        c.Pipe.FittingSet.AddFitting(entry, 2, EntryFitting);
        c.Pipe.FittingSet.AddFitting(exit, 1, ExitFitting);
    }
    std::string msg;
    bool zOk = false, densityOk = false;
    c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
    ASSERT_TRUE(zOk && densityOk) << msg;
}

void Solve(TCalculation& c, bool& success, std::string& msg) {
    c.CalcResults(success, msg, TPipeNominalSizeSet(1, 1), TFittingSet(1), nullptr, nullptr);
}

// Find pressure drop of the line at a mass flow, which must succeed.
void SolvePressureDrop(TCalculation& c, const TGasLine& line, double m) {
    Prepare(c, line);
    c.SetAllFlowRateValues(m, unt_kg_sec, MassFlow);
    bool success = false;
    std::string msg;
    Solve(c, success, msg);
    ASSERT_TRUE(success) << msg;
}

// Puts a find-pressure-drop calculation with the given standard conditions into Calculations
// for the life of the object.
class ReferenceCalculation {
public:
    explicit ReferenceCalculation(TGasFlowTemperaturePressureModel model)
        : calculation_(CalculationFindPressure), previous_(Calculations[CalculationFindPressure]) {
        calculation_.GasFlowTemperaturePressureModel = model;
        Calculations[CalculationFindPressure] = &calculation_;
    }
    ~ReferenceCalculation() { Calculations[CalculationFindPressure] = previous_; }

private:
    TCalculation calculation_;
    TCalculation* previous_;
};

} // namespace

TEST(CalculationSolverGas, FindPressureDropMatchesTheFlowEquations) {
    struct Case {
        const char* name;
        Equation equation;
        bool cnga;
        double K, rise;
    };
    const Case cases[] = {
        {"general", Equation::General, false, 0, 0},
        {"general, fittings", Equation::General, false, 40, 0},
        {"general, rise", Equation::General, false, 0, 300},
        {"general, fall", Equation::General, false, 0, -300},
        {"general, CNGA", Equation::General, true, 0, 0},
        {"Panhandle A", Equation::PanhandleA, false, 0, 0},
        {"Panhandle A, CNGA, fittings", Equation::PanhandleA, true, 40, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TGasLine line;
        line.equation = k.equation;
        line.cnga = k.cnga;
        line.K = k.K;
        line.rise = k.rise;
        TCalculation c(CalculationFindPressure);
        ASSERT_NO_FATAL_FAILURE(SolvePressureDrop(c, line, 3));
        const double loss = line.Loss(3);
        const double p1 = line.P1 + Atm;
        const double elevation = line.ElevationLoss(p1, p1 - loss);
        // Within 0.1 % of the friction and of the elevation term, which a fall subtracts.
        EXPECT_NEAR(c.PressureLoss_bar_a, loss, 1e-3 * (loss + 2 * std::fabs(elevation)));
        if (k.rise != 0) {
            EXPECT_RELATIVE(elevation, c.Pipe.PressureLossDueToElevationChange_Bar);
        }
        if (k.K > 0) {
            // The fittings take the share of their equivalent length.
            const double Le = line.EquivalentLength(3);
            EXPECT_RELATIVE(Le / (line.L + Le) * loss * 1e5 / (1.204 * g),
                            c.Pipe.FittingsLoss_mHd_Fluid);
        }
        if (k.cnga) {
            // Z used: CNGA at the average pressure of the pipe.
            EXPECT_RELATIVE(line.Z(TGasLine::Average(p1, p1 - loss)), c.ZCompressibilityFactorUsed,
                            1e-4);
            EXPECT_LT(c.ZCompressibilityFactorUsed, 0.99);
        }
    }
}

TEST(CalculationSolverGas, FindFlowDiameterAndLengthMeetTheTargetLoss) {
    for (const Equation equation : {Equation::General, Equation::PanhandleA}) {
        for (const bool cnga : {false, true}) {
            SCOPED_TRACE(std::string(equation == Equation::General ? "general" : "Panhandle A") +
                         (cnga ? ", CNGA" : ""));
            TGasLine line;
            line.equation = equation;
            line.cnga = cnga;
            line.K = 20;
            const double m = 3;
            const double loss = line.Loss(m);
            bool success = false;
            std::string msg;
            // The solve keeps the accuracy of the run that met the loss: the tolerance its
            // results are read with.
            const auto metWithinItsTolerance = [loss](const TCalculation& c) {
                EXPECT_GT(c.ResultLossTolerance_bar, 0);
                EXPECT_LE(c.ResultLossTolerance_bar, 1e-6);
                EXPECT_LE(std::fabs(c.Pipe.TotalPressureLossWithElevationChange_Bar - loss),
                          c.ResultLossTolerance_bar);
            };

            TCalculation flow(CalculationFindFlow);
            Prepare(flow, line);
            flow.PressureLoss_bar_a = loss;
            Solve(flow, success, msg);
            ASSERT_TRUE(success) << msg;
            EXPECT_RELATIVE(m, flow.Flow_kg_sec);
            const double p1 = line.P1 + Atm;
            EXPECT_RELATIVE(m / line.Density(p1, line.Z(p1)), flow.FlowAtStartOfNode_m3_sec);
            EXPECT_RELATIVE(loss, flow.Pipe.TotalPressureLossWithElevationChange_Bar, 1e-6);
            metWithinItsTolerance(flow);

            TCalculation length(CalculationFindLength);
            Prepare(length, line);
            length.SetAllFlowRateValues(m, unt_kg_sec, MassFlow);
            length.PressureLoss_bar_a = loss;
            Solve(length, success, msg);
            ASSERT_TRUE(success) << msg;
            EXPECT_RELATIVE(line.L, length.Pipe.Length_m);
            metWithinItsTolerance(length);

            TCalculation diameter(CalculationFindDiameter);
            Prepare(diameter, line);
            diameter.SetAllFlowRateValues(m, unt_kg_sec, MassFlow);
            diameter.PressureLoss_bar_a = loss;
            Solve(diameter, success, msg);
            ASSERT_TRUE(success) << msg;
            EXPECT_RELATIVE(line.D, diameter.Pipe.InnerDiameter_m);
            metWithinItsTolerance(diameter);
        }
    }
}

TEST(CalculationSolverGas, PanhandleAFlowIsTheClosedForm) {
    // Without fittings, elevation or CNGA the equation gives the flow of a loss directly.
    TGasLine line;
    line.equation = Equation::PanhandleA;
    const double p1 = line.P1 + Atm, p2 = p1 - 4.0;
    TCalculation c(CalculationFindFlow);
    Prepare(c, line);
    c.PressureLoss_bar_a = 4.0;
    bool success = false;
    std::string msg;
    Solve(c, success, msg);
    ASSERT_TRUE(success) << msg;
    EXPECT_RELATIVE(line.MassFlow(p1, p2, line.L, 1, 0), c.Flow_kg_sec, 1e-6);
}

TEST(CalculationSolverGas, EveryKindTakesTheStandardConditionsOfFindPressureDrop) {
    // Panhandle A keeps (Tb/Pb)^0.0788 of the standard conditions in its mass flow.
    TGasLine own, reference;
    own.equation = reference.equation = Equation::PanhandleA;
    reference.Tb = 273.15;
    reference.Pb_kPa = 100;
    const double p1 = own.P1 + Atm, p2 = p1 - 4.0;
    const double expected = reference.MassFlow(p1, p2, reference.L, 1, 0);
    ASSERT_GT(std::fabs(own.MassFlow(p1, p2, own.L, 1, 0) / expected - 1), 2e-3);

    const ReferenceCalculation findPressure(std_0degC_100000Pa);
    TCalculation c(CalculationFindFlow);
    Prepare(c, own); // its own choice, 15 °C and 101.325 kPa, is not the one used
    c.PressureLoss_bar_a = 4.0;
    bool success = false;
    std::string msg;
    Solve(c, success, msg);
    ASSERT_TRUE(success) << msg;
    EXPECT_RELATIVE(expected, c.Flow_kg_sec, 1e-6);
    EXPECT_EQ(c.GasModel_Std_Temp_degrees_k, 273.15);
    EXPECT_EQ(c.GasModel_Std_Pressure_Pa_a, 100000);
    EXPECT_EQ(c.GasFlowTemperaturePressureModel, std_15degC_101325Pa);
}

TEST(CalculationSolverGas, TheGeneralEquationsFlowDoesNotDependOnTheStandardConditions) {
    // Its standard flow follows Tb/Pb, the gas density at the base conditions Pb/Tb: the mass
    // flow is the same under every choice of the find-pressure-drop calculation.
    double flows[2] = {0, 0};
    int i = 0;
    for (const TGasFlowTemperaturePressureModel model :
         {std_0degC_100000Pa, std_68degF_14pt696Psi}) {
        const ReferenceCalculation findPressure(model);
        TGasLine line;
        TCalculation c(CalculationFindFlow);
        Prepare(c, line);
        c.PressureLoss_bar_a = 4.0;
        bool success = false;
        std::string msg;
        Solve(c, success, msg);
        ASSERT_TRUE(success) << msg;
        flows[i++] = c.Flow_kg_sec;
    }
    EXPECT_RELATIVE(flows[0], flows[1], 1e-9);
}

TEST(CalculationSolverGas, ExitResultsAreThoseOfTheTrueEndPressure) {
    // A large loss, so that the gas at the end is much lighter than at the start.
    TGasLine line;
    line.P1 = 20;
    line.K = 40;
    TCalculation c(CalculationFindPressure);
    const double m = 2.8;
    ASSERT_NO_FATAL_FAILURE(SolvePressureDrop(c, line, m));
    const double p1 = line.P1 + Atm;
    const double p2 = p1 - line.Loss(m);
    ASSERT_LT(p2, 0.8 * p1);
    const double area = Pi * line.D * line.D / 4;
    EXPECT_RELATIVE(line.Density(p2), c.ExitDensity_kgs_m3);
    EXPECT_RELATIVE(m / line.Density(p2), c.ExitFlowActual_m3_sec);
    EXPECT_RELATIVE(m / line.Density(p2) / area, c.ExitVelocity_ms);
    EXPECT_RELATIVE(m / line.Density(p1) / area, c.EntryVelocity_ms);
    EXPECT_RELATIVE(line.Density(p1), c.EntryDensity_kgs_m3);
    // The entry and exit fittings (equal K) share the loss by the velocity heads at the two
    // ends: (v1^2) : (v2^2) = p2^2 : p1^2.
    const double entryShare = p2 * p2 / (p1 * p1 + p2 * p2);
    EXPECT_RELATIVE(entryShare, c.Pipe.EntryFittingsLoss_mHd_Fluid / c.Pipe.FittingsLoss_mHd_Fluid);
    EXPECT_RELATIVE(1 - entryShare,
                    c.Pipe.ExitFittingsLoss_mHd_Fluid / c.Pipe.FittingsLoss_mHd_Fluid);

    // The sonic check of the results sees the same exit state: at these velocities, none.
    std::string text, details, title;
    TMsgDlgType type = mtError;
    c.ValidateResults(
        text, details, title, type,
        CalcSpeedOfSound(c.Fluid.specificHeatRatio, p2 - Atm, c.ExitDensity_kgs_m3, Atm));
    EXPECT_EQ(text, "");
    EXPECT_EQ(type, mtInformation);
}

TEST(CalculationSolverGas, AFlowTheLineCannotCarryIsNoResult) {
    // From 1 bar g no line carries 30 kg/s of air through 10 km of 6": the end pressure would
    // have to be far below absolute zero.
    for (const auto method : {GeneralIsothermalFlowEquation, CompleteIsothermalFlowEquation,
                              PanhandleAIsomthermalFlowEquation, WeymouthIsothermalFlowEquation}) {
        SCOPED_TRACE(static_cast<int>(method));
        TGasLine line;
        line.P1 = 1;
        TCalculation c(CalculationFindPressure);
        Prepare(c, line);
        c.GasMethodOfCalculation = method;
        c.SetAllFlowRateValues(30, unt_kg_sec, MassFlow);
        bool success = true;
        std::string msg;
        Solve(c, success, msg);
        EXPECT_FALSE(success);
        EXPECT_EQ(msg, NoResultMessage);
    }

    // The complete isothermal equation has a largest flow: beyond it the end-pressure solver
    // settles at the choke point with a loss well short of the whole pressure. Just below it
    // the flow is found; just above, it is not.
    TGasLine line;
    line.P1 = 1;
    line.L = 100;
    double largest = 0;
    for (double m = 0.01; m < 10; m *= 1.001) {
        TCalculation c(CalculationFindPressure);
        Prepare(c, line);
        c.GasMethodOfCalculation = CompleteIsothermalFlowEquation;
        c.SetAllFlowRateValues(m, unt_kg_sec, MassFlow);
        bool success = false;
        std::string msg;
        Solve(c, success, msg);
        if (!success) {
            EXPECT_EQ(msg, NoResultMessage);
            EXPECT_LT(c.PressureLoss_bar_a, 0.9 * (line.P1 + Atm)); // it looks like a result
            break;
        }
        largest = m;
    }
    EXPECT_GT(largest, 0.1);

    // Find flow never settles on a flow beyond what the line carries (the trials start at
    // 5e6 m³/s), even with a target next to the whole inlet pressure.
    TGasLine general;
    general.P1 = 1;
    TCalculation flow(CalculationFindFlow);
    Prepare(flow, general);
    flow.PressureLoss_bar_a = general.P1 + Atm - 1e-7;
    bool success = false;
    std::string msg;
    Solve(flow, success, msg);
    ASSERT_TRUE(success) << msg;
    const double p1 = general.P1 + Atm;
    EXPECT_RELATIVE(general.MassFlow(p1, 1e-7, general.L, 1, flow.Flow_kg_sec), flow.Flow_kg_sec);
    // Beyond the whole inlet pressure there is no flow to find.
    flow.PressureLoss_bar_a = general.P1 + Atm + 1e-3;
    Solve(flow, success, msg);
    EXPECT_FALSE(success);
    EXPECT_EQ(msg, NoResultMessage);
}

TEST(CalculationSolverGas, ANonPositiveCustomZIsRefusedBeforeAnyEvaluation) {
    TCalculation c(CalculationFindFlow);
    Prepare(c, TGasLine{});
    c.ZCompressibilityModel = CustomZModel;
    c.ZCompressibilityFactor = 0;
    int hides = 0;
    bool success = true;
    std::string msg;
    c.CalcResults(success, msg, TPipeNominalSizeSet(1, 1), TFittingSet(1), nullptr,
                  [&](TCalculation&) { ++hides; });
    EXPECT_FALSE(success);
    EXPECT_EQ(msg, "Cannot calculate with a Z Compressibility Factor of 0.\r\rThe Z "
                   "compressibility factor must be greater than 0 and less than or equal to "
                   "1.9.\r\rPlease enter a valid Z Compressibility Factor in the gas calculation "
                   "options.");
    EXPECT_EQ(c.PipeEvaluationCount, 0);
    EXPECT_EQ(hides, 1);

    // A custom Z of 0.9 is used: the loss is that of a gas 1/0.9 as dense.
    TGasLine line;
    TCalculation custom(CalculationFindPressure);
    Prepare(custom, line);
    custom.ZCompressibilityModel = CustomZModel;
    custom.ZCompressibilityFactor = 0.9;
    custom.SetAllFlowRateValues(3, unt_kg_sec, MassFlow);
    Solve(custom, success, msg);
    ASSERT_TRUE(success) << msg;
    const double p1 = line.P1 + Atm;
    const double a = p1 * p1 - std::pow(p1 - line.Loss(3), 2);
    const double expected = p1 - std::sqrt(p1 * p1 - 0.9 * a);
    EXPECT_RELATIVE(expected, custom.PressureLoss_bar_a);
    EXPECT_EQ(custom.ZCompressibilityFactorUsed, 0.9);
}

TEST(CalculationSolverGas, StartOfPipeFallsBackWhenZOrDensityCannotBeComputed) {
    // A liquid: its density and Z = 1; the message stays as it was.
    TCalculation liquid(CalculationFindPressure);
    std::string msg = "kept";
    bool zOk = false, densityOk = false;
    liquid.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
    EXPECT_TRUE(zOk && densityOk);
    EXPECT_EQ(msg, "kept");
    EXPECT_EQ(liquid.EntryDensity_kgs_m3, 998.0);

    // CNGA of a "gas" as dense as a liquid overflows: the custom Z becomes 1.
    TCalculation heavy(CalculationFindPressure);
    heavy.Fluid.SetToAir();
    heavy.Fluid.density_kgs_m3 = 400;
    heavy.ZCompressibilityModel = CNGAModel;
    heavy.ZCompressibilityFactor = 0.8;
    heavy.ZCompressibilityFactorUsed = 0.93; // of the results shown: the inputs leave it be
    heavy.Pressure_bar_g = 10;
    heavy.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
    EXPECT_FALSE(zOk);
    EXPECT_TRUE(densityOk);
    EXPECT_EQ(msg, "Cannot calculate the Z Compressibility Factor.\r\rThe Z Compressibility "
                   "Factor has been set to\r1.");
    EXPECT_EQ(heavy.ZCompressibilityFactor, 1.0);
    EXPECT_EQ(heavy.ZCompressibilityFactorAtStartOfPipe, 1.0);
    EXPECT_EQ(heavy.ZCompressibilityFactorUsed, 0.93);
    EXPECT_RELATIVE(400 * (10 + Atm) / Atm, heavy.EntryDensity_kgs_m3, 1e-12);

    // A custom Z that is not a number, or a density beyond any fluid's (which overflowed the
    // density at the start), is a state no line can have: nothing is replaced (the start
    // pressure once became 0 bar g), and Calculate names the value with its limit.
    TCalculation custom(CalculationFindPressure);
    custom.Fluid.SetToAir();
    custom.ZCompressibilityModel = CustomZModel;
    custom.ZCompressibilityFactor = std::nan("");
    custom.Pressure_bar_g = 4;
    TCalculation dense(CalculationFindPressure);
    dense.Fluid.SetToAir();
    dense.Fluid.density_kgs_m3 = 1e307;
    dense.Pressure_bar_g = 100;
    for (TCalculation* c : {&custom, &dense}) {
        const double z = c->ZCompressibilityFactor;
        const double entryDensity = c->EntryDensity_kgs_m3;
        c->SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
        EXPECT_TRUE(zOk);
        EXPECT_TRUE(densityOk);
        EXPECT_EQ(msg, "");
        EXPECT_TRUE(std::isnan(z) ? std::isnan(c->ZCompressibilityFactor)
                                  : c->ZCompressibilityFactor == z);
        EXPECT_EQ(c->EntryDensity_kgs_m3, entryDensity);
        bool physical = true;
        c->CheckPhysicalLimits(physical, msg);
        EXPECT_FALSE(physical);
    }
    EXPECT_EQ(dense.Pressure_bar_g, 100);

    // The caller's floating-point flags are as they were.
    std::feclearexcept(FE_ALL_EXCEPT);
    heavy.Pressure_bar_g = 10;
    heavy.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW), 0);
}

TEST(CalculationSolverGas, AFlowWithinAMillionthOfTheLargestIsCarried) {
    // From 1 bar g the general equation carries most with the end at absolute zero: m* with
    // m* = m(p1, 0) at the friction factor of m* itself. A flow above m* by less than a
    // millionth is taken as carried (the whole inlet pressure is lost); by more, it is not.
    TGasLine line;
    line.P1 = 1;
    const double p1 = line.P1 + Atm;
    double largest = 1;
    for (int i = 0; i < 100; ++i) {
        largest = line.MassFlow(p1, 0, line.L, 1, largest);
    }
    struct Case {
        double ratio;
        bool carried;
    };
    for (const Case& k : {Case{1 - 1e-3, true}, Case{1 + 0.5e-6, true}, Case{1 + 2e-6, false}}) {
        SCOPED_TRACE(k.ratio);
        TCalculation c(CalculationFindPressure);
        Prepare(c, line);
        c.SetAllFlowRateValues(largest * k.ratio, unt_kg_sec, MassFlow);
        bool success = !k.carried;
        std::string msg;
        Solve(c, success, msg);
        EXPECT_EQ(success, k.carried) << msg;
        if (k.ratio > 1) {
            EXPECT_NEAR(c.PressureLoss_bar_a, p1, 1e-6);
        }
    }
}

TEST(CalculationSolverGas, ALargeCNGALossIsCarriedWithTheZOfTheLastRefinement) {
    // From 100 bar g down to about 30: Z changes by some percent from one refinement to the
    // next, so that only the Z of the last one reproduces the flow at the end pressure found.
    TGasLine line;
    line.P1 = 100;
    line.cnga = true;
    TCalculation c(CalculationFindPressure);
    ASSERT_NO_FATAL_FAILURE(SolvePressureDrop(c, line, 27));
    EXPECT_GT(c.PressureLoss_bar_a, 50);
    EXPECT_RELATIVE(line.Loss(27), c.PressureLoss_bar_a, 1e-2);
}

TEST(CalculationSolverGas, FindPressureDropWeighsTheColumnAtTheTrueEndUnderCNGA) {
    // Without fittings a second evaluation at the end pressure found matters only under CNGA
    // with an elevation change: Z of the gas column is taken at the pipe's end, 1 at 0 bar g.
    struct Case {
        const char* name;
        bool cnga;
        double rise;
        int evaluations;
    };
    for (const Case& k : {Case{"CNGA, rise", true, 500, 2}, Case{"CNGA, fall", true, -500, 2},
                          Case{"CNGA, level", true, 0, 1}, Case{"ideal, rise", false, 500, 1}}) {
        SCOPED_TRACE(k.name);
        TGasLine line;
        line.cnga = k.cnga;
        line.rise = k.rise;
        TCalculation c(CalculationFindPressure);
        ASSERT_NO_FATAL_FAILURE(SolvePressureDrop(c, line, 3));
        EXPECT_EQ(c.PipeEvaluationCount, k.evaluations);
        if (k.rise == 0) {
            continue;
        }
        // rho_ref (p_avg / p_ref) / Z g rise with p_avg of the inlet and the end, the end taken
        // first after the friction loss and then after the column too; Z at the end of the
        // first evaluation, whose column has Z = 1 (0 bar g).
        const double p1 = line.P1 + Atm;
        const double pFriction = p1 - c.Pipe.TotalPressureLossWithoutElevationChange_Bar;
        const auto column = [&](double z) {
            const double first = line.Density(TGasLine::Average(p1, pFriction), z) * g * k.rise;
            return line.Density(TGasLine::Average(p1, pFriction - first / 1e5), z) * g * k.rise /
                   1e5;
        };
        const double zEnd = line.Z(pFriction - column(1));
        EXPECT_RELATIVE(column(zEnd), c.Pipe.PressureLossDueToElevationChange_Bar, 1e-7);
        if (k.cnga) {
            EXPECT_LT(zEnd, 0.97);
        }
    }
}

TEST(CalculationSolverGas, FindDiameterNarrowsPastTrialsThatCannotBeEvaluated) {
    // Air with the ideal gas law through a short low-pressure line. The complete equation's
    // search tries diameters far below the roughness, whose friction factor has no value: those
    // trials narrow the interval instead of ending the solve. AGA's tries diameters so wide that
    // the flow is laminar and its factor no longer settles, and losses within the rounding of
    // the pressures: neither may pass for a flow the line cannot carry.
    struct Case {
        const char* name;
        TMethodOfCalculationCompressible equation;
        double P1, L, m, loss, D;
    };
    const Case cases[] = {
        {"complete", CompleteIsothermalFlowEquation, 0.1, 10, 0.00286065, 0.0178, 0.0156942},
        {"AGA", AGAIsothermalFlowEquation, 1, 100, 0.00268478, 0.00698, 0.0270769},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TCalculation c(CalculationFindDiameter);
        c.Fluid.SetToAir();
        c.GasMethodOfCalculation = k.equation;
        c.Pressure_bar_g = k.P1;
        c.Pipe.Length_m = k.L;
        c.Pipe.InnerRoughness_m = 4.57e-5;
        std::string msg;
        bool zOk = true, densityOk = true;
        c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
        c.SetAllFlowRateValues(k.m, unt_kg_sec, MassFlow);
        c.PressureLoss_bar_a = k.loss;
        bool success = false;
        int shows = 0;
        c.CalcResults(
            success, msg, TPipeNominalSizeSet(1, 1), TFittingSet(1),
            [&](TCalculation&) { ++shows; }, nullptr);
        ASSERT_TRUE(success) << msg;
        EXPECT_RELATIVE(k.D, c.Pipe.InnerDiameter_m, 1e-5);
        EXPECT_EQ(shows, 0);
        EXPECT_LT(c.PipeEvaluationCount, 20);

        // The diameter found gives the loss back.
        TCalculation check(CalculationFindPressure);
        check.Copy(c);
        Solve(check, success, msg);
        ASSERT_TRUE(success) << msg;
        EXPECT_NEAR(check.PressureLoss_bar_a, k.loss, 1e-9);
    }
}

TEST(CalculationSolverGas, AGAOutsideItsRangeIsNoResult) {
    // Air at 0.1 m/s in a 1 m line: a Reynolds number near 7, where the AGA factor is negative.
    TCalculation c(CalculationFindPressure);
    c.Fluid.SetToAir();
    c.GasMethodOfCalculation = AGAIsothermalFlowEquation;
    c.Pressure_bar_g = 1;
    c.Pipe.InnerDiameter_m = 1;
    c.Pipe.Length_m = 100;
    c.Pipe.InnerRoughness_m = 4.57e-5;
    std::string msg;
    bool zOk = true, densityOk = true;
    c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
    c.SetAllFlowRateValues(1e-4, unt_kg_sec, MassFlow);
    bool success = true;
    Solve(c, success, msg);
    EXPECT_FALSE(success);
    EXPECT_EQ(msg, "Cannot calculate the pressure drop.\r\rInvalid Transmission Factor.\r\rPlease "
                   "verify the input values.");
}
