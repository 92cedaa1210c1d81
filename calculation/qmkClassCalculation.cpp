#include "calculation/qmkClassCalculation.h"

#include <cstdint>

#include "foundation/qmkClassSettings.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUnitLists.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "platform/qmkUnicode.h"

namespace {

constexpr const char* CR = "\r";
constexpr const char* CRCR = "\r\r";

unsigned Ordinal(std::uint8_t value) {
    return value;
}

// Whether a stored unit lies within the contiguous range from First to Last. Values between the
// two that the field's list leaves out pass: the repair only keeps values within TUnit and
// within the field's quantity.
bool InUnitRange(TUnit Unit, TUnit First, TUnit Last) {
    return Ordinal(Unit) >= Ordinal(First) && Ordinal(Unit) <= Ordinal(Last);
}

// The upper-case form of a translated caption. Letters of the Latin, Greek and Cyrillic
// alphabets that have a one-to-one capital are changed; everything else stays.
char32_t UpperCodePoint(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F)) {
        return c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    // Latin Extended-A: capital and small letters alternate.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        return (c % 2 == 1) ? c - 1 : c;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return (c % 2 == 0) ? c - 1 : c;
    }
    return c;
}

std::string UpperCase(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        qmk::platform::AppendUtf8(result, UpperCodePoint(qmk::platform::DecodeUtf8(text, pos)));
    }
    return result;
}

// A translated sentence followed by its full stop.
std::string Sentence(const char* text) {
    return Translate(text) + ".";
}

} // namespace

const TCalculationDefaultUnits& GetCalculationDefaultUnits(TUnitsSystem UnitsSystem) {
    return CalculationDefaultUnits[UnitsSystem == UnitsSystemImperial ? 1 : 0];
}

// ---- Life cycle and state --------------------------------------------------------------------

TCalculation::TCalculation(TEnumCalculations TheCalculationName)
    : CalculationName(TheCalculationName) {
    Clear(true);
}

void TCalculation::Clear(bool ClearUnits) {
    Pipe.Clear();
    const unsigned kind = Ordinal(CalculationName);
    Pipe.Name = kind < CalculationNames.size() ? CalculationNames[kind] : "";
    Fluid.Clear();

    ElevationChange_m = 0;
    ElevationChangeType = ElevationRise;
    FlowRateType = MassFlow;
    UncompressedFlow_m3s = 0.001;
    FlowAtStartOfNode_m3_sec = 0.001;
    Flow_kg_sec = 0;
    Flow_SCMH = 0;
    Temperature_k = 0;
    EntryDensity_kgs_m3 = 0;
    ZCompressibilityFactorAtStartOfPipe = 1.0;
    Pressure_bar_g = 0;
    EntryVelocity_ms = 0;
    ExitVelocity_ms = 0;
    ExitFlowActual_m3_sec = 0;
    ExitDensity_kgs_m3 = 0;
    GasMethodOfCalculation = GeneralIsothermalFlowEquation;
    PipelineEfficiency = 0.92;
    ZCompressibilityModel = IdealGasLawModel;
    ZCompressibilityFactor = 1.0;
    ZCompressibilityFactorPreviously = 1.0;
    ZCompressibilityFactorUsed = 1.0;
    GasFlowTemperaturePressureModel = std_15degC_101325Pa;
    AtmosphericPressure_bar_a = StandardAtmosphere_bar_a;
    PressureLoss_bar_a = 1.0;
    ResultLossTolerance_bar = 0;

    if (ClearUnits) {
        UnitsSystem = UnitsSystemMetric;
        const TCalculationDefaultUnits& metric = GetCalculationDefaultUnits(UnitsSystemMetric);
        InternalRoughnessUnit = metric.InternalRoughness;
        InternalDiameterUnit = metric.InternalDiameter;
        LengthUnit = metric.Length;
        ElevationChangeUnit = metric.Length;
        GasFlowUnit = metric.GasFlow;
        VolumeFlowUnit = metric.VolumeFlow;
        MassFlowUnit = metric.MassFlow;
        PressureUnit = metric.Pressure;
        PressureLossUnit = metric.LiquidPressureLoss;
        AtmosphericPressureUnit = unt_Bar_A;
        VelocityUnit = metric.Velocity;
        TemperatureUnit = metric.Temperature;
        DensityUnit = metric.Density;
        ViscosityUnit = metric.Viscosity;
        ResultsPressureLossUnit = metric.LiquidPressureLoss;
        ResultsFlowUnit = metric.VolumeFlow;
        ResultsMassFlowUnit = metric.MassFlow;
        ResultsGasFlowUnit = metric.GasFlow;
        ResultsLengthUnit = metric.Length;
        ResultsDiameterUnit = metric.InternalDiameter;
    }

    SetStandardAtmosphereTemperaturePressureValues(GasFlowTemperaturePressureModel);

    PreviousFluidIsGas = false;
    UpdatedSinceLoad = false;
    IsResultsMode = false;
    CurrentFilenameFullPath.clear();
    FlowRateCalculatorValue = 0;
    FlowRateCalculatorVelocityValue_ms = 0;
    MassFlowAtSonicCondition_kg_sec = -1.0;
    PressureLossAtSonicCondition_bar_a = -1.0;
    DisplayGasOptionsWarning = true;
}

