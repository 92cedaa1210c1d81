/*
 * Tests the value and text accessors of TCalculation, once under a decimal point and once under a
 * decimal comma. Each test builds a calculation of one kind, sets its stored fields in SI units,
 * then checks the number and the text each accessor gives in the edit and the results modes. Local
 * turns an expected text with '.' into the separator in force. The fixture resets the global
 * decimal settings before and after each test, and holds the parameter's separator for the
 * fixture's lifetime.
 */
#include "calculation/qmkClassCalculation.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "platform/qmkLocale.h"

using qmk::platform::ScopedDecimalSeparator;

namespace {

// "1.5" written with the separator in use.
std::string Local(std::string text) {
    // Every '.' becomes the separator in force at the call, so a text with no point, such as "-5
    // m", passes through unchanged.
    for (char& ch : text) {
        if (ch == '.') {
            ch = qmk::platform::DecimalSeparator();
        }
    }
    return text;
}

// The accessor texts under both decimal separators; results texts with the default decimals of
// the settings, restored after each test.
class CalculationAccessors : public ::testing::TestWithParam<char> {
protected:
    // Settings is global and a test may change it (FittingKTotalsByPosition sets three K
    // decimals), so the decimals are reset on both sides and no test sees another's values.
    void SetUp() override { Settings->InitialiseDecimals(); }
    void TearDown() override { Settings->InitialiseDecimals(); }
    // Built from the parameter when the fixture is built, so every test body runs under that
    // separator.
    ScopedDecimalSeparator separator_{GetParam()};
};

// Runs each test twice, with '.' and with ','.
INSTANTIATE_TEST_SUITE_P(Separators, CalculationAccessors, ::testing::Values('.', ','),
                         [](const auto& info) {
                             // Test instance names may hold only letters, digits and underscores,
                             // so each separator gets a word for its name.
                             return std::string(info.param == '.' ? "Point" : "Comma");
                         });

} // namespace

TEST_P(CalculationAccessors, ElevationFallIsNegative) {
    TCalculation c(CalculationFindPressure);
    c.ElevationChange_m = 5;
    c.ElevationChangeType = ElevationFall;
    // The stored 5 m stays positive; the fall type alone gives the value its minus sign, and the
    // Abs accessor drops it again.
    EXPECT_EQ(c.GetElevationChangeValue(), -5);
    EXPECT_EQ(c.GetElevationChangeValueAbs(), 5);
    // Edit texts drop trailing zeros, so "-5 m" has no separator and needs no Local; the results
    // text keeps two decimals.
    EXPECT_EQ(c.GetElevationChangeValue(CalculationModeEdit, true), "-5 m");
    EXPECT_EQ(c.GetElevationChangeValue(CalculationModeResults, true), Local("-5.00 m"));
    EXPECT_EQ(c.GetElevationChangeValueAbs(CalculationModeResults, false), Local("5.00"));

    c.ElevationChangeUnit = unt_ft; // the imperial field
    // 5 m / 0.3048 = 16.404199... ft, negated for the fall.
    EXPECT_NEAR(c.GetElevationChangeValue(), -5 / 0.3048, 1e-12);
    EXPECT_EQ(c.GetElevationChangeValue(CalculationModeResults, true), Local("-16.40 ft"));
    EXPECT_EQ(c.GetElevationChangeValue(CalculationModeEdit, false), Local("-16.404199"));

    c.ElevationChange_m = 0; // a fall of nothing has no sign
    EXPECT_EQ(c.GetElevationChangeValue(CalculationModeEdit, false), "0");
    // The value must be +0.0, not -0.0, so the edit text reads "0" rather than "-0".
    EXPECT_FALSE(std::signbit(c.GetElevationChangeValue()));
    c.ElevationChange_m = 5;
    c.ElevationChangeType = ElevationRise;
    // A rise keeps the sign positive in the same foot unit.
    EXPECT_EQ(c.GetElevationChangeValue(), 5 / 0.3048);
}

