// The value and text accessors of TCalculation: every stored value and every result of the pipe
// in the unit of the field that shows it.
#include "calculation/qmkClassCalculation.h"

#include "foundation/qmkInputValidation.h"
#include "foundation/qmkUnitLists.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The roundings, in units of the last place of the pressures it was computed from, below which
// a difference of pressures of the solve is no more than those roundings.
constexpr double PressureRoundings = 16;

// A value written with the decimals of its kind in the mode: without trailing zeros while it is
// edited, with the settings' decimals as they are among the results, where a small value that
// is not zero shows its first digits and a huge one a short exponent form.
std::string ModeText(TEnumCalculationMode Mode, TEnumDecimals Kind, double Value) {
    // Any mode other than CalculationModeEdit takes the results path, so a mode added later would
    // be formatted like the results.
    if (Mode != CalculationModeEdit) {
        return FormatResultDecimals(GetDecimals(Mode, Kind), Value);
    }
    // The number is first written with the full fixed decimals and then trimmed; with 3 decimals,
    // 2.5 becomes "2.500" and is shown as "2.5".
    return RemoveTrailingZeros(FormatFixedDecimals(GetDecimals(Mode, Kind), Value));
}

// The text is taken by value so callers can move a fresh string in. A single space separates the
// number from its unit, and nothing is added when AppendUnits is false.
std::string WithUnit(std::string Text, bool AppendUnits, const std::string& UnitText) {
    if (AppendUnits) {
        Text += " " + UnitText;
    }
    return Text;
}

// Used for units whose caption is their symbol. The pressure accessors call WithUnit with a unit
// name instead.
std::string WithSymbol(std::string Text, bool AppendUnits, TUnit Unit) {
    return WithUnit(std::move(Text), AppendUnits, GetUnitSymbol(Unit));
}

// Whether an elevation change is shown as a fall (a negative change).
bool IsFall(TEnumElevationChangeType Type, double ElevationChange_m) {
    // A change of 1e-10 m or less is not a fall even when the type says so, so a zero change never
    // takes a minus sign. The number and text forms both test here, so they agree on the sign.
    return Type == ElevationFall && ElevationChange_m > 1e-10;
}

// VolumeFlow, and any value not listed, use the flow-rate decimals.
TEnumDecimals FlowDecimals(TFlowType FlowType) {
    switch (FlowType) {
    case MassFlow:
        return DecimalsMassFlow;
    case GasFlow:
        return DecimalsGasFlow;
    default:
        return DecimalsFlowRate;
    }
}

// Only these three types have text. The text flow accessors return an empty string for any other
// type, while FlowValue returns 0 for it.
bool IsFlowType(TFlowType FlowType) {
    return FlowType == VolumeFlow || FlowType == MassFlow || FlowType == GasFlow;
}

} // namespace

// ---- Temperature, sizes and elevation --------------------------------------------------------

double TCalculation::GetFluidTemperatureValue() const {
    // The temperature is stored in kelvin and converted to the chosen temperature unit on each
    // call.
    return ConvertValue(unt_degrees_K, TemperatureUnit, Temperature_k);
}

std::string TCalculation::GetFluidTemperatureValue(TEnumCalculationMode CalculationMode,
                                                   bool AppendUnits) const {
    // Unlike ModeText, trailing zeros are removed in every mode, including the results.
    std::string text = RemoveTrailingZeros(FormatFixedDecimals(
        GetDecimals(CalculationMode, DecimalsTemperature), GetFluidTemperatureValue()));
    if (AppendUnits) {
        // The symbol is appended with no space between it and the number, unlike WithUnit and
        // WithSymbol.
        text += GetUnitSymbol(TemperatureUnit);
    }
    return text;
}

double TCalculation::GetInternalRoughnessValue() const {
    // The roughness is stored in metres.
    return ConvertValue(unt_m, InternalRoughnessUnit, Pipe.InnerRoughness_m);
}

std::string TCalculation::GetInternalRoughnessValue(TEnumCalculationMode CalculationMode,
                                                    bool AppendUnits) const {
    return WithSymbol(ModeText(CalculationMode, DecimalsRoughness, GetInternalRoughnessValue()),
                      AppendUnits, InternalRoughnessUnit);
}

double TCalculation::GetInternalDiameterValue(bool UseResultUnit) const {
    // UseResultUnit picks the unit of the results table instead of the input field. The text
    // overload makes the same choice for its symbol, so the number and the symbol agree.
    return ConvertValue(unt_m, UseResultUnit ? ResultsDiameterUnit : InternalDiameterUnit,
                        Pipe.InnerDiameter_m);
}