void TCalculation::Copy(const TCalculation& TheCalculation) {
    if (&TheCalculation == this) {
        return;
    }
    const TCalculation& c = TheCalculation;
    UncompressedFlow_m3s = c.UncompressedFlow_m3s;
    FlowAtStartOfNode_m3_sec = c.FlowAtStartOfNode_m3_sec;
    Flow_kg_sec = c.Flow_kg_sec;
    Flow_SCMH = c.Flow_SCMH;
    GasFlowUnit = c.GasFlowUnit;
    VolumeFlowUnit = c.VolumeFlowUnit;
    MassFlowUnit = c.MassFlowUnit;
    ZCompressibilityFactorUsed = c.ZCompressibilityFactorUsed;
    ZCompressibilityFactor = c.ZCompressibilityFactor;
    ZCompressibilityFactorPreviously = c.ZCompressibilityFactorPreviously;
    GasModel_Std_Temp_degrees_k = c.GasModel_Std_Temp_degrees_k;
    GasModel_Std_Pressure_Pa_a = c.GasModel_Std_Pressure_Pa_a;
    GasModel_Std_Pressure_bar_a = c.GasModel_Std_Pressure_bar_a;
    EntryVelocity_ms = c.EntryVelocity_ms;
    ExitVelocity_ms = c.ExitVelocity_ms;
    ExitFlowActual_m3_sec = c.ExitFlowActual_m3_sec;
    ExitDensity_kgs_m3 = c.ExitDensity_kgs_m3;
    Pipe.Copy(c.Pipe);
    Fluid.CopyFluid(c.Fluid);
    ElevationChange_m = c.ElevationChange_m;
    ElevationChangeType = c.ElevationChangeType;
    FlowRateType = c.FlowRateType;
    Temperature_k = c.Temperature_k;
    EntryDensity_kgs_m3 = c.EntryDensity_kgs_m3;
    ZCompressibilityFactorAtStartOfPipe = c.ZCompressibilityFactorAtStartOfPipe;
    Pressure_bar_g = c.Pressure_bar_g;
    GasMethodOfCalculation = c.GasMethodOfCalculation;
    PipelineEfficiency = c.PipelineEfficiency;
    ZCompressibilityModel = c.ZCompressibilityModel;
    GasFlowTemperaturePressureModel = c.GasFlowTemperaturePressureModel;
    AtmosphericPressure_bar_a = c.AtmosphericPressure_bar_a;
    PressureLoss_bar_a = c.PressureLoss_bar_a;
    ResultLossTolerance_bar = c.ResultLossTolerance_bar;
    UnitsSystem = c.UnitsSystem;
    InternalRoughnessUnit = c.InternalRoughnessUnit;
    InternalDiameterUnit = c.InternalDiameterUnit;
    LengthUnit = c.LengthUnit;
    ElevationChangeUnit = c.ElevationChangeUnit;
    PressureUnit = c.PressureUnit;
    PressureLossUnit = c.PressureLossUnit;
    AtmosphericPressureUnit = c.AtmosphericPressureUnit;
    VelocityUnit = c.VelocityUnit;
    TemperatureUnit = c.TemperatureUnit;
    DensityUnit = c.DensityUnit;
    ViscosityUnit = c.ViscosityUnit;
    ResultsPressureLossUnit = c.ResultsPressureLossUnit;
    ResultsFlowUnit = c.ResultsFlowUnit;
    ResultsMassFlowUnit = c.ResultsMassFlowUnit;
    ResultsGasFlowUnit = c.ResultsGasFlowUnit;
    ResultsLengthUnit = c.ResultsLengthUnit;
    ResultsDiameterUnit = c.ResultsDiameterUnit;
    PreviousFluidIsGas = c.PreviousFluidIsGas;
    CurrentFilenameFullPath = c.CurrentFilenameFullPath;
    UpdatedSinceLoad = c.UpdatedSinceLoad;
    IsResultsMode = c.IsResultsMode;
    FlowRateCalculatorValue = c.FlowRateCalculatorValue;
    FlowRateCalculatorVelocityValue_ms = c.FlowRateCalculatorVelocityValue_ms;
    DisplayGasOptionsWarning = c.DisplayGasOptionsWarning;
}

