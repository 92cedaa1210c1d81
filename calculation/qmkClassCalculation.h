// One calculation of one kind (find pressure drop, flow, diameter or length): the inputs of one
// calculation panel (pipe, fluid, flow, pressures, elevation, gas options), the unit chosen for
// every input and result field, and the results of the last evaluation. The main window keeps
// four of them in Calculations, one per kind; the options window and the maximum-flow search
// make short-lived working copies with Copy.
//
// Every physical value is held in one fixed internal unit (named in the field) and converted
// only on the way in (SetAllFlowRateValues) and on the way out (the accessors). Pressures are
// held in bar gauge; a pressure loss is a difference held "in bar a", i.e. in bar.
//
// Texts: the English sentences and caption words of the messages and captions built here pass
// through Translate before they are joined; the names from constant tables (the kinds, the gas
// methods, the Z models), "Darcy-Weisbach" and "Z =" do not, nor do separators, numbers, unit
// symbols and unit names. CR is one carriage return (code 13); messages never use CR LF.
//
// The accessors (qmkClassCalculationAccessors.cpp) give every stored value and every result of
// the pipe in the unit of the field that shows it: a value form returning a double, and a text
// form (CalculationMode, ..., AppendUnits) returning a string. The text form writes the value
// with GetDecimals(CalculationMode, kind of value) decimals; in CalculationModeEdit the text
// then loses its trailing zeros (RemoveTrailingZeros), in CalculationModeResults it keeps the
// decimals of the settings as they are. With AppendUnits the text is followed by one space and
// the field unit's symbol, unless the member says otherwise. Accessors change nothing and let
// the exceptions of the conversions (EConversionsClass) pass to the caller.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/qmkClassSettings.h"
#include "foundation/qmkConstants.h"
#include "foundation/qmkUnits.h"
#include "model/qmkClassFittingSet.h"
#include "model/qmkClassFluid.h"
#include "model/qmkClassPipe.h"
#include "platform/qmkDialogs.h"

class TPipeNominalSizeSet;

// The default units of a calculation for one units system.
struct TCalculationDefaultUnits {
    TUnit InternalRoughness;
    TUnit InternalDiameter; // also the diameter result
    TUnit Length;           // also the length result and the elevation change
    TUnit VolumeFlow;
    TUnit GasFlow;
    TUnit MassFlow;
    TUnit LiquidPressureLoss;
    TUnit GasPressureLoss;
    TUnit Pressure;
    TUnit Velocity;
    TUnit Temperature;
    TUnit Density;
    TUnitViscosity Viscosity;
    TUnit NominalSize;
};

// Indexed by TUnitsSystem.
inline constexpr std::array<TCalculationDefaultUnits, 2> CalculationDefaultUnits = {{
    {unt_mm, unt_mm, unt_m, unt_m3_sec, unt_SCMH, unt_kg_sec, unt_m_hd_fluid, unt_Bar_A, unt_Bar_G,
     unt_m_Sec, unt_degrees_C, unt_kg_m3, unt_CENTIPOISE, unt_mm},
    {unt_inch, unt_inch, unt_ft, unt_ft3_sec, unt_SCFM, unt_lb_sec, unt_ft_hd_fluid, unt_Psi_A,
     unt_Psi_G, unt_ft_Sec, unt_degrees_F, unt_lb_ft3, unt_CENTISTOKES, unt_inch},
}};

// The defaults of a units system; a value outside TUnitsSystem (a damaged file that has not
// been repaired yet) gives the metric ones, as the repair would.
const TCalculationDefaultUnits& GetCalculationDefaultUnits(TUnitsSystem UnitsSystem);

// The fixed units that the repair after a load puts in place of an invalid unit, whatever the
// units system.
struct TCalculationFallbackUnits {
    TUnit Length = unt_m; // roughness, diameter, length and elevation
    TUnit GasFlow = unt_SCCM;
    TUnit VolumeFlow = unt_m3_sec;
    TUnit MassFlow = unt_kg_sec;
    TUnit Pressure = unt_Bar_G;
    TUnit PressureLoss = unt_Bar_A; // also the atmospheric pressure
};
inline constexpr TCalculationFallbackUnits CalculationFallbackUnits{};

// The standard atmosphere, bar a: the atmospheric pressure of a new calculation.
inline constexpr double StandardAtmosphere_bar_a = 1.01325;
// A stored input that moved by no more than this is unchanged.
inline constexpr double InputChangeEpsilon = 1e-10;

// The names of the gas methods, full and abbreviated, indexed by
// TMethodOfCalculationCompressible, and of the Z models, indexed by TZCompressibilityModel.
inline constexpr std::array<const char*, 7> GasMethodOfCalculationNames = {
    "General Fundamental", "Complete Isothermal",    "AGA Isothermal Flow",
    "Weymouth Isothermal", "Panhandle A Isothermal", "Panhandle B Isothermal",
    "IGT Isothermal"};