std::string TCalculation::GetInternalDiameterValue(TEnumCalculationMode CalculationMode,
                                                   bool UseResultUnit, bool AppendUnits) const {
    return WithSymbol(
        ModeText(CalculationMode, DecimalsDiameter, GetInternalDiameterValue(UseResultUnit)),
        AppendUnits, UseResultUnit ? ResultsDiameterUnit : InternalDiameterUnit);
}

double TCalculation::GetLengthValue(bool UseResultUnit) const {
    // The length is stored in metres, and UseResultUnit chooses between the result unit and the
    // input unit as for the diameter.
    return ConvertValue(unt_m, UseResultUnit ? ResultsLengthUnit : LengthUnit, Pipe.Length_m);
}

std::string TCalculation::GetLengthValue(TEnumCalculationMode CalculationMode, bool UseResultUnit,
                                         bool AppendUnits) const {
    return WithSymbol(ModeText(CalculationMode, DecimalsLength, GetLengthValue(UseResultUnit)),
                      AppendUnits, UseResultUnit ? ResultsLengthUnit : LengthUnit);
}

double TCalculation::GetElevationChangeValueAbs() const {
    // The stored magnitude is converted without a sign; the direction lives only in
    // ElevationChangeType.
    return ConvertValue(unt_m, ElevationChangeUnit, ElevationChange_m);
}

std::string TCalculation::GetElevationChangeValueAbs(TEnumCalculationMode CalculationMode,
                                                     bool AppendUnits) const {
    return WithSymbol(ModeText(CalculationMode, DecimalsElevation, GetElevationChangeValueAbs()),
                      AppendUnits, ElevationChangeUnit);
}

double TCalculation::GetElevationChangeValue() const {
    const double value = GetElevationChangeValueAbs();
    // The sign is applied after conversion. A 10 m fall shown in a unit of feet gives about -32.8.
    return IsFall(ElevationChangeType, ElevationChange_m) ? -value : value;
}

std::string TCalculation::GetElevationChangeValue(TEnumCalculationMode CalculationMode,
                                                  bool AppendUnits) const {
    const std::string text = GetElevationChangeValueAbs(CalculationMode, AppendUnits);
    // The minus sign goes in front of the formatted text, so with units it reads like "-10 m".
    return IsFall(ElevationChangeType, ElevationChange_m) ? "-" + text : text;
}

// ---- Fluid properties ------------------------------------------------------------------------

double TCalculation::GetFluidDensityValue() const {
    // The fluid's reference density is stored in kg/m3.
    return ConvertValue(unt_kg_m3, DensityUnit, Fluid.density_kgs_m3);
}

std::string TCalculation::GetFluidDensityValue(TEnumCalculationMode CalculationMode,
                                               bool AppendUnits) const {
    return WithSymbol(ModeText(CalculationMode, DecimalsDensity, GetFluidDensityValue()),
                      AppendUnits, DensityUnit);
}

double TCalculation::GetEntryDensityValue() const {
    // For a liquid, the entry density is the reference density. Only a gas uses the density stored
    // for the pipe entry.
    return ConvertValue(unt_kg_m3, DensityUnit,
                        Fluid.FluidIsGas ? EntryDensity_kgs_m3 : Fluid.density_kgs_m3);
}

std::string TCalculation::GetEntryDensityValue(TEnumCalculationMode CalculationMode,
                                               bool AppendUnits) const {
    return WithSymbol(ModeText(CalculationMode, DecimalsDensity, GetEntryDensityValue()),
                      AppendUnits, DensityUnit);
}

double TCalculation::GetExitDensityValue() const {
    // The exit density always comes from the stored exit value, with no liquid fallback as in the
    // entry accessor.
    return ConvertValue(unt_kg_m3, DensityUnit, ExitDensity_kgs_m3);
}

std::string TCalculation::GetExitDensityValue(TEnumCalculationMode CalculationMode,
                                              bool AppendUnits) const {
    return WithSymbol(ModeText(CalculationMode, DecimalsDensity, GetExitDensityValue()),
                      AppendUnits, DensityUnit);
}

double TCalculation::GetViscosityValue() const {
    // Viscosity is not converted. The accessor returns one of two stored fields, and any unit
    // other than centistokes gives the centipoise value.
    return ViscosityUnit == unt_CENTISTOKES ? Fluid.centistokes : Fluid.centipoise;
}