void TCalculation::ResetInvalidEnumerationsAndUnits() {
    // The units system first: every default below is looked up with it.
    if (Ordinal(UnitsSystem) > UnitsSystemImperial) {
        UnitsSystem = UnitsSystemMetric;
    }
    const TCalculationDefaultUnits& defaults = GetCalculationDefaultUnits(UnitsSystem);
    const TCalculationFallbackUnits& fallback = CalculationFallbackUnits;

    if (Ordinal(ElevationChangeType) > ElevationFall) {
        ElevationChangeType = ElevationRise;
    }
    if (Ordinal(FlowRateType) > GasFlow) {
        FlowRateType = VolumeFlow;
        GasFlowUnit = defaults.GasFlow;
        VolumeFlowUnit = defaults.VolumeFlow;
        MassFlowUnit = defaults.MassFlow;
    }
    if (Ordinal(GasMethodOfCalculation) > IGTIsothermalFlowEquation) {
        GasMethodOfCalculation = GeneralIsothermalFlowEquation;
    }
    if (Ordinal(ZCompressibilityModel) > CNGAModel) {
        ZCompressibilityModel = IdealGasLawModel;
    }
    if (Ordinal(GasFlowTemperaturePressureModel) > std_68degF_14pt696Psi) {
        GasFlowTemperaturePressureModel = std_15degC_101325Pa;
    }

    const bool isGas = Fluid.FluidIsGas;
    if (!InUnitRange(InternalRoughnessUnit, unt_mm, unt_inch)) {
        InternalRoughnessUnit = fallback.Length;
    }
    if (!InUnitRange(InternalDiameterUnit, unt_m, unt_inch)) {
        InternalDiameterUnit = fallback.Length;
    }
    if (!InUnitRange(LengthUnit, unt_m, unt_inch)) {
        LengthUnit = fallback.Length;
    }
    if (!InUnitRange(ElevationChangeUnit, unt_m, unt_inch)) {
        ElevationChangeUnit = fallback.Length;
    }
    if (!InUnitRange(GasFlowUnit, unt_SCCM, unt_MMSCFD)) {
        GasFlowUnit = fallback.GasFlow;
        // A liquid has no standard gas flow to show: its flow type stays.
        if (isGas) {
            FlowRateType = GasFlow;
        }
    }
    if (!InUnitRange(VolumeFlowUnit, unt_m3_sec, unt_Barrels_Oil_day)) {
        VolumeFlowUnit = fallback.VolumeFlow;
        FlowRateType = VolumeFlow;
    }
    if (!InUnitRange(MassFlowUnit, unt_kg_sec, unt_lb_hour)) {
        MassFlowUnit = fallback.MassFlow;
        FlowRateType = MassFlow;
    }
    if (!InUnitRange(PressureUnit, unt_Bar_G, unt_kPa_A)) {
        PressureUnit = fallback.Pressure;
    }
    if (!InUnitRange(PressureLossUnit, unt_m_hd_fluid, unt_in_Hg_A)) {
        PressureLossUnit = fallback.PressureLoss;
    }
    if (!InUnitRange(AtmosphericPressureUnit, unt_Bar_A, unt_kPa_A)) {
        AtmosphericPressureUnit = fallback.PressureLoss;
        AtmosphericPressure_bar_a = StandardAtmosphere_bar_a;
    }
    if (!InUnitRange(VelocityUnit, unt_m_Sec, unt_ft_Sec)) {
        VelocityUnit = defaults.Velocity;
    }
    if (!InUnitRange(TemperatureUnit, unt_degrees_C, unt_degrees_K)) {
        TemperatureUnit = defaults.Temperature;
    }
    if (!InUnitRange(DensityUnit, unt_kg_m3, unt_lb_ft3)) {
        DensityUnit = defaults.Density;
    }
    if (Ordinal(ViscosityUnit) > unt_CENTISTOKES) {
        ViscosityUnit = defaults.Viscosity;
    }
    if (!InUnitRange(ResultsPressureLossUnit, unt_m_hd_fluid, unt_in_Hg_A)) {
        ResultsPressureLossUnit = isGas ? defaults.GasPressureLoss : defaults.LiquidPressureLoss;
    }
    // A head of the fluid is no loss unit for a gas: the panel's gas lists do not hold it.
    for (TUnit* loss : {&PressureLossUnit, &ResultsPressureLossUnit}) {
        if (isGas && (*loss == unt_m_hd_fluid || *loss == unt_ft_hd_fluid)) {
            *loss = IsMetricUnit(*loss) ? unt_Bar_A : unt_Psi_A;
        }
    }
    if (!InUnitRange(ResultsFlowUnit, unt_m3_sec, isGas ? unt_inch3_hour : unt_Barrels_Oil_day)) {
        ResultsFlowUnit = defaults.VolumeFlow;
    }
    if (!InUnitRange(ResultsMassFlowUnit, unt_kg_sec, unt_lb_hour)) {
        ResultsMassFlowUnit = defaults.MassFlow;
    }
    if (!InUnitRange(ResultsGasFlowUnit, unt_SCCM, unt_MMSCFD)) {
        ResultsGasFlowUnit = defaults.GasFlow;
    }
    if (!InUnitRange(ResultsLengthUnit, unt_m, unt_inch)) {
        ResultsLengthUnit = defaults.Length;
    }
    if (!InUnitRange(ResultsDiameterUnit, unt_m, unt_inch)) {
        ResultsDiameterUnit = defaults.InternalDiameter;
    }
}

