#include "calculation/qmkClassCalculation.h"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "model/qmkClassPipeDiameterSet.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "platform/qmkLocale.h"

using qmk::platform::ScopedDecimalSeparator;

namespace {

void ExpectNear(double expected, double actual) {
    EXPECT_NEAR(expected, actual, 1e-12 * std::max(1.0, std::fabs(expected)));
}

// A calculation of the kind whose fluid is air.
void MakeGas(TCalculation& c) {
    c.Fluid.SetToAir();
}

} // namespace

// ---- Creation, clearing and copying -----------------------------------------------------------

TEST(CalculationCreate, EachKindStartsAsANewCalculationOfItsKind) {
    const char* names[] = {"Find Pressure Drop", "Find Flow", "Find Diameter", "Find Length"};
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        SCOPED_TRACE(names[kind]);
        const TCalculation c(static_cast<TEnumCalculations>(kind));
        EXPECT_EQ(c.CalculationName, kind);
        EXPECT_EQ(c.Pipe.Name, names[kind]);
        EXPECT_EQ(c.Fluid.name, "Water");
        EXPECT_FALSE(c.Fluid.FluidIsGas);
        EXPECT_EQ(c.UnitsSystem, UnitsSystemMetric);
        EXPECT_EQ(c.FlowRateType, MassFlow);
        EXPECT_EQ(c.UncompressedFlow_m3s, 0.001);
        EXPECT_EQ(c.FlowAtStartOfNode_m3_sec, 0.001);
        EXPECT_EQ(c.Flow_kg_sec, 0);
        EXPECT_EQ(c.PressureLoss_bar_a, 1.0);
        EXPECT_EQ(c.AtmosphericPressure_bar_a, 1.01325);
        EXPECT_EQ(c.AtmosphericPressureUnit, unt_Bar_A);
        EXPECT_EQ(c.PipelineEfficiency, 0.92);
        EXPECT_EQ(c.MassFlowAtSonicCondition_kg_sec, -1.0);
        EXPECT_EQ(c.PressureLossAtSonicCondition_bar_a, -1.0);
        EXPECT_EQ(c.GasMethodOfCalculation, GeneralIsothermalFlowEquation);
        EXPECT_EQ(c.ZCompressibilityModel, IdealGasLawModel);
        EXPECT_EQ(c.GasFlowTemperaturePressureModel, std_15degC_101325Pa);
        EXPECT_EQ(c.GasModel_Std_Temp_degrees_k, 288.15);
        EXPECT_EQ(c.GasModel_Std_Pressure_Pa_a, 101325);
        ExpectNear(1.01325, c.GasModel_Std_Pressure_bar_a);
        EXPECT_TRUE(c.DisplayGasOptionsWarning);
        EXPECT_TRUE(c.CurrentFilenameFullPath.empty());
        // Every unit at its metric default; the loss units those of a liquid.
        EXPECT_EQ(c.InternalRoughnessUnit, unt_mm);
        EXPECT_EQ(c.InternalDiameterUnit, unt_mm);
        EXPECT_EQ(c.LengthUnit, unt_m);
        EXPECT_EQ(c.ElevationChangeUnit, unt_m);
        EXPECT_EQ(c.PressureUnit, unt_Bar_G);
        EXPECT_EQ(c.PressureLossUnit, unt_m_hd_fluid);
        EXPECT_EQ(c.ResultsPressureLossUnit, unt_m_hd_fluid);
        EXPECT_EQ(c.VolumeFlowUnit, unt_m3_sec);
        EXPECT_EQ(c.MassFlowUnit, unt_kg_sec);
        EXPECT_EQ(c.GasFlowUnit, unt_SCMH);
        EXPECT_EQ(c.ResultsFlowUnit, unt_m3_sec);
        EXPECT_EQ(c.ResultsMassFlowUnit, unt_kg_sec);
        EXPECT_EQ(c.ResultsGasFlowUnit, unt_SCMH);
        EXPECT_EQ(c.ResultsLengthUnit, unt_m);
        EXPECT_EQ(c.ResultsDiameterUnit, unt_mm);
        EXPECT_EQ(c.VelocityUnit, unt_m_Sec);
        EXPECT_EQ(c.TemperatureUnit, unt_degrees_C);
        EXPECT_EQ(c.DensityUnit, unt_kg_m3);
        EXPECT_EQ(c.ViscosityUnit, unt_CENTIPOISE);
    }
}