TEST_P(CalculationAccessors, ZOfAnIdealGasIsOne) {
    TCalculation c(CalculationFindFlow);
    c.Fluid.SetToAir();
    c.ZCompressibilityFactor = 0.8;
    c.ZCompressibilityFactorUsed = 0.9123456;
    c.ZCompressibilityFactorPreviously = 0.75;
    // With the default model an ideal gas reads 1 whatever the three Z fields hold: "1" in edit,
    // four decimals in results.
    EXPECT_EQ(c.GetZCompressibilityFactorString(CalculationModeEdit), "1");
    EXPECT_EQ(c.GetZCompressibilityFactorString(CalculationModeResults), Local("1.0000"));
    c.ZCompressibilityModel = CustomZModel;
    // A custom model reads the entered factor.
    EXPECT_EQ(c.GetZCompressibilityFactorString(CalculationModeEdit), Local("0.8"));
    c.ZCompressibilityModel = CNGAModel;
    // Under CNGA the results read the used factor, 0.9123456 rounded to four decimals.
    EXPECT_EQ(c.GetZCompressibilityFactorString(CalculationModeResults), Local("0.9123"));
    // The inputs show the Z at the start pressure, the results the Z they were computed with.
    c.ZCompressibilityFactorAtStartOfPipe = 0.8918;
    EXPECT_EQ(c.GetZCompressibilityFactorString(CalculationModeEdit), Local("0.8918"));
    EXPECT_EQ(c.GetZCompressibilityFactorString(CalculationModeResults), Local("0.9123"));
    EXPECT_EQ(c.GetZCompressibilityFactorUsedString(CalculationModeEdit), Local("0.9123"));
    EXPECT_EQ(c.GetZCompressibilityFactorPreviouslyString(CalculationModeResults), Local("0.7500"));
}