inline constexpr std::array<const char*, 7> GasMethodOfCalculationAbbreviatedNames = {
    "General Iso.", "Complete Iso.", "AGA Iso.", "Weymouth Iso.",
    "Panhandle A",  "Panhandle B",   "IGT Iso."};
inline constexpr std::array<const char*, 3> ZCompressibilityModelNames = {
    "Ideal Gas Law", "Custom Compressibility Factor", "CNGA Compressibility Factor"};

// ---- Solving, checks and files: shared types ----------------------------------------------------

class TCalculation;

// A progress callback of the solver; called with the calculation being solved as sender. An
// empty function is an unassigned callback.
using TCalculationNotifyEvent = std::function<void(TCalculation& Sender)>;

// A multi-line log that the checks append lines to (one entry per line added) and never clear.
using TCalculationLog = std::vector<std::string>;

// The wait of the solver after a run that showed the progress message.
using TCalculationPause = std::function<void(std::chrono::milliseconds)>;

class TCalculation {
public:
    // Create: a new calculation of the kind with its own pipe and fluid, cleared with its units
    // (Clear(true)).
    explicit TCalculation(TEnumCalculations TheCalculationName);
    TCalculation(const TCalculation&) = delete;
    TCalculation& operator=(const TCalculation&) = delete;

    // ---- Fields -----------------------------------------------------------------------------

    // The kind; set at creation and never changed, copied or stored.
    const TEnumCalculations CalculationName;
    double UncompressedFlow_m3s = 0;       // mass flow / the fluid's reference density, m³/s
    double FlowAtStartOfNode_m3_sec = 0;   // actual volume flow at the start of the pipe, m³/s
    double Flow_kg_sec = 0;                // mass flow, kg/s
    double Flow_SCMH = 0;                  // standard gas flow, standard m³/h
    TUnit GasFlowUnit = unt_SCMH;          // input unit of a standard gas flow
    TUnit VolumeFlowUnit = unt_m3_sec;     // input unit of a volume flow
    TUnit MassFlowUnit = unt_kg_sec;       // input unit of a mass flow
    double ZCompressibilityFactorUsed = 1; // Z the results were computed with; see below
    double ZCompressibilityFactor = 1;     // the user's Z for CustomZModel
    double ZCompressibilityFactorPreviously = 1; // the user's Z before its last change
    double GasModel_Std_Temp_degrees_k = 0;      // standard temperature, K
    double GasModel_Std_Pressure_Pa_a = 0;       // standard pressure, Pa absolute
    double GasModel_Std_Pressure_bar_a = 0;      // standard pressure, bar absolute
    double EntryVelocity_ms = 0;                 // at the start of the pipe, m/s
    double ExitVelocity_ms = 0;                  // at the end of the pipe, m/s
    double ExitFlowActual_m3_sec = 0;            // actual volume flow at the end, m³/s
    double ExitDensity_kgs_m3 = 0;               // gas density at the end, kg/m³
    TPipe Pipe;                                  // owned
    TFluid Fluid;                                // owned
    double ElevationChange_m = 0; // size of the change, never negative; sign from the type
    TEnumElevationChangeType ElevationChangeType = ElevationRise;
    TFlowType FlowRateType = MassFlow; // the kind of flow the user entered
    double Temperature_k = 0;          // of the flowing fluid, K
    double EntryDensity_kgs_m3 = 0;    // at the start of the pipe, kg/m³
    double Pressure_bar_g = 0;         // at the start of the pipe, bar g
    TMethodOfCalculationCompressible GasMethodOfCalculation = GeneralIsothermalFlowEquation;
    double PipelineEfficiency = 0.92; // efficiency (Weymouth .. IGT) or drag factor (AGA)
    TZCompressibilityModel ZCompressibilityModel = IdealGasLawModel;
    TGasFlowTemperaturePressureModel GasFlowTemperaturePressureModel = std_15degC_101325Pa;
    double AtmosphericPressure_bar_a = StandardAtmosphere_bar_a;
    // The loss along the pipe, bar: entered by the user for find flow, diameter and length,
    // computed for find pressure drop.
    double PressureLoss_bar_a = 1;
    // The tolerance (bar) within which the last solve met the loss of its result: the accuracy
    // of the search run that found it, 0 where the loss is evaluated (find pressure drop). Not
    // stored: a loaded calculation shows results only once it is solved again.
    double ResultLossTolerance_bar = 0;
    // The two Z of a gas. ZCompressibilityFactorUsed is the Z the results were computed with
    // (1 for a liquid): only an evaluation writes it, so the result rows, both reports and the
    // calculation file give that Z whatever filled the panel since. This one is the Z at the
    // start pressure from the inputs, with which the density at the start of the pipe is
    // computed and which the inputs show; not stored, every filling of the inputs computes it.
    double ZCompressibilityFactorAtStartOfPipe = 1;
    TUnitsSystem UnitsSystem = UnitsSystemMetric;
    TUnit InternalRoughnessUnit = unt_mm;
    TUnit InternalDiameterUnit = unt_mm;
    TUnit LengthUnit = unt_m;
    TUnit ElevationChangeUnit = unt_m;
    TUnit PressureUnit = unt_Bar_G; // gauge, absolute or head
    TUnit PressureLossUnit = unt_m_hd_fluid;
    TUnit AtmosphericPressureUnit = unt_Bar_A;
    TUnit VelocityUnit = unt_m_Sec;
    TUnit TemperatureUnit = unt_degrees_C;
    TUnit DensityUnit = unt_kg_m3;
    TUnitViscosity ViscosityUnit = unt_CENTIPOISE;
    TUnit ResultsPressureLossUnit = unt_m_hd_fluid;
    TUnit ResultsFlowUnit = unt_m3_sec;
    TUnit ResultsMassFlowUnit = unt_kg_sec;
    TUnit ResultsGasFlowUnit = unt_SCMH;
    TUnit ResultsLengthUnit = unt_m;
    TUnit ResultsDiameterUnit = unt_mm;
    // Kept for the main window, which gives them their meaning: cleared and copied here.
    bool PreviousFluidIsGas = false;
    std::string CurrentFilenameFullPath; // empty when the calculation has no file
    bool UpdatedSinceLoad = false;
    // A window changed the calculation without storing one of its inputs (a pipe, fittings or
    // options handed back): loading another file into its panel asks first.
    void MarkChanged() { UpdatedSinceLoad = true; }
    // Stores a value the user entered into an input field (calculation/qmkInputFields.h), in
    // the field's stored unit (a flow in that of its flow-rate type, the other flows from it),
    // and marks the calculation changed when a stored value moved by more than
    // InputChangeEpsilon. Returns whether one moved.
    bool StoreInput(TEnumAttributes Attribute, double Value);
    // The field's stored value 0 (the flow: all four flows), marked as StoreInput marks it.
    bool ClearInput(TEnumAttributes Attribute);
    bool IsResultsMode = false;
    double FlowRateCalculatorValue = 0;
    double FlowRateCalculatorVelocityValue_ms = 0;
    // Written by the main window's maximum-flow search; -1.0 means not known. Copy keeps the
    // target's own values.
    double MassFlowAtSonicCondition_kg_sec = -1.0;
    double PressureLossAtSonicCondition_bar_a = -1.0;
    bool DisplayGasOptionsWarning = true;