TEST(CalculationCreate, ClearKeepsTheUnitsOnlyWhenAsked) {
    TCalculation c(CalculationFindLength);
    c.UnitsSystem = UnitsSystemImperial;
    c.SetAllUnitsForUnitsSystem();
    c.TemperatureUnit = unt_degrees_F;
    c.Pressure_bar_g = 3;
    c.Pipe.Length_m = 50;
    c.MassFlowAtSonicCondition_kg_sec = 2;
    c.CurrentFilenameFullPath = "/tmp/a.qmkl";
    c.GasFlowTemperaturePressureModel = std_0degC_100000Pa;
    c.ZCompressibilityFactorUsed = 0.91;
    c.ZCompressibilityFactorAtStartOfPipe = 0.89;
    c.ResultLossTolerance_bar = 1e-8;

    c.Clear(false);
    EXPECT_EQ(c.Pressure_bar_g, 0);
    EXPECT_EQ(c.ZCompressibilityFactorUsed, 1.0);
    EXPECT_EQ(c.ZCompressibilityFactorAtStartOfPipe, 1.0);
    EXPECT_EQ(c.ResultLossTolerance_bar, 0);
    EXPECT_EQ(c.Pipe.Length_m, 0);
    EXPECT_EQ(c.Pipe.Name, "Find Length");
    EXPECT_EQ(c.MassFlowAtSonicCondition_kg_sec, -1.0);
    EXPECT_TRUE(c.CurrentFilenameFullPath.empty());
    EXPECT_EQ(c.GasModel_Std_Temp_degrees_k, 288.15);
    EXPECT_EQ(c.UnitsSystem, UnitsSystemImperial);
    EXPECT_EQ(c.LengthUnit, unt_ft);
    EXPECT_EQ(c.TemperatureUnit, unt_degrees_F);

    c.Clear(true);
    EXPECT_EQ(c.UnitsSystem, UnitsSystemMetric);
    EXPECT_EQ(c.LengthUnit, unt_m);
    EXPECT_EQ(c.TemperatureUnit, unt_degrees_C);
}

TEST(CalculationCopy, CopiesEverythingButTheKindAndTheSonicValues) {
    TCalculation source(CalculationFindFlow);
    MakeGas(source);
    source.Pipe.Length_m = 321;
    source.Pipe.Material = "Steel";
    TFitting bend;
    bend.SetFittingData(50, 3, "LR90", "50 mm", "2\"", "Long radius bend", 0.4);
    source.Pipe.FittingSet.AddFitting(bend, 2, ExitFitting);
    source.Pressure_bar_g = 4.5;
    source.UnitsSystem = UnitsSystemImperial;
    source.ResultsGasFlowUnit = unt_MMSCFD;
    source.ZCompressibilityFactorPreviously = 0.7;
    source.ZCompressibilityFactorUsed = 0.91;
    source.ZCompressibilityFactorAtStartOfPipe = 0.89;
    source.ResultLossTolerance_bar = 1e-8;
    source.GasModel_Std_Temp_degrees_k = 273.15;
    source.ExitDensity_kgs_m3 = 3.3;
    source.CurrentFilenameFullPath = "/data/line.qmkf";
    source.UpdatedSinceLoad = true;
    source.IsResultsMode = true;
    source.FlowRateCalculatorVelocityValue_ms = 2.5;
    source.DisplayGasOptionsWarning = false;
    source.MassFlowAtSonicCondition_kg_sec = 9;
    source.PressureLossAtSonicCondition_bar_a = 8;

    TCalculation target(CalculationFindLength);
    target.MassFlowAtSonicCondition_kg_sec = 1.5;
    target.Copy(source);

    EXPECT_EQ(target.CalculationName, CalculationFindLength);
    EXPECT_EQ(target.MassFlowAtSonicCondition_kg_sec, 1.5);
    EXPECT_EQ(target.PressureLossAtSonicCondition_bar_a, -1.0);
    EXPECT_EQ(target.Pipe.Length_m, 321);
    EXPECT_EQ(target.Pipe.Name, "Find Flow");
    EXPECT_EQ(target.Pipe.FittingSet.FittingCount(), 1);
    EXPECT_TRUE(target.Fluid.IsEqual(source.Fluid));
    EXPECT_EQ(target.Pressure_bar_g, 4.5);
    EXPECT_EQ(target.UnitsSystem, UnitsSystemImperial);
    EXPECT_EQ(target.ResultsGasFlowUnit, unt_MMSCFD);
    EXPECT_EQ(target.ZCompressibilityFactorPreviously, 0.7);
    EXPECT_EQ(target.ZCompressibilityFactorUsed, 0.91);
    EXPECT_EQ(target.ZCompressibilityFactorAtStartOfPipe, 0.89);
    EXPECT_EQ(target.ResultLossTolerance_bar, 1e-8);
    EXPECT_EQ(target.GasModel_Std_Temp_degrees_k, 273.15);
    EXPECT_EQ(target.ExitDensity_kgs_m3, 3.3);
    EXPECT_EQ(target.CurrentFilenameFullPath, "/data/line.qmkf");
    EXPECT_TRUE(target.UpdatedSinceLoad);
    EXPECT_TRUE(target.IsResultsMode);
    EXPECT_EQ(target.FlowRateCalculatorVelocityValue_ms, 2.5);
    EXPECT_FALSE(target.DisplayGasOptionsWarning);

    // The copy owns its own pipe and fluid.
    source.Pipe.Length_m = 1;
    source.Fluid.name = "Changed";
    EXPECT_EQ(target.Pipe.Length_m, 321);
    EXPECT_EQ(target.Fluid.name, "Air");

    target.Copy(target); // copying onto itself changes nothing
    EXPECT_EQ(target.Pipe.FittingSet.FittingCount(), 1);
}

