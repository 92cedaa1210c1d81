// The constant tables the windows share: the colours of the four calculation panels, the input
// rules of the calculation attributes, the default units of each units system, the names, titles
// and display orders of the flow-rate types, the viscosity unit names, and the column record of a
// panel. Plain data without a widget, so the report and the tests read them as the windows do.
// English texts are translated by the caller before they are shown.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "foundation/qmkConstants.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkUnits.h"

// ---------------------------------------------------------------------------------------------
// Panel colours

// An ARGB colour, 0xAARRGGBB.
using TAlphaColor = std::uint32_t;

// The entries of a kind's record in CalculationColourScheme that the windows read.
enum TCalculationColourEntry : std::uint8_t {
    ColourEntryHeader = 0,      // header colour, also the flash colour of the background
    ColourEntryFlash = 1,       // light grey flash colour
    ColourEntryBackground = 2,  // the calculation panel's colour
    ColourEntrySecondFlash = 3, // a second light grey flash colour
    ColourEntryHeaderImage = 4, // the header image: 0 the 30 % image, 1 the 60 % image
    ColourEntryBorder = 13,     // border colour
};
inline constexpr int CalculationColourSchemeEntryCount = 14;
using TCalculationColourScheme = std::array<TAlphaColor, CalculationColourSchemeEntryCount>;

// Entries 5 to 12 are not used and hold 0.
inline constexpr std::array<TCalculationColourScheme, TEnumCalculationsCount>
    CalculationColourScheme = {{
        {0xFFF8E2C6, 0xFFF5F5F5, 0xFFFAEBD7, 0xFFF5F5F5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFD3D3D3},
        {0xFFFFF5CD, 0xFFF5F5F5, 0xFFFFF8DC, 0xFFF5F5F5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFD3D3D3},
        {0xFFDFFFDF, 0xFFF5F5F5, 0xFFF0FFF0, 0xFFF5F5F5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFD3D3D3},
        {0xFFB2DEEC, 0xFFF5F5F5, 0xFFC2E5F0, 0xFFF5F5F5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFF5F5F5},
    }};

// The display record of one panel: its colours, the opacity of its header image in percent
// (30 or 60) and the opacities of its result rows (rows that repeat an input, computed rows).
struct TCalculationColoursRecord {
    TAlphaColor BackgroundColour;
    TAlphaColor HeaderColour;
    int HeaderImageOpacityPercent;
    double InputEchoOpacity;
    double ResultOpacity;
};

namespace qmk::detail {
constexpr TCalculationColoursRecord MakeCalculationColours(TEnumCalculations Kind,
                                                           double InputEchoOpacity) {
    const TCalculationColourScheme& scheme = CalculationColourScheme[Kind];
    return {scheme[ColourEntryBackground], scheme[ColourEntryHeader],
            scheme[ColourEntryHeaderImage] == 0 ? 30 : 60, InputEchoOpacity, 0.9};
}
} // namespace qmk::detail

inline constexpr std::array<TCalculationColoursRecord, TEnumCalculationsCount> CalculationColours =
    {
        qmk::detail::MakeCalculationColours(CalculationFindPressure, 0.3),
        qmk::detail::MakeCalculationColours(CalculationFindFlow, 0.4),
        qmk::detail::MakeCalculationColours(CalculationFindDiameter, 0.6),
        qmk::detail::MakeCalculationColours(CalculationFindLength, 0.6),
};

// ---------------------------------------------------------------------------------------------
// Input rules of the attributes

struct TAttributeInputRule {
    bool ZeroAccepted;
    bool NegativeAccepted;
    bool ShowZeroOnError; // show a formatted zero in place of "?" after a refused entry
};

// Indexed by the input attributes, AttributeInternalRoughness .. AttributeFluidVelocity.
inline constexpr int AttributeInputRulesCount = AttributeFluidVelocity + 1;
inline constexpr std::array<TAttributeInputRule, AttributeInputRulesCount> AttributeInputRules = {{
    {false, false, false}, // AttributeInternalRoughness
    {false, false, false}, // AttributeInternalDiameter
    {false, false, false}, // AttributeLength
    {true, false, false},  // AttributeElevationChange (a magnitude; rise or fall is apart)
    {true, true, false},   // AttributeTemperature
    {true, true, false},   // AttributePressure
    {true, false, false},  // AttributeSpecificHeatRatio
    {false, false, false}, // AttributeDensity
    {false, false, false}, // AttributeViscosity
    {false, false, false}, // AttributeFlow
    {false, true, false},  // AttributePressureLoss
    {true, false, false},  // AttributeKValue
    {true, false, false},  // AttributeEfficiency
    {true, false, false},  // AttributeZCompressibilityFactor
    {true, false, false},  // AttributeAtmosphericPressure
    {false, false, false}, // AttributeFluidVelocity
}};