    // ---- Life cycle and state ---------------------------------------------------------------

    // The state of a new calculation: the pipe cleared and named after the kind ("Find
    // Pressure Drop" ...), water, a mass flow, 0.001 m³/s in both volume flows, a loss of 1 bar,
    // the standard atmosphere, the default gas options and unknown sonic values. With
    // ClearUnits the units system becomes metric and every unit its metric default (the
    // pressure-loss units the liquid one, the atmospheric pressure bar a); without it the units
    // stay.
    void Clear(bool ClearUnits);
    // Makes this calculation equal to TheCalculation, except for its kind and the two sonic
    // values, which it keeps. The pipe is copied with TPipe::Copy, the fluid with CopyFluid.
    void Copy(const TCalculation& TheCalculation);
    // Replaces the enumeration and unit fields that lie outside their ranges, as a file from
    // another version or a damaged file may leave them: the units system first, then the
    // elevation type, the flow type (with the flow units), the gas options and every unit.
    void ResetInvalidEnumerationsAndUnits();
    // The four flows := 0.
    void ClearFlowValues();
    // ZCompressibilityFactorPreviously := ZCompressibilityFactor := TheValue.
    void SetZCompressibilityFactor(double TheValue);
    // The standard temperature and pressure (Pa a and bar a) of the model.
    void SetStandardAtmosphereTemperaturePressureValues(TGasFlowTemperaturePressureModel Model);
    // The pipe's nominal size and its metric and imperial texts from the pipe database, for the
    // pipe's internal diameter, material and schedule; left as they are when the database has
    // no match.
    void SetNominalPipeSize(const TPipeNominalSizeSet& PipeNominalSizeSet);

    // ---- Units ------------------------------------------------------------------------------