TEST(CalculationCreate, NominalSizeFollowsTheInternalDiameter) {
    // A database of one material with a 1" and a 2" size.
    TPipeNominalSizeSet database(10, 10);
    TPipeDiameterSet sizes(5);
    for (const auto& [dn, outer_m, wall_m, imperial] :
         {std::tuple{25, 0.0334, 0.00338, "1\""}, std::tuple{50, 0.0603, 0.00391, "2\""}}) {
        TPipe size;
        size.Material = "Steel";
        size.ScheduleClass = "Sch 40";
        size.NominalDiameterMetric = dn;
        size.NominalDiameterMetricString = std::to_string(dn) + " mm";
        size.NominalDiameterImperialString = imperial;
        size.OuterDiameter_m = outer_m;
        size.WallThickness_m = wall_m;
        size.InnerDiameter_m = outer_m - 2 * wall_m;
        size.WeightPerMetre_kg = 5;
        sizes.AddPipeDiameterData(size);
    }
    ASSERT_TRUE(database.AddOnPipeDiameterSetData(sizes));
    database.AddToPipeMaterialSetData("Steel", "Sch 40", 4.57e-5, "Steel_Sch40.qmpi");

    TCalculation c(CalculationFindDiameter);
    c.Pipe.Material = "Steel";
    c.Pipe.ScheduleClass = "Sch 40";
    c.Pipe.InnerDiameter_m = 0.0525;
    c.SetNominalPipeSize(database);
    EXPECT_EQ(c.Pipe.NominalDiameterMetric, 50);
    EXPECT_EQ(c.Pipe.NominalDiameterMetricString, "50 mm");
    EXPECT_EQ(c.Pipe.NominalDiameterImperialString, "2\"");

    // An empty database has no match: the size stays.
    c.Pipe.InnerDiameter_m = 0.026;
    c.SetNominalPipeSize(TPipeNominalSizeSet(10, 10));
    EXPECT_EQ(c.Pipe.NominalDiameterMetric, 50);
    c.SetNominalPipeSize(database);
    EXPECT_EQ(c.Pipe.NominalDiameterMetricString, "25 mm");
}

// ---- Repair after a load ----------------------------------------------------------------------

namespace {

template <typename T> T Byte(int value) {
    return static_cast<T>(value);
}

struct RepairCase {
    const char* name;
    std::function<void(TCalculation&)> damage;
    std::function<void(const TCalculation&)> check;
};

} // namespace