std::string TCalculation::GetViscosityValue(TEnumCalculationMode CalculationMode,
                                            bool AppendUnits) const {
    // Formatting goes through FormatViscosity with the unit rather than ModeText, and trailing
    // zeros are removed only while editing.
    std::string text = FormatViscosity(
        ViscosityUnit, GetDecimals(CalculationMode, DecimalsViscosity), GetViscosityValue());
    if (CalculationMode == CalculationModeEdit) {
        text = RemoveTrailingZeros(text);
    }
    // The caption is the full word for the unit, not a symbol.
    return WithUnit(std::move(text), AppendUnits,
                    ViscosityUnit == unt_CENTISTOKES ? "Centistokes" : "Centipoise");
}

std::string TCalculation::GetSpecificHeatRatioString(TEnumCalculationMode CalculationMode) const {
    // The ratio has no unit, so there is no AppendUnits flag.
    return ModeText(CalculationMode, DecimalsSpecificHeatRatio, Fluid.specificHeatRatio);
}

std::string TCalculation::GetFluidString(TEnumCalculationMode CalculationMode,
                                         bool AppendTemperature, bool AppendUnits) const {
    if (!AppendTemperature) {
        return Fluid.name;
    }
    // The temperature in parentheses uses the temperature accessor, so with units its symbol
    // follows the number directly.
    return Fluid.name + " (" + GetFluidTemperatureValue(CalculationMode, AppendUnits) + ")";
}

std::string TCalculation::GetFluidVapourPressureStringForUnit(TEnumCalculationMode CalculationMode,
                                                              TUnit TheVapourPressureUnit) const {
    // A gas has no vapour pressure. The empty string tells GetFluidVapourPressureString to show
    // nothing at all.
    if (Fluid.FluidIsGas) {
        return "";
    }
    // Only bar a, psi a and kPa a give text; any other unit gives an empty string. Bar a shows the
    // stored value unconverted.
    switch (TheVapourPressureUnit) {
    case unt_Bar_A:
        return ModeText(CalculationMode, DecimalsPressure, Fluid.vapourPressure_bar_a);
    case unt_Psi_A:
    case unt_kPa_A: {
        const double value = ConvertGaugeAbsolutePressure(unt_Bar_A, TheVapourPressureUnit,
                                                          Fluid.vapourPressure_bar_a, 1.0);
        // kPa a values of 0.001 or less give empty text. The negated comparison also catches NaN,
        // since any comparison with NaN is false.
        if (TheVapourPressureUnit == unt_kPa_A && !(value > 0.001)) {
            return "";
        }
        return ModeText(CalculationMode, DecimalsPressure, value);
    }
    default:
        return "";
    }
}

std::string TCalculation::GetFluidVapourPressureString(TEnumCalculationMode CalculationMode,
                                                       bool AppendUnits) const {
    // The unit passed on is the one associatedAbsolutePressureUnit pairs with the line's pressure
    // unit, so only pairings to one of the three units above produce text.
    const TUnit unit = associatedAbsolutePressureUnit(PressureUnit);
    std::string text = GetFluidVapourPressureStringForUnit(CalculationMode, unit);
    // Returning before the caption is added keeps an absent vapour pressure from showing a lone
    // unit name.
    if (text.empty()) {
        return text;
    }
    return WithUnit(std::move(text), AppendUnits, GetPressureUnitName(unit));
}

// ---- Pressures -------------------------------------------------------------------------------

double TCalculation::GetEntryPressureValue() const {
    // The entry pressure is stored in bar gauge. The atmosphere serves the absolute units and the
    // reference density the head units.
    return ConvertPressure(unt_Bar_G, PressureUnit, Pressure_bar_g, AtmosphericPressure_bar_a,
                           Fluid.density_kgs_m3);
}

std::string TCalculation::GetEntryPressureValue(TEnumCalculationMode CalculationMode,
                                                bool AppendUnits) const {
    return WithUnit(ModeText(CalculationMode, DecimalsPressure, GetEntryPressureValue()),
                    AppendUnits, GetPressureUnitName(PressureUnit));
}

