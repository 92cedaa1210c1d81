// The checks of TCalculation before a solve (elevation rise, compressibility factor, fitting
// and nominal sizes) and the judgement of its results afterwards.
#include "calculation/qmkClassCalculation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "foundation/qmkGlobals.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUnitLists.h"
#include "model/qmkCalculations.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "platform/qmkLocale.h"
#include "platform/qmkUnicode.h"

namespace {

constexpr const char* CR = "\r";
constexpr const char* CRCR = "\r\r";

// The speed of sound in water at 20 degC, m/s: the limit for every liquid.
constexpr double LiquidVelocityLimit_ms = 1482.0;

// A translated sentence followed by its full stop.
std::string Sentence(const char* text) {
    return Translate(text) + ".";
}

// The capital of a letter of the Latin, Greek and Cyrillic alphabets that has a one-to-one
// capital; everything else stays.
char32_t UpperCodePoint(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F)) {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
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

void AddLine(TCalculationLog* Log, bool AddToLog, std::string Line) {
    if (AddToLog && Log != nullptr) {
        Log->push_back(std::move(Line));
    }
}

// The PressureLossUnit of the find-pressure-drop calculation, whose symbol the end-pressure
// message names; this calculation's own while that slot is empty.
TUnit FindPressureLossUnit(const TCalculation& c) {
    const TCalculation* reference = Calculations[CalculationFindPressure];
    return reference != nullptr ? reference->PressureLossUnit : c.PressureLossUnit;
}

std::string SpecificHeatMessage() {
    return Sentence("The Specific Heat Ratio (SHR) of the fluid is set to zero (it has not been "
                    "defined)") +
           CRCR +
           Sentence("The software cannot calculate the sonic flow velocity of the fluid without "
                    "its Specific Heat Ratio") +
           CRCR +
           Sentence("The software cannot therefore check the calculated results against sonic "
                    "flow conditions") +
           CRCR +
           Sentence("If the calculated velocity is high, the user should check that the sonic "
                    "flow velocity has not been exceeded");
}

std::string EndPressureMessage(const TCalculation& c) {
    return Sentence("The specified flow rate will generate more pressure loss than there is "
                    "available pressure") +
           CRCR +
           Sentence("The calculated pressure at the end of the pipe would need to be less than "
                    "absolute zero") +
           CRCR + Translate("Pressures less than 0.0") + " " +
           GetUnitSymbol(FindPressureLossUnit(c)) + " " + Sentence("are not physically possible") +
           CRCR + Sentence("Either decrease the flow rate or increase the pipe diameter");
}

// The text of a value; one that is not finite, which the number formatting refuses, as "NAN",
// "INF" or "-INF", so that a damaged fluid or result still gets its message.
template <typename Format> std::string ValueText(double Value, Format&& format) {
    if (std::isnan(Value)) {
        return "NAN";
    }
    if (std::isinf(Value)) {
        return Value > 0 ? "INF" : "-INF";
    }
    return format();
}

std::string SonicMessage(const TCalculation& c, double SonicVelocity_ms, const char* KindSentence) {
    const std::string symbol = GetUnitSymbol(c.VelocityUnit);
    return Translate("The Exit Velocity of") + " " +
           ValueText(c.ExitVelocity_ms,
                     [&] { return c.GetGasExitVelocityValue(CalculationModeResults, true); }) +
           (std::isfinite(c.ExitVelocity_ms) ? "" : " " + symbol) + " " +
           Translate("exceeds the calculated sonic velocity of") + " " +
           ValueText(SonicVelocity_ms,
                     [&] {
                         return ConvertValueToString(
                             unt_m_Sec, c.VelocityUnit,
                             GetDecimals(CalculationModeEdit, DecimalsVelocity), SonicVelocity_ms);
                     }) +
           " " + symbol + " " + Translate("based on the defined fluid Specific Heat Ratio of") +
           " " +
           ValueText(c.Fluid.specificHeatRatio,
                     [&] { return c.GetSpecificHeatRatioString(CalculationModeResults); }) +
           "." + CRCR + Sentence(KindSentence);
}

std::string LiquidVelocityMessage() {
    return Sentence("The liquid velocity is very high") + CRCR +
           Translate("The speed of sound in water at 20°C is") + " " + "1482" + "m/s" + "." + CRCR +
           "Quenmark" + " " + Sentence("does not calculate the exact speed of sound for liquids") +
           CRCR +
           Sentence("Please check the given results do not exceed speed of sound for your liquid");
}

// One value of a calculation that a physical limit bounds, with the field that names it and the
// unit of that field, which the value and its bounds are shown in.
struct TLimitedValue {
    TPhysicalLimit Limit;
    const char* Field;
    double Value;
    TLimitUnit Shown;
};

// The gas's pressure at the start of the pipe, which the gas equations bound.
TLimitedValue GasPressureValue(const TCalculation& c) {
    return {LimitGasPressure_bar_g,
            "The gas pressure",
            c.Pressure_bar_g,
            {c.PressureUnit, c.AtmosphericPressure_bar_a, c.Fluid.density_kgs_m3}};
}

// Which values LimitedValues gives: those of CheckPhysicalLimits, and those the solve takes.
enum TLimitedScope : std::uint8_t {
    ScopeFluidState,
    ScopeInputs,
    ScopeAllShown,
    ScopeSolved, // the inputs without the flowing temperature, a length or diameter of 0 among them
};

TLimitedScope ScopeOf(TCalculation::TPhysicalLimitsChecked Checked) {
    switch (Checked) {
    case TCalculation::PhysicalLimitsOfTheFluidState:
        return ScopeFluidState;
    case TCalculation::PhysicalLimitsOfAllShown:
        return ScopeAllShown;
    case TCalculation::PhysicalLimitsOfTheInputs:
        break;
    }
    return ScopeInputs;
}

// The values of the calculation that a physical limit bounds, as far as they matter to it, in
// the order of the panel. The flowing temperature is no input of the solve, which takes the
// fluid's: it gives the flows at the start of the pipe that the panel shows.
std::vector<TLimitedValue> LimitedValues(const TCalculation& c, TLimitedScope Scope) {
    const bool gas = c.Fluid.GetFluidType() == FluidTypeGas;
    const double atmosphere = c.AtmosphericPressure_bar_a;
    const double density = c.Fluid.density_kgs_m3;
    std::vector<TLimitedValue> values;
    if (Scope != ScopeFluidState) {
        // A length or diameter of 0 is one not entered yet, which the panel asks for; the
        // solve refuses it.
        const auto entered = [Scope](double Value) { return Scope == ScopeSolved || Value != 0; };
        const bool unknown = Scope == ScopeAllShown;
        values.push_back({LimitInternalRoughness_m,
                          "The internal roughness of the pipe",
                          c.Pipe.InnerRoughness_m,
                          {c.InternalRoughnessUnit}});
        if ((unknown || c.CalculationName != CalculationFindDiameter) &&
            entered(c.Pipe.InnerDiameter_m)) {
            values.push_back({LimitInternalDiameter_m,
                              "The internal diameter of the pipe",
                              c.Pipe.InnerDiameter_m,
                              {c.InternalDiameterUnit}});
        }
        if ((unknown || c.CalculationName != CalculationFindLength) && entered(c.Pipe.Length_m)) {
            values.push_back(
                {LimitLength_m, "The length of the pipe", c.Pipe.Length_m, {c.LengthUnit}});
        }
        values.push_back({LimitElevationChange_m,
                          "The elevation change",
                          c.ElevationChange_m,
                          {c.ElevationChangeUnit}});
    }
    values.push_back({LimitAtmosphericPressure_bar_a,
                      "The atmospheric pressure",
                      atmosphere,
                      {c.AtmosphericPressureUnit, atmosphere}});
    if (Scope == ScopeInputs || Scope == ScopeAllShown) {
        values.push_back(
            {LimitTemperature_K, "The flowing temperature", c.Temperature_k, {c.TemperatureUnit}});
    }
    values.insert(values.end(),
                  {
                      {LimitAbsolutePressure_bar_a,
                       "The pressure at the start of the pipe",
                       c.Pressure_bar_g + atmosphere,
                       {c.PressureUnit, atmosphere, density}},
                      {LimitTemperature_K,
                       "The temperature of the fluid",
                       c.Fluid.degrees_K,
                       {c.TemperatureUnit}},
                      // A fluid's state is referred to the standard atmosphere.
                      {LimitAbsolutePressure_bar_a,
                       "The pressure of the fluid",
                       c.Fluid.pressure_bar_g + StandardAtmosphere_bar_a,
                       {c.PressureUnit, StandardAtmosphere_bar_a, density}},
                      {LimitDensity_kgs_m3, "The density of the fluid", density, {c.DensityUnit}},
                      {LimitViscosity_cP,
                       "The viscosity of the fluid",
                       c.Fluid.centipoise,
                       {.Unit = std::nullopt,
                        .Density_kgs_m3 = density,
                        .Centistokes = c.ViscosityUnit == unt_CENTISTOKES}},
                  });
    if (gas && c.GasMethodOfCalculation >= AGAIsothermalFlowEquation) {
        values.push_back({LimitPipelineEfficiency,
                          c.GasMethodOfCalculation == AGAIsothermalFlowEquation
                              ? "The drag factor"
                              : "The pipeline efficiency",
                          c.PipelineEfficiency,
                          {}});
    }
    if (gas && c.ZCompressibilityModel == CustomZModel) {
        values.push_back({LimitZCompressibilityFactor,
                          "The Z compressibility factor",
                          c.ZCompressibilityFactor,
                          {}});
    }
    if (gas) {
        values.push_back(GasPressureValue(c));
    }
    return values;
}

// The sentence of a value outside its limit, naming the value, with its full stop.
std::string LimitLine(const TLimitedValue& Value) {
    return PhysicalLimitSentence(Value.Limit, Translate(Value.Field), Value.Value, Value.Shown) +
           ".";
}

// The message of the input checks for their lines, one per line.
std::string CannotBeMadeMessage(const std::string& Lines) {
    return Sentence("The calculation cannot be made with these values") + CRCR + Lines + CRCR +
           Sentence("Please verify the input values");
}

} // namespace