TEST(CalculationRepair, OutOfRangeBytesAreReplaced) {
    const std::vector<RepairCase> cases = {
        {"gas flow unit of 120 on a gas: SCCM and a gas flow",
         [](TCalculation& c) {
             MakeGas(c);
             c.GasFlowUnit = Byte<TUnit>(120);
         },
         [](const TCalculation& c) {
             EXPECT_EQ(c.GasFlowUnit, unt_SCCM);
             EXPECT_EQ(c.FlowRateType, GasFlow);
         }},
        {"gas flow unit of 120 on a liquid: SCCM, the flow type stays",
         [](TCalculation& c) { c.GasFlowUnit = Byte<TUnit>(120); },
         [](const TCalculation& c) {
             EXPECT_EQ(c.GasFlowUnit, unt_SCCM);
             EXPECT_EQ(c.FlowRateType, MassFlow);
         }},
        {"valid units stay, also one between the ends of a list",
         [](TCalculation& c) {
             c.VolumeFlowUnit = unt_m3_sec;
             c.PressureUnit = unt_m_H2O;
             c.InternalRoughnessUnit = unt_ft;
         },
         [](const TCalculation& c) {
             EXPECT_EQ(c.VolumeFlowUnit, unt_m3_sec);
             EXPECT_EQ(c.PressureUnit, unt_m_H2O);
             EXPECT_EQ(c.InternalRoughnessUnit, unt_ft);
             EXPECT_EQ(c.FlowRateType, MassFlow);
         }},
        {"roughness unit outside mm..inch becomes m",
         [](TCalculation& c) {
             c.UnitsSystem = UnitsSystemImperial;
             c.InternalRoughnessUnit = unt_m;
             c.LengthUnit = Byte<TUnit>(200);
         },
         [](const TCalculation& c) {
             EXPECT_EQ(c.InternalRoughnessUnit, unt_m);
             EXPECT_EQ(c.LengthUnit, unt_m);
         }},
        {"flow type out of range takes the flow units of the repaired units system",
         [](TCalculation& c) {
             c.FlowRateType = Byte<TFlowType>(7);
             c.UnitsSystem = Byte<TUnitsSystem>(9);
             c.VolumeFlowUnit = unt_gpm_UK;
         },
         [](const TCalculation& c) {
             EXPECT_EQ(c.UnitsSystem, UnitsSystemMetric);
             EXPECT_EQ(c.FlowRateType, VolumeFlow);
             EXPECT_EQ(c.VolumeFlowUnit, unt_m3_sec);
             EXPECT_EQ(c.MassFlowUnit, unt_kg_sec);
             EXPECT_EQ(c.GasFlowUnit, unt_SCMH);
         }},
        {"flow type out of range in an imperial calculation",
         [](TCalculation& c) {
             c.FlowRateType = Byte<TFlowType>(3);
             c.UnitsSystem = UnitsSystemImperial;
         },
         [](const TCalculation& c) {
             EXPECT_EQ(c.FlowRateType, VolumeFlow);
             EXPECT_EQ(c.VolumeFlowUnit, unt_ft3_sec);
             EXPECT_EQ(c.MassFlowUnit, unt_lb_sec);
             EXPECT_EQ(c.GasFlowUnit, unt_SCFM);
         }},
        {"the last damaged flow unit decides the flow type",
         [](TCalculation& c) {
             c.FlowRateType = GasFlow;
             c.VolumeFlowUnit = unt_kg_sec;
             c.MassFlowUnit = unt_SCCM;
         },
         [](const TCalculation& c) {
             EXPECT_EQ(c.VolumeFlowUnit, unt_m3_sec);
             EXPECT_EQ(c.MassFlowUnit, unt_kg_sec);
             EXPECT_EQ(c.FlowRateType, MassFlow);
         }},
        {"enumerations",
         [](TCalculation& c) {
             c.ElevationChangeType = Byte<TEnumElevationChangeType>(2);
             c.GasMethodOfCalculation = Byte<TMethodOfCalculationCompressible>(7);
             c.ZCompressibilityModel = Byte<TZCompressibilityModel>(3);
             c.GasFlowTemperaturePressureModel = Byte<TGasFlowTemperaturePressureModel>(255);
         },
         [](const TCalculation& c) {
             EXPECT_EQ(c.ElevationChangeType, ElevationRise);
             EXPECT_EQ(c.GasMethodOfCalculation, GeneralIsothermalFlowEquation);
             EXPECT_EQ(c.ZCompressibilityModel, IdealGasLawModel);
             EXPECT_EQ(c.GasFlowTemperaturePressureModel, std_15degC_101325Pa);
         }},
        {"pressure, loss and atmospheric units fall back; the atmosphere with its value",
         [](TCalculation& c) {
             c.PressureUnit = unt_Litre;
             c.PressureLossUnit = unt_kg_m3;
             c.AtmosphericPressureUnit = unt_Bar_G;
             c.AtmosphericPressure_bar_a = 0.9;
         },
         [](const TCalculation& c) {
             EXPECT_EQ(c.PressureUnit, unt_Bar_G);
             EXPECT_EQ(c.PressureLossUnit, unt_Bar_A);
             EXPECT_EQ(c.AtmosphericPressureUnit, unt_Bar_A);
             EXPECT_EQ(c.AtmosphericPressure_bar_a, 1.01325);
         }},
        {"display and result units take the imperial defaults",
         [](TCalculation& c) {
             c.UnitsSystem = UnitsSystemImperial;
             c.VelocityUnit = unt_m;
             c.TemperatureUnit = unt_m3_sec;
             c.DensityUnit = unt_kg_sec;
             c.ViscosityUnit = Byte<TUnitViscosity>(2);
             c.ResultsMassFlowUnit = unt_SCCM;
             c.ResultsGasFlowUnit = Byte<TUnit>(100);
             c.ResultsLengthUnit = unt_km;
             c.ResultsDiameterUnit = Byte<TUnit>(103);
         },
         [](const TCalculation& c) {
             EXPECT_EQ(c.VelocityUnit, unt_ft_Sec);
             EXPECT_EQ(c.TemperatureUnit, unt_degrees_F);
             EXPECT_EQ(c.DensityUnit, unt_lb_ft3);
             EXPECT_EQ(c.ViscosityUnit, unt_CENTISTOKES);
             EXPECT_EQ(c.ResultsMassFlowUnit, unt_lb_sec);
             EXPECT_EQ(c.ResultsGasFlowUnit, unt_SCFM);
             EXPECT_EQ(c.ResultsLengthUnit, unt_ft);
             EXPECT_EQ(c.ResultsDiameterUnit, unt_inch);
         }},
        {"results loss unit of a liquid takes the head of fluid",
         [](TCalculation& c) { c.ResultsPressureLossUnit = Byte<TUnit>(250); },
         [](const TCalculation& c) { EXPECT_EQ(c.ResultsPressureLossUnit, unt_m_hd_fluid); }},
        {"results loss unit of a gas takes an absolute pressure, never a head",
         [](TCalculation& c) {
             MakeGas(c);
             c.UnitsSystem = UnitsSystemImperial;
             c.ResultsPressureLossUnit = Byte<TUnit>(250);
         },
         [](const TCalculation& c) { EXPECT_EQ(c.ResultsPressureLossUnit, unt_Psi_A); }},
        {"results volume unit of a gas may not be a liquid-only unit",
         [](TCalculation& c) {
             MakeGas(c);
             c.ResultsFlowUnit = unt_gpm_UK;
         },
         [](const TCalculation& c) { EXPECT_EQ(c.ResultsFlowUnit, unt_m3_sec); }},
        {"results volume unit of a liquid may",
         [](TCalculation& c) { c.ResultsFlowUnit = unt_Barrels_Oil_day; },
         [](const TCalculation& c) { EXPECT_EQ(c.ResultsFlowUnit, unt_Barrels_Oil_day); }},
    };
    for (const RepairCase& rc : cases) {
        SCOPED_TRACE(rc.name);
        TCalculation c(CalculationFindPressure);
        rc.damage(c);
        c.ResetInvalidEnumerationsAndUnits();
        rc.check(c);
    }
}

