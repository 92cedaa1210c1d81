/*
 * Models one pipe of the network: its size and database fields, its fittings, and an optional
 * component, flow control and pump reached through the ComponentPressure and Pump pointers.
 * CalcPipeInfo turns the pipe's uncompressed flow and the fluid into a velocity, Reynolds number,
 * friction factor and the losses of pipe, fittings, component and pump, stored in the pipe's
 * fields. It takes the incompressible road, the CompressibleNodeAdjust road or the
 * CompressibleFlowAdjust road. Two memos keep the last friction factor and the last gas pipe
 * solve, so repeated calls with unchanged inputs skip the work. Save and Load write and read the
 * pipe's block of a network file, and the diameter-line methods write and read one "~|~"-separated
 * line of a pipe database file.
 */
#include "model/qmkClassPipe.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "foundation/qmkClassFileStreamer.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkStoredText.h"
#include "foundation/qmkTranslate.h"
#include "model/qmkCalculations.h"
#include "model/qmkClassComponentPressure.h"
#include "model/qmkClassFlowControl.h"
#include "model/qmkClassFluid.h"
#include "model/qmkClassPump.h"

namespace {

// The gas reference state of a fluid is taken at the standard atmosphere, bar a.
constexpr double ReferenceAtmosphere_bar_a = 1.01325;
// 2 g, m/s2.
constexpr double TwoG = 19.6133;
// A Cv (US gal/min at 1 psi) is this many Kv (m3/h at 1 bar).
constexpr double KvPerCv = 0.86497767;
// Velocities beyond this are no physical result.
constexpr double TooLargeVelocity_ms = 1e30;
// The friction head reported for such a velocity.
constexpr double TooLargeFrictionLoss_mHd = 1e24;
// Velocities up to this count as no flow.
constexpr double NoFlowVelocity_ms = 1e-10;

// The field separator of a diameter line; a field holding this text would split the line when it
// is read back.
constexpr std::string_view Separator = "~|~";

// On the CompressibleNodeAdjust road a component of these types becomes extra pipe length, and its
// loss is a share of the extended pipe's loss. Any other type computes its own loss through
// calcLoss_mHd_Fluid.
bool IsEquivalentLengthType(TPressureType type) {
    return type == ComponentPressureCv || type == ComponentPressureKv ||
           type == ComponentPressureSprinklerKimperial || type == ComponentPressureSprinklerKmetric;
}

// The conversions of a head and a pressure, raising where ConvertPressure raises.
double HeadToBar(double Head_mHd, double Density_kgs_m3) {
    // The direct conversion is tried first. Only when it gives NaN does the value go to
    // ConvertPressure, which then gives the result or raises.
    const double bar = HeadOfFluidToBar(Head_mHd, Density_kgs_m3);
    return !std::isnan(bar)
               ? bar
               : ConvertPressure(unt_m_hd_fluid, unt_Bar_G, Head_mHd, 0, Density_kgs_m3);
}

double BarToHead(double Pressure_bar, double Density_kgs_m3) {
    // The same fallback as HeadToBar, in the other direction.
    const double head = BarToHeadOfFluid(Pressure_bar, Density_kgs_m3);
    return !std::isnan(head)
               ? head
               : ConvertPressure(unt_Bar_G, unt_m_hd_fluid, Pressure_bar, 0, Density_kgs_m3);
}

// The length value x / Lext, 0 for a zero extended length (a gas pipe of length 0 without
// fittings has no share to give).
double Share(double Length_m, double ExtendedLength_m) {
    // For example L = 100 m of a 125 m extended pipe gives 0.8.
    return ExtendedLength_m != 0 ? Length_m / ExtendedLength_m : 0.0;
}

// ---- Diameter lines ----------------------------------------------------------------------------

// A real rounded to 9 significant digits, written with 9 decimals and ".".
std::string FormatDiameterReal(double value) {
    // The first write keeps 8 digits after the point of a scientific text, that is 9 significant
    // digits, and the read-back gives the rounded value. For example 1/3 becomes 3.33333333e-01
    // and then "0.333333333". 400 characters hold the fixed text of any finite double with 9
    // decimals.
    std::array<char, 400> buffer;
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    auto result = std::to_chars(first, last, value, std::chars_format::scientific, 8);
    double rounded = value;
    std::from_chars(first, result.ptr, rounded);
    result = std::to_chars(first, last, rounded, std::chars_format::fixed, 9);
    std::string text(first, result.ptr);
    // A small negative value rounds to "-0.000000000". The minus is dropped so that it is written
    // as "0.000000000", like a zero.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

// Plain decimal digits with no grouping. 16 characters hold any 32-bit value, for example
// "-2147483648".
std::string IntegerText(std::int32_t value) {
    std::array<char, 16> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Only spaces and tabs are taken off, and only at the two ends.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// value changes only when the whole text reads as a number; on failure it keeps what it held.
bool ParseDiameterReal(std::string_view text, double& value) {
    bool ok = false;
    const double parsed = GetTextFloatValue(TrimBlanks(text), ok, true, true);
    if (ok) {
        value = parsed;
    }
    return ok;
}

bool ParseDiameterInteger(std::string_view text, std::int32_t& value) {
    // The whole trimmed field must be the integer. An empty field, "12x" or a value outside 32
    // bits gives false, and so does a leading "+", which std::from_chars does not take.
    text = TrimBlanks(text);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// Takes the text up to the next separator off `rest`; false when there is none.
bool NextField(std::string_view& rest, std::string_view& field) {
    // The text after the last separator is never taken as a field: it stays in rest. For "a~|~b",
    // field becomes "a" and rest "b".
    const auto at = rest.find(Separator);
    if (at == std::string_view::npos) {
        return false;
    }
    field = rest.substr(0, at);
    rest.remove_prefix(at + Separator.size());
    return true;
}

// ---- Pipe block helpers ------------------------------------------------------------------------

std::string SizeText(TUnit FromUnit, TUnit Unit, double Value) {
    // The unit symbol follows the number with no space between them.
    return ConvertValueToStringDefaultDecimals(FromUnit, Unit, Value) + GetUnitSymbol(Unit);
}

} // namespace

// ---- Life and copies ----------------------------------------------------------------------------

void TPipe::Clear() {
    // Leaves the pipe as a fresh one: no name or sizes, FluidZoneIndex 1, CompressedFlowFactor 1,
    // label and fittings drawn at mid-pipe, and every count 0 with its use flag on. The
    // ComponentPressure and Pump pointers are not touched here.
    VelocityGuess_ms = 0;
    ReynoldsNumber = 0;
    FrictionFactor = 0;
    CompressedFlowFactor = 1.0;
    PipeFrictionLoss_mHd_Fluid = 0;
    FittingsLoss_mHd_Fluid = 0;
    EntryFittingsLoss_mHd_Fluid = 0;
    ExitFittingsLoss_mHd_Fluid = 0;
    ComponentPressureLoss_mHd_Fluid = 0;
    PumpNPSHr_mHd_Fluid = 0;
    TotalPressureLossWithoutElevationChange_mHd = 0;
    PressureLossDueToElevationChange_Bar = 0;
    TotalPressureLossWithElevationChange_Bar = 0;

    Name.clear();
    Length_m = 0;
    InnerDiameter_m = 0;
    InnerRoughness_m = 0;
    Material.clear();
    NominalDiameterMetric = 0;
    NominalDiameterImperialString.clear();
    NominalDiameterMetricString.clear();
    SpecificationReference.clear();
    ScheduleClass.clear();
    OuterDiameter_m = 0;
    WallThickness_m = 0;
    WeightPerMetre_kg = 0;
    FluidZoneIndex = 1;
    PipeDataFilename.clear();

    FlowGuessUncompressed_m3s = 0;
    FlowGuessUncompressedSet = false;
    FlowType = "NotSet";
    FlowUncompressed_m3s = 0;
    Velocity_ms = 0;
    EntryVelocity_ms = 0;
    ExitVelocity_ms = 0;
    FlowKgsDivPressDiffBar = 0;

    FittingsUseInCalc = true;
    FittingSet.Clear();

    ComponentPressureCount = 0;
    ComponentPressureUseInCalc = true;
    ComponentPressurePositionPercentageAlongPipe = 0;
    ComponentPressurex = 0;
    ComponentPressurey = 0;

    FlowControlCount = 0;
    FlowControlUseInCalc = true;
    FlowControlLoss_Bar = 0;
    FlowControlPositionPercentageAlongPipe = 0;
    FlowControlx = 0;
    FlowControly = 0;
    PreventBackflow = false;

    PumpCount = 0;
    PumpUseInCalc = true;
    PumpDistanceFromStartOfPipe_m = 0;
    PumpPositionPercentageAlongPipe = 0;
    PumpElevation_m = 0;
    Pump_mHd_Fluid = 0;

    labelPositionPercentageAlongPipe = 50;
    labelx = 0;
    labely = 0;
    FittingsPositionPercentageAlongPipe = 50;
    EntryFittingsx = 0;
    EntryFittingsy = 0;
    ExitFittingsx = 0;
    ExitFittingsy = 0;
    Selected = false;
}

// Copies what Copy and CopyWithoutComponents share: the sizes and database fields, the flows, the
// fittings (through CopyFittingSet), the last friction results and the drawing positions. The
// component, flow control and pump settings are left to each caller.
void TPipe::CopyCommon(const TPipe& p) {
    Name = p.Name;
    Length_m = p.Length_m;
    InnerDiameter_m = p.InnerDiameter_m;
    InnerRoughness_m = p.InnerRoughness_m;
    Material = p.Material;
    NominalDiameterMetric = p.NominalDiameterMetric;
    NominalDiameterImperialString = p.NominalDiameterImperialString;
    NominalDiameterMetricString = p.NominalDiameterMetricString;
    SpecificationReference = p.SpecificationReference;
    ScheduleClass = p.ScheduleClass;
    OuterDiameter_m = p.OuterDiameter_m;
    WallThickness_m = p.WallThickness_m;
    WeightPerMetre_kg = p.WeightPerMetre_kg;
    FluidZoneIndex = p.FluidZoneIndex;
    PipeDataFilename = p.PipeDataFilename;
    FlowGuessUncompressed_m3s = p.FlowGuessUncompressed_m3s;
    FlowUncompressed_m3s = p.FlowUncompressed_m3s;
    FlowKgsDivPressDiffBar = p.FlowKgsDivPressDiffBar;
    FlowControlLoss_Bar = p.FlowControlLoss_Bar;
    VelocityGuess_ms = p.VelocityGuess_ms;
    Velocity_ms = p.Velocity_ms;
    FittingsUseInCalc = p.FittingsUseInCalc;
    FittingSet.CopyFittingSet(p.FittingSet);
    ReynoldsNumber = p.ReynoldsNumber;
    FrictionFactor = p.FrictionFactor;
    FlowType = p.FlowType;
    PipeFrictionLoss_mHd_Fluid = p.PipeFrictionLoss_mHd_Fluid;
    FittingsLoss_mHd_Fluid = p.FittingsLoss_mHd_Fluid;
    CompressedFlowFactor = p.CompressedFlowFactor;
    Pump_mHd_Fluid = p.Pump_mHd_Fluid;
    labelPositionPercentageAlongPipe = p.labelPositionPercentageAlongPipe;
    labelx = p.labelx;
    labely = p.labely;
    FittingsPositionPercentageAlongPipe = p.FittingsPositionPercentageAlongPipe;
    EntryFittingsx = p.EntryFittingsx;
    EntryFittingsy = p.EntryFittingsy;
    ExitFittingsx = p.ExitFittingsx;
    ExitFittingsy = p.ExitFittingsy;
    Selected = p.Selected;
}

void TPipe::Copy(const TPipe& The_Pipe) {
    // A copy onto itself copies nothing but still puts the pump position to 0, as every other copy
    // does.
    if (this == &The_Pipe) {
        PumpPositionPercentageAlongPipe = 0;
        return;
    }
    // PumpDistanceFromStartOfPipe_m is not copied, and the pump's position along the pipe always
    // ends as 0.
    CopyCommon(The_Pipe);
    ComponentPressureCount = The_Pipe.ComponentPressureCount;
    ComponentPressureUseInCalc = The_Pipe.ComponentPressureUseInCalc;
    ComponentPressurePositionPercentageAlongPipe =
        The_Pipe.ComponentPressurePositionPercentageAlongPipe;
    ComponentPressurex = The_Pipe.ComponentPressurex;
    ComponentPressurey = The_Pipe.ComponentPressurey;
    FlowControlCount = The_Pipe.FlowControlCount;
    FlowControlUseInCalc = The_Pipe.FlowControlUseInCalc;
    FlowControlPositionPercentageAlongPipe = The_Pipe.FlowControlPositionPercentageAlongPipe;
    FlowControlx = The_Pipe.FlowControlx;
    FlowControly = The_Pipe.FlowControly;
    PreventBackflow = The_Pipe.PreventBackflow;
    PumpCount = The_Pipe.PumpCount;
    PumpUseInCalc = The_Pipe.PumpUseInCalc;
    PumpElevation_m = The_Pipe.PumpElevation_m;
    PumpPositionPercentageAlongPipe = 0;
}

void TPipe::CopyWithoutComponents(const TPipe& The_Pipe) {
    // PreventBackflow is cleared even on a copy onto itself. The target's component, flow control
    // and pump counts keep their own values.
    if (this != &The_Pipe) {
        CopyCommon(The_Pipe);
    }
    PreventBackflow = false;
}

// ---- Evaluation ---------------------------------------------------------------------------------

void TPipe::SetEquivPipeLengthForFittings_m() {
    // All three lengths are 0 unless the pipe has a positive friction factor and fittings in use.
    // So this must follow SetFrictionFactor to use the current factor.
    equivPipeLengthForFittings_m = 0;
    equivPipeLengthForEntryFittings_m = 0;
    equivPipeLengthForExitFittings_m = 0;
    if (FrictionFactor > 0 && FittingSet.FittingCount() > 0 && FittingsUseInCalc) {
        // The length of pipe with the same loss as a K value is K D / f. For example K = 2, D =
        // 0.1 m and f = 0.02 give 10 m.
        const double DPerF = InnerDiameter_m / FrictionFactor;
        equivPipeLengthForFittings_m = FittingSet.CalculateTotal_KValue() * DPerF;
        equivPipeLengthForEntryFittings_m = FittingSet.CalculateEntryFittingsKValue() * DPerF;
        equivPipeLengthForExitFittings_m = FittingSet.CalculateExitFittingsKValue() * DPerF;
    }
}

void TPipe::SetEquivPipeLengthForComponentCvKvSprinklerK() {
    // Set to 0 first, so a pipe with no friction factor, no component in use or no component
    // assigned has no equivalent length.
    equivPipeLengthForComponentCvKvSprinklerK = 0;
    // The negation also returns on a NaN friction factor.
    if (!(FrictionFactor > 0) || ComponentPressureCount <= 0 || !ComponentPressureUseInCalc ||
        ComponentPressure == nullptr) {
        return;
    }
    const double D = InnerDiameter_m;
    const TComponentPressure& c = *ComponentPressure;
    double K = 0;
    switch (c.PressureType) {
    case ComponentPressureKv:
        K = CalcKValueFromKv(c.Kv, D);
        break;
    case ComponentPressureCv:
        // A Cv is turned into a Kv first: Cv 10 is Kv 8.65.
        K = CalcKValueFromKv(c.Cv * KvPerCv, D);
        break;
    case ComponentPressureSprinklerKimperial:
        K = CalcKValueFromSprinklerKimperial(c.SprinklerKimperial, D);
        break;
    case ComponentPressureSprinklerKmetric:
        K = CalcKValueFromSprinklerKmetric(c.SprinklerKmetric, D);
        break;
    // Any other component type gives K 0 and so a length of 0.
    default:
        break;
    }
    equivPipeLengthForComponentCvKvSprinklerK = K * D / FrictionFactor;
}

void TPipe::SetFrictionFactor(bool Gas, bool AGA, double PipelineEfficiencyE) {
    // Recomputed only when the AGA choice, the Reynolds number, the diameter, the roughness or the
    // efficiency differ from the last call, all compared exactly.
    TFrictionMemo& memo = frictionMemo_;
    // Outside AGA the efficiency enters neither the key nor the result, so a changed efficiency
    // alone does not force a new Darcy factor.
    const double efficiency = AGA ? PipelineEfficiencyE : 0.0;
    if (!(memo.Valid && memo.AGA == AGA && memo.ReynoldsNumber == ReynoldsNumber &&
          memo.Diameter == InnerDiameter_m && memo.Roughness == InnerRoughness_m &&
          memo.Efficiency == efficiency)) {
        memo = {true, AGA, ReynoldsNumber, InnerDiameter_m, InnerRoughness_m, efficiency};
        if (AGA) {
            memo.TransmissionFactor = CalcTransmissionFactorAGA(InnerDiameter_m, InnerRoughness_m,
                                                                ReynoldsNumber, efficiency);
            memo.FrictionFactor = CalcFrictionFactorFromTransmissionFactor(memo.TransmissionFactor);
        } else {
            memo.FrictionFactor =
                CalcFrictionFactorDarcy(ReynoldsNumber, InnerDiameter_m, InnerRoughness_m);
            // The transmission factor is 2 / sqrt(f): f = 0.016 gives 15.81. A factor of 0 or
            // below gives 0.
            memo.TransmissionFactor =
                memo.FrictionFactor > 0 ? 2 / std::sqrt(memo.FrictionFactor) : 0;
        }
    }
    FrictionFactor = memo.FrictionFactor;
    // Only the gas road stores the transmission factor.
    if (Gas) {
        TransmissionFactor = memo.TransmissionFactor; // the liquid road leaves it as it was
    }
}

double TPipe::GasFrictionLoss_Bar(const std::array<double, 17>& Inputs) {
    // The gas pipe solve is memoised on all 17 inputs compared with ==. A NaN among them never
    // equals itself, so such a call always solves again.
    TGasSolveMemo& memo = gasSolveMemo_;
    if (!(memo.Valid && memo.Inputs == Inputs)) {
        const auto& in = Inputs;
        memo.Valid = true;
        memo.Inputs = Inputs;
        // The inputs go to CalcCompressiblePressureLoss_Bar in array order, with the reference
        // atmosphere put between inputs 13 and 14. The order must match the array built in
        // CalcPipeInfo.
        memo.Loss_Bar = CalcCompressiblePressureLoss_Bar(
            static_cast<TMethodOfCalculationCompressible>(in[0]),
            static_cast<TZCompressibilityModel>(in[1]), in[2], in[3], in[4], in[5], in[6], in[7],
            in[8], in[9], in[10], in[11], in[12], in[13], ReferenceAtmosphere_bar_a, in[14], in[15],
            in[16], &memo.Z, &memo.InClosedForm);
    }
    // Z and the closed-form flag are kept with the loss, so a memo hit reports the same side
    // results as the solve that made it.
    GasSolveZ = memo.Z;
    GasSolveInClosedForm = memo.InClosedForm;
    return memo.Loss_Bar;
}

double TPipe::CalcTotalKFittings() const {
    return FittingSet.CalculateTotal_KValue();
}

// Picks the road from TheMethodOfSolution: both compressible methods take the gas road, and any
// other takes the liquid road. A velocity that is too large or no flow skips the friction work.
// Every road ends in the shared pump and elevation step, which sets
// TotalPressureLossWithElevationChange_Bar.
void TPipe::CalcPipeInfo(const TFluid& The_Fluid, TUnit CurrentUnitOfLength,
                         TMethodOfSolution TheMethodOfSolution,
                         TMethodOfCalculationCompressible TheMethodOfCalculationCompressible,
                         double GasModel_Std_Temp_degrees_k, double GasModel_Std_Pressure_Pa_a,
                         double PipelineEfficiencyE, TZCompressibilityModel ZCompressibilityModel,
                         double ZCompressibilityFactorValue, double StartNodeElevation_m,
                         double EndNodeElevation_m, double StartNodePressure_bar_g,
                         double EndNodePressure_bar_g, double Atmosphere_Bar_a) {
    const double D = InnerDiameter_m;
    const double e = InnerRoughness_m;
    const double L = Length_m;
    // The fluid's density, viscosity, temperature and pressure describe it at its reference state.
    // The gas road derives densities at other pressures from these.
    const double rho = The_Fluid.density_kgs_m3;
    const double mu = The_Fluid.centipoise;
    const double T = The_Fluid.degrees_K;
    const double Pref = The_Fluid.pressure_bar_g;
    const double Q = FlowUncompressed_m3s;
    const bool gasRoad = TheMethodOfSolution == CompressibleNodeAdjust ||
                         TheMethodOfSolution == CompressibleFlowAdjust;
    const bool fittingsUsed = FittingSet.FittingCount() > 0 && FittingsUseInCalc;
    const bool componentUsed = ComponentPressureCount > 0 && ComponentPressureUseInCalc;
    const bool pumpUsed = PumpCount > 0 && PumpUseInCalc;
    // Both checks raise EPipeClass before any field is written, so a failed call leaves the last
    // results as they were.
    if (componentUsed && ComponentPressure == nullptr) {
        throw EPipeClass("TPipe.CalcPipeInfo Failed: The Component Pressure is not assigned");
    }
    if (pumpUsed && Pump == nullptr) {
        throw EPipeClass("TPipe.CalcPipeInfo Failed: The Pump is not assigned");
    }

    // Compressibility and gas density at a gauge pressure of the pipe.
    auto Z = [&](double P_bar_g) {
        return CalcZCompressibilityFactor(ZCompressibilityModel, P_bar_g, T, rho, Pref,
                                          ReferenceAtmosphere_bar_a, T,
                                          ZCompressibilityFactorValue);
    };
    // The gas density at a gauge pressure, scaled from the reference density rho at Pref with the
    // compressibility z.
    auto GasDensity = [&](double P_bar_g, double z) {
        return CalcGasDensityAtPressure(rho, Pref, ReferenceAtmosphere_bar_a, T, z, P_bar_g,
                                        Atmosphere_Bar_a);
    };
    auto ElevationChange_Bar = [&](TMethodOfSolution method, double Pin, double Pend, double z) {
        return CalcPressureLossDueToElevationChange_Bar(
            method, StartNodeElevation_m, EndNodeElevation_m, Pin, Pend, Atmosphere_Bar_a, rho,
            Pref, ReferenceAtmosphere_bar_a, T, z);
    };

    // The liquid road keeps z = 1 and both pressures 0 for the elevation step.
    double z = 1;
    double Pin = 0;
    double Pend = 0;

    CompressedFlowFactor = 1;
    GasSolveInClosedForm = false;
    VelocityGuess_ms = CalcVelocityFromFlow(FlowGuessUncompressed_m3s, D, 1);
    Velocity_ms = CalcVelocityFromFlow(Q, D, 1);

    // NaN or beyond 1e30 m/s is "Too Large". At or below 1e-10 m/s is "None": for example 5e-11
    // m/s counts as no flow.
    const bool tooLarge = std::isnan(Velocity_ms) || std::fabs(Velocity_ms) > TooLargeVelocity_ms;
    const bool noFlow = !tooLarge && std::fabs(Velocity_ms) <= NoFlowVelocity_ms;
    if (tooLarge || noFlow) {
        if (tooLarge) {
            ReynoldsNumber = 0;
            FrictionFactor = 0;
            FlowType = "Too Large";
            PipeFrictionLoss_mHd_Fluid = TooLargeFrictionLoss_mHd;
            // Nothing of an earlier evaluation may pass for this one's loss: no 0 bar result.
            TotalPressureLossWithoutElevationChange_mHd = TooLargeFrictionLoss_mHd;
        } else {
            // With Re = 1 the laminar f = 64 / Re gives 64, so no flow still leaves a positive
            // friction factor for the equivalent-length methods.
            ReynoldsNumber = 1;
            FrictionFactor = 64;
            FlowType = "None";
            PipeFrictionLoss_mHd_Fluid = 0;
            PipeFrictionLoss_mHd_Fluid_per100 = 0;
            FittingsLoss_mHd_Fluid = 0;
            EntryFittingsLoss_mHd_Fluid = 0;
            ExitFittingsLoss_mHd_Fluid = 0;
            ComponentPressureLoss_mHd_Fluid = 0;
            Pump_mHd_Fluid = 0;
            if (gasRoad) {
                z = Z(StartNodePressure_bar_g);
            }
        }
        // Both ends are at the start pressure, so the gas column is weighed at that pressure
        // alone.
        if (gasRoad) {
            // The gas stands at the start pressure: its column weighs as at that pressure, and
            // nothing of an earlier evaluation enters.
            Pin = StartNodePressure_bar_g;
            Pend = Pin;
            PressureLossDueToElevationChange_Bar =
                ElevationChange_Bar(TheMethodOfSolution, Pin, Pend, z);
        }
    } else {
        // Friction factor.
        double vs = 0;
        double ve = 0;
        if (!gasRoad) {
            ReynoldsNumber = CalcReynoldsNumber(Velocity_ms, D, mu, rho, 1);
            SetFrictionFactor(false, false, PipelineEfficiencyE);
        } else {
            // The mass flow is the uncompressed flow at reference density. For example 1 m3/s at
            // 1.2 kg/m3 gives 1.2 kg/s, which is 0.1 m3/s where the gas density is 12 kg/m3.
            const double m = Q * rho;
            const double zs = Z(StartNodePressure_bar_g);
            const double rhos = GasDensity(StartNodePressure_bar_g, zs);
            vs = CalcVelocityFromFlow(m / rhos, D, 1);
            // Equals the Reynolds number of the mass flux.
            ReynoldsNumber = CalcReynoldsNumber(vs, D, mu, rhos, 1);
            // z keeps the end compressibility for the elevation step.
            const double ze = Z(EndNodePressure_bar_g);
            const double rhoe = GasDensity(EndNodePressure_bar_g, ze);
            ve = CalcVelocityFromFlow(m / rhoe, D, 1);
            z = ze;
            // The AGA transmission factor is used only for the AGA isothermal equation; every
            // other method takes the Darcy factor.
            SetFrictionFactor(true, TheMethodOfCalculationCompressible == AGAIsothermalFlowEquation,
                              PipelineEfficiencyE);
        }
        FlowType = GetFlowRegimeString(ReynoldsNumber);

        // Refreshed here with the friction factor just set. The component's equivalent length is
        // not refreshed in this method: it is the value of the last
        // SetEquivPipeLengthForComponentCvKvSprinklerK.
        SetEquivPipeLengthForFittings_m();
        FittingsLoss_mHd_Fluid = 0;
        ComponentPressureLoss_mHd_Fluid = 0;
        const bool componentAsLength =
            componentUsed && IsEquivalentLengthType(ComponentPressure->PressureType);

        if (TheMethodOfSolution == CompressibleNodeAdjust) {
            // The fittings and a Cv, Kv or sprinkler component act as extra pipe length; the
            // loss of the extended pipe is shared out by length.
            const double m = Q * rho;
            // For example 100 m of pipe, 20 m of fittings and 5 m of component give Lext = 125 m.
            const double Lext = L + (fittingsUsed ? equivPipeLengthForFittings_m : 0) +
                                (componentAsLength ? equivPipeLengthForComponentCvKvSprinklerK : 0);
            // The pump head is added to the start pressure before the pipe's loss is solved.
            const double pumpBar = pumpUsed ? Pump->calcPumpHead_Bar(m, rho) : 0;
            Pin = StartNodePressure_bar_g + pumpBar;
            // Z of the pipe's end enters only as a custom Z.
            const double loss = GasFrictionLoss_Bar(
                {static_cast<double>(TheMethodOfCalculationCompressible),
                 static_cast<double>(ZCompressibilityModel), GasModel_Std_Temp_degrees_k,
                 GasModel_Std_Pressure_Pa_a, PipelineEfficiencyE, Pin, m, Atmosphere_Bar_a, Lext, D,
                 e, FrictionFactor, rho, Pref, T, mu,
                 ZCompressibilityModel == CustomZModel ? z : 0.0});
            // The solved loss in bar becomes head at the reference density rho.
            const double extendedLoss = BarToHead(loss, rho);
            PipeFrictionLoss_mHd_Fluid = extendedLoss;
            EntryFittingsLoss_mHd_Fluid = 0;
            ExitFittingsLoss_mHd_Fluid = 0;
            if (fittingsUsed) {
                // With a 12.5 m loss over Lext = 125 m, 20 m of fittings take 2 m of head.
                FittingsLoss_mHd_Fluid = Share(equivPipeLengthForFittings_m, Lext) * extendedLoss;
                // Split between entry and exit by K and by the velocity head at each end.
                const double Kin = FittingSet.CalculateEntryFittingsKValue();
                const double Kout = FittingSet.CalculateExitFittingsKValue();
                const double K = Kin + Kout;
                const double hs = vs * vs / TwoG;
                const double he = ve * ve / TwoG;
                const double h = hs + he;
                double w1 = 1;
                double w2 = 1;
                // Each end's weight is its K share times its velocity-head share. For Kin 1, Kout
                // 3, hs 1 and he 4: w1 = 0.05 and w2 = 0.6, so the entry takes 0.05 / 0.65, about
                // 7.7 % of the fittings loss. With no K or no velocity head, both weights are 1
                // and the loss splits in half.
                if (K > 0 && h > 0) {
                    w1 = Kin / K * hs / h;
                    w2 = Kout / K * he / h;
                }
                const double w = w1 + w2;
                // Both weights are 0 when, for example, Kin is 0 and he is 0. The loss then also
                // splits in half, with no division by zero.
                EntryFittingsLoss_mHd_Fluid =
                    w == 0 ? FittingsLoss_mHd_Fluid / 2 : w1 / w * FittingsLoss_mHd_Fluid;
                ExitFittingsLoss_mHd_Fluid =
                    w == 0 ? FittingsLoss_mHd_Fluid / 2 : w2 / w * FittingsLoss_mHd_Fluid;
            }
            if (componentUsed) {
                ComponentPressureLoss_mHd_Fluid =
                    componentAsLength
                        ? Share(equivPipeLengthForComponentCvKvSprinklerK, Lext) * extendedLoss
                        : ComponentPressure->calcLoss_mHd_Fluid(Q, rho, D);
            }
            // Computed after the shares because PipeFrictionLoss_mHd_Fluid held the whole extended
            // loss until here. 100 m of the 125 m takes 10 m of the 12.5 m.
            PipeFrictionLoss_mHd_Fluid = Share(L, Lext) * extendedLoss;
            TotalPressureLossWithoutElevationChange_mHd = PipeFrictionLoss_mHd_Fluid +
                                                          FittingsLoss_mHd_Fluid +
                                                          ComponentPressureLoss_mHd_Fluid;
            TotalPressureLossWithoutElevationChange_Bar =
                HeadToBar(TotalPressureLossWithoutElevationChange_mHd, rho);
            // The end pressure before elevation, used to weigh the gas column.
            Pend = Pin - TotalPressureLossWithoutElevationChange_Bar;
            PressureLossDueToElevationChange_Bar =
                ElevationChange_Bar(CompressibleNodeAdjust, Pin, Pend, z);
        } else if (TheMethodOfSolution == CompressibleFlowAdjust) {
            // The fittings are velocity-head losses at the gas state before and after the pipe.
            const double zs = Z(StartNodePressure_bar_g);
            const double m = Q * rho;
            FittingsLoss_mHd_Fluid = 0;
            EntryFittingsLoss_mHd_Fluid = 0;
            ExitFittingsLoss_mHd_Fluid = 0;
            double inBar = 0;
            if (fittingsUsed) {
                EntryFittingsLoss_mHd_Fluid = CalcCompressibleFittingsLoss_mHd_Fluid(
                    m, D, FittingSet.CalculateEntryFittingsKValue(), rho, Pref,
                    ReferenceAtmosphere_bar_a, T, zs, StartNodePressure_bar_g, Atmosphere_Bar_a);
                inBar = HeadToBar(EntryFittingsLoss_mHd_Fluid, rho);
            }
            TotalPressureLossWithoutElevationChange_mHd = EntryFittingsLoss_mHd_Fluid;
            const double pumpBar = pumpUsed ? Pump->calcPumpHead_Bar(m, rho) : 0;
            double compBar = 0;
            if (componentUsed) {
                ComponentPressureLoss_mHd_Fluid = ComponentPressure->calcLoss_mHd_Fluid(Q, rho, D);
                compBar = HeadToBar(ComponentPressureLoss_mHd_Fluid, rho);
                TotalPressureLossWithoutElevationChange_mHd += ComponentPressureLoss_mHd_Fluid;
            }
            // The pipe's inlet pressure: start pressure less the entry fittings loss plus the pump
            // head.
            const double p1 = StartNodePressure_bar_g - inBar + pumpBar;
            const double loss = CalcCompressiblePressureLoss_Bar(
                TheMethodOfCalculationCompressible, ZCompressibilityModel,
                GasModel_Std_Temp_degrees_k, GasModel_Std_Pressure_Pa_a, PipelineEfficiencyE, p1, m,
                Atmosphere_Bar_a, L, D, e, FrictionFactor, rho, Pref, ReferenceAtmosphere_bar_a, T,
                mu, zs);
            PipeFrictionLoss_mHd_Fluid = BarToHead(loss, rho);
            TotalPressureLossWithoutElevationChange_mHd += PipeFrictionLoss_mHd_Fluid;
            if (fittingsUsed) {
                // The pressure after the pipe and the component, where the exit fittings' gas
                // state is taken.
                const double p2 = p1 - (loss + compBar);
                z = Z(p2);
                ExitFittingsLoss_mHd_Fluid = CalcCompressibleFittingsLoss_mHd_Fluid(
                    m, D, FittingSet.CalculateExitFittingsKValue(), rho, Pref,
                    ReferenceAtmosphere_bar_a, T, z, p2, Atmosphere_Bar_a);
            }
            TotalPressureLossWithoutElevationChange_mHd += ExitFittingsLoss_mHd_Fluid;
            FittingsLoss_mHd_Fluid = EntryFittingsLoss_mHd_Fluid + ExitFittingsLoss_mHd_Fluid;
        } else {
            // Darcy-Weisbach for the pipe, K v^2 / 2g for the fittings.
            PipeFrictionLoss_mHd_Fluid =
                CalcPipeFrictionLoss_mHd_Fluid(FrictionFactor, L, D, Velocity_ms);
            TotalPressureLossWithoutElevationChange_mHd = PipeFrictionLoss_mHd_Fluid;
            EntryFittingsLoss_mHd_Fluid = 0;
            ExitFittingsLoss_mHd_Fluid = 0;
            if (fittingsUsed) {
                // K v^2 / 2g: K = 5 at 2 m/s gives 1.02 m. The entry and exit parts are reported,
                // but only the total enters the pipe's total loss.
                FittingsLoss_mHd_Fluid =
                    CalcFittingsLoss_mHd_Fluid(CalcTotalKFittings(), Velocity_ms);
                EntryFittingsLoss_mHd_Fluid = CalcFittingsLoss_mHd_Fluid(
                    FittingSet.CalculateEntryFittingsKValue(), Velocity_ms);
                ExitFittingsLoss_mHd_Fluid = CalcFittingsLoss_mHd_Fluid(
                    FittingSet.CalculateExitFittingsKValue(), Velocity_ms);
                TotalPressureLossWithoutElevationChange_mHd += FittingsLoss_mHd_Fluid;
            }
            if (componentUsed) {
                ComponentPressureLoss_mHd_Fluid = ComponentPressure->calcLoss_mHd_Fluid(Q, rho, D);
                TotalPressureLossWithoutElevationChange_mHd += ComponentPressureLoss_mHd_Fluid;
            }
        }
        PipeFrictionLoss_mHd_Fluid_per100 = 0;
        // The loss per 100 units of the current length unit. 4.08 m over 100 m is 1.24 m per 100
        // ft, since 100 m is 328.08 ft.
        if (L != 0) {
            PipeFrictionLoss_mHd_Fluid_per100 =
                PipeFrictionLoss_mHd_Fluid / ConvertValue(unt_m, CurrentUnitOfLength, L) * 100;
        }
    }

    // Every evaluation ends here.
    FlowControlLoss_Bar = 0;
    // Pump results are set again on every road, so a pump not in use reports 0.
    Pump_mHd_Fluid = 0;
    PumpNPSHr_mHd_Fluid = 0;
    if (pumpUsed) {
        Pump_mHd_Fluid = Pump->calcPumpHead_mHd_Fluid(Q, rho);
        PumpNPSHr_mHd_Fluid = Pump->calcPumpNPSHr_mHd_Fluid(Q, rho);
        // The pump head lowers the loss because it raises the pressure.
        TotalPressureLossWithoutElevationChange_mHd -= Pump_mHd_Fluid;
    }
    // On the gas road, the end pressure is lowered by the elevation loss the field holds at this
    // point, and the elevation loss is taken again with that end. The liquid road passes 0 and z =
    // 1.
    Pend = gasRoad ? Pend - PressureLossDueToElevationChange_Bar : 0;
    PressureLossDueToElevationChange_Bar = ElevationChange_Bar(TheMethodOfSolution, Pin, Pend, z);
    // The head total is converted at the reference density rho before the elevation loss in bar is
    // added.
    TotalPressureLossWithElevationChange_Bar =
        HeadToBar(TotalPressureLossWithoutElevationChange_mHd, rho) +
        PressureLossDueToElevationChange_Bar;
}

// ---- Queries and texts --------------------------------------------------------------------------

std::string TPipe::getNominalDiameterString(TUnit TheDiameterUnits) const {
    // ft and inch give the imperial string; every other unit gives the metric one.
    return TheDiameterUnits == unt_ft || TheDiameterUnits == unt_inch
               ? NominalDiameterImperialString
               : NominalDiameterMetricString;
}

std::string TPipe::getNominalDiameterLabelString(TUnit TheDiameterUnits) const {
    return "Nom: " + getNominalDiameterString(TheDiameterUnits);
}

std::string TPipe::GetPipeNameSizeString(TUnit TheDiameterUnit) const {
    // The text ends with a space.
    return Name + ", " + Material + ", " + getNominalDiameterString(TheDiameterUnit) + " ";
}

std::string TPipe::GetPipeInternalDiameterString(TUnit TheUnit) const {
    // Unlike SizeText, a space separates the number and the symbol.
    return ConvertValueToStringDefaultDecimals(unt_m, TheUnit, InnerDiameter_m) + " " +
           GetUnitSymbol(TheUnit);
}

std::string TPipe::GetPipeNameSizeInternalDiameterString(TUnit TheUnit) const {
    return GetPipeNameSizeString(TheUnit) + ",ID=" + GetPipeInternalDiameterString(TheUnit);
}

std::string TPipe::getFlowType() const {
    // Trims spaces and tabs at both ends; an all-blank flow type gives an empty text.
    const auto first = FlowType.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return FlowType.substr(first, FlowType.find_last_not_of(" \t") - first + 1);
}

double TPipe::InternalVolume_m3_m() const {
    // The cross-section area, which is also the volume per metre: D = 0.1 m gives 0.00785 m3/m.
    return std::numbers::pi * InnerDiameter_m * InnerDiameter_m / 4;
}

double TPipe::SurfaceArea_m2_m() const {
    // The outer surface per metre, pi times the outer diameter.
    return std::numbers::pi * OuterDiameter_m;
}

int TPipe::GetFittingCount() const {
    return FittingSet.FittingCount();
}

int TPipe::GetTotalFittingCount() const {
    return FittingSet.GetFittingCountIncludingQuantities();
}

int TPipe::GetFittingCountIncludingQuantities() const {
    return FittingSet.GetFittingCountIncludingQuantities();
}

void TPipe::SetFlowGuess(double The_Flow_m3s) {
    FlowGuessUncompressed_m3s = The_Flow_m3s;
}

void TPipe::SetVelocityGuess(double The_Velocity_ms) {
    // A velocity guess is stored as a flow guess through the inner diameter.
    FlowGuessUncompressed_m3s = CalcFlowFromVelocity(The_Velocity_ms, InnerDiameter_m, 1);
}

int TPipe::AddFitting(const TFitting& The_Fitting) {
    // The fitting goes in as an EntryFitting; the returned number is the one FittingSet.AddFitting
    // gives.
    return FittingSet.AddFitting(The_Fitting, 1, EntryFitting);
}

void TPipe::RemoveFitting(int The_Fitting_Number) {
    FittingSet.RemoveFitting(The_Fitting_Number);
}

// ---- Checks -------------------------------------------------------------------------------------

void TPipe::CheckPipeSizeIDMatchOD(TUnit CurrentUnitOfDiameter, bool& MatchOk,
                                   std::string& ErrorMessage) const {
    // Both outputs are reset first, so a passing check leaves no earlier message.
    ErrorMessage.clear();
    MatchOk = true;
    const double s = 2 * WallThickness_m + InnerDiameter_m;
    // Passes when ID + 2 walls lies within 5 % of the outer diameter. For OD 114.3 mm the sum must
    // lie between 108.585 and 120.015 mm.
    if (0.95 * OuterDiameter_m <= s && s <= 1.05 * OuterDiameter_m) {
        return;
    }
    MatchOk = false;
    const TUnit u = CurrentUnitOfDiameter;
    // The message starts with a space and gives the three sizes in the current diameter unit.
    ErrorMessage = " " + Translate("Inconsistent data") + ": " + Translate("Outer Diameter") +
                   " (" + SizeText(unt_m, u, OuterDiameter_m) + "), " +
                   Translate("Inner Diameter") + " (" + SizeText(unt_m, u, InnerDiameter_m) +
                   "), " + Translate("Wall Thickness") + " (" +
                   SizeText(unt_m, u, WallThickness_m) + ")";
}

void TPipe::CheckFittingSizeMatch(TUnit CurrentUnitOfDiameter, const TFitting& TheFitting,
                                  bool& MatchOk, std::string& ErrorMessage) const {
    ErrorMessage.clear();
    MatchOk = true;
    // 64-bit values, so that 1000 times a large size cannot overflow.
    const std::int64_t size = TheFitting.MetricSize;
    const std::int64_t nominal = NominalDiameterMetric;
    // 0.925 x nominal <= size <= nominal, in whole numbers so that no rounding moves the edge.
    if (size <= 0 || size == nominal || (925 * nominal <= 1000 * size && size <= nominal)) {
        return;
    }
    MatchOk = false;
    const TUnit u = CurrentUnitOfDiameter;
    ErrorMessage = " " + Translate("Inconsistent data") + ": " + Translate("Nominal Fitting Size") +
                   " (" + SizeText(unt_mm, u, TheFitting.MetricSize) + "), " +
                   Translate("Nominal Pipe Size") + " (" +
                   SizeText(unt_mm, u, NominalDiameterMetric) + ")";
}

// ---- Pipe block ---------------------------------------------------------------------------------

void TPipe::Save(std::ostream& s, const std::string& FileVersion) const {
    // The field order is the block format and Load reads it in the same order. The fitting set's
    // own block sits in the middle. The last results are saved too, but the pointers and the memos
    // are not.
    StreamWriteString(s, Name);
    StreamWriteDouble(s, Length_m);
    StreamWriteDouble(s, InnerDiameter_m);
    StreamWriteDouble(s, InnerRoughness_m);
    StreamWriteString(s, Material);
    StreamWriteInteger(s, NominalDiameterMetric);
    StreamWriteString(s, NominalDiameterMetricString);
    StreamWriteString(s, NominalDiameterImperialString);
    StreamWriteString(s, SpecificationReference);
    StreamWriteString(s, ScheduleClass);
    StreamWriteDouble(s, OuterDiameter_m);
    StreamWriteDouble(s, WallThickness_m);
    StreamWriteDouble(s, WeightPerMetre_kg);
    StreamWriteInteger(s, FluidZoneIndex);
    StreamWriteString(s, PipeDataFilename);
    StreamWriteDouble(s, CompressedFlowFactor);
    StreamWriteDouble(s, FlowUncompressed_m3s);
    StreamWriteBoolean(s, FittingsUseInCalc);
    FittingSet.Save(s, FileVersion);
    StreamWriteDouble(s, FittingsPositionPercentageAlongPipe);
    StreamWriteInteger(s, EntryFittingsx);
    StreamWriteInteger(s, EntryFittingsy);
    StreamWriteInteger(s, ComponentPressureCount);
    StreamWriteBoolean(s, ComponentPressureUseInCalc);
    StreamWriteDouble(s, ComponentPressurePositionPercentageAlongPipe);
    StreamWriteInteger(s, ComponentPressurex);
    StreamWriteInteger(s, ComponentPressurey);
    StreamWriteInteger(s, FlowControlCount);
    StreamWriteBoolean(s, FlowControlUseInCalc);
    StreamWriteBoolean(s, PreventBackflow);
    StreamWriteDouble(s, FlowControlPositionPercentageAlongPipe);
    StreamWriteInteger(s, FlowControlx);
    StreamWriteInteger(s, FlowControly);
    StreamWriteInteger(s, PumpCount);
    StreamWriteBoolean(s, PumpUseInCalc);
    StreamWriteDouble(s, PumpDistanceFromStartOfPipe_m);
    StreamWriteDouble(s, PumpPositionPercentageAlongPipe);
    StreamWriteDouble(s, PumpElevation_m);
    StreamWriteDouble(s, Velocity_ms);
    StreamWriteDouble(s, ReynoldsNumber);
    StreamWriteString(s, FlowType);
    StreamWriteDouble(s, PipeFrictionLoss_mHd_Fluid);
    StreamWriteDouble(s, FittingsLoss_mHd_Fluid);
}

void TPipe::Load(std::istream& s, const std::string& FileVersion) {
    // Read aside; the pipe changes only when the whole block was read.
    TPipe r;
    // Receives the two pump position fields, which the block carries but the pipe does not take
    // back.
    double discarded = 0;
    StreamReadString(s, r.Name);
    StreamReadDouble(s, r.Length_m);
    StreamReadDouble(s, r.InnerDiameter_m);
    StreamReadDouble(s, r.InnerRoughness_m);
    StreamReadString(s, r.Material);
    StreamReadInteger(s, r.NominalDiameterMetric);
    StreamReadString(s, r.NominalDiameterMetricString);
    StreamReadString(s, r.NominalDiameterImperialString);
    StreamReadString(s, r.SpecificationReference);
    StreamReadString(s, r.ScheduleClass);
    StreamReadDouble(s, r.OuterDiameter_m);
    StreamReadDouble(s, r.WallThickness_m);
    StreamReadDouble(s, r.WeightPerMetre_kg);
    StreamReadInteger(s, r.FluidZoneIndex);
    StreamReadString(s, r.PipeDataFilename);
    StreamReadDouble(s, r.CompressedFlowFactor);
    StreamReadDouble(s, r.FlowUncompressed_m3s);
    StreamReadBoolean(s, r.FittingsUseInCalc);
    r.FittingSet.Load(s, FileVersion);
    StreamReadDouble(s, r.FittingsPositionPercentageAlongPipe);
    StreamReadInteger(s, r.EntryFittingsx);
    StreamReadInteger(s, r.EntryFittingsy);
    StreamReadInteger(s, r.ComponentPressureCount);
    StreamReadBoolean(s, r.ComponentPressureUseInCalc);
    StreamReadDouble(s, r.ComponentPressurePositionPercentageAlongPipe);
    StreamReadInteger(s, r.ComponentPressurex);
    StreamReadInteger(s, r.ComponentPressurey);
    StreamReadInteger(s, r.FlowControlCount);
    StreamReadBoolean(s, r.FlowControlUseInCalc);
    StreamReadBoolean(s, r.PreventBackflow);
    StreamReadDouble(s, r.FlowControlPositionPercentageAlongPipe);
    StreamReadInteger(s, r.FlowControlx);
    StreamReadInteger(s, r.FlowControly);
    StreamReadInteger(s, r.PumpCount);
    StreamReadBoolean(s, r.PumpUseInCalc);
    StreamReadDouble(s, discarded); // PumpDistanceFromStartOfPipe_m
    StreamReadDouble(s, discarded); // PumpPositionPercentageAlongPipe
    StreamReadDouble(s, r.PumpElevation_m);
    StreamReadDouble(s, r.Velocity_ms);
    StreamReadDouble(s, r.ReynoldsNumber);
    StreamReadString(s, r.FlowType);
    StreamReadDouble(s, r.PipeFrictionLoss_mHd_Fluid);
    StreamReadDouble(s, r.FittingsLoss_mHd_Fluid);

    // Every read has succeeded, so the values are now moved into the pipe; fields the block does
    // not carry keep their values.
    Name = std::move(r.Name);
    Length_m = r.Length_m;
    InnerDiameter_m = r.InnerDiameter_m;
    InnerRoughness_m = r.InnerRoughness_m;
    Material = std::move(r.Material);
    NominalDiameterMetric = r.NominalDiameterMetric;
    NominalDiameterMetricString = std::move(r.NominalDiameterMetricString);
    NominalDiameterImperialString = std::move(r.NominalDiameterImperialString);
    SpecificationReference = std::move(r.SpecificationReference);
    ScheduleClass = std::move(r.ScheduleClass);
    OuterDiameter_m = r.OuterDiameter_m;
    WallThickness_m = r.WallThickness_m;
    WeightPerMetre_kg = r.WeightPerMetre_kg;
    FluidZoneIndex = r.FluidZoneIndex;
    PipeDataFilename = std::move(r.PipeDataFilename);
    CompressedFlowFactor = r.CompressedFlowFactor;
    FlowUncompressed_m3s = r.FlowUncompressed_m3s;
    FittingsUseInCalc = r.FittingsUseInCalc;
    FittingSet.CopyFittingSet(r.FittingSet);
    FittingsPositionPercentageAlongPipe = r.FittingsPositionPercentageAlongPipe;
    EntryFittingsx = r.EntryFittingsx;
    EntryFittingsy = r.EntryFittingsy;
    ComponentPressureCount = r.ComponentPressureCount;
    ComponentPressureUseInCalc = r.ComponentPressureUseInCalc;
    ComponentPressurePositionPercentageAlongPipe = r.ComponentPressurePositionPercentageAlongPipe;
    ComponentPressurex = r.ComponentPressurex;
    ComponentPressurey = r.ComponentPressurey;
    FlowControlCount = r.FlowControlCount;
    FlowControlUseInCalc = r.FlowControlUseInCalc;
    PreventBackflow = r.PreventBackflow;
    FlowControlPositionPercentageAlongPipe = r.FlowControlPositionPercentageAlongPipe;
    FlowControlx = r.FlowControlx;
    FlowControly = r.FlowControly;
    PumpCount = r.PumpCount;
    PumpUseInCalc = r.PumpUseInCalc;
    // Whatever the file holds, the pump's distance and position along the pipe start at 0.
    PumpDistanceFromStartOfPipe_m = 0;
    PumpPositionPercentageAlongPipe = 0;
    PumpElevation_m = r.PumpElevation_m;
    Velocity_ms = r.Velocity_ms;
    ReynoldsNumber = r.ReynoldsNumber;
    FlowType = std::move(r.FlowType);
    PipeFrictionLoss_mHd_Fluid = r.PipeFrictionLoss_mHd_Fluid;
    FittingsLoss_mHd_Fluid = r.FittingsLoss_mHd_Fluid;
}

// ---- Diameter lines -----------------------------------------------------------------------------

void TPipe::SaveDiameterDataToText(qmk::platform::AnsiTextWriter& F) const {
    // Every text field is checked before anything is written, so a refused text raises EPipeClass
    // and writes no partial line.
    const std::pair<const std::string*, const char*> texts[] = {
        {&Material, "material"},
        {&ScheduleClass, "schedule"},
        {&NominalDiameterMetricString, "metric size"},
        {&NominalDiameterImperialString, "imperial size"}};
    for (const auto& [text, name] : texts) {
        if (const TStoredTextCheck check = CheckDatabaseFieldText(*text); check.Refused()) {
            throw EPipeClass(StoredTextRefusal(
                std::string("TPipe.SaveDiameterDataToText Failed: The ") + name, check));
        }
    }
    // Nine fields: lengths in inches and weight in lb/ft. The inner diameter is not written; the
    // reader derives it from the outer diameter and the wall.
    const std::string fields[] = {
        Material,
        ScheduleClass,
        FormatDiameterReal(ConvertValue(unt_m, unt_inch, InnerRoughness_m)),
        IntegerText(NominalDiameterMetric),
        NominalDiameterMetricString,
        NominalDiameterImperialString,
        FormatDiameterReal(ConvertValue(unt_m, unt_inch, WallThickness_m)),
        FormatDiameterReal(ConvertValue(unt_m, unt_inch, OuterDiameter_m)),
        FormatDiameterReal(ConvertValue(unt_kgs_per_m, unt_lbs_per_ft, WeightPerMetre_kg)),
    };
    // The fields are joined with a separator between each pair and none at the ends.
    std::string line = fields[0];
    for (std::size_t i = 1; i < std::size(fields); ++i) {
        line += Separator;
        line += fields[i];
    }
    F.WriteLine(line);
}

void TPipe::LoadDiameterDataFromText(qmk::platform::AnsiTextReader& F, const std::string& ThePath,
                                     const std::string& TheVersion, bool& Success) {
    Success = false;
    const std::string line = F.ReadLine();
    std::string_view rest = line;
    std::string_view material, schedule, roughness, nominal, metricText, imperialText, wall, outer;
    // A lexical comparison: "1.04" gives false, and such lines have eight fields, with no metric
    // size text.
    const bool hasMetricText = TheVersion >= "1.05";
    std::int32_t nominalSize = 0;
    double roughness_in = 0, wall_in = 0, outer_in = 0, weight_lb_ft = 0;
    // The weight is whatever follows the eighth separator, or the seventh for an older line, so it
    // needs no separator after it.
    const bool read =
        NextField(rest, material) && NextField(rest, schedule) && NextField(rest, roughness) &&
        NextField(rest, nominal) && (!hasMetricText || NextField(rest, metricText)) &&
        NextField(rest, imperialText) && NextField(rest, wall) && NextField(rest, outer) &&
        ParseDiameterReal(roughness, roughness_in) && ParseDiameterInteger(nominal, nominalSize) &&
        ParseDiameterReal(wall, wall_in) && ParseDiameterReal(outer, outer_in) &&
        ParseDiameterReal(rest, weight_lb_ft);
    // A text the writer would refuse (a NUL, bytes that are no text) is no diameter line either.
    bool texts = read;
    // For an older line the metric text is never read, so it is checked as an empty view.
    for (const std::string_view text : {material, schedule, metricText, imperialText}) {
        texts = texts && !CheckDatabaseFieldText(text).Refused();
    }
    // A line that cannot be read clears the whole pipe, name and results included, and leaves
    // Success false.
    if (!texts) {
        Clear();
        return;
    }
    // The conversions come first, so a conversion that raises leaves no field half set before
    // Clear.
    try {
        const double roughness_m = ConvertValue(unt_inch, unt_m, roughness_in);
        const double wall_m = ConvertValue(unt_inch, unt_m, wall_in);
        const double outer_m = ConvertValue(unt_inch, unt_m, outer_in);
        const double weight_kg_m = ConvertValue(unt_lbs_per_ft, unt_kgs_per_m, weight_lb_ft);
        Material = material;
        ScheduleClass = schedule;
        InnerRoughness_m = roughness_m;
        NominalDiameterMetric = nominalSize;
        // An older line gets its metric text from the nominal size: 50 gives "50 mm".
        NominalDiameterMetricString =
            hasMetricText ? std::string(metricText) : IntegerText(nominalSize) + " mm";
        NominalDiameterImperialString = imperialText;
        WallThickness_m = wall_m;
        OuterDiameter_m = outer_m;
        WeightPerMetre_kg = weight_kg_m;
        // OD 4.5 in with a 0.237 in wall gives an inner diameter of 4.026 in.
        InnerDiameter_m = OuterDiameter_m - 2 * WallThickness_m;
        PipeDataFilename = ThePath;
        Success = true;
    } catch (const std::exception&) {
        // Any std::exception from the conversions or assignments clears the pipe, and Success
        // stays false.
        Clear();
    }
}