double TCalculation::GetExitPressureValue() const {
    const double loss_bar = Pipe.TotalPressureLossWithElevationChange_Bar;
    // Exit pressure is entry minus the total loss including elevation. The scale is the sum of the
    // magnitudes that entered the sum, plus the atmosphere, so a result that is zero except for
    // rounding shows as 0. With entry 5 bar g, loss 5 bar and atmosphere 1.01325 bar a, the scale
    // is 11.01325 and the rounding limit is about 3.9e-14 bar.
    const double exit_bar_g = ResultPressureDifference_bar(
        Pressure_bar_g - loss_bar,
        std::fabs(Pressure_bar_g) + AtmosphericPressure_bar_a + std::fabs(loss_bar));
    return ConvertPressure(unt_Bar_G, PressureUnit, exit_bar_g, AtmosphericPressure_bar_a,
                           Fluid.density_kgs_m3);
}

std::string TCalculation::GetExitPressureValue(TEnumCalculationMode CalculationMode,
                                               bool AppendUnits) const {
    return WithUnit(ModeText(CalculationMode, DecimalsPressure, GetExitPressureValue()),
                    AppendUnits, GetPressureUnitName(PressureUnit));
}

double TCalculation::GetAtmosphericPressureValue() const {
    // The atmosphere is stored in bar a and is its own reference in the gauge/absolute conversion.
    return ConvertGaugeAbsolutePressure(unt_Bar_A, AtmosphericPressureUnit,
                                        AtmosphericPressure_bar_a, AtmosphericPressure_bar_a);
}

std::string TCalculation::GetAtmosphericPressureValue(TEnumCalculationMode CalculationMode,
                                                      bool AppendUnits) const {
    // Atmospheric pressure has its own decimals kind and its own unit, apart from the line's
    // pressure unit.
    return WithUnit(
        ModeText(CalculationMode, DecimalsAtmosphericPressure, GetAtmosphericPressureValue()),
        AppendUnits, GetPressureUnitName(AtmosphericPressureUnit));
}

// ---- Flows -----------------------------------------------------------------------------------

// The flow at the start (or the end) of the pipe of a flow type in a unit. Mass flows convert
// at the fluid's reference state; the standard flow at the start with the line's temperature
// and pressure. The value form of a gas's standard flow passes the standard pressure in place of
// the atmospheric pressure, which only decides whether the state lies below 0 bar a.
double TCalculation::FlowValue(TFlowType TheFlowRateType, TUnit TheFlowRateUnit, bool AtExit,
                               bool ValueForm) const {
    // The model is read once and passed to every conversion below.
    const TGasFlowTemperaturePressureModel model = GasFlowTemperaturePressureModel;
    switch (TheFlowRateType) {
    case VolumeFlow:
        // Only the volume flow differs by end: the actual exit flow or the flow at the start node,
        // both in m3/s.
        return ConvertValue(unt_m3_sec, TheFlowRateUnit,
                            AtExit ? ExitFlowActual_m3_sec : FlowAtStartOfNode_m3_sec);
    case MassFlow:
        // Mass flow is the same at both ends, so AtExit is not consulted and the conversion always
        // uses the fluid's state.
        return ConvertFlow(unt_kg_sec, TheFlowRateUnit, model, Flow_kg_sec, Fluid.density_kgs_m3,
                           Fluid.pressure_bar_g, Fluid.degrees_K, AtmosphericPressure_bar_a);
    case GasFlow:
        if (AtExit) {
            return ConvertFlow(unt_SCMH, TheFlowRateUnit, model, Flow_SCMH, Fluid.density_kgs_m3,
                               Fluid.pressure_bar_g, Fluid.degrees_K, AtmosphericPressure_bar_a);
        }
        // At the start the line's own pressure and temperature are used instead of the fluid's.
        return ConvertFlow(unt_SCMH, TheFlowRateUnit, model, Flow_SCMH, Fluid.density_kgs_m3,
                           Pressure_bar_g, Temperature_k,
                           ValueForm && Fluid.FluidIsGas ? GasModel_Std_Pressure_bar_a
                                                         : AtmosphericPressure_bar_a);
    }
    // A flow type not handled above gives 0.
    return 0;
}

double TCalculation::GetFlowRateValueForAFlowRateTypeAndUnit(TFlowType TheFlowRateType,
                                                             TUnit TheFlowRateUnit) const {
    // The number form passes ValueForm true. For a gas's standard flow at the start, it can then
    // differ from the text form, which passes false and so uses the atmospheric pressure.
    return FlowValue(TheFlowRateType, TheFlowRateUnit, false, true);
}