// ---- Before a solve --------------------------------------------------------------------------

void TCalculation::CheckPressureLossIsSufficientForElevationRise(bool& PressureLossIsSufficient,
                                                                 std::string& MsgString) const {
    PressureLossIsSufficient = true;
    MsgString.clear();
    if (CalculationName == CalculationFindPressure || ElevationChangeType != ElevationRise) {
        return;
    }
    const bool gas = Fluid.GetFluidType() == FluidTypeGas;
    // The Z of the gas column as the evaluation weighs it: Z of the model at the end pressure
    // (the user's value only under the custom model).
    const double end_bar_g = Pressure_bar_g - PressureLoss_bar_a;
    const double z = CalcZCompressibilityFactor(
        ZCompressibilityModel, end_bar_g, Fluid.degrees_K, Fluid.density_kgs_m3,
        Fluid.pressure_bar_g, StandardAtmosphere_bar_a, Fluid.degrees_K, ZCompressibilityFactor);
    const double elevationLoss_bar = CalcPressureLossDueToElevationChange_Bar(
        gas ? CompressibleNodeAdjust : LinearTheoryThenNewton, 0.0, ElevationChange_m,
        Pressure_bar_g, end_bar_g, AtmosphericPressure_bar_a, Fluid.density_kgs_m3,
        Fluid.pressure_bar_g, StandardAtmosphere_bar_a, Fluid.degrees_K, z);
    const bool sufficient = !(elevationLoss_bar > PressureLoss_bar_a ||
                              std::fabs(elevationLoss_bar - PressureLoss_bar_a) <= 1e-10);
    if (sufficient) {
        return;
    }
    PressureLossIsSufficient = false;
    const std::string symbol = GetUnitSymbolWithoutSuffix(PressureLossUnit);
    const double elevationLoss =
        ConvertPressure(unt_Bar_A, PressureLossUnit, elevationLoss_bar, 0, Fluid.density_kgs_m3);
    MsgString = Translate("The specified pressure loss of") + " " +
                GetPressureLossValue(CalculationModeEdit, false) + " " + symbol + " " +
                Sentence("is too low") + CRCR +
                Translate("The pressure loss due to elevation rise is") + " " +
                RemoveTrailingZeros(FormatFixedDecimals(
                    GetDecimals(CalculationModeEdit, DecimalsPressureLoss), elevationLoss)) +
                " " + symbol + "." + CRCR +
                Sentence("Increase the pressure loss allowed or reduce the rise in elevation");
}