void TCalculation::ClearFlowValues() {
    UncompressedFlow_m3s = 0;
    FlowAtStartOfNode_m3_sec = 0;
    Flow_kg_sec = 0;
    Flow_SCMH = 0;
}

void TCalculation::SetZCompressibilityFactor(double TheValue) {
    ZCompressibilityFactorPreviously = ZCompressibilityFactor;
    ZCompressibilityFactor = TheValue;
}

void TCalculation::SetStandardAtmosphereTemperaturePressureValues(
    TGasFlowTemperaturePressureModel Model) {
    GetStandardTemperatureAndPressure(Model, GasModel_Std_Temp_degrees_k,
                                      GasModel_Std_Pressure_Pa_a);
    GasModel_Std_Pressure_bar_a =
        ConvertPressure(unt_Pa_A, unt_Bar_A, GasModel_Std_Pressure_Pa_a, 0, 0);
}

void TCalculation::SetNominalPipeSize(const TPipeNominalSizeSet& PipeNominalSizeSet) {
    std::int32_t nominal = Pipe.NominalDiameterMetric;
    std::string metric = Pipe.NominalDiameterMetricString;
    std::string imperial = Pipe.NominalDiameterImperialString;
    bool updated = false;
    PipeNominalSizeSet.CalcNominalMetricSize(Pipe.InnerDiameter_m, Pipe.Material,
                                             Pipe.ScheduleClass, nominal, metric, imperial,
                                             updated);
    if (updated) {
        Pipe.NominalDiameterMetric = nominal;
        Pipe.NominalDiameterMetricString = metric;
        Pipe.NominalDiameterImperialString = imperial;
    }
}