std::string TCalculation::GetFlowRateValueForAFlowRateTypeAndUnit(
    TEnumCalculationMode CalculationMode, TFlowType TheFlowRateType, TUnit TheFlowRateUnit,
    bool AppendUnits) const {
    if (!IsFlowType(TheFlowRateType)) {
        return "";
    }
    return WithSymbol(ModeText(CalculationMode, FlowDecimals(TheFlowRateType),
                               FlowValue(TheFlowRateType, TheFlowRateUnit, false, false)),
                      AppendUnits, TheFlowRateUnit);
}

double TCalculation::GetFlowRateValue() const {
    // The calculation's own flow type is used together with the unit selected for it.
    return GetFlowRateValueForAFlowRateTypeAndUnit(FlowRateType, GetFlowUnitForFlowRateType());
}

std::string TCalculation::GetFlowRateValue(TEnumCalculationMode CalculationMode,
                                           bool AppendUnits) const {
    return GetFlowRateValueForAFlowRateTypeAndUnit(CalculationMode, FlowRateType,
                                                   GetFlowUnitForFlowRateType(), AppendUnits);
}

std::string TCalculation::GetFlowRateUncompressedString(TEnumCalculationMode CalculationMode,
                                                        bool AppendUnits) const {
    // The uncompressed flow is shown in m3/s as stored, with no unit conversion, using the
    // flow-rate decimals whatever the flow type.
    return WithSymbol(ModeText(CalculationMode, DecimalsFlowRate, UncompressedFlow_m3s),
                      AppendUnits, unt_m3_sec);
}

double TCalculation::GetExitFlowValueForAFlowRateTypeAndUnit(TFlowType TheFlowRateType,
                                                             TUnit TheFlowRateUnit) const {
    // Same as the start accessor but at the exit, where ValueForm makes no difference because the
    // gas exit branch ignores it.
    return FlowValue(TheFlowRateType, TheFlowRateUnit, true, true);
}

std::string TCalculation::GetExitFlowValueForAFlowRateTypeAndUnit(
    TEnumCalculationMode CalculationMode, TFlowType TheFlowRateType, TUnit TheFlowRateUnit,
    bool AppendUnits) const {
    if (!IsFlowType(TheFlowRateType)) {
        return "";
    }
    return WithSymbol(ModeText(CalculationMode, FlowDecimals(TheFlowRateType),
                               FlowValue(TheFlowRateType, TheFlowRateUnit, true, false)),
                      AppendUnits, TheFlowRateUnit);
}

double TCalculation::GetExitFlowValueForFlowRateType(TFlowType TheFlowRateType) const {
    // The second argument, which GetFlowUnitString calls UseResultUnits, is true only in a
    // find-flow calculation. The exit flow therefore takes the result unit there and the input
    // unit otherwise.
    return GetExitFlowValueForAFlowRateTypeAndUnit(
        TheFlowRateType,
        GetFlowUnitForAFlowRateType(TheFlowRateType, CalculationName == CalculationFindFlow));
}

std::string TCalculation::GetExitFlowValueForFlowRateType(TEnumCalculationMode CalculationMode,
                                                          TFlowType TheFlowRateType,
                                                          bool AppendUnits) const {
    return GetExitFlowValueForAFlowRateTypeAndUnit(
        CalculationMode, TheFlowRateType,
        GetFlowUnitForAFlowRateType(TheFlowRateType, CalculationName == CalculationFindFlow),
        AppendUnits);
}

// ---- Gas factors and velocities --------------------------------------------------------------

// The CNGA Z of the inputs is that of the start pressure; that of the results the one they
// were computed with, whatever filled the inputs since.
std::string
TCalculation::GetZCompressibilityFactorString(TEnumCalculationMode CalculationMode) const {
    // Any Z model other than custom and CNGA shows 1.0.
    double z = 1.0;
    if (ZCompressibilityModel == CustomZModel) {
        z = ZCompressibilityFactor;
    } else if (ZCompressibilityModel == CNGAModel) {
        z = CalculationMode == CalculationModeEdit ? ZCompressibilityFactorAtStartOfPipe
                                                   : ZCompressibilityFactorUsed;
    }
    return ModeText(CalculationMode, DecimalsZCompressibilityFactor, z);
}

std::string
TCalculation::GetZCompressibilityFactorUsedString(TEnumCalculationMode CalculationMode) const {
    // The Z used by the last solve is shown whatever the model, unlike
    // GetZCompressibilityFactorString.
    return ModeText(CalculationMode, DecimalsZCompressibilityFactor, ZCompressibilityFactorUsed);
}