void TCalculation::CheckPhysicalLimits(bool& IsValid, std::string& MsgString,
                                       TPhysicalLimitsChecked Checked) const {
    IsValid = true;
    MsgString.clear();
    std::string lines;
    for (const TLimitedValue& value : LimitedValues(*this, ScopeOf(Checked))) {
        if (!IsWithinPhysicalLimit(value.Limit, value.Value)) {
            lines += (lines.empty() ? "" : CR) + LimitLine(value);
        }
    }
    if (!lines.empty()) {
        IsValid = false;
        MsgString = CannotBeMadeMessage(lines);
    }
}

void TCalculation::CheckInputsCanBeSolved(bool& IsValid, std::string& MsgString) const {
    IsValid = true;
    MsgString.clear();
    std::string lines;
    const auto fault = [&](std::string line) {
        if (!lines.empty()) {
            lines += CR;
        }
        lines += line;
    };
    const auto finite = [&](const char* quantity, double value) {
        if (!std::isfinite(value)) {
            fault(Translate("Invalid") + " " + Translate(quantity) + ".");
            return false;
        }
        return true;
    };
    if (CalculationName != CalculationFindFlow && finite("Flow", UncompressedFlow_m3s) &&
        UncompressedFlow_m3s < 0) {
        fault(Sentence("The flow must not be negative"));
    }
    if (CalculationName != CalculationFindPressure) {
        finite("Pressure Loss", PressureLoss_bar_a);
    }
    // A value that no line can have, as a file or a fluid database may still hold one (the
    // windows refuse them at entry): named with its limit in the unit of its field. The unknown
    // of the kind is the solve's to set. The custom Z and the gas pressure have checks of their
    // own, which say where to change them.
    bool efficiencyLimited = false;
    bool zLimited = false;
    for (const TLimitedValue& value : LimitedValues(*this, ScopeSolved)) {
        efficiencyLimited = efficiencyLimited || value.Limit == LimitPipelineEfficiency;
        zLimited = zLimited || value.Limit == LimitZCompressibilityFactor;
        if (value.Limit != LimitZCompressibilityFactor && value.Limit != LimitGasPressure_bar_g &&
            !IsWithinPhysicalLimit(value.Limit, value.Value)) {
            fault(LimitLine(value));
        }
    }
    // The efficiency and Z of a line that does not use them need only be numbers.
    if (!efficiencyLimited) {
        finite("Pipeline Efficiency", PipelineEfficiency);
    }
    if (!zLimited) {
        finite("Z Compressibility Factor", ZCompressibilityFactor);
    }
    const TFittingSet& set = Pipe.FittingSet;
    for (int id = 1; id <= set.FittingCount(); ++id) {
        const TFitting& fitting = set.GetFitting(id);
        if (!(fitting.KValue >= 0) || !std::isfinite(fitting.KValue)) {
            fault(Translate("The K value of a fitting must not be negative") + ": " +
                  fitting.Description + ".");
        }
        if (set.GetQuantity(id) < 0) {
            fault(Translate("The quantity of a fitting must not be negative") + ": " +
                  fitting.Description + ".");
        }
    }
    if (lines.empty()) {
        return;
    }
    IsValid = false;
    MsgString = CannotBeMadeMessage(lines);
}