// The end pressure is the start pressure less the loss: where that lies within the solve's
// tolerance of zero (the accuracy its search met the loss with, and the roundings of the
// pressures), it reads as zero in every gauge unit, and as the atmosphere in an absolute one; a
// remainder the tolerance does not reach reads with its first digits. The pressure drop found
// over a fall follows the same rule over its terms; an entered loss reads as entered.
TEST_P(CalculationAccessors, APressureWithinTheSolvesToleranceOfZeroReadsAsZero) {
    // Machine epsilon at 1.0; the cases that follow use multiples of it as float rounding left
    // over in the loss.
    const double eps = std::numeric_limits<double>::epsilon();
    // Each case sets the start pressure, the total loss, the search tolerance and the unit, then
    // names the end-pressure text the results must show.
    const struct {
        const char* name;
        TEnumCalculations kind;
        double start_bar_g;
        double loss_bar;      // the pipe's total loss
        double tolerance_bar; // of the search that found the loss
        TUnit unit;
        const char* exit; // the end pressure among the results
    } cases[] = {
        {"a rounding below a vent", CalculationFindFlow, 1.7, 1.7 + 2 * eps, 1e-9, unt_Bar_G,
         "0.000000"},
        {"a rounding above it, in psi g", CalculationFindLength, 10, 10 - 8 * eps, 1e-9, unt_Psi_G,
         "0.000000"},
        {"within the accuracy of the search", CalculationFindFlow, 10, 10 - 7.74e-11, 1e-9,
         unt_Bar_G, "0.000000"},
        {"in an absolute unit", CalculationFindDiameter, 10, 10 - 7.74e-11, 1e-9, unt_Bar_A,
         "1.013250"},
        {"beyond the accuracy of the search", CalculationFindFlow, 10, 10 - 2e-9, 1e-9, unt_Bar_G,
         "0.00000000200"},
        {"an evaluated loss", CalculationFindPressure, 10, 10 - 7.74e-11, 0, unt_Bar_G,
         "0.0000000000774"},
        {"a line that ends above its start", CalculationFindPressure, 1, -0.25, 0, unt_Bar_G,
         "1.250000"},
    };
    // A fresh calculation per case, so no field carries over from the case before.
    for (const auto& test : cases) {
        // Labels any failure with the case's name.
        SCOPED_TRACE(test.name);
        TCalculation c(test.kind);
        c.Fluid.SetToAir();
        c.Pressure_bar_g = test.start_bar_g;
        c.Pipe.TotalPressureLossWithElevationChange_Bar = test.loss_bar;
        c.ResultLossTolerance_bar = test.tolerance_bar;
        c.PressureUnit = test.unit;
        EXPECT_EQ(c.GetExitPressureValue(CalculationModeResults, false), Local(test.exit));
        // Only the cases read as zero must also give an exact, non-negative 0.0 value; the
        // absolute case reads the atmosphere instead.
        if (test.exit == std::string("0.000000")) {
            EXPECT_EQ(c.GetExitPressureValue(), 0.0);
            // Rules out -0.0 from a remainder just below zero, such as 1.7 - (1.7 + 2 eps).
            EXPECT_FALSE(std::signbit(c.GetExitPressureValue()));
        }
    }

    // Friction of 2 bar over a fall that gives 2 bar back.
    TCalculation drop(CalculationFindPressure);
    // Checks the pressure drop over a fall by the same rule: friction and elevation cancel to
    // within rounding.
    drop.ResultsPressureLossUnit = unt_Bar_A;
    drop.Pipe.PressureLossDueToElevationChange_Bar = -2;
    // 2.0000000000000004 - 2 leaves a friction term of about 4.4e-16 bar, which against the -2 bar
    // elevation term reads as zero.
    drop.PressureLoss_bar_a = 2.0000000000000004 - 2;
    EXPECT_EQ(drop.GetPressureDropValue(true), 0.0);
    // The unit text is added when the last argument is true.
    EXPECT_EQ(drop.GetPressureDropValue(CalculationModeResults, true, true), Local("0.000000 bar"));
    drop.PressureLoss_bar_a = 3e-12; // friction alone, however small
    drop.Pipe.PressureLossDueToElevationChange_Bar = 0;
    // With no elevation term and friction of 3e-12 bar, the text shows digits down to the
    // friction's first figures.
    EXPECT_EQ(drop.GetPressureDropValue(CalculationModeResults, true, false),
              Local("0.00000000000300"));
    // The loss a search is given is the user's, below its tolerance too.
    TCalculation entered(CalculationFindFlow);
    entered.PressureLossUnit = unt_Bar_A;
    entered.ResultLossTolerance_bar = 1e-6;
    entered.PressureLoss_bar_a = 1e-7;
    // A search is given this loss rather than finding it, so 1e-7 bar comes back though it lies
    // below the 1e-6 tolerance.
    EXPECT_EQ(entered.GetPressureDropValue(false), 1e-7);
}

TEST_P(CalculationAccessors, FittingKTotalsByPosition) {
    TCalculation c(CalculationFindLength);
    TFitting f;
    f.SetFittingData(50, 3, "LR90", "50 mm", "2\"", "Bend", 0.5);
    // Two bends at K 0.5 at the exit.
    c.Pipe.FittingSet.AddFitting(f, 2, ExitFitting);
    f.SetFittingData(50, 8, "GV", "50 mm", "2\"", "Gate valve", 1.0);
    // Three gate valves at K 1.0, also at the exit.
    c.Pipe.FittingSet.AddFitting(f, 3, ExitFitting);
    f.SetFittingData(50, 1, "EN", "50 mm", "2\"", "Entrance", 0.25);
    // One entrance at K 0.25, the only entry fitting.
    c.Pipe.FittingSet.AddFitting(f, 1, EntryFitting);

    // Totals sum count times K per position: 2 × 0.5 + 3 × 1.0 = 4.0 at the exit, 1 × 0.25 at the
    // entry.
    EXPECT_DOUBLE_EQ(c.GetFittingAtPositionTotalKValue(ExitFitting), 4.0);
    EXPECT_DOUBLE_EQ(c.GetFittingAtPositionTotalKValue(EntryFitting), 0.25);
    // Always the results decimals of the K value, whatever the calculation shows.
    EXPECT_EQ(c.GetFittingAtPositionTotalKValueString(ExitFitting), Local("4.00"));
    // The string follows the settings' K decimals, so raising them to three gives "0.250";
    // TearDown resets them.
    Settings->Decimals[DecimalsKValue].PostDecimals = 3;
    EXPECT_EQ(c.GetFittingAtPositionTotalKValueString(EntryFitting), Local("0.250"));
    // A position with no fittings added totals 0.
    EXPECT_EQ(c.GetFittingAtPositionTotalKValue(static_cast<TFittingPosition>(2)), 0);
}