std::string TCalculation::GetZCompressibilityFactorPreviouslyString(
    TEnumCalculationMode CalculationMode) const {
    // The earlier Z is shown with the same decimals, so the two can be set side by side.
    return ModeText(CalculationMode, DecimalsZCompressibilityFactor,
                    ZCompressibilityFactorPreviously);
}

std::string TCalculation::GetPipelineEfficiencyString(TEnumCalculationMode CalculationMode) const {
    return ModeText(CalculationMode, DecimalsEfficiencyDrag, PipelineEfficiency);
}

std::string TCalculation::GetReynoldsNumberValue() const {
    // The Reynolds number is always written in the results format with no decimals, whatever the
    // mode.
    return FormatResultDecimals(0, Pipe.ReynoldsNumber);
}

std::string TCalculation::GetFrictionFactorValue(TEnumCalculationMode CalculationMode) const {
    // The friction factor is dimensionless and has no unit caption.
    return ModeText(CalculationMode, DecimalsFrictionFactor, Pipe.FrictionFactor);
}

std::string TCalculation::GetTransmissionFactorValue(TEnumCalculationMode CalculationMode) const {
    return ModeText(CalculationMode, DecimalsTransmissionFactor, Pipe.TransmissionFactor);
}

std::string TCalculation::GetLiquidVelocityString(TEnumCalculationMode CalculationMode,
                                                  bool AppendUnits) const {
    // Liquids show the single pipe velocity converted from m/s. Gases use the separate entry and
    // exit velocities below.
    return WithSymbol(ModeText(CalculationMode, DecimalsVelocity,
                               ConvertValue(unt_m_Sec, VelocityUnit, Pipe.Velocity_ms)),
                      AppendUnits, VelocityUnit);
}

double TCalculation::GetGasEntryVelocityValue() const {
    // The entry and exit velocities are stored in m/s and share VelocityUnit.
    return ConvertValue(unt_m_Sec, VelocityUnit, EntryVelocity_ms);
}

std::string TCalculation::GetGasEntryVelocityValue(TEnumCalculationMode CalculationMode,
                                                   bool AppendUnits) const {
    return WithSymbol(ModeText(CalculationMode, DecimalsVelocity, GetGasEntryVelocityValue()),
                      AppendUnits, VelocityUnit);
}

double TCalculation::GetGasExitVelocityValue() const {
    return ConvertValue(unt_m_Sec, VelocityUnit, ExitVelocity_ms);
}

std::string TCalculation::GetGasExitVelocityValue(TEnumCalculationMode CalculationMode,
                                                  bool AppendUnits) const {
    return WithSymbol(ModeText(CalculationMode, DecimalsVelocity, GetGasExitVelocityValue()),
                      AppendUnits, VelocityUnit);
}

// ---- Losses ----------------------------------------------------------------------------------

double TCalculation::ResultPressureDifference_bar(double Difference_bar, double Scale_bar) const {
    // The limit is the larger of the result tolerance and 16 units of the last place at the scale.
    // With a scale of 10 bar, the rounding part is about 3.6e-14 bar. A difference at or under the
    // limit becomes exactly 0.0; larger ones pass unchanged.
    const double rounding = PressureRoundings * std::numeric_limits<double>::epsilon() * Scale_bar;
    return std::fabs(Difference_bar) <= std::max(ResultLossTolerance_bar, rounding)
               ? 0.0
               : Difference_bar;
}

TUnit TCalculation::PressureLossUnitFor(bool UseResultUnit) const {
    // One switch for both the number and its caption, so they always name the same unit.
    return UseResultUnit ? ResultsPressureLossUnit : PressureLossUnit;
}

// A loss is a pressure difference: converted without an atmosphere, heads with the fluid's
// reference density.
double TCalculation::LossValue(TUnit InternalUnit, double Value, bool UseResultUnit) const {
    return ConvertPressure(InternalUnit, PressureLossUnitFor(UseResultUnit), Value, 0,
                           Fluid.density_kgs_m3);
}

std::string TCalculation::LossText(TEnumCalculationMode CalculationMode, TUnit InternalUnit,
                                   double Value, bool UseResultUnit, bool AppendUnits) const {
    // The caption is the loss-unit name for the same UseResultUnit, not a symbol.
    return WithUnit(ModeText(CalculationMode, DecimalsPressureLoss,
                             LossValue(InternalUnit, Value, UseResultUnit)),
                    AppendUnits, GetPressureLossUnitString(UseResultUnit));
}