void TCalculation::CheckZCompressibilityFactorIsValid(bool& IsValid, std::string& MsgString) const {
    IsValid = true;
    MsgString.clear();
    if (Fluid.GetFluidType() != FluidTypeGas || ZCompressibilityModel != CustomZModel ||
        IsWithinPhysicalLimit(LimitZCompressibilityFactor, ZCompressibilityFactor)) {
        return;
    }
    IsValid = false;
    MsgString = Translate("Cannot calculate with a Z Compressibility Factor of") + " " +
                ValueText(ZCompressibilityFactor,
                          [this] { return GetZCompressibilityFactorString(CalculationModeEdit); }) +
                "." + CRCR +
                PhysicalLimitSentence(LimitZCompressibilityFactor,
                                      Translate("The Z compressibility factor"), std::nullopt) +
                "." + CRCR +
                Sentence("Please enter a valid Z Compressibility Factor in the gas calculation "
                         "options");
}

void TCalculation::CheckFittingSizesConsistent(bool& NetworkOk, std::string ErrorMessage,
                                               TCalculationLog* FailureLog, bool AddToLog,
                                               int& Qty) const {
    Qty = 0;
    NetworkOk = true;
    const TFittingSet& set = Pipe.FittingSet;
    if (set.countBespokeNominalSizeZeroFittings() != 0) {
        return;
    }
    bool ok = true;
    for (int id = 1; id <= set.FittingCount(); ++id) {
        const TFitting& fitting = set.GetFitting(id);
        bool matchOk = true;
        Pipe.CheckFittingSizeMatch(InternalDiameterUnit, fitting, matchOk, ErrorMessage);
        if (matchOk) {
            continue;
        }
        ++Qty;
        ok = false;
        std::string line = "x" + std::to_string(set.GetQuantity(id)) + " " + fitting.Description;
        if (set.GetFittingFileType(id) == FittingFileUser) {
            line += " (" + UpperCase(Translate("User")) + ")";
        }
        line += ": " + fitting.ImperialDiameter + " (" + fitting.MetricDiameter + ") " + "k = " +
                FormatFixedDecimals(GetDecimals(CalculationModeResults, DecimalsKValue),
                                    fitting.KValue);
        AddLine(FailureLog, AddToLog, std::move(line));
    }
    NetworkOk = ok;
}

