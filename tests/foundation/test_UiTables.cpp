#include "foundation/qmkUiTables.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/qmkClassSettings.h"

TEST(UiTables, CalculationColourSchemePerKind) {
    struct Case {
        TEnumCalculations kind;
        TAlphaColor header, background, border;
        TAlphaColor headerImage;
        int headerImagePercent;
        double inputEchoOpacity;
    };
    const Case cases[] = {
        {CalculationFindPressure, 0xFFF8E2C6, 0xFFFAEBD7, 0xFFD3D3D3, 0, 30, 0.3},
        {CalculationFindFlow, 0xFFFFF5CD, 0xFFFFF8DC, 0xFFD3D3D3, 1, 60, 0.4},
        {CalculationFindDiameter, 0xFFDFFFDF, 0xFFF0FFF0, 0xFFD3D3D3, 1, 60, 0.6},
        {CalculationFindLength, 0xFFB2DEEC, 0xFFC2E5F0, 0xFFF5F5F5, 0, 30, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CalculationNames[c.kind]);
        const TCalculationColourScheme& scheme = CalculationColourScheme[c.kind];
        EXPECT_EQ(scheme[0], c.header);
        EXPECT_EQ(scheme[1], 0xFFF5F5F5u);
        EXPECT_EQ(scheme[2], c.background);
        EXPECT_EQ(scheme[3], 0xFFF5F5F5u);
        EXPECT_EQ(scheme[4], c.headerImage);
        EXPECT_EQ(scheme[13], c.border);

        const TCalculationColoursRecord& colours = CalculationColours[c.kind];
        EXPECT_EQ(colours.BackgroundColour, c.background);
        EXPECT_EQ(colours.HeaderColour, c.header);
        EXPECT_EQ(colours.HeaderImageOpacityPercent, c.headerImagePercent);
        EXPECT_DOUBLE_EQ(colours.InputEchoOpacity, c.inputEchoOpacity);
        EXPECT_DOUBLE_EQ(colours.ResultOpacity, 0.9);
    }
}

TEST(UiTables, AttributeInputRules) {
    struct Case {
        TEnumAttributes attribute;
        bool zero, negative;
    };
    const Case cases[] = {
        {AttributeInternalRoughness, false, false},
        {AttributeInternalDiameter, false, false},
        {AttributeLength, false, false},
        {AttributeElevationChange, true, false},
        {AttributeTemperature, true, true},
        {AttributePressure, true, true},
        {AttributeSpecificHeatRatio, true, false},
        {AttributeDensity, false, false},
        {AttributeViscosity, false, false},
        {AttributeFlow, false, false},
        {AttributePressureLoss, false, true},
        {AttributeKValue, true, false},
        {AttributeEfficiency, true, false},
        {AttributeZCompressibilityFactor, true, false},
        {AttributeAtmosphericPressure, true, false},
        {AttributeFluidVelocity, false, false},
    };
    ASSERT_EQ(std::size(cases), AttributeInputRules.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attribute));
        const TAttributeInputRule& rule = AttributeInputRules[c.attribute];
        EXPECT_EQ(rule.ZeroAccepted, c.zero);
        EXPECT_EQ(rule.NegativeAccepted, c.negative);
        EXPECT_FALSE(rule.ShowZeroOnError);
    }
}

TEST(UiTables, EditDecimalLimits) {
    // 6 and 6, except temperature 3 before the separator, the Z factor 1 and 4, K value 3 and 4.
    for (int i = 0; i < TEnumDecimalsCount; ++i) {
        const auto kind = static_cast<TEnumDecimals>(i);
        SCOPED_TRACE(i);
        const int pre = kind == DecimalsTemperature || kind == DecimalsKValue ? 3
                        : kind == DecimalsZCompressibilityFactor              ? 1
                                                                              : 6;
        const int post = kind == DecimalsZCompressibilityFactor || kind == DecimalsKValue ? 4 : 6;
        EXPECT_EQ(EditDecimalsTables[kind].PreDecimals, pre);
        EXPECT_EQ(EditDecimalsTables[kind].PostDecimals, post);
    }
}

TEST(UiTables, UnitsSystemDefaultUnits) {
    const TUnitsSystemDefaultUnitsRecord& metric = UnitsSystemDefaultUnits[UnitsSystemMetric];
    EXPECT_EQ(metric.TemperatureUnit, unt_degrees_C);
    EXPECT_EQ(metric.PressureUnit, unt_Bar_G);
    EXPECT_EQ(metric.DensityUnit, unt_kg_m3);
    EXPECT_EQ(metric.ViscosityUnit, unt_CENTIPOISE);
    EXPECT_EQ(metric.VapourPressureUnit, unt_Bar_A);
    const TUnitsSystemDefaultUnitsRecord& imperial = UnitsSystemDefaultUnits[UnitsSystemImperial];
    EXPECT_EQ(imperial.TemperatureUnit, unt_degrees_F);
    EXPECT_EQ(imperial.PressureUnit, unt_Psi_G);
    EXPECT_EQ(imperial.DensityUnit, unt_lb_ft3);
    EXPECT_EQ(imperial.ViscosityUnit, unt_CENTISTOKES);
    EXPECT_EQ(imperial.VapourPressureUnit, unt_Psi_A);
}

TEST(UiTables, FlowTypeNamesTitlesAndDisplayOrders) {
    struct Case {
        bool gas;
        TFlowType type;
        const char* caption;
        const char* title;
        std::vector<TFlowType> order;
    };
    const Case cases[] = {
        {true, VolumeFlow, "Compressed Volume", "Compressed Flow", {VolumeFlow, MassFlow, GasFlow}},
        {true, MassFlow, "Mass Flow", "Mass Flow", {MassFlow, GasFlow, VolumeFlow}},
        {true, GasFlow, "Standard Volume", "Standard Flow", {GasFlow, MassFlow, VolumeFlow}},
        {false, VolumeFlow, "Volume Flow", "Volume Flow", {VolumeFlow, MassFlow}},
        {false, MassFlow, "Mass Flow", "Mass Flow", {MassFlow, VolumeFlow}},
        // A liquid has no standard flow: no caption or title, and ordered as a volume flow.
        {false, GasFlow, "", "", {VolumeFlow, MassFlow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gas ? "gas " : "liquid ") + std::to_string(c.type));
        EXPECT_STREQ(FlowRateTypeCaption(c.gas, c.type), c.caption);
        EXPECT_STREQ(FlowRateTypeTitle(c.gas, c.type), c.title);
        const auto order = FlowTypeDisplayOrder(c.gas, c.type);
        EXPECT_EQ(std::vector<TFlowType>(order.begin(), order.end()), c.order);
    }
    EXPECT_STREQ(LiquidFlowTypeNames[VolumeFlow], "Volume");
    EXPECT_STREQ(LiquidFlowTypeNames[MassFlow], "Mass Flow");
    EXPECT_STREQ(FlowRateTypeCaption(true, static_cast<TFlowType>(7)), "");
}

TEST(UiTables, ViscosityUnitNamesAndColumnDefaults) {
    EXPECT_STREQ(GetViscosityUnitName(unt_CENTIPOISE), "Centipoise");
    EXPECT_STREQ(GetViscosityUnitName(unt_CENTISTOKES), "Centistokes");
    EXPECT_STREQ(GetViscosityUnitName(static_cast<TUnitViscosity>(2)), "");

    const TCalculationColumn column;
    EXPECT_EQ(column.FullWidth, 410.0f);
    EXPECT_EQ(column.CollapsedWidth, 100.0f);
    EXPECT_FALSE(column.Collapsed);
}
