// One pipe line: its identity (name, material, schedule or class, standard reference, the pipe
// database file it came from), its dimensions, its fittings, the flow through it and the results
// of its last evaluation. CalcPipeInfo evaluates the pipe for one flow of one liquid or gas.
//
// Heads ("_mHd_Fluid") are in metres of the flowing fluid at its reference density, and convert
// to bar as rho g h: ConvertPressure between unt_m_hd_fluid and unt_Bar_G with that density.
//
// A pipe may carry one pump, one component with a pressure loss and one flow control. It keeps
// their counts, use flags and layout positions and a reference to each object, which it neither
// creates nor frees; the evaluation reaches an object only when its count is above 0 and its use
// flag is set (and raises EPipeClass when the object is then missing).
//
// Stored forms:
//   pipe block      the 43 items of Save/Load, with the fitting-set block inside
//   diameter line   Material~|~ScheduleClass~|~roughness (in)~|~NominalDiameterMetric
//                   ~|~NominalDiameterMetricString (from version "1.05")
//                   ~|~NominalDiameterImperialString~|~wall thickness (in)~|~outer diameter (in)
//                   ~|~weight (lb/ft); reals with "." and 9 decimals after rounding to 9
//                   significant digits
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/qmkConstants.h"
#include "foundation/qmkUnits.h"
#include "model/qmkClassFitting.h"
#include "model/qmkClassFittingSet.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkException.h"

class TFluid;
class TPump;
class TComponentPressure;
class TFlowControl;

QMK_DECLARE_EXCEPTION(EPipeClass);

// The number of kinds of fitting a pipe carries.
inline constexpr int PipeFittingSetSize = 5;

class TPipe {
public:
    // Results of the last evaluation.
    double VelocityGuess_ms = 0;
    double ReynoldsNumber = 0;
    double FrictionFactor = 0;                    // Darcy
    double TransmissionFactor = 0;                // gas evaluations
    double CompressedFlowFactor = 1;              // the evaluation sets it to 1
    double PipeFrictionLoss_mHd_Fluid = 0;        // friction of the pipe itself
    double PipeFrictionLoss_mHd_Fluid_per100 = 0; // per 100 of the user's length unit
    double FittingsLoss_mHd_Fluid = 0;
    double EntryFittingsLoss_mHd_Fluid = 0;
    double ExitFittingsLoss_mHd_Fluid = 0;
    double ComponentPressureLoss_mHd_Fluid = 0;
    double PumpNPSHr_mHd_Fluid = 0;
    // friction + fittings + component - pump head. Evaluations that end early (no flow, a
    // velocity too large) keep its value; the calculation relies on that.
    double TotalPressureLossWithoutElevationChange_mHd = 0;
    double TotalPressureLossWithoutElevationChange_Bar = 0; // set by the node-adjust gas road
    double PressureLossDueToElevationChange_Bar = 0;
    double TotalPressureLossWithElevationChange_Bar = 0; // the main result
    // Z with which the flow equation of the last node-adjust gas evaluation carries the flow
    // over its friction loss (under CNGA the Z of the last refinement).
    double GasSolveZ = 1;
    // Whether that evaluation found its end pressure in closed form: the equation then carries
    // the flow over the friction loss by construction.
    bool GasSolveInClosedForm = false;

    // Identity and dimensions.
    std::string Name;
    double Length_m = 0;
    double InnerDiameter_m = 0;
    double InnerRoughness_m = 0;
    std::string Material;
    std::int32_t NominalDiameterMetric = 0;    // mm
    std::string NominalDiameterImperialString; // as shown in inches
    std::string NominalDiameterMetricString;   // as shown in mm ("50 mm")
    std::string SpecificationReference;        // stored and copied only
    std::string ScheduleClass;
    double OuterDiameter_m = 0;
    double WallThickness_m = 0;
    double WeightPerMetre_kg = 0;
    std::int32_t FluidZoneIndex = 1; // stored and copied only
    std::string PipeDataFilename;

    // Flow.
    double FlowGuessUncompressed_m3s = 0;
    bool FlowGuessUncompressedSet = false;
    // "Laminar", "Critical", "Turbulent", "None" (no flow), "Too Large", or "NotSet" after Clear.
    std::string FlowType = "NotSet";
    double FlowUncompressed_m3s = 0; // at the fluid's reference state
    double Velocity_ms = 0;
    double EntryVelocity_ms = 0;       // reserved, zero
    double ExitVelocity_ms = 0;        // reserved, zero
    double FlowKgsDivPressDiffBar = 0; // reserved: cleared and copied only