void TCalculation::CheckFittingSizesConsistentAndUpdates(bool& NetworkOk, std::string ErrorMessage,
                                                         TCalculationLog* FailureLog,
                                                         TCalculationLog* SuccessLog, bool AddToLog,
                                                         const TFittingSet& PreviousFittingSet,
                                                         int& QtySuccess, int& QtyFail) const {
    QtySuccess = 0;
    QtyFail = 0;
    const TFittingSet& set = Pipe.FittingSet;
    if (set.countBespokeNominalSizeZeroFittings() == 0) {
        for (int id = 1; id <= set.FittingCount() && id <= PreviousFittingSet.FittingCount();
             ++id) {
            const TFitting& current = set.GetFitting(id);
            const TFitting& previous = PreviousFittingSet.GetFitting(id);
            if (current.MetricSize == previous.MetricSize) {
                continue;
            }
            bool matchOk = true;
            Pipe.CheckFittingSizeMatch(InternalDiameterUnit, current, matchOk, ErrorMessage);
            if (!matchOk) {
                continue;
            }
            ++QtySuccess;
            AddLine(SuccessLog, AddToLog,
                    current.Description + ":" + CR + Translate("From") + " " +
                        previous.ImperialDiameter + " (" + previous.MetricDiameter + ") " +
                        Translate("to") + " " + current.ImperialDiameter + " (" +
                        current.MetricDiameter + ")" + CR);
        }
    }
    CheckFittingSizesConsistent(NetworkOk, ErrorMessage, FailureLog, AddToLog, QtyFail);
}