    // For UnitsSystem: roughness, diameter, length, elevation and pressure units to their
    // defaults, the pressure-loss unit to the gas or liquid default by the fluid, then the
    // input unit of the flow type. The other units stay.
    void SetAllUnitsForUnitsSystem();
    // The input unit of FlowRateType := the default of the units system.
    void SetFlowUnitForRateRateTypeAndUnitsSystem();
    // Stores the unit as the input unit of FlowRateType (or of TheFlowRateType).
    void SetFlowUnitForFlowRateType(TUnit TheFlowUnit);
    void SetFlowUnitForFlowRateType(TUnit TheFlowUnit, TFlowType TheFlowRateType);
    // The input or results unit of a flow type; unt_m3_sec for a value outside TFlowType.
    TUnit GetFlowUnitForAFlowRateType(TFlowType TheFlowRateType, bool UseResultUnit) const;
    // The unit of FlowRateType: the results unit for find flow, the input unit otherwise.
    TUnit GetFlowUnitForFlowRateType() const;
    // m/s for the metric loss units, ft/s for the imperial ones, else the units system's.
    TUnit GetFluidVelocityUnitForPressLossUnit() const;
    // For a gas whose loss unit (the results unit for find pressure drop, the input unit
    // otherwise) is a head of fluid: both loss units become bar a (metric) or psi a, the loss
    // is cleared, Updated is true and MsgString explains. Otherwise MsgString is empty and
    // Updated false.
    void UpdatePressureLossUnitForGasesAsNeeded(std::string& MsgString, bool& Updated);
    // For a gas whose volume flow unit is a liquid-only unit (gallons, MGD, barrels): it
    // becomes m³/s (metric) or ft³/s and MsgString explains; otherwise MsgString is empty.
    void UpdateFlowUnitForGasesAsNeeded(std::string& MsgString);

    // ---- Flows ------------------------------------------------------------------------------

    // One flow of any type in any unit into the four stored flows: the flow of the type first,
    // then the others through the entry density and the fluid's reference state; a density of
    // 0 gives a flow of 0 rather than a division. Raises what ConvertFlow raises (a pressure at
    // or below 0 bar a) and leaves the flows partly set.
    void SetAllFlowRateValues(double TheFlowValue, TUnit TheFlowUnit, TFlowType TheFlowType);

    // ---- Gas options and captions -----------------------------------------------------------

    // "Darcy-Weisbach" for a liquid; the gas method's name, full or abbreviated, for a gas.
    std::string GetMethodOfCalculationString(bool Abbreviated) const;
    // "Drag" for AGA, "Efficiency" for Weymouth to IGT, empty otherwise.
    std::string GetPipelineEfficiencyTitleString() const;
    bool IsResultAttributePipelineEfficiencyRequired() const; // AGA to IGT
    bool IsResultAttributeAtmosphereRequired() const;         // pressure unit not absolute
    // General equation, ideal-gas or custom Z (custom Z shown as 1), the standard atmosphere
    // and 15 °C standard conditions, compared as they show with the edit decimals.
    bool IsDefaultGasOptions() const;
    // The text of the gas calculation information dialog.
    std::string GetGasOptionsString() const;

    // ---- Solving (qmkClassCalculationSolver.cpp) ---------------------------------------------
    //
    // Every evaluation sets the pipe's pump, component and flow-control counts to 0 and takes
    // its standard volume conditions from the find-pressure-drop calculation in Calculations
    // (this calculation's own choice while that slot is empty). None of these raises of its
    // own: failures come back through Success and MsgString.

    // Answers the question of the kind: find pressure drop evaluates the pipe once; find flow,
    // diameter and length search for the unknown in up to four runs (accuracy 1e-9, 1e-8, 1e-7,
    // 1e-6 bar) until the computed loss meets PressureLoss_bar_a. Success tells whether a result
    // was found, MsgString why not (empty on success). ShowPopupCallback may be called during a
    // long run; HidePopupCallback, when assigned, is called once at the end on every path, also
    // when an exception (from the flow conversion or the nominal-size and fitting updates) goes
    // on to the caller. A gas with the custom Z model and a Z that is not above 0 is refused
    // before anything is evaluated.
    void CalcResults(bool& Success, std::string& MsgString,
                     const TPipeNominalSizeSet& PipeNominalSizeSet, const TFittingSet& FittingSet,
                     const TCalculationNotifyEvent& ShowPopupCallback,
                     const TCalculationNotifyEvent& HidePopupCallback);
    // One run at one accuracy (bar), at most 201 trials inside the interval from 0 to its top,
    // the middle first: Result is the volume flow (m³/s), the internal diameter or the length (m)
    // found. Does nothing for find pressure drop. A run that showed
    // the progress message waits one second (the progress pause) before it returns.
    void IterateCalcPressureDropForCalculationResult(
        double& Result, bool& Success, std::string& MsgString, double Accuracy,
        const TPipeNominalSizeSet& PipeNominalSizeSet, const TFittingSet& FittingSet,
        const TCalculationNotifyEvent& ShowPopupCallback);
    // One evaluation at the current inputs. A gas line asked for more flow than it can carry
    // from the entry pressure fails with "No result found".
    void CalcPressureDropForCalculationResult(bool& Success, std::string& MsgString);
    // Invalid when a result field of the pipe is not a finite number, or the velocity is beyond
    // any physical one (the pipe's "Too Large"); one line per quantity.
    void CheckForInvalidPipeResults(bool& Invalid, std::string& MsgString) const;
    // The gas velocities at the start and end of the pipe and the actual flow at its end, from
    // the mass flow and the gas state at the entry pressure and at the true end pressure
    // (entry pressure less the pipe's total loss).
    void SetGasFlowEntryAndExitVelocity_ms();
    // ExitDensity_kgs_m3: the gas density at the true end pressure.
    void CalcAndSetDensityAtEndOfPipe();
    // EntryDensity_kgs_m3 and ZCompressibilityFactorAtStartOfPipe from the inputs, leaving the
    // Z of the results alone. A liquid: its density and Z = 1. A gas: Z and density at
    // Pressure_bar_g, computed with division by zero, overflow and underflow checked; a Z that
    // cannot be computed sets the custom Z to 1, a density that cannot be computed sets the entry
    // pressure to 0 bar g; each fallback clears its flag and is explained in MsgString.
    void SetCompressibilityAndDensityAtStartOfPipeAsNeeded(std::string& MsgString, bool& ZSuccess,
                                                           bool& DensitySuccess);
    void SetCompressibilityAndDensityAtStartOfPipeForGas(std::string& MsgString, bool& ZSuccess,
                                                         bool& DensitySuccess);
    // Installs the wait used after a run that showed the progress message (by default the
    // thread sleeps) and returns the one it replaces; an empty function does not wait.
    static TCalculationPause SetProgressPause(TCalculationPause Pause);
    // The pipe evaluations made by the last CalcResults (diagnostics; not stored or copied).
    int PipeEvaluationCount = 0;

