// The solving half of TCalculation: one evaluation of the pipe at the current inputs, the
// search runs of find flow, find diameter and find length, and the gas state at the start
// and at the end of the pipe.
//
// The pipe's gas road is handed the end pressure the calculation knows best: for find flow,
// diameter and length the end pressure the solve is looking for (entry pressure less the
// entered loss, which is the real one once the run has converged), for find pressure drop the
// end pressure of a first evaluation. The pipe takes the gas state at the exit from it when it
// shares the fittings' loss between the entry and the exit fittings and weighs the gas column
// of an elevation change; at 0 bar g the exit velocity of a line at 50 bar g would be some fifty
// times too large and nearly the whole fittings' loss would land on the exit fittings.
#include "calculation/qmkClassCalculation.h"
#include "calculation/qmkSolverLimits.h"
#include "calculation/qmkSolverTrialSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>
#include <utility>

#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "model/qmkCalculations.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "platform/qmkFloatingPoint.h"

namespace {

constexpr const char* CR = "\r";
constexpr const char* CRCR = "\r\r";

using qmk::solver::MaxTrialDiameter_m;
using qmk::solver::MaxTrialFlow_m3s;
using qmk::solver::MaxTrialLength_m;
using qmk::solver::TTrialSearch;
// A run evaluates while its count is at most this, so it makes at most one more evaluation.
constexpr int MaxTrialCount = 200;
// The run after which the progress message is shown.
constexpr int ShowPopupAfterEvaluations = 50;
// The accuracies (bar) of the successive runs.
constexpr std::array<double, 4> RunAccuracies_bar = {1e-9, 1e-8, 1e-7, 1e-6};
// How long the progress message stays once shown.
constexpr std::chrono::milliseconds ProgressPauseDuration{1000};
// Relative difference allowed between the flow a gas line carries at the end pressure found and
// the flow asked.
constexpr double GasFlowCheckTolerance = 1e-6;
// The gas solver's own absolute tolerance on the flow, kg/s.
constexpr double GasSolverFlowTolerance_kgs = 1e-14;
// The AGA equation iterates its transmission factor F = 4 Df log10(Re / (1.4125 Ft)) from 20,
// for at most 20 passes, until it changes by at most 0.0001. The Reynolds number follows F, so
// each pass scales the distance to the settled factor by about 4 Df / (F ln 10): below 3.3 Df (a
// Reynolds number of about 110, laminar flow) the passes no longer settle it, the flow the
// equation gives is that of an unsettled factor, and its loss is noise.
constexpr double SmallestAGAFactorPerDragFactor = 3.3;
// Up to this factor per drag factor the AGA factor settles slowly: each pass takes a share of
// 4 Df / (F ln 10) = 0.43 or more of its distance to the settled value along.
constexpr double UnsettledAGAFactorPerDragFactor = 4.0;
// Ten times the change of the AGA factor at which its iteration stops: the relative tolerance of
// an AGA flow times its factor.
constexpr double AGAFlowTolerancePerFactor = 1e-3;
// A gas loss at or below this fraction of the inlet absolute pressure is mostly the rounding of
// the pressures: it tells a search nothing of how the loss follows the trial value.
constexpr double NegligibleGasLossFraction = 1e-9;

// The nouns of the kinds in the evaluation's failure message (not translated).
constexpr std::array<const char*, TEnumCalculationsCount> CalculationNouns = {
    "pressure drop", "flow", "diameter", "length"};

std::string NoResultMessage() {
    return Translate("No result found") + "." + CRCR +
           Translate("Input values may define a scenario that is not possible") + ".";
}

TCalculationPause& ProgressPause() {
    static TCalculationPause pause = [](std::chrono::milliseconds duration) {
        std::this_thread::sleep_for(duration);
    };
    return pause;
}

bool IsGas(const TCalculation& c) {
    return c.Fluid.GetFluidType() == FluidTypeGas;
}

// Z of the calculation's model at a gauge pressure, with the fluid's reference state.
double ZAt(const TCalculation& c, double Pressure_bar_g) {
    return CalcZCompressibilityFactor(c.ZCompressibilityModel, Pressure_bar_g, c.Fluid.degrees_K,
                                      c.Fluid.density_kgs_m3, c.Fluid.pressure_bar_g,
                                      StandardAtmosphere_bar_a, c.Fluid.degrees_K,
                                      c.ZCompressibilityFactor);
}

// The isothermal gas density at a gauge pressure with a given Z.
double GasDensityAt(const TCalculation& c, double Pressure_bar_g, double Z) {
    return CalcGasDensityAtPressure(c.Fluid.density_kgs_m3, c.Fluid.pressure_bar_g,
                                    StandardAtmosphere_bar_a, c.Fluid.degrees_K, Z, Pressure_bar_g,
                                    c.AtmosphericPressure_bar_a);
}

// Whether find diameter brings the pipe's fittings to the nominal size of every trial diameter:
// standard fittings all, none of a bespoke size (which keep every fitting as it is).
bool FittingsFollowTheDiameter(const TCalculation& c) {
    const TFittingSet& fittings = c.Pipe.FittingSet;
    return c.CalculationName == CalculationFindDiameter && fittings.FittingCount() > 0 &&
           fittings.countBespokeNominalSizeZeroFittings() == 0;
}

double FlowArea(double InnerDiameter_m) {
    return std::numbers::pi * InnerDiameter_m * InnerDiameter_m / 4.0;
}

// Evaluates with division by zero, overflow and underflow checked and the result required to be
// finite; false (Value untouched) when the evaluation failed in any way.
template <typename Evaluate> bool CheckedEvaluation(Evaluate&& evaluate, double& Value) {
    try {
        Value = qmk::platform::EvaluateCheckedFloatingPoint(
            qmk::platform::fpcDivideByZeroOverflowUnderflow, std::forward<Evaluate>(evaluate));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The gas line of the last evaluation as the pipe's gas solve took it: its mass flow, its
// length with the fittings' equivalent length, and the Z of the solve.
struct TSolvedGasLine {
    double MassFlow_kgs;
    double ExtendedLength_m;
    double Z;
};

TSolvedGasLine SolvedGasLine(const TCalculation& c) {
    const TPipe& pipe = c.Pipe;
    const bool fittingsUsed = pipe.FittingSet.FittingCount() > 0 && pipe.FittingsUseInCalc;
    return {pipe.FlowUncompressed_m3s * c.Fluid.density_kgs_m3,
            pipe.Length_m + (fittingsUsed ? pipe.equivPipeLengthForFittings_m : 0.0),
            pipe.GasSolveZ};
}

// Whether the last gas evaluation found an end pressure at which the line carries the flow
// asked. Where the pipe's gas solver falls back to bisecting the end pressure between absolute
// zero and the entry pressure, a flow above what the line can carry leaves it near absolute zero
// or, for the complete isothermal equation, near the flow's maximum, with a loss that looks like
// any other. The flow of the same equation, with the Z of the pipe's last solve, at the end
// pressure found tells: it matches
// the flow asked to one part in a million, or the found end pressure is the closest a double
// gets to the root (the flows just above and below it enclose the flow asked).
bool GasFlowIsCarried(const TCalculation& c) {
    const TPipe& pipe = c.Pipe;
    if (pipe.FlowType == "None") {
        return true; // no flow, no gas solve
    }
    if (pipe.GasSolveInClosedForm && pipe.FlowType != "Too Large") {
        return true; // the end pressure of the flow itself
    }
    if (pipe.FlowType == "Too Large") {
        return false;
    }
    const TFluid& fluid = c.Fluid;
    const TSolvedGasLine line = SolvedGasLine(c);
    const double m = line.MassFlow_kgs;
    if (!(m > 0)) {
        return true; // no forward flow to check
    }
    const double P1 = c.Pressure_bar_g;
    const double atm = c.AtmosphericPressure_bar_a;
    auto flowAt = [&](double P2_bar_g) {
        return CalcMassFlowIsothermal(
            c.GasMethodOfCalculation, c.GasModel_Std_Temp_degrees_k, c.GasModel_Std_Pressure_Pa_a,
            c.PipelineEfficiency, P1, P2_bar_g, atm, line.ExtendedLength_m, pipe.InnerDiameter_m,
            pipe.InnerRoughness_m, pipe.FrictionFactor, fluid.density_kgs_m3, fluid.pressure_bar_g,
            StandardAtmosphere_bar_a, fluid.degrees_K, fluid.centipoise, line.Z);
    };

    const double loss = pipe.TotalPressureLossWithoutElevationChange_Bar;
    const double P2 = P1 - loss;
    const double found = flowAt(P2);
    // The flow follows the root of p1² - p2²: a loss of a few roundings of the inlet pressure
    // gives it to no better than their share of the loss.
    const double rounding =
        4 * std::numeric_limits<double>::epsilon() * std::fabs(P1 + atm) / std::fabs(loss);
    // The AGA equation stops iterating its factor once a pass changes it by at most 0.0001: its
    // flow is known to about that change over the factor.
    const double unsettled = c.GasMethodOfCalculation == AGAIsothermalFlowEquation
                                 ? AGAFlowTolerancePerFactor / std::fabs(pipe.TransmissionFactor)
                                 : 0.0;
    if (std::fabs(found - m) <= std::max({GasFlowCheckTolerance * m, rounding * m, unsettled * m,
                                          GasSolverFlowTolerance_kgs})) {
        return true;
    }
    const double step = 16 * std::numeric_limits<double>::epsilon() * (std::fabs(P1) + atm);
    const double below = flowAt(P2 - step);
    const double above = flowAt(P2 + step);
    return std::min(below, above) <= m && m <= std::max(below, above);
}

// Whether the AGA equation, with the transmission factor of the flow asked (the one its
// iteration settles on where it carries that flow), carries more than that flow over the line
// at the end pressure given: whether a loss to that end pressure is more than the line of that
// flow has. At an end pressure of absolute zero: whether any end pressure could give a line of
// that flow.
bool AGACarriesMoreThanTheFlow(const TCalculation& c, double End_bar_g) {
    const TFluid& fluid = c.Fluid;
    const TSolvedGasLine line = SolvedGasLine(c);
    const double flow_kgs = CalcMassFlowAGAForTransmissionFactor(
        c.GasModel_Std_Temp_degrees_k, c.GasModel_Std_Pressure_Pa_a, c.Pressure_bar_g, End_bar_g,
        c.AtmosphericPressure_bar_a, line.ExtendedLength_m, c.Pipe.InnerDiameter_m,
        c.Pipe.TransmissionFactor, fluid.density_kgs_m3, fluid.pressure_bar_g,
        StandardAtmosphere_bar_a, fluid.degrees_K, line.Z);
    return flow_kgs > line.MassFlow_kgs;
}

// The standard conditions of a gas-flow model as SetStandardAtmosphereTemperaturePressureValues
// sets them, converted once for each model instead of at every evaluation.
void SetStandardConditions(TCalculation& c, TGasFlowTemperaturePressureModel Model) {
    struct TConditions {
        double Temperature_K, Pressure_Pa_a, Pressure_bar_a;
    };
    static const auto table = [] {
        std::array<TConditions, std_68degF_14pt696Psi + 1> conditions{};
        for (std::size_t model = 0; model < conditions.size(); ++model) {
            TConditions& entry = conditions[model];
            GetStandardTemperatureAndPressure(static_cast<TGasFlowTemperaturePressureModel>(model),
                                              entry.Temperature_K, entry.Pressure_Pa_a);
            entry.Pressure_bar_a = ConvertPressure(unt_Pa_A, unt_Bar_A, entry.Pressure_Pa_a, 0, 0);
        }
        return conditions;
    }();
    if (Model >= table.size()) {
        c.SetStandardAtmosphereTemperaturePressureValues(Model);
        return;
    }
    c.GasModel_Std_Temp_degrees_k = table[Model].Temperature_K;
    c.GasModel_Std_Pressure_Pa_a = table[Model].Pressure_Pa_a;
    c.GasModel_Std_Pressure_bar_a = table[Model].Pressure_bar_a;
}

// The gas results of an evaluation: the Z used, the entry and exit velocities, the exit
// density.
void CompleteGasResults(TCalculation& c) {
    const double zPressure_bar_g =
        c.ZCompressibilityModel == CNGAModel
            ? CalcAveragePressure_Bar(c.Pressure_bar_g,
                                      c.Pressure_bar_g -
                                          c.Pipe.TotalPressureLossWithElevationChange_Bar,
                                      c.AtmosphericPressure_bar_a)
            : c.Pressure_bar_g;
    c.ZCompressibilityFactorUsed = ZAt(c, zPressure_bar_g);
    c.SetGasFlowEntryAndExitVelocity_ms();
    c.CalcAndSetDensityAtEndOfPipe();
}

// Runs the pipe's evaluation at the calculation's inputs and, unless another evaluation follows
// that sets them anew, completes the gas results; false when anything raised.
bool RunPipeEvaluation(TCalculation& c, double EndNodePressure_bar_g, bool GasResults = true) {
    TPipe& pipe = c.Pipe;
    const double endElevation_m =
        c.ElevationChangeType == ElevationFall ? -c.ElevationChange_m : c.ElevationChange_m;
    pipe.FlowGuessUncompressedSet = true;
    pipe.FittingsUseInCalc = true;
    pipe.ComponentPressureUseInCalc = false;
    pipe.ComponentPressureCount = 0;
    pipe.FlowControlUseInCalc = false;
    pipe.FlowControlCount = 0;
    pipe.PumpUseInCalc = false;
    pipe.PumpCount = 0;
    pipe.FlowUncompressed_m3s = c.UncompressedFlow_m3s;
    pipe.FlowGuessUncompressed_m3s = c.UncompressedFlow_m3s;
    ++c.PipeEvaluationCount;
    try {
        // Every calculation takes the standard conditions chosen for find pressure drop.
        const TCalculation* reference = Calculations[CalculationFindPressure];
        SetStandardConditions(c, reference != nullptr ? reference->GasFlowTemperaturePressureModel
                                                      : c.GasFlowTemperaturePressureModel);
        const bool gas = IsGas(c);
        pipe.CalcPipeInfo(
            c.Fluid, c.LengthUnit, gas ? CompressibleNodeAdjust : LinearTheoryThenNewton,
            c.GasMethodOfCalculation, c.GasModel_Std_Temp_degrees_k, c.GasModel_Std_Pressure_Pa_a,
            c.PipelineEfficiency, c.ZCompressibilityModel, c.ZCompressibilityFactor, 0.0,
            endElevation_m, c.Pressure_bar_g, EndNodePressure_bar_g, c.AtmosphericPressure_bar_a);
        if (c.CalculationName == CalculationFindPressure) {
            c.PressureLoss_bar_a = pipe.TotalPressureLossWithElevationChange_Bar;
        }
        if (gas && GasResults) {
            CompleteGasResults(c);
        }
        return true;
    } catch (...) {
        return false;
    }
}

// One evaluation as CalcPressureDropForCalculationResult makes it, except that a gas flow the
// line cannot carry is reported through FlowCarried (false) and not as a failure, so that a
// search can treat it as a loss above any target and move on.
//
// The pipe's gas road takes the state at the exit from the end pressure it is given. Where
// that state changes the loss itself, under CNGA with an elevation change (Z of the gas
// column), every kind evaluates as find pressure drop does: a first evaluation finds the end
// pressure, a second weighs the column at it. So a line found by a search gives back the
// entered loss when its pressure drop is found, to the last bit. Elsewhere the exit state only
// shares the fittings' loss between entry and exit: find pressure drop takes it from a first
// evaluation, the searching kinds from the end pressure they look for.
void Evaluate(TCalculation& c, bool& Success, std::string& MsgString, bool& FlowCarried) {
    Success = false;
    MsgString.clear();
    FlowCarried = true;
    bool completed = false;
    const bool columnAtEnd = c.ZCompressibilityModel == CNGAModel && c.ElevationChange_m != 0;
    if (!IsGas(c)) {
        c.ZCompressibilityFactorUsed = 1.0;
        completed = RunPipeEvaluation(c, 0.0);
    } else if (c.CalculationName == CalculationFindPressure || columnAtEnd) {
        const bool exitStateCounts = c.Pipe.FittingSet.FittingCount() > 0 || columnAtEnd;
        completed = RunPipeEvaluation(c, 0.0, !exitStateCounts);
        const double end_bar_g = c.Pressure_bar_g - c.Pipe.TotalPressureLossWithElevationChange_Bar;
        if (completed && exitStateCounts) {
            if (std::isfinite(end_bar_g)) {
                completed = RunPipeEvaluation(c, end_bar_g);
            } else {
                try {
                    CompleteGasResults(c);
                } catch (...) {
                    completed = false;
                }
            }
        }
    } else {
        completed = RunPipeEvaluation(c, c.Pressure_bar_g - c.PressureLoss_bar_a);
    }

    bool invalid = false;
    std::string lines;
    c.CheckForInvalidPipeResults(invalid, lines);
    Success = completed && !invalid;
    if (!Success) {
        if (!lines.empty()) {
            lines += CRCR;
        }
        const unsigned kind = c.CalculationName;
        MsgString = Translate("Cannot calculate the") + " " +
                    (kind < CalculationNouns.size() ? CalculationNouns[kind] : "") + "." + CRCR +
                    lines + Translate("Please verify the input values") + ".";
        return;
    }
    if (IsGas(c)) {
        try {
            FlowCarried = GasFlowIsCarried(c);
        } catch (...) {
            FlowCarried = false;
        }
    }
}

// The residual of an evaluation for the trial search: friction over the loss the target leaves
// to friction (the target less the elevation term), as its logarithm or less 1; not a number
// when the evaluation has none to give.
double TrialResidual(const TCalculation& c, bool Carried, bool LogScale) {
    const TPipe& pipe = c.Pipe;
    if (!Carried || pipe.FlowType == "None" || pipe.FlowType == "Too Large") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double elevation = pipe.PressureLossDueToElevationChange_Bar;
    const double friction = pipe.TotalPressureLossWithElevationChange_Bar - elevation;
    if (IsGas(c) &&
        std::fabs(pipe.TotalPressureLossWithoutElevationChange_Bar) <=
            NegligibleGasLossFraction * std::fabs(c.Pressure_bar_g + c.AtmosphericPressure_bar_a)) {
        // A gas loss within the rounding of the pressures follows no law of the trial value.
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double ratio = friction / (c.PressureLoss_bar_a - elevation);
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return LogScale ? std::log(ratio) : ratio - 1;
}

// Calls the hide callback when the solve ends, whether it returns or raises; an exception of
// the callback while another is on its way is dropped, so that the first one goes on.
class TPopupHider {
public:
    TPopupHider(const TCalculationNotifyEvent& Hide, TCalculation& Sender)
        : hide_(Hide), sender_(Sender) {}
    ~TPopupHider() {
        if (!done_ && hide_) {
            try {
                hide_(sender_);
            } catch (...) {
            }
        }
    }
    TPopupHider(const TPopupHider&) = delete;
    TPopupHider& operator=(const TPopupHider&) = delete;

    void Finish() {
        done_ = true;
        if (hide_) {
            hide_(sender_);
        }
    }

private:
    const TCalculationNotifyEvent& hide_;
    TCalculation& sender_;
    bool done_ = false;
};

} // namespace

TCalculationPause TCalculation::SetProgressPause(TCalculationPause Pause) {
    return std::exchange(ProgressPause(), std::move(Pause));
}

// ---- Solving ---------------------------------------------------------------------------------

void TCalculation::CalcResults(bool& Success, std::string& MsgString,
                               const TPipeNominalSizeSet& PipeNominalSizeSet,
                               const TFittingSet& FittingSet,
                               const TCalculationNotifyEvent& ShowPopupCallback,
                               const TCalculationNotifyEvent& HidePopupCallback) {
    TPopupHider hider(HidePopupCallback, *this);
    Success = false;
    MsgString.clear();
    PipeEvaluationCount = 0;
    ResultLossTolerance_bar = 0;

    bool zValid = true;
    CheckInputsCanBeSolved(zValid, MsgString);
    if (zValid) {
        CheckZCompressibilityFactorIsValid(zValid, MsgString);
    }
    if (zValid) {
        CheckGasPressureIsWithinLimit(zValid, MsgString);
    }
    if (zValid) {
        if (CalculationName == CalculationFindPressure) {
            CalcPressureDropForCalculationResult(Success, MsgString);
        } else {
            double result = 0;
            // Every run of find diameter starts from the fittings as entered, which each of its
            // trials sizes to the trial diameter.
            std::optional<TFittingSet> entered;
            if (FittingsFollowTheDiameter(*this)) {
                entered.emplace(Pipe.FittingSet.MaxFittingCount());
                entered->CopyFittingSet(Pipe.FittingSet);
            }
            for (double accuracy : RunAccuracies_bar) {
                if (Success) {
                    break;
                }
                if (entered) {
                    Pipe.FittingSet.CopyFittingSet(*entered);
                }
                IterateCalcPressureDropForCalculationResult(result, Success, MsgString, accuracy,
                                                            PipeNominalSizeSet, FittingSet,
                                                            ShowPopupCallback);
                ResultLossTolerance_bar = accuracy;
            }
            // Find diameter and find length end with the pipe at the value found.
            if (Success && CalculationName == CalculationFindFlow) {
                SetAllFlowRateValues(result, unt_m3_sec, VolumeFlow);
                CalcPressureDropForCalculationResult(Success, MsgString);
            }
        }
        if (Success) {
            CheckResultVelocityIsPossible(Success, MsgString);
        }
        if (!Success && MsgString.empty()) {
            MsgString = NoResultMessage();
        }
    }
    hider.Finish();
}

void TCalculation::IterateCalcPressureDropForCalculationResult(
    double& Result, bool& Success, std::string& MsgString, double Accuracy,
    const TPipeNominalSizeSet& PipeNominalSizeSet, const TFittingSet& FittingSet,
    const TCalculationNotifyEvent& ShowPopupCallback) {
    double upper = 0;
    TTrialSearch::TKind kind = TTrialSearch::TKind::Flow;
    switch (CalculationName) {
    case CalculationFindFlow:
        upper = MaxTrialFlow_m3s;
        break;
    case CalculationFindDiameter:
        upper = MaxTrialDiameter_m;
        kind = TTrialSearch::TKind::Diameter;
        break;
    case CalculationFindLength:
        upper = MaxTrialLength_m;
        kind = TTrialSearch::TKind::Length;
        break;
    default:
        return;
    }
    // Each trial diameter of find diameter sizes the fittings as they were at the start of the
    // run: a kind of fitting that has no size of the trial's keeps that size, not the size of an
    // earlier trial, so the loss of a trial diameter does not depend on the trials before it.
    std::optional<TFittingSet> runFittings;
    // The friction factor steps at the ends of its bands, the AGA transmission factor does not.
    // The standard fittings of find diameter take the nominal size of each trial diameter: the
    // loss steps where that size changes.
    TTrialSearch::TPieceAt nominalSizeAt;
    if (FittingsFollowTheDiameter(*this)) {
        runFittings.emplace(Pipe.FittingSet.MaxFittingCount());
        runFittings->CopyFittingSet(Pipe.FittingSet);
        nominalSizeAt = [this, &PipeNominalSizeSet](double Diameter_m) {
            std::int32_t nominal = 0;
            std::string metric;
            std::string imperial;
            bool updated = false;
            PipeNominalSizeSet.CalcNominalMetricSize(Diameter_m, Pipe.Material, Pipe.ScheduleClass,
                                                     nominal, metric, imperial, updated);
            return updated ? static_cast<int>(nominal) : 0;
        };
    }
    TTrialSearch search(kind, upper,
                        !(IsGas(*this) && GasMethodOfCalculation == AGAIsothermalFlowEquation),
                        PressureLoss_bar_a, RunAccuracies_bar.back(), std::move(nominalSizeAt));
    bool converged = false;
    bool popupShown = false;
    bool carried = true;
    Success = false; // until the end: an exception on the way leaves no success behind
    Result = 0;
    MsgString.clear();
    int count = 0;

    // An evaluation without flow keeps the total it finds; this one is below any target.
    Pipe.TotalPressureLossWithoutElevationChange_mHd = -1.0;
    bool evaluated = true; // whether the last evaluation worked

    if (CalculationName == CalculationFindLength) {
        // The fittings do not depend on the length: their loss alone must fit the target, less
        // what a fall of the line gives back, which no length takes away either. Both are taken
        // from a line of no length: in a gas the fittings' share of a long line's loss is more
        // than their loss alone, and its column weighs less.
        const double length_m = Pipe.Length_m;
        Pipe.Length_m = 0;
        Evaluate(*this, evaluated, MsgString, carried);
        Pipe.Length_m = length_m;
        if (evaluated) {
            const double fittingsLoss_bar = ConvertPressure(
                unt_m_hd_fluid, unt_Bar_A, Pipe.FittingsLoss_mHd_Fluid, 0, Fluid.density_kgs_m3);
            const double fallGain_bar = std::min(Pipe.PressureLossDueToElevationChange_Bar, 0.0);
            if (fittingsLoss_bar + fallGain_bar - PressureLoss_bar_a > 1e-10) {
                evaluated = false;
                MsgString =
                    Translate("The pressure loss through the fittings alone for the "
                              "specified flow rate would be higher than the entered "
                              "pressure loss") +
                    "." + CRCR +
                    Translate("Either remove the fittings or enter a higher pressure loss") + ".";
            }
        }
    }

    const bool aga = IsGas(*this) && GasMethodOfCalculation == AGAIsothermalFlowEquation;
    bool anyTrialEvaluated = false;
    double nearest_bar = std::numeric_limits<double>::infinity(); // closest loss to the target
    std::string failure;           // the message of the last trial that could not be evaluated
    double trial = search.Trial(); // the middle of the interval first
    while (evaluated && count <= MaxTrialCount) {
        ++count;
        trial = search.Trial();
        switch (CalculationName) {
        case CalculationFindFlow:
            SetAllFlowRateValues(trial, unt_m3_sec, VolumeFlow);
            break;
        case CalculationFindDiameter:
            // The nominal size and the standard fittings follow the trial diameter.
            Pipe.InnerDiameter_m = trial;
            SetNominalPipeSize(PipeNominalSizeSet);
            if (runFittings) {
                Pipe.FittingSet.CopyFittingSet(*runFittings);
                UpdateFittingsToMatchPipeSizes(PipeNominalSizeSet, FittingSet, "");
            }
            break;
        default:
            Pipe.Length_m = trial;
            break;
        }
        // A trial without flow keeps the total it finds: the same one every time.
        Pipe.TotalPressureLossWithoutElevationChange_mHd = -1.0;
        bool trialEvaluated = false;
        Evaluate(*this, trialEvaluated, failure, carried);
        const double computed_bar = Pipe.TotalPressureLossWithElevationChange_Bar;
        // A trial without flow is no line: its total is the marker it started with plus the gas
        // or liquid column. Nor is a pipe wider than any line has, whose loss is that of the
        // column alone (the middle of the interval, 5000 m): the input check would refuse it.
        const bool aLine = trialEvaluated && carried && Pipe.FlowType != "None" &&
                           !(CalculationName == CalculationFindDiameter &&
                             trial > qmk::solver::MaxInnerDiameter_m);
        if (trialEvaluated) {
            anyTrialEvaluated = true;
            if (aLine && std::fabs(computed_bar - PressureLoss_bar_a) <= Accuracy) {
                converged = true;
                break;
            }
        }
        // Too much loss asks for less flow, a shorter or a wider pipe. A trial that cannot be
        // evaluated lies beyond the lines the equations hold for and narrows the interval on its
        // side instead of ending the run. In laminar flow that is the AGA equation, whose factor
        // does not settle below a Reynolds number of about 110: too little flow, as in a pipe too
        // wide, asks for more loss. Otherwise the trial lies beyond every line there is, a
        // diameter too small for its roughness or its flow (no friction factor, no finite
        // velocity), a flow or a length too large: like a gas flow the line cannot carry, it
        // needs more loss than any line gives. So does an AGA trial whose factor is the fully
        // turbulent one, of the pipe's roughness alone, whatever its Reynolds number: a pipe too
        // narrow for its roughness. A trial without flow (a flow or a velocity too small to
        // count, as in a pipe too wide) has too little, whatever its gas column weighs.
        // Just above the Reynolds number where the AGA equation fails (a factor of up to about
        // 4 Df), its factor settles too slowly for the flow it gives to match the flow asked, and
        // the loss the gas solve leaves says nothing of the line: the AGA equation with the
        // factor of the flow asked tells instead whether the line carries more than that flow at
        // the end pressure the target leaves (less loss than the target: too little flow, a
        // shorter or a wider pipe), or less (more loss, down to a line that no end pressure
        // gives that flow).
        const bool unsettledAGAWithLessLoss =
            aga && trialEvaluated && !carried &&
            Pipe.TransmissionFactor < UnsettledAGAFactorPerDragFactor * PipelineEfficiency &&
            AGACarriesMoreThanTheFlow(
                *this,
                Pressure_bar_g - (PressureLoss_bar_a - Pipe.PressureLossDueToElevationChange_Bar));
        const auto tooRoughForAGA = [&] {
            return aga &&
                   !(Pipe.TransmissionFactor < CalcTransmissionFactorFullyTurbulent(
                                                   Pipe.InnerDiameter_m, Pipe.InnerRoughness_m));
        };
        const bool lossTooHigh =
            !trialEvaluated
                ? tooRoughForAGA() || !(Pipe.ReynoldsNumber <= LaminarReynoldsNumberLimit)
            : Pipe.FlowType == "None" || unsettledAGAWithLessLoss
                ? false
                : !carried || computed_bar > PressureLoss_bar_a;
        // The search places the steps of the friction factor by the Reynolds number of a flowing
        // trial, and follows the loss of a flowing trial whose flow the line carries.
        constexpr double none = std::numeric_limits<double>::quiet_NaN();
        const bool flowing =
            trialEvaluated && Pipe.FlowType != "None" && Pipe.FlowType != "Too Large";
        search.Record(
            lossTooHigh,
            trialEvaluated ? TrialResidual(*this, carried, kind != TTrialSearch::TKind::Length)
                           : none,
            flowing && carried ? computed_bar : none, flowing ? Pipe.ReynoldsNumber : none);
        if (aLine) {
            nearest_bar = std::min(nearest_bar, std::fabs(computed_bar - PressureLoss_bar_a));
        }
        // Where no trial is left that could give the target more closely and a trial came within
        // the accuracy of the coarsest run, that run finds it: this one ends here, without the
        // long path. Where none came that near, the trials beyond a step of the loss that the
        // interval holds alone come next. A target no run can meet keeps its full runs.
        if (search.Exhausted()) {
            if (nearest_bar <= RunAccuracies_bar.back()) {
                break;
            }
            search.LookBeyondTheStep();
        }
        if (count >= ShowPopupAfterEvaluations && !popupShown && ShowPopupCallback) {
            ShowPopupCallback(*this);
            popupShown = true;
        }
    }

    if (converged) {
        Result = trial;
    } else if (MsgString.empty()) {
        // A run none of whose trials could be evaluated tells why; any other has no result.
        MsgString = anyTrialEvaluated || failure.empty() ? NoResultMessage() : failure;
    }
    if (popupShown && ProgressPause()) {
        ProgressPause()(ProgressPauseDuration);
    }
    Success = converged;
}

void TCalculation::CalcPressureDropForCalculationResult(bool& Success, std::string& MsgString) {
    bool carried = true;
    Evaluate(*this, Success, MsgString, carried);
    if (Success && !carried) {
        Success = false;
        MsgString = NoResultMessage();
    }
}

void TCalculation::CheckForInvalidPipeResults(bool& Invalid, std::string& MsgString) const {
    Invalid = false;
    MsgString.clear();
    // Infinite values are no result either; nor is a velocity beyond any physical one.
    const auto anyNaN = [](std::initializer_list<double> values) {
        for (double value : values) {
            if (!std::isfinite(value)) {
                return true;
            }
        }
        return false;
    };
    const TPipe& p = Pipe;
    // The AGA factor of a flowing gas: below a Reynolds number of about 110 (or for a diameter
    // under a quarter of the roughness, where it turns negative) the equation does not hold.
    const bool agaOutOfRange =
        GasMethodOfCalculation == AGAIsothermalFlowEquation && IsGas(*this) &&
        !(p.TransmissionFactor > SmallestAGAFactorPerDragFactor * PipelineEfficiency) &&
        p.FlowType != "None" && p.FlowType != "Too Large";
    const std::pair<const char*, bool> tests[] = {
        {"Velocity", anyNaN({p.VelocityGuess_ms, p.Velocity_ms}) || p.FlowType == "Too Large"},
        {"Reynolds Number", anyNaN({p.ReynoldsNumber})},
        {"Friction Factor", anyNaN({p.FrictionFactor})},
        {"Transmission Factor", anyNaN({p.TransmissionFactor}) || agaOutOfRange},
        {"Friction Loss",
         anyNaN({p.PipeFrictionLoss_mHd_Fluid, p.PipeFrictionLoss_mHd_Fluid_per100})},
        {"Fitting Loss", anyNaN({p.FittingsLoss_mHd_Fluid, p.EntryFittingsLoss_mHd_Fluid,
                                 p.ExitFittingsLoss_mHd_Fluid})},
        {"Pressure Loss", anyNaN({p.TotalPressureLossWithoutElevationChange_mHd,
                                  p.PressureLossDueToElevationChange_Bar,
                                  p.TotalPressureLossWithElevationChange_Bar})},
    };
    for (const auto& [quantity, hasNaN] : tests) {
        if (!hasNaN) {
            continue;
        }
        Invalid = true;
        if (!MsgString.empty()) {
            MsgString += CR;
        }
        MsgString += Translate("Invalid") + " " + Translate(quantity) + ".";
    }
}

// ---- Gas results -----------------------------------------------------------------------------

void TCalculation::SetGasFlowEntryAndExitVelocity_ms() {
    const double area = FlowArea(Pipe.InnerDiameter_m);
    if (!IsGas(*this)) {
        EntryVelocity_ms = Pipe.FlowUncompressed_m3s / area;
        ExitVelocity_ms = Pipe.FlowUncompressed_m3s / area;
        ExitFlowActual_m3_sec = Pipe.FlowUncompressed_m3s;
        return;
    }
    const auto actualFlow = [this](double Pressure_bar_g) {
        const double density = GasDensityAt(*this, Pressure_bar_g, ZAt(*this, Pressure_bar_g));
        return density != 0 ? Flow_kg_sec / density : 0.0;
    };
    const double end_bar_g = Pressure_bar_g - Pipe.TotalPressureLossWithElevationChange_Bar;
    EntryVelocity_ms = actualFlow(Pressure_bar_g) / area;
    ExitFlowActual_m3_sec = actualFlow(end_bar_g);
    ExitVelocity_ms = ExitFlowActual_m3_sec / area;
}

void TCalculation::CalcAndSetDensityAtEndOfPipe() {
    const double end_bar_g = Pressure_bar_g - Pipe.TotalPressureLossWithElevationChange_Bar;
    ExitDensity_kgs_m3 = GasDensityAt(*this, end_bar_g, ZAt(*this, end_bar_g));
}

void TCalculation::SetCompressibilityAndDensityAtStartOfPipeAsNeeded(std::string& MsgString,
                                                                     bool& ZSuccess,
                                                                     bool& DensitySuccess) {
    ZSuccess = true;
    DensitySuccess = true;
    if (IsGas(*this)) {
        // A gas state that no line can have (from a file) gives no Z or density to replace
        // anything with: Calculate names the value and its limit.
        bool physical = true;
        CheckPhysicalLimits(physical, MsgString, PhysicalLimitsOfTheFluidState);
        MsgString.clear();
        if (physical) {
            SetCompressibilityAndDensityAtStartOfPipeForGas(MsgString, ZSuccess, DensitySuccess);
        }
        return;
    }
    EntryDensity_kgs_m3 = Fluid.density_kgs_m3;
    ZCompressibilityFactorAtStartOfPipe = 1.0;
}

void TCalculation::SetCompressibilityAndDensityAtStartOfPipeForGas(std::string& MsgString,
                                                                   bool& ZSuccess,
                                                                   bool& DensitySuccess) {
    ZSuccess = true;
    DensitySuccess = true;
    MsgString.clear();
    if (!IsGas(*this)) {
        EntryDensity_kgs_m3 = Fluid.density_kgs_m3;
        ZCompressibilityFactorAtStartOfPipe = 1.0;
        return;
    }

    double z = 0;
    ZSuccess = CheckedEvaluation([this] { return ZAt(*this, Pressure_bar_g); }, z);
    if (ZSuccess) {
        ZCompressibilityFactorAtStartOfPipe = z;
    } else {
        ZCompressibilityFactor = 1.0;
        // Z of the model once more; a model that fails again is given the 1 of the message.
        ZCompressibilityFactorAtStartOfPipe =
            CheckedEvaluation([this] { return ZAt(*this, Pressure_bar_g); }, z) ? z : 1.0;
        MsgString = Translate("Cannot calculate the") + " " +
                    Translate("Z Compressibility Factor") + "." + CRCR +
                    Translate("The Z Compressibility Factor has been set to") + CR + "1" + ".";
    }

    const auto densityAt = [this](double Pressure) {
        return [this, Pressure] {
            return GasDensityAt(*this, Pressure, ZCompressibilityFactorAtStartOfPipe);
        };
    };
    double density = 0;
    DensitySuccess = CheckedEvaluation(densityAt(Pressure_bar_g), density);
    if (DensitySuccess) {
        EntryDensity_kgs_m3 = density;
        return;
    }
    if (!MsgString.empty()) {
        MsgString += std::string(CRCR) + CR;
    }
    const std::string unitName = GetPressureUnitName(PressureUnit);
    MsgString += Translate("Cannot calculate the fluid density at the start of the pipe for the "
                           "defined pressure of") +
                 " " + GetEntryPressureValue(CalculationModeEdit, false) + " " + unitName + "." +
                 CRCR;
    Pressure_bar_g = 0;
    MsgString += Translate("The defined pressure at the start of the pipe has been set to") + CR +
                 GetEntryPressureValue(CalculationModeEdit, false) + " " + unitName + ".";
    if (CheckedEvaluation(densityAt(0.0), density)) {
        EntryDensity_kgs_m3 = density;
    }
}