// ---- Units -----------------------------------------------------------------------------------

void TCalculation::SetAllUnitsForUnitsSystem() {
    const TCalculationDefaultUnits& defaults = GetCalculationDefaultUnits(UnitsSystem);
    InternalRoughnessUnit = defaults.InternalRoughness;
    InternalDiameterUnit = defaults.InternalDiameter;
    LengthUnit = defaults.Length;
    ElevationChangeUnit = defaults.Length;
    PressureUnit = defaults.Pressure;
    PressureLossUnit = Fluid.FluidIsGas ? defaults.GasPressureLoss : defaults.LiquidPressureLoss;
    SetFlowUnitForRateRateTypeAndUnitsSystem();
}

void TCalculation::SetFlowUnitForRateRateTypeAndUnitsSystem() {
    const TCalculationDefaultUnits& defaults = GetCalculationDefaultUnits(UnitsSystem);
    switch (FlowRateType) {
    case VolumeFlow:
        VolumeFlowUnit = defaults.VolumeFlow;
        break;
    case MassFlow:
        MassFlowUnit = defaults.MassFlow;
        break;
    case GasFlow:
        GasFlowUnit = defaults.GasFlow;
        break;
    }
}

void TCalculation::SetFlowUnitForFlowRateType(TUnit TheFlowUnit) {
    SetFlowUnitForFlowRateType(TheFlowUnit, FlowRateType);
}

void TCalculation::SetFlowUnitForFlowRateType(TUnit TheFlowUnit, TFlowType TheFlowRateType) {
    switch (TheFlowRateType) {
    case VolumeFlow:
        VolumeFlowUnit = TheFlowUnit;
        break;
    case MassFlow:
        MassFlowUnit = TheFlowUnit;
        break;
    case GasFlow:
        GasFlowUnit = TheFlowUnit;
        break;
    }
}

TUnit TCalculation::GetFlowUnitForAFlowRateType(TFlowType TheFlowRateType,
                                                bool UseResultUnit) const {
    switch (TheFlowRateType) {
    case VolumeFlow:
        return UseResultUnit ? ResultsFlowUnit : VolumeFlowUnit;
    case MassFlow:
        return UseResultUnit ? ResultsMassFlowUnit : MassFlowUnit;
    case GasFlow:
        return UseResultUnit ? ResultsGasFlowUnit : GasFlowUnit;
    }
    return unt_m3_sec;
}

TUnit TCalculation::GetFlowUnitForFlowRateType() const {
    return GetFlowUnitForAFlowRateType(FlowRateType, CalculationName == CalculationFindFlow);
}

TUnit TCalculation::GetFluidVelocityUnitForPressLossUnit() const {
    switch (PressureLossUnit) {
    case unt_mm_Hg:
    case unt_m_hd_fluid:
    case unt_Bar_A:
    case unt_kPa_A:
    case unt_m_H2O_A:
    case unt_mm_H2O_A:
        return unt_m_Sec;
    case unt_ft_hd_fluid:
    case unt_Psi_A:
    case unt_ft_H2O_A:
    case unt_in_H2O_A:
    case unt_in_Hg_A:
        return unt_ft_Sec;
    default:
        return GetCalculationDefaultUnits(UnitsSystem).Velocity;
    }
}

