// The liquid routines: viscosity, geometry, loss coefficients, the quadratic through three points,
// Reynolds number, Darcy friction factor and velocity-head losses.
//
// Reference values were worked out by hand from the textbook formulas with 30-digit arithmetic;
// each case says what it checks.
#include "model/qmkCalculations.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void ExpectRelative(double actual, double expected, double tolerance) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance)
        << "expected " << expected << ", got " << actual;
}

// The Colebrook residual of the routine's own form, at f.
double ColebrookResidual(double f, double Re, double relativeRoughness) {
    const double s = std::sqrt(f);
    return 2.0 * std::log10(9.35 / (Re * s) + relativeRoughness) + 1.0 / s - 1.14;
}

} // namespace

TEST(Calculations, ViscosityConversions) {
    // Water at 20 degC: 1.002 cP at 998 kg/m3 is 1.00401 cSt, and back.
    const TDensity_kgs_m3 water{998.0};
    ExpectRelative(Centipoise_To_Centistokes(1.002, water), 1.002 / 998.0 * 1000.0, 1e-15);
    ExpectRelative(Centistokes_To_Centipoise(Centipoise_To_Centistokes(1.002, water), water), 1.002,
                   1e-15);
    for (double density : {0.0, -1.0}) {
        EXPECT_EQ(Centipoise_To_Centistokes(1.0, TDensity_kgs_m3{density}), 0.0);
        EXPECT_EQ(Centistokes_To_Centipoise(1.0, TDensity_kgs_m3{density}), 0.0);
    }
    // A NaN density is not "not greater than 0": it shows in the result.
    EXPECT_TRUE(std::isnan(Centipoise_To_Centistokes(1.0, TDensity_kgs_m3{NaN})));
}

// The viscosity comes first and the density is named: the other order, or two plain numbers,
// does not compile.
template <typename Conversion>
constexpr bool TakesViscosityThenDensityOnly =
    std::is_invocable_r_v<double, Conversion, double, TDensity_kgs_m3> &&
    !std::is_invocable_v<Conversion, TDensity_kgs_m3, double> &&
    !std::is_invocable_v<Conversion, double, double>;
static_assert(TakesViscosityThenDensityOnly<decltype(&Centipoise_To_Centistokes)>);
static_assert(TakesViscosityThenDensityOnly<decltype(&Centistokes_To_Centipoise)>);