TEST_P(CalculationAccessors, VapourPressureInTheAbsoluteUnits) {
    TCalculation c(CalculationFindPressure);
    c.Fluid.vapourPressure_bar_a = 0.000005;
    // At 0.000005 bar a the kPa a edit text is empty while the bar a text shows the value.
    EXPECT_EQ(c.GetFluidVapourPressureStringForUnit(CalculationModeEdit, unt_kPa_A), "");
    EXPECT_EQ(c.GetFluidVapourPressureStringForUnit(CalculationModeEdit, unt_Bar_A),
              Local("0.000005"));

    c.Fluid.vapourPressure_bar_a = 0.0234;
    // 0.0234 bar = 2.34 kPa; edit drops zeros, results keep six decimals.
    EXPECT_EQ(c.GetFluidVapourPressureStringForUnit(CalculationModeEdit, unt_kPa_A), Local("2.34"));
    EXPECT_EQ(c.GetFluidVapourPressureStringForUnit(CalculationModeResults, unt_kPa_A),
              Local("2.340000"));
    // 0.0234 bar × 14.5037738 = 0.339388 psi a.
    EXPECT_EQ(c.GetFluidVapourPressureStringForUnit(CalculationModeEdit, unt_Psi_A),
              Local("0.339388"));
    // A gauge unit gives no vapour pressure text.
    EXPECT_EQ(c.GetFluidVapourPressureStringForUnit(CalculationModeEdit, unt_Bar_G), "");
    EXPECT_EQ(c.GetFluidVapourPressureString(CalculationModeEdit, true), Local("0.0234 bar a"));
    c.PressureUnit = unt_Psi_G;
    // Under a psi g pressure unit the vapour pressure reads in psi a.
    EXPECT_EQ(c.GetFluidVapourPressureString(CalculationModeEdit, true), Local("0.339388 psi a"));

    c.Fluid.SetToAir();
    // Air gives empty vapour pressure texts.
    EXPECT_EQ(c.GetFluidVapourPressureStringForUnit(CalculationModeEdit, unt_Bar_A), "");
    EXPECT_EQ(c.GetFluidVapourPressureString(CalculationModeEdit, true), "");
}

TEST_P(CalculationAccessors, FlowTextsEditWithoutTrailingZeros) {
    TCalculation c(CalculationFindPressure);
    c.Flow_kg_sec = 2.5;
    EXPECT_EQ(c.GetFlowRateValue(CalculationModeEdit, true), Local("2.5 kg/sec"));
    EXPECT_EQ(c.GetFlowRateValue(CalculationModeResults, true), Local("2.5000 kg/sec"));
    // 2.5 kg/s × 60 = 150 kg/min, with no unit text when the last argument is false.
    EXPECT_EQ(
        c.GetFlowRateValueForAFlowRateTypeAndUnit(CalculationModeEdit, MassFlow, unt_kg_min, false),
        "150");
    // Flow type 3 gives an empty text and a zero value.
    EXPECT_EQ(c.GetFlowRateValueForAFlowRateTypeAndUnit(
                  CalculationModeEdit, static_cast<TFlowType>(3), unt_kg_min, true),
              "");
    EXPECT_EQ(c.GetFlowRateValueForAFlowRateTypeAndUnit(static_cast<TFlowType>(3), unt_kg_min), 0);

    c.FlowAtStartOfNode_m3_sec = 0.002;
    c.ExitFlowActual_m3_sec = 0.003;
    // Volume flow reads FlowAtStartOfNode: 0.002 m³/s = 2 L/s.
    EXPECT_DOUBLE_EQ(c.GetFlowRateValueForAFlowRateTypeAndUnit(VolumeFlow, unt_L_sec), 2);
    // The exit flow reads its own field: 0.003 m³/s = 3 L/s, four results decimals.
    EXPECT_EQ(c.GetExitFlowValueForAFlowRateTypeAndUnit(CalculationModeResults, VolumeFlow,
                                                        unt_L_sec, true),
              Local("3.0000 l/sec"));
    EXPECT_EQ(c.GetFlowRateUncompressedString(CalculationModeResults, true),
              Local("0.0010 m³/sec"));
}