// ---- Units -----------------------------------------------------------------------------------

TEST(CalculationUnits, UnitsSystemDefaultsFollowTheFluidAndFlowType) {
    TCalculation c(CalculationFindDiameter);
    MakeGas(c);
    c.UnitsSystem = UnitsSystemImperial;
    c.FlowRateType = GasFlow;
    c.VelocityUnit = unt_m_Sec;
    c.SetAllUnitsForUnitsSystem();
    EXPECT_EQ(c.InternalRoughnessUnit, unt_inch);
    EXPECT_EQ(c.InternalDiameterUnit, unt_inch);
    EXPECT_EQ(c.LengthUnit, unt_ft);
    EXPECT_EQ(c.ElevationChangeUnit, unt_ft);
    EXPECT_EQ(c.PressureUnit, unt_Psi_G);
    EXPECT_EQ(c.PressureLossUnit, unt_Psi_A);
    EXPECT_EQ(c.GasFlowUnit, unt_SCFM);
    EXPECT_EQ(c.MassFlowUnit, unt_kg_sec); // only the unit of the current flow type
    EXPECT_EQ(c.VelocityUnit, unt_m_Sec);  // display units stay
    EXPECT_EQ(c.ResultsLengthUnit, unt_m); // and so do the results units

    c.SetFlowUnitForFlowRateType(unt_lb_hour, MassFlow);
    c.SetFlowUnitForFlowRateType(unt_MMSCFD);
    EXPECT_EQ(c.MassFlowUnit, unt_lb_hour);
    EXPECT_EQ(c.GasFlowUnit, unt_MMSCFD);
    EXPECT_EQ(c.GetFlowUnitForAFlowRateType(Byte<TFlowType>(5), false), unt_m3_sec);
}