    // Fittings.
    bool FittingsUseInCalc = true;
    TFittingSet FittingSet{PipeFittingSetSize};
    double equivPipeLengthForFittings_m = 0;
    double equivPipeLengthForEntryFittings_m = 0;
    double equivPipeLengthForExitFittings_m = 0;
    double equivPipeLengthForComponentCvKvSprinklerK = 0;

    // Component with a pressure loss.
    std::int32_t ComponentPressureCount = 0;
    bool ComponentPressureUseInCalc = true;
    TComponentPressure* ComponentPressure = nullptr; // not owned
    double ComponentPressurePositionPercentageAlongPipe = 0;
    std::int32_t ComponentPressurex = 0;
    std::int32_t ComponentPressurey = 0;

    // Flow control.
    std::int32_t FlowControlCount = 0;
    bool FlowControlUseInCalc = true;
    double FlowControlLoss_Bar = 0;
    double FlowControlLoss_mHd_Fluid = 0;
    std::string FlowControlName;
    double FlowControl_m3s = 0;
    TFlowControl* FlowControl = nullptr; // not owned
    double FlowControlPositionPercentageAlongPipe = 0;
    std::int32_t FlowControlx = 0;
    std::int32_t FlowControly = 0;
    bool PreventBackflow = false;

    // Pump.
    std::int32_t PumpCount = 0;
    bool PumpUseInCalc = true;
    TPump* Pump = nullptr; // not owned
    double PumpDistanceFromStartOfPipe_m = 0;
    double PumpPositionPercentageAlongPipe = 0;
    double PumpElevation_m = 0;
    double Pump_mHd_Fluid = 0; // pump head of the last evaluation

    // Layout of a drawing of the pipe: copied and partly stored, used by nothing else.
    double labelPositionPercentageAlongPipe = 50;
    std::int32_t labelx = 0;
    std::int32_t labely = 0;
    double FittingsPositionPercentageAlongPipe = 50;
    std::int32_t EntryFittingsx = 0;
    std::int32_t EntryFittingsy = 0;
    std::int32_t ExitFittingsx = 0;
    std::int32_t ExitFittingsy = 0;
    bool Selected = false;

    // Create: a new pipe with its own fitting set of 5 entries, cleared.
    TPipe() = default;

    // The defaults: strings empty, FlowType "NotSet", sizes, flows, results and layout 0 except
    // FluidZoneIndex 1, CompressedFlowFactor 1 and the label and fittings positions 50; the four
    // use flags true, counts 0, the other flags false, the fitting set cleared. Leaves the
    // transmission factor, the per-100 loss, the total in bar without elevation, the equivalent
    // lengths, the flow control's loss in head, name and flow, and the three references.
    void Clear();
    // The identity, sizes, flows, fittings, equipment counts, flags and layout and the main
    // results of The_Pipe; PumpPositionPercentageAlongPipe becomes 0. The per-100 loss, the
    // entry, exit, component and NPSH results, the totals, the transmission factor, the
    // equivalent lengths, the pump distance and the references are not copied.
    void Copy(const TPipe& The_Pipe);
    // Copy without the component, flow control and pump: their counts, flags, layout,
    // PumpPositionPercentageAlongPipe and PumpElevation_m stay; PreventBackflow becomes false.
    void CopyWithoutComponents(const TPipe& The_Pipe);

    // Evaluates the pipe for FlowUncompressed_m3s (and the velocity of
    // FlowGuessUncompressed_m3s) of The_Fluid and sets the results. TheMethodOfSolution chooses
    // the road: CompressibleNodeAdjust (gases; fittings as extra length), CompressibleFlowAdjust
    // (gases; fittings as velocity heads at the local state), anything else the liquid road
    // (Darcy-Weisbach and K x v^2/2g). Pressures in bar g with Atmosphere_Bar_a; the gas
    // reference state is at 1.01325 bar a. Length_m is never changed. Raises what the
    // conversions raise for results that are not finite, and EPipeClass when a used pump or
    // component is missing.
    void CalcPipeInfo(const TFluid& The_Fluid, TUnit CurrentUnitOfLength,
                      TMethodOfSolution TheMethodOfSolution,
                      TMethodOfCalculationCompressible TheMethodOfCalculationCompressible,
                      double GasModel_Std_Temp_degrees_k, double GasModel_Std_Pressure_Pa_a,
                      double PipelineEfficiencyE, TZCompressibilityModel ZCompressibilityModel,
                      double ZCompressibilityFactorValue, double StartNodeElevation_m,
                      double EndNodeElevation_m, double StartNodePressure_bar_g,
                      double EndNodePressure_bar_g, double Atmosphere_Bar_a);