TEST_P(CalculationAccessors, FindFlowShowsTheResultsFlowUnit) {
    TCalculation flow(CalculationFindFlow);
    TCalculation length(CalculationFindLength);
    for (TCalculation* c : {&flow, &length}) {
        c->FlowRateType = MassFlow;
        c->Flow_kg_sec = 1;
        c->MassFlowUnit = unt_kg_min;
        c->ResultsMassFlowUnit = unt_kg_hour;
    }
    // Find flow reads the results unit, 1 kg/s = 3600 kg/hour; find length reads the input unit,
    // 60 kg/min.
    EXPECT_DOUBLE_EQ(flow.GetFlowRateValue(), 3600);
    EXPECT_DOUBLE_EQ(length.GetFlowRateValue(), 60);
    EXPECT_DOUBLE_EQ(flow.GetExitFlowValueForFlowRateType(MassFlow), 3600);
    EXPECT_EQ(length.GetExitFlowValueForFlowRateType(CalculationModeEdit, MassFlow, true),
              "60 kg/min");
    // Find flow's unit text is the results unit.
    EXPECT_EQ(flow.GetFlowUnitString(MassFlow, true), "kg/hour");
}

TEST_P(CalculationAccessors, FluidTextsAndDensities) {
    TCalculation c(CalculationFindDiameter);
    c.Temperature_k = 293.15;
    // 293.15 K = 20 °C, with no decimals shown.
    EXPECT_EQ(c.GetFluidTemperatureValue(CalculationModeResults, true), "20°C");
    // The default fluid is water; the second argument adds the temperature and the third its unit.
    EXPECT_EQ(c.GetFluidString(CalculationModeEdit, true, true), "Water (20°C)");
    EXPECT_EQ(c.GetFluidString(CalculationModeEdit, true, false), "Water (20)");
    EXPECT_EQ(c.GetFluidString(CalculationModeEdit, false, true), "Water");
    c.TemperatureUnit = unt_degrees_F;
    // 20 °C = 68 °F.
    EXPECT_EQ(c.GetFluidTemperatureValue(CalculationModeEdit, true), "68°F");
    c.Temperature_k = 293.2;
    // 293.2 K = 20.05 °C = 68.09 °F, shown as 68.1.
    EXPECT_EQ(c.GetFluidTemperatureValue(CalculationModeResults, true), Local("68.1°F"));

    // A liquid's entry density is its own, whatever the field holds.
    c.EntryDensity_kgs_m3 = 5;
    // Water's entry density is 998 kg/m³, not the stored 5.
    EXPECT_EQ(c.GetEntryDensityValue(), 998);
    c.DensityUnit = unt_lb_ft3;
    // 998 kg/m³ reads as 62.303105 lb/ft³.
    EXPECT_EQ(c.GetFluidDensityValue(CalculationModeResults, true), Local("62.303105 lb/ft³"));
    c.Fluid.SetToAir();
    c.DensityUnit = unt_kg_m3;
    // For air the entry density reads the stored field.
    EXPECT_EQ(c.GetEntryDensityValue(CalculationModeEdit, true), "5 kg/m³");

    c.ViscosityUnit = unt_CENTISTOKES;
    c.Fluid.centistokes = 14.95;
    // In centistokes the viscosity value is the fluid's centistokes as set.
    EXPECT_EQ(c.GetViscosityValue(), 14.95);
    EXPECT_EQ(c.GetViscosityValue(CalculationModeEdit, true), Local("14.95 Centistokes"));
    c.ViscosityUnit = unt_CENTIPOISE;
    EXPECT_EQ(c.GetViscosityValue(CalculationModeResults, true), Local("0.018000 Centipoise"));
    // The specific heat ratio of air in edit mode reads 1.401968.
    EXPECT_EQ(c.GetSpecificHeatRatioString(CalculationModeEdit), Local("1.401968"));
}