void TCalculation::UpdatePressureLossUnitForGasesAsNeeded(std::string& MsgString, bool& Updated) {
    MsgString.clear();
    Updated = false;
    const TUnit oldUnit =
        CalculationName == CalculationFindPressure ? ResultsPressureLossUnit : PressureLossUnit;
    if (!Fluid.FluidIsGas || (oldUnit != unt_m_hd_fluid && oldUnit != unt_ft_hd_fluid)) {
        return;
    }
    const TUnit newUnit = IsMetricUnit(oldUnit) ? unt_Bar_A : unt_Psi_A;
    PressureLossUnit = newUnit;
    ResultsPressureLossUnit = newUnit;
    PressureLoss_bar_a = 0;
    Updated = true;
    MsgString = Translate("Pressure loss unit is set to") + " " +
                GetUnitSymbolWithoutSuffix(oldUnit) + "." + CRCR +
                Sentence("For gas calculations, the pressure loss unit cannot refer to a height "
                         "of fluid at a specific density") +
                CRCR + Translate("The pressure loss unit will be updated to") + " " +
                GetUnitSymbolWithoutSuffix(newUnit) + ".";
    if (CalculationName != CalculationFindPressure) {
        MsgString += CRCR + Sentence("The pressure loss value will be cleared");
    }
}

void TCalculation::UpdateFlowUnitForGasesAsNeeded(std::string& MsgString) {
    MsgString.clear();
    if (!Fluid.FluidIsGas || !InUnitRange(VolumeFlowUnit, unt_gpm_UK, unt_Barrels_Oil_day)) {
        return;
    }
    const TUnit oldUnit = VolumeFlowUnit;
    VolumeFlowUnit = IsMetricUnit(oldUnit) ? unt_m3_sec : unt_ft3_sec;
    MsgString = Translate("Volume flow is set to show in") + " " +
                GetUnitSymbolWithoutSuffix(oldUnit) + "." + CR +
                Translate("This will be updated to show in") + " " +
                GetUnitSymbolWithoutSuffix(VolumeFlowUnit) + ".";
}

// ---- Flows -----------------------------------------------------------------------------------

void TCalculation::SetAllFlowRateValues(double TheFlowValue, TUnit TheFlowUnit,
                                        TFlowType TheFlowType) {
    // Mass flow <-> standard flow at the fluid's reference state.
    const auto massToStandard = [this](double flow_kgs) {
        return ConvertFlow(unt_kg_sec, unt_SCMH, GasFlowTemperaturePressureModel, flow_kgs,
                           Fluid.density_kgs_m3, Fluid.pressure_bar_g, Fluid.degrees_K,
                           AtmosphericPressure_bar_a);
    };
    const auto volumeAtEntry = [this](double flow_kgs) {
        return EntryDensity_kgs_m3 != 0 ? flow_kgs / EntryDensity_kgs_m3 : 0.0;
    };
    switch (TheFlowType) {
    case VolumeFlow:
        FlowAtStartOfNode_m3_sec = ConvertValue(TheFlowUnit, unt_m3_sec, TheFlowValue);
        Flow_kg_sec = FlowAtStartOfNode_m3_sec * EntryDensity_kgs_m3;
        Flow_SCMH = massToStandard(Flow_kg_sec);
        break;
    case MassFlow:
        Flow_kg_sec = ConvertValue(TheFlowUnit, unt_kg_sec, TheFlowValue);
        FlowAtStartOfNode_m3_sec = volumeAtEntry(Flow_kg_sec);
        Flow_SCMH = massToStandard(Flow_kg_sec);
        break;
    case GasFlow:
        Flow_SCMH = ConvertFlow(TheFlowUnit, unt_SCMH, GasFlowTemperaturePressureModel,
                                TheFlowValue, EntryDensity_kgs_m3, Pressure_bar_g, Temperature_k,
                                AtmosphericPressure_bar_a);
        Flow_kg_sec = ConvertFlow(unt_SCMH, unt_kg_sec, GasFlowTemperaturePressureModel, Flow_SCMH,
                                  Fluid.density_kgs_m3, Fluid.pressure_bar_g, Fluid.degrees_K,
                                  AtmosphericPressure_bar_a);
        FlowAtStartOfNode_m3_sec = volumeAtEntry(Flow_kg_sec);
        break;
    }
    UncompressedFlow_m3s = Fluid.density_kgs_m3 != 0 ? Flow_kg_sec / Fluid.density_kgs_m3 : 0.0;
}