    // The pipe lengths with the friction of all, the entry and the exit fittings: K x D / f
    // when the friction factor is above 0 and the fittings are used, else 0.
    void SetEquivPipeLengthForFittings_m();
    // The pipe length with the friction of a used Cv, Kv or sprinkler component, else 0.
    void SetEquivPipeLengthForComponentCvKvSprinklerK();
    double CalcTotalKFittings() const;

    // The nominal size text for the diameter unit: imperial for unt_ft and unt_inch.
    std::string getNominalDiameterString(TUnit TheDiameterUnits) const;
    std::string getNominalDiameterLabelString(TUnit TheDiameterUnits) const; // "Nom: ..."
    // "Name, Material, <nominal size> " (with the trailing blank).
    std::string GetPipeNameSizeString(TUnit TheDiameterUnit) const;
    // The internal diameter in the unit with its default decimals, " " and the unit symbol.
    std::string GetPipeInternalDiameterString(TUnit TheUnit) const;
    std::string GetPipeNameSizeInternalDiameterString(TUnit TheUnit) const;
    std::string getFlowType() const; // without blanks at either end
    double InternalVolume_m3_m() const;
    double SurfaceArea_m2_m() const;
    int GetFittingCount() const;                    // entries of the fitting set
    int GetTotalFittingCount() const;               // sum of their quantities
    int GetFittingCountIncludingQuantities() const; // the same sum
    void SetFlowGuess(double The_Flow_m3s);
    void SetVelocityGuess(double The_Velocity_ms);
    // Appends the fitting with quantity 1 at the entry of the pipe; returns its id.
    int AddFitting(const TFitting& The_Fitting);
    void RemoveFitting(int The_Fitting_Number);
    // The pipe does not own its equipment: these do nothing.
    void RemovePump() {}
    void RemoveComponentPressure() {}
    void RemoveFlowControl() {}

    // Whether 2 x wall thickness + internal diameter lies within 95 % to 105 % of the outer
    // diameter; otherwise MatchOk false and the message names the three sizes in the unit.
    void CheckPipeSizeIDMatchOD(TUnit CurrentUnitOfDiameter, bool& MatchOk,
                                std::string& ErrorMessage) const;
    // Whether the fitting fits the pipe's nominal size: a fitting without a size (0 or less)
    // always does, others when 92.5 % of the nominal size <= fitting size <= nominal size.
    void CheckFittingSizeMatch(TUnit CurrentUnitOfDiameter, const TFitting& TheFitting,
                               bool& MatchOk, std::string& ErrorMessage) const;

    // The pipe block of calculation files; FileVersion is not consulted. Load reads the whole
    // block before it changes the pipe, and sets the pump distance and position to 0.
    void Save(std::ostream& TheFileStream, const std::string& FileVersion) const;
    void Load(std::istream& TheFileStream, const std::string& FileVersion);

    // One diameter line. The writer raises EPipeClass for a text that CheckDatabaseFieldText
    // refuses (the message names the field and the character) and what the
    // conversions raise for values that are not finite. The reader takes the file's version:
    // before "1.05" the line has no metric size text and it becomes the size followed by
    // " mm". A line that cannot be read, or whose texts the writer would refuse (a NUL, bytes
    // that are no text), clears the pipe and leaves Success false.
    void SaveDiameterDataToText(qmk::platform::AnsiTextWriter& F) const;
    void LoadDiameterDataFromText(qmk::platform::AnsiTextReader& F, const std::string& ThePath,
                                  const std::string& TheVersion, bool& Success);

private:
    void CopyCommon(const TPipe& The_Pipe);
    // The friction factor (and the gas transmission factor) of the road for a Reynolds
    // number, and the gas road's friction loss, each computed from its inputs alone: an
    // evaluation with the same inputs as the last one takes its result again instead of
    // repeating the work, with the same bits. The second evaluation of find pressure drop
    // repeats both; the trials of find length keep the friction factor.
    void SetFrictionFactor(bool Gas, bool AGA, double PipelineEfficiencyE);
    double GasFrictionLoss_Bar(const std::array<double, 17>& Inputs);

    struct TFrictionMemo {
        bool Valid = false;
        bool AGA = false;
        double ReynoldsNumber = 0, Diameter = 0, Roughness = 0, Efficiency = 0;
        double FrictionFactor = 0, TransmissionFactor = 0;
    };
    struct TGasSolveMemo {
        bool Valid = false;
        std::array<double, 17> Inputs{};
        double Loss_Bar = 0, Z = 1;
        bool InClosedForm = false;
    };
    TFrictionMemo frictionMemo_;
    TGasSolveMemo gasSolveMemo_;
};