TEST_P(CalculationAccessors, PressuresCarryTheirNames) {
    TCalculation c(CalculationFindPressure);
    c.Pressure_bar_g = 2.5;
    c.Pipe.TotalPressureLossWithElevationChange_Bar = 0.5;
    EXPECT_EQ(c.GetEntryPressureValue(CalculationModeEdit, true), Local("2.5 bar g"));
    // Exit pressure is start less total loss: 2.5 - 0.5 = 2.0 bar g.
    EXPECT_EQ(c.GetExitPressureValue(CalculationModeResults, true), Local("2.000000 bar g"));
    c.PressureUnit = unt_Bar_A;
    // An absolute unit adds the atmosphere: 2.5 + 1.01325 = 3.51325 bar a.
    EXPECT_DOUBLE_EQ(c.GetEntryPressureValue(), 3.51325);
    EXPECT_EQ(c.GetPressureUnitString(), "bar a");

    c.AtmosphericPressureUnit = unt_kPa_A;
    // The atmosphere reads 101.325 kPa a, or 14.695949 psi a in results.
    EXPECT_EQ(c.GetAtmosphericPressureValue(CalculationModeEdit, true), Local("101.325 kpa a"));
    c.AtmosphericPressureUnit = unt_Psi_A;
    EXPECT_EQ(c.GetAtmosphericPressureValue(CalculationModeResults, false), Local("14.695949"));
}

TEST_P(CalculationAccessors, LossesInTheLossUnits) {
    TCalculation c(CalculationFindPressure);
    c.Fluid.density_kgs_m3 = 1000;
    c.Pipe.PipeFrictionLoss_mHd_Fluid = 10; // 10 m of fluid = 0.980665 bar
    c.Pipe.EntryFittingsLoss_mHd_Fluid = 1;
    c.Pipe.PressureLossDueToElevationChange_Bar = 0.5;
    c.PressureLoss_bar_a = 0.25;
    c.ResultsPressureLossUnit = unt_Bar_A;

    // The flag picks bar over metres of fluid: 10 m at 1000 kg/m³ gives 0.980665 bar.
    EXPECT_DOUBLE_EQ(c.GetFrictionLossValue(false), 10);
    EXPECT_DOUBLE_EQ(c.GetFrictionLossValue(true), 0.980665);
    EXPECT_EQ(c.GetFrictionLossValue(CalculationModeEdit, true, true), Local("0.980665 bar"));
    EXPECT_EQ(c.GetFrictionLossValue(CalculationModeResults, false, true),
              Local("10.000000 m fluid"));
    EXPECT_EQ(c.GetFittingAtPositionLossValue(CalculationModeEdit, EntryFitting, false, true),
              "1 m fluid");
    // Fitting position 3 gives an empty loss text.
    EXPECT_EQ(c.GetFittingAtPositionLossValue(CalculationModeEdit, static_cast<TFittingPosition>(3),
                                              false, true),
              "");
    EXPECT_DOUBLE_EQ(c.GetElevationLossValue(true), 0.5);
    EXPECT_EQ(c.GetPressureDropValue(CalculationModeEdit, true, true), Local("0.25 bar"));
    // The entered loss in its own field shows the unit's symbol, not its loss name.
    c.PressureLossUnit = unt_kPa_A;
    // 0.25 bar = 25 kPa, written with the unit's symbol "kPa.a".
    EXPECT_EQ(c.GetPressureLossValue(CalculationModeEdit, true), "25 kPa.a");
    EXPECT_EQ(c.GetPressureLossUnitString(false), "kPa");
    c.PressureUnit = unt_Psi_G;
    // In a psi g pressure unit the entered loss reads 0.25 × 14.5037743897 psi.
    EXPECT_NEAR(c.GetPressureLossValueInPressureUnits(), 0.25 * 14.5037743897, 1e-9);
}