    // ---- Checks and result validation (qmkClassCalculationChecks.cpp) --------------------------

    // For find flow, diameter and length with an elevation rise: false, with a message, when
    // PressureLoss_bar_a does not exceed the loss of lifting the fluid.
    void CheckPressureLossIsSufficientForElevationRise(bool& PressureLossIsSufficient,
                                                       std::string& MsgString) const;
    // Which values CheckPhysicalLimits holds to their limits.
    enum TPhysicalLimitsChecked : std::uint8_t {
        // The state the Z and the density at the start of the pipe are computed from: the
        // atmospheric pressure, the pressure at the start of the pipe, the fluid's temperature,
        // pressure, density and viscosity, and for a gas its pipeline efficiency or drag factor,
        // custom Z and gas pressure.
        PhysicalLimitsOfTheFluidState,
        // Those, the flowing temperature (Temperature_k, which only the flows at the start of the
        // pipe are converted with) and the pipe's roughness, diameter, length and elevation
        // change, but the unknown of the kind (the diameter of find diameter, the length of find
        // length), which the solve sets. A length or diameter of 0 is one not entered yet, which
        // the panel asks for.
        PhysicalLimitsOfTheInputs,
        // Those and the unknown: all that a panel shows.
        PhysicalLimitsOfAllShown,
    };
    // False, with a message naming each value held and its limit in the unit of its field
    // (foundation/qmkInputValidation's table), when the calculation holds a value that no line
    // can have, whatever file it came from. The main window runs it before anything else of a
    // calculate, and fills a panel without telling what such a calculation cannot show.
    void CheckPhysicalLimits(bool& IsValid, std::string& MsgString,
                             TPhysicalLimitsChecked Checked = PhysicalLimitsOfTheInputs) const;
    // False, with a message that names the limit, for a gas with the custom Z model whose Z is
    // outside its limit: every gas equation divides by Z.
    void CheckZCompressibilityFactorIsValid(bool& IsValid, std::string& MsgString) const;
    // False, with a message, for a gas whose pressure is above its limit (1,000 bar g), where
    // its equations give states no pipe holds. CalcResults runs it before the solve.
    void CheckGasPressureIsWithinLimit(bool& IsValid, std::string& MsgString) const;
    // False, with a message, when a velocity the solve found (the pipe's, a gas's at entry) is
    // not a number or above 5,000 m/s, beyond the speed of sound of any fluid: no flow in a pipe
    // reaches it, so the solve failed. CalcResults runs it after a solve.
    void CheckResultVelocityIsPossible(bool& IsValid, std::string& MsgString) const;
    // False, with a message naming every fault, for inputs no solve can take, which a loaded
    // file may hold though the panels refuse them: a flow, a pressure loss, or an efficiency or Z
    // the line does not use, that is not a finite number, a negative flow, fitting K value or
    // fitting quantity, and every value of CheckPhysicalLimits but the flowing temperature, the
    // unknown, the custom Z and the gas pressure, which have checks of their own. CalcResults runs
    // it first.
    void CheckInputsCanBeSolved(bool& IsValid, std::string& MsgString) const;
    // Whether every fitting on the pipe fits its nominal size (any fitting without a size makes
    // the set pass unchecked); Qty counts those that do not, each logged when asked. The error
    // texts stay inside.
    void CheckFittingSizesConsistent(bool& NetworkOk, std::string ErrorMessage,
                                     TCalculationLog* FailureLog, bool AddToLog, int& Qty) const;
    // After find diameter: logs each fitting whose size changed from PreviousFittingSet and now
    // fits, then CheckFittingSizesConsistent for the failures.
    void CheckFittingSizesConsistentAndUpdates(bool& NetworkOk, std::string ErrorMessage,
                                               TCalculationLog* FailureLog,
                                               TCalculationLog* SuccessLog, bool AddToLog,
                                               const TFittingSet& PreviousFittingSet,
                                               int& QtySuccess, int& QtyFail) const;
    // Replaces each fitting that does not fit the pipe's nominal size by the standard fitting
    // of FromFittingSet of the same part type at that size, where there is one.
    void UpdateFittingsToMatchPipeSizes(const TPipeNominalSizeSet& PipeNominalSizeSet,
                                        const TFittingSet& FromFittingSet,
                                        std::string ErrorMessage);
    // Writes into NDM, NDMS and NDIS the nominal size matching InternalDiameter_m for Pipe's
    // material and schedule; IsValid false and a message when NominalSizeMetric differs. A
    // match leaves IsValid and MsgString as they were.
    void ValidateNominalSizeForInternalDiameter(const TPipeNominalSizeSet& PipeNominalSizeSet,
                                                double NominalSizeMetric, double InternalDiameter_m,
                                                const TPipe& ThePipe, TUnit NominalSizeUnit,
                                                bool& IsValid, std::string& MsgString,
                                                std::int32_t& NDM, std::string& NDMS,
                                                std::string& NDIS) const;
    // The message about results that are impossible (mtConfirmation: not to be shown) or doubtful
    // (mtInformation); an empty text when there is nothing to say. SonicVelocity_ms is used by
    // find pressure drop only. The two more-details texts are always empty.
    void ValidateResults(std::string& MessageText, std::string& MoreDetailsDescriptionText,
                         std::string& MoreDetailsTitleText, TMsgDlgType& MessageType,
                         double SonicVelocity_ms) const;
    // The largest flow before the sonic condition and its loss, as the maximum-flow search
    // stored them; empty when both are unknown (-1).
    void GetSonicConditionMaximumFlowString(std::string& Text) const;