TEST(CalculationUnits, FindFlowShowsItsFlowInTheResultsUnit) {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        TCalculation c(static_cast<TEnumCalculations>(kind));
        c.MassFlowUnit = unt_kg_min;
        c.ResultsMassFlowUnit = unt_lb_hour;
        EXPECT_EQ(c.GetFlowUnitForFlowRateType(),
                  kind == CalculationFindFlow ? unt_lb_hour : unt_kg_min);
    }
}

TEST(CalculationUnits, VelocityUnitFollowsTheLossUnit) {
    TCalculation c(CalculationFindFlow);
    const std::pair<TUnit, TUnit> cases[] = {
        {unt_mm_Hg, unt_m_Sec},        {unt_m_hd_fluid, unt_m_Sec}, {unt_kPa_A, unt_m_Sec},
        {unt_ft_hd_fluid, unt_ft_Sec}, {unt_in_Hg_A, unt_ft_Sec},   {unt_Psi_A, unt_ft_Sec}};
    for (const auto& [loss, velocity] : cases) {
        c.PressureLossUnit = loss;
        EXPECT_EQ(c.GetFluidVelocityUnitForPressLossUnit(), velocity) << int(loss);
    }
    c.PressureLossUnit = unt_mm_Hg_A; // no list member: the units system decides
    c.UnitsSystem = UnitsSystemImperial;
    EXPECT_EQ(c.GetFluidVelocityUnitForPressLossUnit(), unt_ft_Sec);
}

TEST(CalculationUnits, GasLossInAHeadOfFluidBecomesAnAbsolutePressure) {
    TCalculation flow(CalculationFindFlow);
    MakeGas(flow);
    flow.PressureLoss_bar_a = 0.3;
    std::string msg;
    bool updated = false;
    flow.UpdatePressureLossUnitForGasesAsNeeded(msg, updated);
    EXPECT_TRUE(updated);
    EXPECT_EQ(flow.PressureLossUnit, unt_Bar_A);
    EXPECT_EQ(flow.ResultsPressureLossUnit, unt_Bar_A);
    EXPECT_EQ(flow.PressureLoss_bar_a, 0);
    EXPECT_EQ(msg, "Pressure loss unit is set to m.hd.\r\rFor gas calculations, the pressure loss "
                   "unit cannot refer to a height of fluid at a specific density.\r\rThe pressure "
                   "loss unit will be updated to bar.\r\rThe pressure loss value will be cleared.");

    // Find pressure drop looks at its results unit and keeps no entered loss to clear.
    TCalculation pressure(CalculationFindPressure);
    MakeGas(pressure);
    pressure.PressureLossUnit = unt_Bar_A;
    pressure.ResultsPressureLossUnit = unt_ft_hd_fluid;
    pressure.UpdatePressureLossUnitForGasesAsNeeded(msg, updated);
    EXPECT_TRUE(updated);
    EXPECT_EQ(pressure.PressureLossUnit, unt_Psi_A);
    EXPECT_EQ(pressure.ResultsPressureLossUnit, unt_Psi_A);
    EXPECT_NE(msg.find("updated to psi."), std::string::npos);
    EXPECT_EQ(msg.find("cleared"), std::string::npos);

    TCalculation liquid(CalculationFindFlow);
    liquid.UpdatePressureLossUnitForGasesAsNeeded(msg, updated);
    EXPECT_FALSE(updated);
    EXPECT_TRUE(msg.empty());
    EXPECT_EQ(liquid.PressureLossUnit, unt_m_hd_fluid);
    EXPECT_EQ(liquid.PressureLoss_bar_a, 1.0);
}