double TCalculation::GetFrictionLossValue(bool UseResultUnit) const {
    // Friction loss is stored as metres head of the fluid and converted with the reference
    // density.
    return LossValue(unt_m_hd_fluid, Pipe.PipeFrictionLoss_mHd_Fluid, UseResultUnit);
}

std::string TCalculation::GetFrictionLossValue(TEnumCalculationMode CalculationMode,
                                               bool UseResultUnit, bool AppendUnits) const {
    return LossText(CalculationMode, unt_m_hd_fluid, Pipe.PipeFrictionLoss_mHd_Fluid, UseResultUnit,
                    AppendUnits);
}

double TCalculation::GetFittingsLossValue(bool UseResultUnit) const {
    return LossValue(unt_m_hd_fluid, Pipe.FittingsLoss_mHd_Fluid, UseResultUnit);
}

std::string TCalculation::GetFittingsLossValue(TEnumCalculationMode CalculationMode,
                                               bool UseResultUnit, bool AppendUnits) const {
    return LossText(CalculationMode, unt_m_hd_fluid, Pipe.FittingsLoss_mHd_Fluid, UseResultUnit,
                    AppendUnits);
}

double TCalculation::GetFittingAtPositionLossValue(TFittingPosition TheFittingPosition,
                                                   bool UseResultUnit) const {
    // A position other than entry or exit gives 0 here and an empty string in the text form.
    switch (TheFittingPosition) {
    case EntryFitting:
        return LossValue(unt_m_hd_fluid, Pipe.EntryFittingsLoss_mHd_Fluid, UseResultUnit);
    case ExitFitting:
        return LossValue(unt_m_hd_fluid, Pipe.ExitFittingsLoss_mHd_Fluid, UseResultUnit);
    }
    return 0;
}

std::string TCalculation::GetFittingAtPositionLossValue(TEnumCalculationMode CalculationMode,
                                                        TFittingPosition TheFittingPosition,
                                                        bool UseResultUnit,
                                                        bool AppendUnits) const {
    switch (TheFittingPosition) {
    case EntryFitting:
        return LossText(CalculationMode, unt_m_hd_fluid, Pipe.EntryFittingsLoss_mHd_Fluid,
                        UseResultUnit, AppendUnits);
    case ExitFitting:
        return LossText(CalculationMode, unt_m_hd_fluid, Pipe.ExitFittingsLoss_mHd_Fluid,
                        UseResultUnit, AppendUnits);
    }
    return "";
}

double TCalculation::GetElevationLossValue(bool UseResultUnit) const {
    // The elevation loss is stored in bar and passed as bar a. With no atmosphere in LossValue, it
    // converts as a plain difference.
    return LossValue(unt_Bar_A, Pipe.PressureLossDueToElevationChange_Bar, UseResultUnit);
}

std::string TCalculation::GetElevationLossValue(TEnumCalculationMode CalculationMode,
                                                bool UseResultUnit, bool AppendUnits) const {
    return LossText(CalculationMode, unt_Bar_A, Pipe.PressureLossDueToElevationChange_Bar,
                    UseResultUnit, AppendUnits);
}

double TCalculation::PressureDrop_bar() const {
    // In any calculation other than find pressure, the loss was entered and is returned unchanged,
    // with no snapping.
    if (CalculationName != CalculationFindPressure) {
        return PressureLoss_bar_a; // entered
    }
    const double elevation_bar = Pipe.PressureLossDueToElevationChange_Bar;
    // The scale adds the magnitudes of the non-elevation part and of the elevation part that made
    // the loss. With a loss of 0.3 bar all from elevation, the scale is 0 + 0.3 = 0.3 bar.
    return ResultPressureDifference_bar(PressureLoss_bar_a,
                                        std::fabs(PressureLoss_bar_a - elevation_bar) +
                                            std::fabs(elevation_bar));
}

double TCalculation::GetPressureDropValue(bool UseResultUnit) const {
    return LossValue(unt_Bar_A, PressureDrop_bar(), UseResultUnit);
}

std::string TCalculation::GetPressureDropValue(TEnumCalculationMode CalculationMode,
                                               bool UseResultUnit, bool AppendUnits) const {
    return LossText(CalculationMode, unt_Bar_A, PressureDrop_bar(), UseResultUnit, AppendUnits);
}