    // ---- Calculation file (qmkClassCalculationFile.cpp) ----------------------------------------

    // Writes the calculation file (the kind is not stored) through safe replacement: a failed
    // save raises and leaves any old file as it was. An empty name does nothing.
    void SaveToFile(const std::string& FilenameFullPath) const;
    // Reads a calculation file into this calculation; true when the calculation now holds the
    // file. A file of a later version: false, VersionError true with its message, nothing
    // changed. A file that cannot be opened or read, or that holds bytes after its last field:
    // false and the calculation cleared to a new
    // one of its kind, units included, without a message. An empty name: false, nothing done.
    // Out-of-range enumeration and unit bytes are repaired after every load. Neither
    // CurrentFilenameFullPath nor UpdatedSinceLoad is changed. FailureReason, when given,
    // receives on failure what went wrong, naming the file (the system's reason where it gave
    // one). Anything that is no regular file is refused before it is opened.
    [[nodiscard]] bool LoadFromFile(const std::string& FilenameFullPath, bool& VersionError,
                                    std::string& VersionErrorMsg,
                                    std::string* FailureReason = nullptr);

    // ---- Value and text accessors (qmkClassCalculationAccessors.cpp) ------------------------

    // Temperature_k in TemperatureUnit. Text: trailing zeros removed in both modes, the symbol
    // appended without a space ("20°C").
    double GetFluidTemperatureValue() const;
    std::string GetFluidTemperatureValue(TEnumCalculationMode CalculationMode,
                                         bool AppendUnits) const;
    // The pipe's roughness, diameter and length in their units (results units when asked).
    double GetInternalRoughnessValue() const;
    std::string GetInternalRoughnessValue(TEnumCalculationMode CalculationMode,
                                          bool AppendUnits) const;
    double GetInternalDiameterValue(bool UseResultUnit) const;
    std::string GetInternalDiameterValue(TEnumCalculationMode CalculationMode, bool UseResultUnit,
                                         bool AppendUnits) const;
    double GetLengthValue(bool UseResultUnit) const;
    std::string GetLengthValue(TEnumCalculationMode CalculationMode, bool UseResultUnit,
                               bool AppendUnits) const;
    // The size of the elevation change; and the change with its sign: negative (a leading
    // "-") for a fall of more than 1e-10 m.
    double GetElevationChangeValueAbs() const;
    std::string GetElevationChangeValueAbs(TEnumCalculationMode CalculationMode,
                                           bool AppendUnits) const;
    double GetElevationChangeValue() const;
    std::string GetElevationChangeValue(TEnumCalculationMode CalculationMode,
                                        bool AppendUnits) const;
    // Densities in DensityUnit: the fluid's reference density; the density at the start of the
    // pipe (for a liquid the fluid's); the gas density at the end.
    double GetFluidDensityValue() const;
    std::string GetFluidDensityValue(TEnumCalculationMode CalculationMode, bool AppendUnits) const;
    double GetEntryDensityValue() const;
    std::string GetEntryDensityValue(TEnumCalculationMode CalculationMode, bool AppendUnits) const;
    double GetExitDensityValue() const;
    std::string GetExitDensityValue(TEnumCalculationMode CalculationMode, bool AppendUnits) const;
    // The fluid's viscosity in ViscosityUnit, unconverted; the text appends " Centipoise" or
    // " Centistokes".
    double GetViscosityValue() const;
    std::string GetViscosityValue(TEnumCalculationMode CalculationMode, bool AppendUnits) const;
    // The pressures at the start and end of the pipe in PressureUnit (with the fluid density
    // and the atmospheric pressure); the text appends the pressure name ("bar g"). The end
    // pressure is the start pressure less the pipe's total loss, 0 bar g where that lies within
    // the solve's tolerance of it (ResultPressureDifference_bar).
    double GetEntryPressureValue() const;
    std::string GetEntryPressureValue(TEnumCalculationMode CalculationMode, bool AppendUnits) const;
    double GetExitPressureValue() const;
    std::string GetExitPressureValue(TEnumCalculationMode CalculationMode, bool AppendUnits) const;
    // The flow at the start of the pipe of a flow type in a unit of that type; 0 or an empty
    // text for a value outside TFlowType.
    double GetFlowRateValueForAFlowRateTypeAndUnit(TFlowType TheFlowRateType,
                                                   TUnit TheFlowRateUnit) const;
    std::string GetFlowRateValueForAFlowRateTypeAndUnit(TEnumCalculationMode CalculationMode,
                                                        TFlowType TheFlowRateType,
                                                        TUnit TheFlowRateUnit,
                                                        bool AppendUnits) const;
    // The same for FlowRateType in GetFlowUnitForFlowRateType.
    double GetFlowRateValue() const;
    std::string GetFlowRateValue(TEnumCalculationMode CalculationMode, bool AppendUnits) const;
    // UncompressedFlow_m3s in m³/s.
    std::string GetFlowRateUncompressedString(TEnumCalculationMode CalculationMode,
                                              bool AppendUnits) const;
    // In AtmosphericPressureUnit; the text appends the pressure name.
    double GetAtmosphericPressureValue() const;
    std::string GetAtmosphericPressureValue(TEnumCalculationMode CalculationMode,
                                            bool AppendUnits) const;
    // Z: 1 for the ideal gas, the user's value for a custom Z; for CNGA the Z at the start
    // pressure in edit mode, the Z the results were computed with among the results.
    std::string GetZCompressibilityFactorString(TEnumCalculationMode CalculationMode) const;
    std::string GetZCompressibilityFactorUsedString(TEnumCalculationMode CalculationMode) const;
    std::string
    GetZCompressibilityFactorPreviouslyString(TEnumCalculationMode CalculationMode) const;
    // The pipe's Reynolds number without decimals.
    std::string GetReynoldsNumberValue() const;
    std::string GetFrictionFactorValue(TEnumCalculationMode CalculationMode) const;
    std::string GetTransmissionFactorValue(TEnumCalculationMode CalculationMode) const;
    // The pipe's liquid velocity, and the gas velocities at the start and end, in VelocityUnit.
    std::string GetLiquidVelocityString(TEnumCalculationMode CalculationMode,
                                        bool AppendUnits) const;
    double GetGasEntryVelocityValue() const;
    std::string GetGasEntryVelocityValue(TEnumCalculationMode CalculationMode,
                                         bool AppendUnits) const;
    double GetGasExitVelocityValue() const;
    std::string GetGasExitVelocityValue(TEnumCalculationMode CalculationMode,
                                        bool AppendUnits) const;
    std::string GetSpecificHeatRatioString(TEnumCalculationMode CalculationMode) const;
    // The flow at the end of the pipe of a flow type in a unit of that type (the actual
    // volume, the mass or the standard flow); 0 or an empty text for a value outside TFlowType.
    double GetExitFlowValueForAFlowRateTypeAndUnit(TFlowType TheFlowRateType,
                                                   TUnit TheFlowRateUnit) const;
    std::string GetExitFlowValueForAFlowRateTypeAndUnit(TEnumCalculationMode CalculationMode,
                                                        TFlowType TheFlowRateType,
                                                        TUnit TheFlowRateUnit,
                                                        bool AppendUnits) const;
    // The same in GetFlowUnitForAFlowRateType(type, kind is find flow).
    double GetExitFlowValueForFlowRateType(TFlowType TheFlowRateType) const;
    std::string GetExitFlowValueForFlowRateType(TEnumCalculationMode CalculationMode,
                                                TFlowType TheFlowRateType, bool AppendUnits) const;
    // Losses in the pressure-loss unit (ResultsPressureLossUnit when UseResultUnit, else
    // PressureLossUnit), converted with the fluid density and no atmosphere; the text appends
    // the pressure-loss name ("m fluid", "bar").
    double GetFrictionLossValue(bool UseResultUnit) const;
    std::string GetFrictionLossValue(TEnumCalculationMode CalculationMode, bool UseResultUnit,
                                     bool AppendUnits) const;
    double GetFittingsLossValue(bool UseResultUnit) const;
    std::string GetFittingsLossValue(TEnumCalculationMode CalculationMode, bool UseResultUnit,
                                     bool AppendUnits) const;
    // The loss of the entry or exit fittings; 0 or an empty text for any other position.
    double GetFittingAtPositionLossValue(TFittingPosition TheFittingPosition,
                                         bool UseResultUnit) const;
    std::string GetFittingAtPositionLossValue(TEnumCalculationMode CalculationMode,
                                              TFittingPosition TheFittingPosition,
                                              bool UseResultUnit, bool AppendUnits) const;
    double GetElevationLossValue(bool UseResultUnit) const;
    std::string GetElevationLossValue(TEnumCalculationMode CalculationMode, bool UseResultUnit,
                                      bool AppendUnits) const;
    // PressureLoss_bar_a in a loss unit; as the result of find pressure drop (friction and
    // fittings less what a fall gives back) 0 where that lies within the roundings of its terms.
    double GetPressureDropValue(bool UseResultUnit) const;
    std::string GetPressureDropValue(TEnumCalculationMode CalculationMode, bool UseResultUnit,
                                     bool AppendUnits) const;
    // PressureLoss_bar_a in PressureLossUnit; the text appends the unit's symbol (not its
    // pressure-loss name).
    double GetPressureLossValue() const;
    std::string GetPressureLossValue(TEnumCalculationMode CalculationMode, bool AppendUnits) const;
    // PressureLoss_bar_a in PressureUnit, without density and atmosphere.
    double GetPressureLossValueInPressureUnits() const;
    std::string GetPipelineEfficiencyString(TEnumCalculationMode CalculationMode) const;
    // Sum of quantity x K of the pipe's fittings at the position; the text always with the
    // results decimals of DecimalsKValue.
    double GetFittingAtPositionTotalKValue(TFittingPosition TheFittingPosition) const;
    std::string GetFittingAtPositionTotalKValueString(TFittingPosition TheFittingPosition) const;
    // The pipe's nominal size of the units system (metric or imperial text). Value: the number
    // without its unit, 0 when it is none. Text: with AppendUnits the metric text as it is or
    // the imperial one with its first double quote written " inch"; without, the bare number.
    double GetNominalSizeValue() const;
    std::string GetNominalSizeValue(bool AppendUnits) const;
    // The fluid's name, with AppendTemperature followed by " (" + temperature text + ")".
    std::string GetFluidString(TEnumCalculationMode CalculationMode, bool AppendTemperature,
                               bool AppendUnits) const;
    // The fluid's vapour pressure in bar a, psi a or kPa a (kPa a only above 0.001 kPa a);
    // empty for a gas and for any other unit.
    std::string GetFluidVapourPressureStringForUnit(TEnumCalculationMode CalculationMode,
                                                    TUnit TheVapourPressureUnit) const;
    // The same in the absolute twin of PressureUnit; the text appends the pressure name.
    std::string GetFluidVapourPressureString(TEnumCalculationMode CalculationMode,
                                             bool AppendUnits) const;