TEST(CalculationUnits, GasVolumeFlowLeavesLiquidOnlyUnits) {
    TCalculation c(CalculationFindDiameter);
    c.VolumeFlowUnit = unt_gpm_USA;
    std::string msg = "stale";
    c.UpdateFlowUnitForGasesAsNeeded(msg);
    EXPECT_TRUE(msg.empty());
    EXPECT_EQ(c.VolumeFlowUnit, unt_gpm_USA);

    MakeGas(c);
    c.UpdateFlowUnitForGasesAsNeeded(msg);
    EXPECT_EQ(c.VolumeFlowUnit, unt_ft3_sec);
    EXPECT_EQ(msg, "Volume flow is set to show in US gpm.\rThis will be updated to show in "
                   "ft³/sec.");
    c.VolumeFlowUnit = unt_L_min; // a unit a gas may have
    c.UpdateFlowUnitForGasesAsNeeded(msg);
    EXPECT_TRUE(msg.empty());
    EXPECT_EQ(c.VolumeFlowUnit, unt_L_min);
}

// ---- Flows -----------------------------------------------------------------------------------

TEST(CalculationFlows, OneFlowSetsTheFourStoredFlows) {
    TCalculation c(CalculationFindPressure);
    c.EntryDensity_kgs_m3 = 998;
    c.SetAllFlowRateValues(60, unt_L_min, VolumeFlow); // 1 l/s
    ExpectNear(0.001, c.FlowAtStartOfNode_m3_sec);
    ExpectNear(0.998, c.Flow_kg_sec);
    ExpectNear(0.001, c.UncompressedFlow_m3s); // over the fluid's 998 kg/m³
    EXPECT_GT(c.Flow_SCMH, 0);

    c.EntryDensity_kgs_m3 = 0; // not known yet: no division
    c.SetAllFlowRateValues(7.2, unt_kg_hour, MassFlow);
    ExpectNear(0.002, c.Flow_kg_sec);
    EXPECT_EQ(c.FlowAtStartOfNode_m3_sec, 0);
    ExpectNear(0.002 / 998, c.UncompressedFlow_m3s);

    c.SetAllFlowRateValues(1, unt_kg_sec, Byte<TFlowType>(4)); // leaves the three flows
    ExpectNear(0.002, c.Flow_kg_sec);

    c.ClearFlowValues();
    EXPECT_EQ(c.UncompressedFlow_m3s + c.FlowAtStartOfNode_m3_sec + c.Flow_kg_sec + c.Flow_SCMH, 0);
}

TEST(CalculationFlows, StandardGasFlowGoesThroughTheMassFlow) {
    TCalculation c(CalculationFindPressure);
    MakeGas(c);
    c.Temperature_k = c.Fluid.degrees_K;
    c.Pressure_bar_g = 2;
    c.EntryDensity_kgs_m3 = 3.6;
    c.SetAllFlowRateValues(60, unt_SCFH, GasFlow);
    const double scmh = 60 * 0.028316846592;
    EXPECT_NEAR(scmh, c.Flow_SCMH, 1e-9 * scmh);
    ExpectNear(c.Flow_kg_sec / 3.6, c.FlowAtStartOfNode_m3_sec);
    ExpectNear(c.Flow_kg_sec / 1.204, c.UncompressedFlow_m3s);
    // Back to a standard flow in any unit: the same flow.
    EXPECT_NEAR(60, c.GetFlowRateValueForAFlowRateTypeAndUnit(GasFlow, unt_SCFH), 1e-9 * 60);

    c.Pressure_bar_g = -2; // below 0 bar a
    EXPECT_THROW(c.SetAllFlowRateValues(60, unt_SCFH, GasFlow), EConversionsClass);
}

// ---- Gas options -----------------------------------------------------------------------------