double TCalculation::GetPressureLossValue() const {
    // This loss is always in the input unit and is never snapped to zero, unlike
    // GetPressureDropValue.
    return LossValue(unt_Bar_A, PressureLoss_bar_a, false);
}

std::string TCalculation::GetPressureLossValue(TEnumCalculationMode CalculationMode,
                                               bool AppendUnits) const {
    // The caption here is the unit symbol, where LossText uses the loss-unit name.
    return WithSymbol(ModeText(CalculationMode, DecimalsPressureLoss, GetPressureLossValue()),
                      AppendUnits, PressureLossUnit);
}

double TCalculation::GetPressureLossValueInPressureUnits() const {
    // The loss is converted to the line's pressure unit with zero atmosphere and zero density, as
    // a pure difference.
    return ConvertPressure(unt_Bar_A, PressureUnit, PressureLoss_bar_a, 0, 0);
}

// ---- Fittings and nominal size ---------------------------------------------------------------

double TCalculation::GetFittingAtPositionTotalKValue(TFittingPosition TheFittingPosition) const {
    // The K totals are recomputed from the fitting set on every call rather than read from a
    // stored field.
    switch (TheFittingPosition) {
    case EntryFitting:
        return Pipe.FittingSet.CalculateEntryFittingsKValue();
    case ExitFitting:
        return Pipe.FittingSet.CalculateExitFittingsKValue();
    }
    return 0;
}

std::string
TCalculation::GetFittingAtPositionTotalKValueString(TFittingPosition TheFittingPosition) const {
    // K values always use the results decimals and keep their trailing zeros, whatever the mode.
    return FormatFixedDecimals(GetDecimals(CalculationModeResults, DecimalsKValue),
                               GetFittingAtPositionTotalKValue(TheFittingPosition));
}

double TCalculation::GetNominalSizeValue() const {
    const bool imperial = UnitsSystem == UnitsSystemImperial;
    // The system picks both the string and the symbol to strip, and any system other than imperial
    // counts as metric.
    const std::string number = RemoveUnitSymbol(imperial ? Pipe.NominalDiameterImperialString
                                                         : Pipe.NominalDiameterMetricString,
                                                imperial ? unt_inch : unt_mm);
    bool ok = false;
    const double value = GetTextFloatValue(number, ok, true, true);
    // Text that does not parse gives 0.
    return ok ? value : 0;
}

std::string TCalculation::GetNominalSizeValue(bool AppendUnits) const {
    if (UnitsSystem != UnitsSystemImperial) {
        // A metric string is returned as stored when units are wanted, so its unit text is
        // whatever the stored string holds.
        return AppendUnits ? Pipe.NominalDiameterMetricString
                           : RemoveUnitSymbol(Pipe.NominalDiameterMetricString, unt_mm);
    }
    std::string text = Pipe.NominalDiameterImperialString;
    if (!AppendUnits) {
        return RemoveUnitSymbol(text, unt_inch);
    }
    // Only the first double quote becomes " inch", so 2" reads 2 inch. A string without a quote is
    // returned unchanged.
    if (const std::size_t quote = text.find('"'); quote != std::string::npos) {
        text.replace(quote, 1, " inch");
    }
    return text;
}

// ---- Unit captions ---------------------------------------------------------------------------

std::string TCalculation::GetPressureLossUnitString(bool UseResultUnit) const {
    // This is the caption LossText appends, so a caption and its loss value always use the same
    // unit.
    return GetPressureLossUnitName(PressureLossUnitFor(UseResultUnit));
}

std::string TCalculation::GetFlowUnitString(TFlowType TheFlowRateType, bool UseResultUnits) const {
    // The unit comes from the same lookup the flow accessors use, with UseResultUnits passed
    // straight through.
    return GetUnitSymbol(GetFlowUnitForAFlowRateType(TheFlowRateType, UseResultUnits));
}

std::string TCalculation::GetInternalDiameterUnitString(bool UseResultUnit) const {
    // The choice matches GetInternalDiameterValue for the same flag.
    return GetUnitSymbol(UseResultUnit ? ResultsDiameterUnit : InternalDiameterUnit);
}

std::string TCalculation::GetLengthUnitString(bool UseResultUnit) const {
    return GetUnitSymbol(UseResultUnit ? ResultsLengthUnit : LengthUnit);
}

std::string TCalculation::GetPressureUnitString() const {
    // The pressure caption is the unit name, as appended by the entry and exit pressure texts.
    return GetPressureUnitName(PressureUnit);
}