// ---- Gas options and captions ----------------------------------------------------------------

std::string TCalculation::GetMethodOfCalculationString(bool Abbreviated) const {
    if (!Fluid.FluidIsGas) {
        return "Darcy-Weisbach";
    }
    const unsigned method = Ordinal(GasMethodOfCalculation);
    if (method >= GasMethodOfCalculationNames.size()) {
        return "";
    }
    return Abbreviated ? GasMethodOfCalculationAbbreviatedNames[method]
                       : GasMethodOfCalculationNames[method];
}

std::string TCalculation::GetPipelineEfficiencyTitleString() const {
    switch (GasMethodOfCalculation) {
    case AGAIsothermalFlowEquation:
        return Translate("Drag");
    case WeymouthIsothermalFlowEquation:
    case PanhandleAIsomthermalFlowEquation:
    case PanhandleBIsomthermalFlowEquation:
    case IGTIsothermalFlowEquation:
        return Translate("Efficiency");
    default:
        return "";
    }
}

bool TCalculation::IsResultAttributePipelineEfficiencyRequired() const {
    const unsigned method = Ordinal(GasMethodOfCalculation);
    return method >= AGAIsothermalFlowEquation && method <= IGTIsothermalFlowEquation;
}

bool TCalculation::IsResultAttributeAtmosphereRequired() const {
    return PressureUnit != unt_Bar_A && PressureUnit != unt_Psi_A && PressureUnit != unt_kPa_A;
}

bool TCalculation::IsDefaultGasOptions() const {
    const auto sameText = [](TEnumDecimals kind, double a, double b) {
        const int decimals = GetDecimals(CalculationModeEdit, kind);
        return FormatFixedDecimals(decimals, a) == FormatFixedDecimals(decimals, b);
    };
    if (GasMethodOfCalculation != GeneralIsothermalFlowEquation) {
        return false;
    }
    if (ZCompressibilityModel != IdealGasLawModel && ZCompressibilityModel != CustomZModel) {
        return false;
    }
    if (!sameText(DecimalsAtmosphericPressure, AtmosphericPressure_bar_a,
                  StandardAtmosphere_bar_a)) {
        return false;
    }
    if (GasFlowTemperaturePressureModel != std_15degC_101325Pa) {
        return false;
    }
    return ZCompressibilityModel != CustomZModel ||
           sameText(DecimalsZCompressibilityFactor, ZCompressibilityFactor, 1.0);
}

std::string TCalculation::GetGasOptionsString() const {
    std::string text = UpperCase(Translate("Gas Calculation Information")) + CRCR;
    text += Translate("The gas calculation options are currently set to these values") + ":";
    text +=
        CRCR + Translate("Method of Calculation") + ":" + CR + GetMethodOfCalculationString(false);
    if (IsResultAttributePipelineEfficiencyRequired()) {
        text += ", " + GetPipelineEfficiencyTitleString() + " = " +
                GetPipelineEfficiencyString(CalculationModeEdit);
    }
    const unsigned model = Ordinal(ZCompressibilityModel);
    text += CR;
    if (model < ZCompressibilityModelNames.size()) {
        text += ZCompressibilityModelNames[model];
    }
    if (ZCompressibilityModel == CNGAModel) {
        text += ", Z = " + Translate("Calculated");
    } else {
        text += ", Z = " + GetZCompressibilityFactorString(CalculationModeEdit);
    }
    text += CRCR + Translate("Atmospheric Pressure") + " = " +
            GetAtmosphericPressureValue(CalculationModeEdit, false) + " " +
            GetPressureUnitName(AtmosphericPressureUnit);
    text += CRCR + Translate("Standard Volume Conditions") + " = " +
            GetGasFlowTemperaturePressureModelName(GasFlowTemperaturePressureModel);
    text += std::string(CRCR) + CR + Sentence("These are not the default gas calculation options");
    text += CRCR + Sentence("These options were saved from the last use of the Quenmark software");
    text +=
        CRCR + Sentence("Please check that the option values are appropriate for your calculation");
    return text;
}