// ---------------------------------------------------------------------------------------------
// Default units of a units system (the fluid manager and the gas data calculator)

struct TUnitsSystemDefaultUnitsRecord {
    TUnit TemperatureUnit;
    TUnit PressureUnit; // gauge
    TUnit DensityUnit;
    TUnitViscosity ViscosityUnit;
    TUnit VapourPressureUnit; // absolute
};

// Indexed by TUnitsSystem.
inline constexpr std::array<TUnitsSystemDefaultUnitsRecord, 2> UnitsSystemDefaultUnits = {{
    {unt_degrees_C, unt_Bar_G, unt_kg_m3, unt_CENTIPOISE, unt_Bar_A},
    {unt_degrees_F, unt_Psi_G, unt_lb_ft3, unt_CENTISTOKES, unt_Psi_A},
}};

// ---------------------------------------------------------------------------------------------
// Flow-rate types: names, titles and the order of the flows shown

// Names used in messages, indexed by TGasFlowType and TLiquidFlowType.
inline constexpr std::array<const char*, TGasFlowTypeCount> GasFlowTypeNames = {
    "Compressed Volume", "Mass Flow", "Standard Volume"};
inline constexpr std::array<const char*, TLiquidFlowTypeCount> LiquidFlowTypeNames = {"Volume",
                                                                                      "Mass Flow"};
// The titles of the result flows and of the report's flows. A liquid's flow-rate caption on a
// panel is its title too.
inline constexpr std::array<const char*, TGasFlowTypeCount> GasFlowTypeTitles = {
    "Compressed Flow", "Mass Flow", "Standard Flow"};
inline constexpr std::array<const char*, TLiquidFlowTypeCount> LiquidFlowTypeTitles = {
    "Volume Flow", "Mass Flow"};

// The flows in the order shown, the calculation's own flow-rate type first, indexed by that type.
inline constexpr std::array<std::array<TGasFlowType, TGasFlowTypeCount>, TGasFlowTypeCount>
    GasFlowTypeDisplayOrder = {{
        {VolumeFlow, MassFlow, GasFlow},
        {MassFlow, GasFlow, VolumeFlow},
        {GasFlow, MassFlow, VolumeFlow},
    }};
inline constexpr std::array<std::array<TLiquidFlowType, TLiquidFlowTypeCount>, TLiquidFlowTypeCount>
    LiquidFlowTypeDisplayOrder = {{
        {VolumeFlow, MassFlow},
        {MassFlow, VolumeFlow},
    }};

// The display order of a gas or a liquid; a liquid has no standard flow, so GasFlow (or any value
// outside the range) orders as VolumeFlow does.
std::span<const TFlowType> FlowTypeDisplayOrder(bool IsGas, TFlowType FlowRateType);
// The caption of a flow-rate type on a panel ("(" caption ")"): the gas name, or the liquid
// title. Empty for a type the fluid does not have.
const char* FlowRateTypeCaption(bool IsGas, TFlowType FlowType);
// The title of a result flow: the gas or liquid title; empty for a type the fluid does not have.
const char* FlowRateTypeTitle(bool IsGas, TFlowType FlowType);

// ---------------------------------------------------------------------------------------------
// Viscosity unit names (never translated), indexed by TUnitViscosity.

inline constexpr std::array<const char*, 2> ViscosityUnitNames = {"Centipoise", "Centistokes"};
// The name of the unit; empty for a value outside TUnitViscosity.
const char* GetViscosityUnitName(TUnitViscosity Unit);

// ---------------------------------------------------------------------------------------------
// The column of one calculation panel in the main window

struct TCalculationColumn {
    TEnumCalculations CalculationName = CalculationFindPressure;
    float X = 0.0f;
    float FullWidth = 410.0f;
    float CollapsedWidth = 100.0f;
    bool Collapsed = false;
    // The design heights of the panel's fluid row, fluid-pressure row and flow row.
    float FluidRowHeight = 0.0f;
    float PressureValueRowHeight = 0.0f;
    float FlowRowHeight = 0.0f;
};