    // Unit captions.
    std::string GetPressureLossUnitString(bool UseResultUnit) const; // pressure-loss name
    std::string GetFlowUnitString(TFlowType TheFlowRateType, bool UseResultUnits) const;
    std::string GetInternalDiameterUnitString(bool UseResultUnit) const;
    std::string GetLengthUnitString(bool UseResultUnit) const;
    std::string GetPressureUnitString() const; // pressure name of PressureUnit

private:
    // A result that the solve gives as the difference of pressures whose sizes add up to
    // Scale_bar, in bar: 0 where it lies within the solve's tolerance of zero (the tolerance of
    // the loss, ResultLossTolerance_bar, and the roundings of those pressures), since its digits
    // then tell of the solve and not of the line; otherwise the difference as it is.
    double ResultPressureDifference_bar(double Difference_bar, double Scale_bar) const;
    TUnit PressureLossUnitFor(bool UseResultUnit) const;
    double PressureDrop_bar() const;
    double LossValue(TUnit InternalUnit, double Value, bool UseResultUnit) const;
    std::string LossText(TEnumCalculationMode CalculationMode, TUnit InternalUnit, double Value,
                         bool UseResultUnit, bool AppendUnits) const;
    double FlowValue(TFlowType TheFlowRateType, TUnit TheFlowRateUnit, bool AtExit,
                     bool ValueForm) const;

public:
    // ---- Reports (qmkClassCalculationReport.cpp, with TReport) ------------------------------

    // The spreadsheet or PDF report of this calculation written to TheFilenameFullPath, with
    // the logo as PNG bytes (empty: no logo). Success is false when the file could not be
    // written; an error while building the report passes to the caller with Success false.
    void SaveToExcel(TExcelFileFormat TheExcelFileFormat, const std::string& TheFilenameFullPath,
                     const std::vector<unsigned char>& TheLogoBitmap, bool& Success) const;
    void SaveToPDF(const std::string& TheFilenameFullPath,
                   const std::vector<unsigned char>& TheLogoBitmap, bool& Success) const;
};