void TCalculation::UpdateFittingsToMatchPipeSizes(const TPipeNominalSizeSet& /*PipeNominalSizeSet*/,
                                                  const TFittingSet& FromFittingSet,
                                                  std::string ErrorMessage) {
    TFittingSet& set = Pipe.FittingSet;
    if (set.countBespokeNominalSizeZeroFittings() != 0) {
        return;
    }
    const int count = set.FittingCount();
    for (int id = 1; id <= count; ++id) {
        TFitting& fitting = set.GetFitting(id);
        bool matchOk = true;
        Pipe.CheckFittingSizeMatch(InternalDiameterUnit, fitting, matchOk, ErrorMessage);
        if (!matchOk) {
            // In place: quantity, position and file type of the entry stay.
            bool found = false;
            FromFittingSet.GetFittingSameTypeNewSize(FittingFileOrvenda, Pipe.NominalDiameterMetric,
                                                     fitting, found);
        }
    }
}

void TCalculation::ValidateNominalSizeForInternalDiameter(
    const TPipeNominalSizeSet& PipeNominalSizeSet, double NominalSizeMetric,
    double InternalDiameter_m, const TPipe& ThePipe, TUnit NominalSizeUnit, bool& IsValid,
    std::string& MsgString, std::int32_t& NDM, std::string& NDMS, std::string& NDIS) const {
    bool updated = false;
    PipeNominalSizeSet.CalcNominalMetricSize(InternalDiameter_m, ThePipe.Material,
                                             ThePipe.ScheduleClass, NDM, NDMS, NDIS, updated);
    if (NominalSizeMetric == NDM) {
        return;
    }
    IsValid = false;
    MsgString = Sentence("Nominal size does not equate with internal diameter") + CRCR +
                Translate("Valid nominal size") + ":" + " " +
                (IsMetricUnit(NominalSizeUnit) ? NDMS : NDIS);
}

// ---- After a solve ---------------------------------------------------------------------------

void TCalculation::ValidateResults(std::string& MessageText,
                                   std::string& MoreDetailsDescriptionText,
                                   std::string& MoreDetailsTitleText, TMsgDlgType& MessageType,
                                   double SonicVelocity_ms) const {
    MessageText.clear();
    MoreDetailsDescriptionText.clear();
    MoreDetailsTitleText.clear();
    MessageType = mtInformation;

    if (Fluid.GetFluidType() != FluidTypeGas) {
        if (Pipe.Velocity_ms > LiquidVelocityLimit_ms) {
            MessageText = LiquidVelocityMessage();
        }
        return;
    }

    // A ratio that is not a number counts as above 0; an end pressure that is not a number as
    // too low.
    const bool hasSpecificHeatRatio = !(Fluid.specificHeatRatio <= 0);
    const double end_bar_g = Pressure_bar_g - Pipe.TotalPressureLossWithElevationChange_Bar;

    if (CalculationName == CalculationFindPressure) {
        // An end pressure below absolute zero is no result, whatever else may be said.
        if (!(end_bar_g > -0.99 * AtmosphericPressure_bar_a)) {
            MessageType = mtConfirmation;
            MessageText = EndPressureMessage(*this);
        } else if (!hasSpecificHeatRatio) {
            MessageText = SpecificHeatMessage();
        } else if (!(SonicVelocity_ms > ExitVelocity_ms)) {
            MessageType = mtConfirmation;
            MessageText = SonicMessage(*this, SonicVelocity_ms,
                                       "Cannot calculate pressure drop for the conditions entered");
            std::string maximum;
            GetSonicConditionMaximumFlowString(maximum);
            MessageText += maximum;
        }
        return;
    }

    if (!hasSpecificHeatRatio) {
        MessageText = SpecificHeatMessage();
        return;
    }
    const double sonic_ms = CalcSpeedOfSound(Fluid.specificHeatRatio, end_bar_g, ExitDensity_kgs_m3,
                                             AtmosphericPressure_bar_a);
    if (sonic_ms > ExitVelocity_ms) {
        return;
    }
    MessageType = mtConfirmation;
    switch (CalculationName) {
    case CalculationFindFlow: {
        MessageText =
            SonicMessage(*this, sonic_ms, "Cannot calculate flow for the conditions entered");
        std::string maximum;
        GetSonicConditionMaximumFlowString(maximum);
        MessageText += maximum;
        break;
    }
    case CalculationFindDiameter:
        MessageText =
            SonicMessage(*this, sonic_ms, "Cannot calculate diameter for the conditions entered");
        break;
    default:
        MessageText =
            SonicMessage(*this, sonic_ms, "Cannot calculate length for the conditions entered");
        break;
    }
}