TEST_P(CalculationAccessors, SizesInTheirUnits) {
    TCalculation c(CalculationFindDiameter);
    c.Pipe.InnerDiameter_m = 0.0525;
    c.Pipe.Length_m = 100;
    c.Pipe.InnerRoughness_m = 0.0000457;
    c.ResultsDiameterUnit = unt_inch;
    c.ResultsLengthUnit = unt_ft;
    // The middle flag picks the results unit: false gives 52.5 mm, true 0.0525 m / 0.0254 = 2.07
    // inch.
    EXPECT_EQ(c.GetInternalDiameterValue(CalculationModeEdit, false, true), Local("52.5 mm"));
    EXPECT_EQ(c.GetInternalDiameterValue(CalculationModeResults, true, true), Local("2.07 inch"));
    // 100 m / 0.3048 = 328.08 ft.
    EXPECT_EQ(c.GetLengthValue(CalculationModeResults, true, false), Local("328.08"));
    EXPECT_EQ(c.GetInternalRoughnessValue(CalculationModeEdit, true), Local("0.0457 mm"));
    EXPECT_EQ(c.GetInternalDiameterUnitString(true), "inch");
    EXPECT_EQ(c.GetLengthUnitString(false), "m");
}

TEST_P(CalculationAccessors, ResultsOfThePipe) {
    TCalculation c(CalculationFindPressure);
    c.Pipe.ReynoldsNumber = 123456.5;
    c.Pipe.FrictionFactor = 0.0189;
    c.Pipe.Velocity_ms = 1.5;
    c.ExitVelocity_ms = 12.3456;
    c.VelocityUnit = unt_ft_Sec;
    // The Reynolds number rounds to a whole number: 123456.5 reads 123457.
    EXPECT_EQ(c.GetReynoldsNumberValue(), "123457");
    EXPECT_EQ(c.GetFrictionFactorValue(CalculationModeEdit), Local("0.0189"));
    // 1.5 m/s = 4.92 ft/sec; the gas exit velocity 12.3456 m/s = 40.50 ft/sec.
    EXPECT_EQ(c.GetLiquidVelocityString(CalculationModeResults, true), Local("4.92 ft/sec"));
    EXPECT_EQ(c.GetGasExitVelocityValue(CalculationModeResults, false), Local("40.50"));
    // The pipeline efficiency is not set here and reads 0.92.
    EXPECT_EQ(c.GetPipelineEfficiencyString(CalculationModeResults), Local("0.92"));
}

TEST_P(CalculationAccessors, NominalSizeOfTheUnitsSystem) {
    TCalculation c(CalculationFindPressure);
    c.Pipe.NominalDiameterMetricString = "50 mm";
    c.Pipe.NominalDiameterImperialString = "2\"";
    // The metric system reads the metric nominal string: "50 mm" gives 50.
    EXPECT_EQ(c.GetNominalSizeValue(), 50);
    EXPECT_EQ(c.GetNominalSizeValue(true), "50 mm");
    EXPECT_EQ(c.GetNominalSizeValue(false), "50");
    c.UnitsSystem = UnitsSystemImperial;
    // The imperial system reads the imperial string, "2\"" gives 2 and the text "2 inch".
    EXPECT_EQ(c.GetNominalSizeValue(), 2);
    EXPECT_EQ(c.GetNominalSizeValue(true), "2 inch");
    EXPECT_EQ(c.GetNominalSizeValue(false), "2");
    c.Pipe.NominalDiameterImperialString = "1 1/2\""; // not a number
    // A text that does not parse as a number gives 0 while its text is kept, "1 1/2 inch".
    EXPECT_EQ(c.GetNominalSizeValue(), 0);
    EXPECT_EQ(c.GetNominalSizeValue(true), "1 1/2 inch");
    c.Pipe.NominalDiameterImperialString = "";
    // An empty nominal string also gives 0.
    EXPECT_EQ(c.GetNominalSizeValue(), 0);
}