TEST(Calculations, PipeWallWeightAndMaterialDensity) {
    // Steel at 0.2836 lb/in3 is 7850.02 kg/m3; a 100/110 mm pipe weighs 12.9473 kg/m.
    const double weight = CalcWeightPerMetre_kg(0.1, 0.11, 0.2836);
    ExpectRelative(weight, 12.947323319767257, 1e-12);
    ExpectRelative(CalcDensity_lb_per_inch3(0.1, 0.11, weight), 0.2836, 1e-12);
    // No guard on the weight: an inner diameter above the outer one weighs negative.
    EXPECT_LT(CalcWeightPerMetre_kg(0.11, 0.1, 0.2836), 0.0);
    // The inverse needs a wall: none, or a negative one, gives 0; so does a failure inside.
    EXPECT_EQ(CalcDensity_lb_per_inch3(0.1, 0.1, 12.0), 0.0);
    EXPECT_EQ(CalcDensity_lb_per_inch3(0.11, 0.1, 12.0), 0.0);
    EXPECT_EQ(CalcDensity_lb_per_inch3(0.1, 0.11, std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(CalcDensity_lb_per_inch3(NaN, 0.11, 12.0), 0.0);
}

TEST(Calculations, LossCoefficientsOfValvesAndSprinklers) {
    // K = 2 g h / v^2 at the reference flow; for a valve the textbook relation
    // K = 0.0016 d^4 / Kv^2 (d in mm) gives about 100 for Kv 10 in DN 50.
    ExpectRelative(CalcKValueFromKv(10.0, 0.05), 100.13000457017010, 1e-12);
    ExpectRelative(CalcKValueFromKv(10.0, 0.05), 0.0016 * std::pow(50.0, 4) / 100.0, 2e-3);
    ExpectRelative(CalcKValueFromSprinklerKimperial(5.6, 0.0254), 28.420599541880210, 1e-12);
    ExpectRelative(CalcKValueFromSprinklerKmetric(80.0, 0.025), 27.162002107793537, 1e-12);
    // An imperial K-factor of 5.6 is a metric one of 5.6 x 3.785411784 x sqrt(14.5037743897).
    ExpectRelative(CalcKValueFromSprinklerKimperial(5.6, 0.04),
                   CalcKValueFromSprinklerKmetric(80.731249557568299, 0.04), 1e-12);
    // Zero flow coefficient, zero or negative diameter: 0, no division by zero.
    for (auto routine :
         {&CalcKValueFromKv, &CalcKValueFromSprinklerKimperial, &CalcKValueFromSprinklerKmetric}) {
        EXPECT_EQ(routine(0.0, 0.05), 0.0);
        EXPECT_EQ(routine(10.0, 0.0), 0.0);
        EXPECT_EQ(routine(10.0, -0.05), 0.0);
    }
}

TEST(Calculations, QuadraticThroughThreePoints) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2, x3, y3;
        double a, b, c;
    };
    const Case cases[] = {
        {"worked example", 0, 1, 1, 2, 2, 5, 1, 0, 1},
        {"equal x: singular, no division by zero", 1, 1, 1, 2, 1, 3, 1, 0, 0},
        {"y = x^2 + 2x + 3", 1, 6, 2, 11, 3, 18, 1, 2, 3},
        {"points in falling order", 3, 18, 2, 11, 1, 6, 1, 2, 3},
        // A pump curve: head falls with flow, y = -2x^2 + 0.5x + 40.
        {"pump curve", 0, 40, 2, 33, 4, 10, -2, 0.5, 40},
        // Row 3 keeps the larger second-column entry after the first elimination, so rows 2
        // and 3 exchange before the second one.
        {"second-column exchange", -3, 9 - 3 + 1, 1, 1 + 1 + 1, 2, 4 + 2 + 1, 1, 1, 1},
        {"negative and zero x", -2, 4 * -1 + 0, 0, 0, 2, -4, -1, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        double a = NaN, b = NaN, c = NaN;
        calcQuadraticPumpCoefficents(a, b, c, k.x1, k.y1, k.x2, k.y2, k.x3, k.y3);
        EXPECT_NEAR(a, k.a, 1e-12);
        EXPECT_NEAR(b, k.b, 1e-12);
        EXPECT_NEAR(c, k.c, 1e-12);
    }
}

TEST(Calculations, QuadraticFailureRaisesAndLeavesResultsAlone) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double x1, y1, x2, y2, x3, y3;
    };
    const Case cases[] = {
        {"NaN point", 0, 1, NaN, 2, 2, 5},
        {"infinite value", 0, 1, 1, inf, 2, 5},
        {"x squared overflows", 1e200, 1, 1, 2, 2, 5},
        // Nearly coincident points: the elimination overflows to infinity on the way.
        {"overflow inside", 1e-300, 1e300, 2e-300, -1e300, 3, 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        double a = 7, b = 8, c = 9;
        try {
            calcQuadraticPumpCoefficents(a, b, c, k.x1, k.y1, k.x2, k.y2, k.x3, k.y3);
            ADD_FAILURE() << "no exception";
        } catch (const ECalculations& e) {
            EXPECT_STREQ(e.what(), "qmkCalculations.calcQuadraticPumpCoefficents Failed: Pump "
                                   "Points are not valid.");
        }
        EXPECT_EQ(a, 7);
        EXPECT_EQ(b, 8);
        EXPECT_EQ(c, 9);
    }
}

TEST(Calculations, FlowVelocityAndPower) {
    const double area = std::numbers::pi * 0.1 * 0.1 / 4.0;
    ExpectRelative(CalcVelocityFromFlow(0.01, 0.1, 1.0), 0.01 / area, 1e-15);
    ExpectRelative(CalcFlowFromVelocity(CalcVelocityFromFlow(0.01, 0.1, 1.0), 0.1, 1.0), 0.01,
                   1e-15);
    // The compressed-flow factor multiplies the velocity and divides the flow.
    ExpectRelative(CalcVelocityFromFlow(0.01, 0.1, 2.0), 2.0 * 0.01 / area, 1e-15);
    ExpectRelative(CalcFlowFromVelocity(1.0, 0.1, 2.0), area / 2.0, 1e-15);
    for (double D : {0.0, -0.1}) {
        EXPECT_EQ(CalcVelocityFromFlow(0.01, D, 1.0), 0.0);
        EXPECT_EQ(CalcFlowFromVelocity(1.0, D, 1.0), 0.0);
    }
    // 10 m of head at 1000 kg/m3 and 10 L/s is 0.980665 kW, whatever the signs.
    ExpectRelative(CalcHydraulicPowerKw(10.0, 1000.0, 0.01), 0.980665, 1e-15);
    ExpectRelative(CalcHydraulicPowerKw(-10.0, 1000.0, 0.01), 0.980665, 1e-15);
}

TEST(Calculations, ReynoldsNumber) {
    // Water, 1 m/s in 100 mm at 1 cP and 1000 kg/m3: Re = 100000.
    ExpectRelative(CalcReynoldsNumber(1.0, 0.1, 1.0, 1000.0, 1.0), 100000.0, 1e-15);
    // Never negative; the compressed-flow factor divides.
    ExpectRelative(CalcReynoldsNumber(-1.0, 0.1, 1.0, 1000.0, 1.0), 100000.0, 1e-15);
    ExpectRelative(CalcReynoldsNumber(1.0, 0.1, 1.0, 1000.0, 2.0), 50000.0, 1e-15);
}