TEST(CalculationGasOptions, DefaultsAreComparedAsTheyShow) {
    TCalculation c(CalculationFindFlow);
    EXPECT_TRUE(c.IsDefaultGasOptions());
    c.AtmosphericPressure_bar_a = 1.0132500001; // differs beyond the six edit decimals
    EXPECT_TRUE(c.IsDefaultGasOptions());
    c.ZCompressibilityModel = CustomZModel;
    c.ZCompressibilityFactor = 1.00001;
    EXPECT_TRUE(c.IsDefaultGasOptions());

    const std::vector<std::function<void(TCalculation&)>> changes = {
        [](TCalculation& x) { x.GasMethodOfCalculation = WeymouthIsothermalFlowEquation; },
        [](TCalculation& x) { x.GasFlowTemperaturePressureModel = std_0degC_101325Pa; },
        [](TCalculation& x) { x.ZCompressibilityModel = CNGAModel; },
        [](TCalculation& x) {
            x.ZCompressibilityModel = CustomZModel;
            x.ZCompressibilityFactor = 0.95;
        },
        [](TCalculation& x) { x.AtmosphericPressure_bar_a = 0.95; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        TCalculation x(CalculationFindFlow);
        changes[i](x);
        EXPECT_FALSE(x.IsDefaultGasOptions()) << "change " << i;
    }
}

TEST(CalculationGasOptions, CaptionsOfTheMethodAndEfficiency) {
    TCalculation c(CalculationFindPressure);
    c.SetZCompressibilityFactor(0.9);
    c.SetZCompressibilityFactor(0.8);
    EXPECT_EQ(c.ZCompressibilityFactor, 0.8);
    EXPECT_EQ(c.ZCompressibilityFactorPreviously, 0.9);
    EXPECT_EQ(c.GetMethodOfCalculationString(false), "Darcy-Weisbach");
    MakeGas(c);
    EXPECT_EQ(c.GetMethodOfCalculationString(false), "General Fundamental");
    EXPECT_EQ(c.GetPipelineEfficiencyTitleString(), "");
    EXPECT_FALSE(c.IsResultAttributePipelineEfficiencyRequired());
    c.GasMethodOfCalculation = AGAIsothermalFlowEquation;
    EXPECT_EQ(c.GetPipelineEfficiencyTitleString(), "Drag");
    EXPECT_TRUE(c.IsResultAttributePipelineEfficiencyRequired());
    c.GasMethodOfCalculation = PanhandleAIsomthermalFlowEquation;
    EXPECT_EQ(c.GetMethodOfCalculationString(true), "Panhandle A");
    EXPECT_EQ(c.GetPipelineEfficiencyTitleString(), "Efficiency");
    c.GasMethodOfCalculation = IGTIsothermalFlowEquation;
    EXPECT_EQ(c.GetMethodOfCalculationString(true), "IGT Iso.");
    EXPECT_TRUE(c.IsResultAttributePipelineEfficiencyRequired());

    EXPECT_TRUE(c.IsResultAttributeAtmosphereRequired());
    c.PressureUnit = unt_kPa_A;
    EXPECT_FALSE(c.IsResultAttributeAtmosphereRequired());
}

TEST(CalculationGasOptions, InformationTextListsTheOptions) {
    for (const char separator : {'.', ','}) {
        ScopedDecimalSeparator scoped(separator);
        TCalculation c(CalculationFindFlow);
        MakeGas(c);
        c.GasMethodOfCalculation = WeymouthIsothermalFlowEquation;
        c.PipelineEfficiency = 0.95;
        c.ZCompressibilityModel = CustomZModel;
        c.ZCompressibilityFactor = 0.875;
        c.AtmosphericPressureUnit = unt_kPa_A;
        c.AtmosphericPressure_bar_a = 0.95;
        c.GasFlowTemperaturePressureModel = std_60degF_14pt696Psi;
        const std::string s(1, separator);
        EXPECT_EQ(c.GetGasOptionsString(),
                  "GAS CALCULATION INFORMATION\r\r"
                  "The gas calculation options are currently set to these values:\r\r"
                  "Method of Calculation:\rWeymouth Isothermal, Efficiency = 0" +
                      s +
                      "95\r"
                      "Custom Compressibility Factor, Z = 0" +
                      s +
                      "875\r\r"
                      "Atmospheric Pressure = 95 kpa a\r\r"
                      "Standard Volume Conditions = 60°F,  14.696 psi.a\r\r\r"
                      "These are not the default gas calculation options.\r\r"
                      "These options were saved from the last use of the Quenmark software.\r\r"
                      "Please check that the option values are appropriate for your "
                      "calculation.");

        c.ZCompressibilityModel = CNGAModel;
        EXPECT_NE(c.GetGasOptionsString().find("\rCNGA Compressibility Factor, Z = Calculated\r"),
                  std::string::npos);
    }
}