void TCalculation::GetSonicConditionMaximumFlowString(std::string& Text) const {
    Text.clear();
    if (MassFlowAtSonicCondition_kg_sec > -1.0) {
        const auto flowText = [this](TUnit Unit, TEnumDecimals Kind) {
            return ConvertFlowToString(unt_kg_sec, Unit, GetDecimals(CalculationModeEdit, Kind),
                                       MassFlowAtSonicCondition_kg_sec, Fluid.density_kgs_m3,
                                       Fluid.pressure_bar_g, Fluid.degrees_K,
                                       AtmosphericPressure_bar_a, GasFlowTemperaturePressureModel) +
                   " " + GetUnitSymbol(Unit);
        };
        Text += std::string(CRCR) +
                Translate("The maximum flow just before the sonic condition is") + ":" + CR +
                flowText(MassFlowUnit, DecimalsMassFlow) + CR +
                flowText(GasFlowUnit, DecimalsGasFlow);
    }
    if (PressureLossAtSonicCondition_bar_a > -1.0) {
        Text += std::string(CRCR) + Translate("This would create a pressure drop of") + ":" + CR +
                ConvertPressureToString(unt_Bar_A, PressureLossUnit,
                                        GetDecimals(CalculationModeEdit, DecimalsPressure),
                                        PressureLossAtSonicCondition_bar_a,
                                        AtmosphericPressure_bar_a, Fluid.density_kgs_m3) +
                " " + GetPressureLossUnitName(PressureLossUnit);
    }
}

// ---- Physical limits -------------------------------------------------------------------------

namespace {

// Above the speed of sound of every fluid (liquids below about 2,000 m/s, hydrogen hot below
// about 2,500 m/s): no flow in a pipe reaches it.
constexpr double MaxPossibleVelocity_ms = 5000.0;

// A velocity as the message gives it: at most 6 significant digits, with the program's decimal
// separator.
std::string Number(double Value) {
    char text[32];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, Value, std::chars_format::general, 6);
    std::string number(text, error == std::errc() ? end : text);
    std::replace(number.begin(), number.end(), '.', qmk::platform::DecimalSeparator());
    return number;
}

} // namespace

void TCalculation::CheckGasPressureIsWithinLimit(bool& IsValid, std::string& MsgString) const {
    IsValid = true;
    if (Fluid.GetFluidType() != FluidTypeGas ||
        IsWithinPhysicalLimit(LimitGasPressure_bar_g, Pressure_bar_g)) {
        return;
    }
    IsValid = false;
    MsgString = CannotBeMadeMessage(LimitLine(GasPressureValue(*this)));
}

void TCalculation::CheckResultVelocityIsPossible(bool& IsValid, std::string& MsgString) const {
    IsValid = true;
    // A gas's exit velocity past its speed of sound is the sonic judgement's (ValidateResults),
    // which tells the largest flow that stays below it.
    double fastest = Pipe.Velocity_ms;
    if (Fluid.GetFluidType() == FluidTypeGas && !(std::fabs(EntryVelocity_ms) <= fastest)) {
        fastest = EntryVelocity_ms;
    }
    if (std::fabs(fastest) <= MaxPossibleVelocity_ms) {
        return;
    }
    IsValid = false;
    MsgString = Sentence("Cannot calculate a result for the conditions entered") + CRCR +
                Translate("The velocity found") + " (" + Number(fastest) + " m/s) " +
                Translate("is above the speed of sound of any fluid") + " (" +
                Number(MaxPossibleVelocity_ms) + " m/s)." + CRCR +
                Sentence("Please verify the input values");
}