TEST(Calculations, FrictionFactorBandsAndBoundaries) {
    struct Case {
        double Re;
        double f;
        const char* regime;
    };
    const Case cases[] = {
        {-5.0, 0.0, "Laminar"},
        {0.0, 0.0, "Laminar"},
        {1000.0, 0.064, "Laminar"},
        {2300.0, 64.0 / 2300.0, "Laminar"},
        {2300.0001, (2300.0001 - 1500.0) / 30000.0, "Critical"},
        {3000.0, 0.05, "Critical"},
        // 3500 takes the critical friction factor but is reported as turbulent.
        {3500.0, 2000.0 / 30000.0, "Turbulent"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Re);
        EXPECT_DOUBLE_EQ(CalcFrictionFactorDarcy(k.Re, 0.1, 0.0001), k.f);
        EXPECT_EQ(GetFlowRegimeString(k.Re), k.regime);
    }
    // Just above 3500 the Colebrook value takes over: a step down from 0.0667 to about 0.0416.
    ExpectRelative(CalcFrictionFactorDarcy(3500.0001, 0.1, 0.0), 0.041561062642868591, 1e-10);
    EXPECT_EQ(GetFlowRegimeString(3500.0001), "Turbulent");
}

TEST(Calculations, ColebrookKnownPoints) {
    // Solutions of 1/sqrt(f) = 1.14 - 2 log10(e/D + 9.35/(Re sqrt(f))), and the Moody chart
    // (standard Colebrook-White) values they must stay close to.
    struct Case {
        double Re, relativeRoughness, f, moody;
    };
    const Case cases[] = {
        {1e5, 0.0, 0.017999613459100843, 0.0180},
        {1e6, 1e-4, 0.013438515643889529, 0.0134},
        {4000.0, 1e-3, 0.040936138910126976, 0.0409},
        {1e7, 1e-2, 0.037856833325035389, 0.0379},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Re);
        const double D = 0.2;
        const double f = CalcFrictionFactorDarcy(k.Re, D, k.relativeRoughness * D);
        ExpectRelative(f, k.f, 1e-10);
        ExpectRelative(f, k.moody, 3e-3);
    }
}

TEST(Calculations, ColebrookResidualOverTheChart) {
    // The secant must reach its tolerance everywhere on the chart, rough or smooth, instead of
    // falling back to Haaland's value (whose residual is far above 1e-10).
    const double D = 0.15;
    for (double Re : {3500.5, 4000.0, 1e4, 5e4, 1e5, 1e6, 1e7, 1e8, 1e9}) {
        for (double eD : {0.0, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 0.05}) {
            SCOPED_TRACE(testing::Message() << "Re " << Re << " e/D " << eD);
            const double f = CalcFrictionFactorDarcy(Re, D, eD * D);
            EXPECT_LT(std::fabs(ColebrookResidual(f, Re, eD)), 1e-10);
        }
    }
}

TEST(Calculations, HaalandStartValue) {
    ExpectRelative(CalcFrictionFactorHaaland(1e5, 0.1, 1e-5), 0.018265053014793862, 1e-12);
    // A smooth pipe uses 1e-7 for the roughness term and still gives a value.
    ExpectRelative(CalcFrictionFactorHaaland(1e5, 0.1, 0.0), 0.017825854879439194, 1e-12);
    // Below the turbulent band it follows the laminar and critical formulas.
    EXPECT_DOUBLE_EQ(CalcFrictionFactorHaaland(2000.0, 0.1, 0.0), 0.032);
    EXPECT_DOUBLE_EQ(CalcFrictionFactorHaaland(3000.0, 0.1, 0.0), 0.05);
    EXPECT_EQ(CalcFrictionFactorHaaland(0.0, 0.1, 0.0), 0.0);
}

TEST(Calculations, VelocityHeadLosses) {
    // Darcy-Weisbach: f 0.02, 100 m of 100 mm at 2 m/s is 4.07886 m of fluid.
    ExpectRelative(CalcPipeFrictionLoss_mHd_Fluid(0.02, 100.0, 0.1, 2.0), 4.0788648519117130,
                   1e-15);
    // K 0.5 at 3 m/s is 0.229436 m.
    ExpectRelative(CalcFittingsLoss_mHd_Fluid(0.5, 3.0), 0.22943614792003385, 1e-15);
    // A reversed flow gives the same losses with the opposite sign.
    EXPECT_EQ(CalcPipeFrictionLoss_mHd_Fluid(0.02, 100.0, 0.1, -2.0),
              -CalcPipeFrictionLoss_mHd_Fluid(0.02, 100.0, 0.1, 2.0));
    EXPECT_EQ(CalcFittingsLoss_mHd_Fluid(0.5, -3.0), -CalcFittingsLoss_mHd_Fluid(0.5, 3.0));
}
