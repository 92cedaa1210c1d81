// Every inverse solve finds the line it came from. A generated grid of realistic lines (10 mm to
// 1 m, 1 m to 100 km, 0.1 to 100 bar g, up to five kinds of fitting, a rise, a fall or neither)
// is solved forward for its pressure drop and then inverted with that loss by find flow, find
// diameter and find length, for each of the seven gas equations with each Z model and for
// liquids in the laminar, critical and turbulent bands. The unknown must come back within what
// the accuracy of the solve allows, and no line may show the progress message.
//
// Lines across the steps of the friction factor, at Reynolds numbers of 800 to 4000 (gas lines of
// 5 mm to 0.3 m and up to 10 km, water and oils; each with at least 100 Pa of friction, below
// which the accuracy of a solve leaves the unknown open), are inverted as a user inverts a report:
// from the loss rounded to three digits. A line of that loss must be found, without the progress
// message; where no line has it (the rounding took it below what the elevation, or the fittings
// and the elevation, alone give, or into a step of the loss), the solve must say so.
//
// Short lines whose rise takes nearly all of the loss are inverted the same way: laminar liquid
// lines and gas lines up to the critical band, of 1 to 100 m, on pipes of the shipped pipe
// database with standard fittings of the shipped fitting database, which find diameter brings to
// the nominal size of every trial diameter as the calculate command does (the loss steps where
// the size changes, and a target can lie in such a step). They are swept a second time, from
// seeds of their own.
//
// A second sweep, from seeds of its own, draws such small and short gas lines in the critical band
// alone (Reynolds numbers of 2300 to 3500), each with fittings and a rise, for the equations that
// take the friction factor through the fittings alone (Weymouth, Panhandle A and B, IGT): the
// loss of a line whose fittings outweigh its pipe can fall there as the flow rises, and dip below
// a target that the step at 2300 and both ends of the band lie above. Each line is inverted from
// its own loss and from that loss rounded to three digits.
//
// A third sweep draws small AGA lines at Reynolds numbers of 100 to 200, just above the least the
// equation holds for (about 95: below it the iteration of its factor does not settle, and a line
// has no forward result), each inverted from its loss rounded to three digits: there the gas solve
// of many a trial does not carry its flow. Where the rounding took the target below the loss of
// the least flow the equation holds for, no line has it.
//
// The summary table is printed; a row counts the lines found again, those where the search
// settled on another line of the same loss (only where the loss is not monotonic: a line whose
// Reynolds number lies near the ends of the critical zone, where the friction factor steps down,
// or a gas line with fittings in it), the targets no line has (refused before the solve by the
// check of the calculate command, or solved), the failed solves and the progress messages: those of
// the solves with a line and those of the solves without. Lines that have no forward result, or a
// loss of more than 60 % of the inlet pressure (no gas line is built so), are drawn again and
// counted with their reason.
#include "calculation/qmkClassCalculation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculation/qmkSolverLimits.h"
#include "model/qmkCalculations.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "qmkSolverRisingLines.h"

namespace {

constexpr double Atm = 1.01325;
// The accuracy of the last (coarsest) run of a solve, bar.
constexpr double CoarsestAccuracy_bar = 1e-6;
constexpr int LinesPerEquation = 2016;
// The lines of each row of the critical band, each inverted from two targets.
constexpr int CriticalLinesPerRow = 750;
// The lines of each row of AGA lines near the least Reynolds number the equation holds for.
constexpr int EdgeLinesPerRow = 300;

// Uniform numbers from a fixed seed, the same on every machine (mt19937_64 is specified to the
// bit; the standard distributions are not).
class TDraw {
public:
    explicit TDraw(std::uint64_t Seed) : engine_(Seed) {}
    double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double Between(double Low, double High) { return Low + (High - Low) * Uniform(); }
    double LogBetween(double Low, double High) {
        return Low * std::exp(std::log(High / Low) * Uniform());
    }
    int Index(int Count) { return static_cast<int>(Uniform() * Count); }

private:
    std::mt19937_64 engine_;
};

// The lines of a row: the Reynolds numbers of a liquid band (laminar, critical, turbulent), or
// small lines across the steps of the friction factor (Transition), short lines whose rise takes
// nearly all of the loss (ShortRise), the two in the critical band alone with fittings and a rise
// (CriticalRise, ShortCriticalRise), and small laminar lines just above the least Reynolds number
// the AGA equation holds for (LaminarEdge).
enum class TBand {
    Laminar,
    Critical,
    Turbulent,
    Transition,
    ShortRise,
    CriticalRise,
    ShortCriticalRise,
    LaminarEdge
};

// One row of the sweep: a gas equation with a Z model, or a liquid band.
struct TEquation {
    std::string name;
    bool gas;
    TMethodOfCalculationCompressible equation = GeneralIsothermalFlowEquation;
    TZCompressibilityModel zModel = IdealGasLawModel;
    TBand band = TBand::Turbulent;
};

struct TFittingEntry {
    double K;
    int quantity;
    TFittingPosition position;
};

// A pipe of the shipped pipe database (its material and schedule) with fittings of the shipped
// fitting database, which find diameter brings to the nominal size of every trial diameter as the
// calculate command does.
struct TStandardPipe {
    std::string material, schedule;
    std::vector<TFittingData> fittings;
};

struct TLine {
    TFluid fluid;
    double D = 0, L = 0, e = 0, P1 = 0;
    double rise = 0; // m, negative for a fall
    std::vector<TFittingEntry> fittings;
    std::optional<TStandardPipe> standard;
    double massFlow_kgs = 0;
    double efficiency = 0.92;
    double customZ = 1;
};

const TPipeNominalSizeSet& NoSizes() {
    static const TPipeNominalSizeSet sizes(1, 1);
    return sizes;
}

const TFittingSet& NoFittings() {
    static const TFittingSet fittings(1);
    return fittings;
}

// The databases a solve of the line is given: the shipped ones for a standard pipe.
const TPipeNominalSizeSet& SizesFor(const TLine& line) {
    return line.standard ? qmk::test::StandardDatabases().Sizes() : NoSizes();
}

const TFittingSet& FittingsFor(const TLine& line) {
    return line.standard ? qmk::test::StandardDatabases().StandardFittings() : NoFittings();
}

void Apply(TCalculation& c, const TEquation& eq, const TLine& line) {
    c.Fluid.CopyFluid(line.fluid);
    c.GasMethodOfCalculation = eq.equation;
    c.ZCompressibilityModel = eq.zModel;
    qmk::test::SetPipeAndStart(c, line);
    for (const TFittingEntry& entry : line.fittings) {
        TFitting fitting;
        // No nominal size: find diameter keeps the fittings as they are.
        fitting.SetFittingData(0, 3, "F", "", "", "Fitting", entry.K);
        c.Pipe.FittingSet.AddFitting(fitting, entry.quantity, entry.position);
    }
    if (line.standard) {
        c.Pipe.Material = line.standard->material;
        c.Pipe.ScheduleClass = line.standard->schedule;
        for (const TFittingData& entry : line.standard->fittings) {
            const int id =
                c.Pipe.FittingSet.AddFitting(entry.Fitting, entry.Quantity, entry.FittingPosition);
            c.Pipe.FittingSet.SetFittingFileType(id, FittingFileOrvenda);
        }
        // The nominal size and the fittings follow the diameter, as at every trial of a solve.
        c.SetNominalPipeSize(SizesFor(line));
        c.UpdateFittingsToMatchPipeSizes(SizesFor(line), FittingsFor(line), "");
    }
    qmk::test::SetStartDensityAndFlow(c, line.massFlow_kgs);
}

// Find pressure drop of a line; false when it has no result.
bool ForwardLoss(const TEquation& eq, const TLine& line, double& Loss_bar, std::string& Message,
                 double* Reynolds = nullptr, double* Friction_bar = nullptr) {
    TCalculation c(CalculationFindPressure);
    Apply(c, eq, line);
    bool success = false;
    c.CalcResults(success, Message, SizesFor(line), FittingsFor(line), nullptr, nullptr);
    Loss_bar = c.PressureLoss_bar_a;
    if (Reynolds != nullptr) {
        *Reynolds = c.Pipe.ReynoldsNumber;
    }
    if (Friction_bar != nullptr) {
        *Friction_bar = c.Pipe.TotalPressureLossWithElevationChange_Bar -
                        c.Pipe.PressureLossDueToElevationChange_Bar;
    }
    return success;
}

// A short line with fittings and a rise: 1 to 100 m of a pipe of the shipped database of 10 mm to
// 0.5 m, with one to five kinds of its size's standard fittings and a rise of 1 cm to 10 m,
// laminar (a Reynolds number of 50 to 2200): water, diesel, a hydraulic oil or a heavy fuel oil.
// A gas line rises 0.1 to 50 m from 1 to 100 bar g, at a Reynolds number of 50 to 4000 (into the
// critical band): air or natural gas. The rise takes nearly all of the loss.
TLine DrawShortRisingLine(const TEquation& eq, TDraw& draw) {
    struct TLiquid {
        const char* name;
        double density_kgs_m3, centipoise;
    };
    static const TLiquid liquids[] = {{"Water", 998.0, 1.002},
                                      {"Diesel", 814.536, 2.647},
                                      {"Hydraulic oil", 861.255, 27.56},
                                      {"Heavy fuel oil", 967.219, 174.099}};
    const TPipeNominalSizeSet& sizes = qmk::test::StandardDatabases().Sizes();
    const TFittingSet& standard = qmk::test::StandardDatabases().StandardFittings();
    TLine line;
    std::vector<int> ofSize;
    TPipeNominalSizeData size;
    while (ofSize.empty()) {
        size = sizes.getPipeNominalSizeData(1 + draw.Index(sizes.PipeCount()));
        if (size.InnerDiameter_m < 0.01 || size.InnerDiameter_m > 0.5) {
            continue;
        }
        for (int id = 1; id <= standard.FittingCount(); ++id) {
            const TFitting& fitting = standard.GetFitting(id);
            if (fitting.MetricSize == size.NominalDiameterMetric && fitting.KValue > 0) {
                ofSize.push_back(id);
            }
        }
    }
    line.D = size.InnerDiameter_m;
    line.e = size.InnerRoughness_m > 0 ? size.InnerRoughness_m : 1.5e-6;
    line.standard = TStandardPipe{size.Material, size.ScheduleClass, {}};
    const int kinds = 1 + draw.Index(5);
    for (int k = 0; k < kinds; ++k) {
        TFittingData entry;
        entry.Fitting = standard.GetFitting(ofSize[draw.Index(static_cast<int>(ofSize.size()))]);
        entry.Quantity = 1 + draw.Index(4);
        entry.FittingPosition = draw.Index(2) == 0 ? EntryFitting : ExitFitting;
        line.standard->fittings.push_back(entry);
    }
    line.L = draw.LogBetween(1.0, 100.0);
    line.P1 = draw.LogBetween(eq.gas ? 1.0 : 0.1, 100.0);
    line.rise = std::min(eq.gas ? draw.LogBetween(0.1, 50.0) : draw.LogBetween(0.01, 10.0), line.L);
    const double Re = eq.band == TBand::ShortCriticalRise
                          ? draw.Between(LaminarReynoldsNumberLimit, CriticalReynoldsNumberLimit)
                          : draw.LogBetween(50, eq.gas ? 4000 : 2200);
    if (eq.gas) {
        if (draw.Index(2) == 0) {
            line.fluid.SetToAir();
        } else {
            qmk::test::SetToNaturalGas(line.fluid);
        }
        line.efficiency = eq.equation == AGAIsothermalFlowEquation ? draw.Between(0.92, 0.97)
                                                                   : draw.Between(0.85, 1.0);
        line.customZ = draw.Between(0.8, 1.0);
    } else {
        const TLiquid& liquid = liquids[draw.Index(4)];
        line.fluid.SetToWater();
        line.fluid.name = liquid.name;
        line.fluid.density_kgs_m3 = liquid.density_kgs_m3;
        line.fluid.centipoise = liquid.centipoise;
        line.fluid.centistokes = liquid.centipoise / liquid.density_kgs_m3 * 1000;
    }
    // Re = 4 m / (pi D mu).
    line.massFlow_kgs = Re * std::numbers::pi * line.D * line.fluid.centipoise / 4000;
    return line;
}

// A realistic line of the row, drawn anew until it has a forward loss; the reasons for drawing
// again are counted.
TLine DrawLine(const TEquation& eq, TDraw& draw, std::map<std::string, int>& Redrawn,
               double& Loss_bar) {
    static const double roughnesses[] = {1.5e-6, 4.57e-5, 1.5e-4}; // plastic, steel, galvanised
    static const double Ks[] = {0.3, 0.9, 0.2, 6.0, 2.0, 0.5, 1.0};
    for (;;) {
        if (eq.band == TBand::ShortRise || eq.band == TBand::ShortCriticalRise) {
            TLine line = DrawShortRisingLine(eq, draw);
            std::string message;
            if (!ForwardLoss(eq, line, Loss_bar, message)) {
                ++Redrawn["no forward result: " + message.substr(0, message.find('\r'))];
                continue;
            }
            return line;
        }
        TLine line;
        const bool critical = eq.band == TBand::CriticalRise;
        const bool edge = eq.band == TBand::LaminarEdge;
        const bool smallGasLine = eq.gas && (eq.band == TBand::Transition || critical || edge);
        line.D = smallGasLine ? draw.LogBetween(0.005, 0.3) : draw.LogBetween(0.01, 1.0);
        line.L = smallGasLine ? draw.LogBetween(1.0, 1e4) : draw.LogBetween(1.0, 1e5);
        line.e = roughnesses[draw.Index(3)];
        line.P1 = draw.LogBetween(0.1, 100.0);
        const int kinds = critical ? 1 + draw.Index(5) : draw.Index(6);
        for (int k = 0; k < kinds; ++k) {
            line.fittings.push_back({Ks[draw.Index(7)], 1 + draw.Index(4),
                                     draw.Index(2) == 0 ? EntryFitting : ExitFitting});
        }
        const int elevation = critical ? 1 : draw.Index(3); // none, rise, fall
        const double area = std::numbers::pi * line.D * line.D / 4;
        if (eq.gas) {
            if (draw.Index(2) == 0) {
                line.fluid.SetToAir();
            } else {
                qmk::test::SetToNaturalGas(line.fluid);
            }
            line.rise = elevation == 0 ? 0 : (elevation == 1 ? 1 : -1) * draw.LogBetween(1, 500);
            line.rise = std::copysign(std::min(std::fabs(line.rise), line.L), line.rise);
            line.efficiency = eq.equation == AGAIsothermalFlowEquation ? draw.Between(0.92, 0.97)
                                                                       : draw.Between(0.85, 1.0);
            line.customZ = draw.Between(0.8, 1.0);
            if (smallGasLine) {
                const double Re =
                    critical ? draw.Between(LaminarReynoldsNumberLimit, CriticalReynoldsNumberLimit)
                    : edge   ? draw.LogBetween(100, 200)
                             : draw.Between(800, 4000);
                line.massFlow_kgs = Re * std::numbers::pi * line.D * line.fluid.centipoise / 4000;
            } else {
                const double inletDensity = line.fluid.density_kgs_m3 * (line.P1 + Atm) / Atm;
                line.massFlow_kgs = inletDensity * draw.LogBetween(1.0, 30.0) * area;
            }
        } else {
            line.fluid.SetToWater();
            line.fluid.density_kgs_m3 = draw.Between(700, 1100);
            line.rise = elevation == 0 ? 0 : (elevation == 1 ? 1 : -1) * draw.LogBetween(1, 100);
            line.rise = std::copysign(std::min(std::fabs(line.rise), line.L), line.rise);
            const double Re = eq.band == TBand::Laminar      ? draw.LogBetween(50, 2200)
                              : eq.band == TBand::Critical   ? draw.Between(2350, 3450)
                              : eq.band == TBand::Transition ? draw.Between(800, 4000)
                                                             : draw.LogBetween(4000, 3e6);
            const double velocity = draw.LogBetween(0.05, 5.0);
            const double viscosity_cP = line.fluid.density_kgs_m3 * velocity * line.D / Re * 1000;
            if (viscosity_cP < 0.2 || viscosity_cP > 1e5) {
                ++Redrawn["no liquid has that viscosity"];
                continue;
            }
            line.fluid.centipoise = viscosity_cP;
            line.fluid.centistokes = viscosity_cP / line.fluid.density_kgs_m3 * 1000;
            line.massFlow_kgs = line.fluid.density_kgs_m3 * velocity * area;
        }
        std::string message;
        double friction = 0;
        if (!ForwardLoss(eq, line, Loss_bar, message, nullptr, &friction)) {
            ++Redrawn["no forward result: " + message.substr(0, message.find('\r'))];
            continue;
        }
        if (eq.gas && friction > 0.6 * (line.P1 + Atm)) {
            ++Redrawn["a loss over 60 % of the inlet pressure"];
            continue;
        }
        if ((eq.band == TBand::Transition || critical || edge) && friction < 1e-4) {
            ++Redrawn["a friction loss below 100 Pa"];
            continue;
        }
        return line;
    }
}

struct TRow {
    int lines = 0, found = 0, otherRoot = 0, noLine = 0, failed = 0;
    int shown = 0, waited = 0; // progress messages, and the solves that showed any
    int noLineShown = 0;       // progress messages of the solves without a line
    std::vector<std::string> failures;
};

// The unknown of a kind in a line, and the line with it replaced.
double Unknown(TEnumCalculations kind, const TLine& line) {
    return kind == CalculationFindFlow       ? line.massFlow_kgs
           : kind == CalculationFindDiameter ? line.D
                                             : line.L;
}

TLine WithUnknown(TEnumCalculations kind, TLine line, double value) {
    (kind == CalculationFindFlow       ? line.massFlow_kgs
     : kind == CalculationFindDiameter ? line.D
                                       : line.L) = value;
    return line;
}

const char* KindName(TEnumCalculations kind) {
    return kind == CalculationFindFlow       ? "flow"
           : kind == CalculationFindDiameter ? "diameter"
                                             : "length";
}

// The line as the table of failures names it.
std::string Describe(const TLine& line) {
    char text[400];
    std::snprintf(
        text, sizeof text,
        "%s (%.17g kg/m3, %.17g cP), D %.17g m, L %.17g m, e %g m, P1 %.17g bar g, %.17g kg/s, "
        "%s %.17g m",
        line.fluid.name.c_str(), line.fluid.density_kgs_m3, line.fluid.centipoise, line.D, line.L,
        line.e, line.P1, line.massFlow_kgs, line.rise < 0 ? "fall" : "rise", std::fabs(line.rise));
    std::string result = text;
    std::snprintf(text, sizeof text, ", efficiency %.17g, Z %.17g", line.efficiency, line.customZ);
    result += text;
    for (const TFittingEntry& entry : line.fittings) {
        std::snprintf(text, sizeof text, ", %d x K %g at the %s", entry.quantity, entry.K,
                      entry.position == EntryFitting ? "entry" : "exit");
        result += text;
    }
    if (line.standard) {
        result += ", " + line.standard->material + " " + line.standard->schedule;
        for (const TFittingData& entry : line.standard->fittings) {
            std::snprintf(text, sizeof text, ", %d x %s (%s, K %g) at the %s", entry.Quantity,
                          entry.Fitting.PartTypeStr.c_str(), entry.Fitting.Description.c_str(),
                          entry.Fitting.KValue,
                          entry.FittingPosition == EntryFitting ? "entry" : "exit");
            result += text;
        }
    }
    return result;
}

// The loss as a user types it from a report: three significant digits.
double ThreeDigits(double Loss_bar) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2e", Loss_bar);
    return std::strtod(text, nullptr);
}

// Whether a line between two values of a parameter of the line, whose losses lie on either side
// of the target, meets it within the accuracy of a solve: the crossing is bisected down to
// neighbouring doubles, where the loss either meets the target or steps across it.
template <typename LossAt>
bool CrossingMeetsTheTarget(const LossAt& lossAt, double a, double lossA, double b, double lossB,
                            double target) {
    for (;;) {
        const double middle = a + (b - a) / 2;
        double loss = 0;
        if (!(middle > std::min(a, b) && middle < std::max(a, b)) || !lossAt(middle, loss)) {
            break;
        }
        ((loss - target) * (lossA - target) > 0 ? a : b) = middle;
        ((loss - target) * (lossA - target) > 0 ? lossA : lossB) = loss;
    }
    return std::min(std::fabs(lossA - target), std::fabs(lossB - target)) <= CoarsestAccuracy_bar;
}

// Whether the target lies in a step of the loss of a standard pipe's find diameter, where the
// nominal size changes and the standard fittings with it: the loss falls as the diameter grows,
// continuous but for such steps (and those of the friction factor).
bool TargetInASizeStep(const TEquation& eq, const TLine& line, double target) {
    std::string ignored;
    const auto lossAt = [&](double D, double& Loss_bar) {
        return ForwardLoss(eq, WithUnknown(CalculationFindDiameter, line, D), Loss_bar, ignored);
    };
    // A narrower pipe with more loss than the target and a wider one with less.
    double narrow = line.D, narrowLoss = 0;
    for (int i = 0; i < 40 && lossAt(narrow, narrowLoss) && narrowLoss <= target; ++i) {
        narrow /= 1.25;
    }
    double wide = line.D, wideLoss = 0;
    for (int i = 0; i < 40 && lossAt(wide, wideLoss) && wideLoss >= target; ++i) {
        wide *= 1.25;
    }
    return narrowLoss > target && wideLoss < target &&
           !CrossingMeetsTheTarget(lossAt, narrow, narrowLoss, wide, wideLoss, target);
}

// Whether the target lies below the loss of every line the equations can be evaluated for, the
// loss rising with the Reynolds number: the AGA equation holds down to a Reynolds number of about
// 95 only (its factor does not settle below it, and a line there has no forward result), so a
// target between the loss of no flow and that of the least flow it holds for (the widest pipe,
// for a diameter) is met by no line. The edge is bisected from the line's own Reynolds number,
// and the loss must lie above the target from there to the line.
template <typename LossAt>
bool BelowEveryLineThatCanBeEvaluated(const LossAt& lossAt, double Re, double target) {
    double beyond = Re * 1e-3, edge = Re, edgeLoss = 0, loss = 0;
    if (lossAt(beyond, loss) || !lossAt(edge, edgeLoss)) {
        return false; // no edge below the line
    }
    for (int i = 0; i < 60; ++i) {
        const double middle = std::sqrt(beyond * edge);
        if (lossAt(middle, loss)) {
            edge = middle;
            edgeLoss = loss;
        } else {
            beyond = middle;
        }
    }
    if (!(target < edgeLoss)) {
        return false;
    }
    for (int i = 1; i <= 64; ++i) {
        if (lossAt(edge * std::pow(Re / edge, i / 64.0), loss) && !(loss > target)) {
            return false;
        }
    }
    return true;
}

// Whether no line of the kind has the target loss. The loss rises with the flow and the length
// and falls with the diameter, from the loss of a line without flow (a flow of none or a pipe
// too wide to leave any friction), or without length: a target beyond that end has no line, nor
// has one beyond the loss of the longest line a search tries. And the friction factor steps at
// Reynolds numbers of 2300 and 3500, where the loss can jump across the target in the direction
// in which it rises with the Reynolds number (which follows the flow and the inverse of the
// diameter): no line has the target there, unless the loss crosses it inside the critical band
// between the steps, where it need not rise (a gas line whose fittings outweigh the pipe); a line
// of the band without a forward result cannot carry its flow, and has more loss than any target.
// The loss of a standard pipe's find diameter steps where the nominal size changes, too. And the
// AGA equation cannot be evaluated at the least flows (the widest pipes).
bool NoLineHasTheLoss(const TEquation& eq, TEnumCalculations kind, const TLine& line, double Re,
                      double target) {
    const double x = Unknown(kind, line);
    double end = 0;
    std::string ignored;
    const TLine endLine = kind == CalculationFindLength
                              ? WithUnknown(kind, line, x * 1e-9)
                              : WithUnknown(CalculationFindFlow, line, 0.0);
    if (ForwardLoss(eq, endLine, end, ignored) && target < end) {
        return true;
    }
    if (kind == CalculationFindLength) {
        double longest = 0;
        return ForwardLoss(eq, WithUnknown(kind, line, qmk::solver::MaxTrialLength_m), longest,
                           ignored) &&
               target > longest;
    }
    if (!(Re > 0)) {
        return false;
    }
    // The loss of the line at another Reynolds number.
    const auto lossAt = [&](double ReAt, double& Loss_bar) {
        const double unknown = x * (kind == CalculationFindFlow ? ReAt / Re : Re / ReAt);
        return ForwardLoss(eq, WithUnknown(kind, line, unknown), Loss_bar, ignored);
    };
    const double bandStart = LaminarReynoldsNumberLimit * (1 + 1e-9);
    const double bandEnd = CriticalReynoldsNumberLimit * (1 - 1e-9);
    double previous = 0, previousRe = 0;
    for (int i = 0; i <= 64; ++i) {
        const double ReAt = bandStart + (bandEnd - bandStart) * i / 64;
        double loss = 0;
        if (!lossAt(ReAt, loss)) {
            loss = std::numeric_limits<double>::infinity();
        }
        if (i > 0 && (previous - target) * (loss - target) <= 0 &&
            CrossingMeetsTheTarget(lossAt, previousRe, previous, ReAt, loss, target)) {
            return false; // a line of the critical band has it
        }
        previous = loss;
        previousRe = ReAt;
    }
    if (BelowEveryLineThatCanBeEvaluated(lossAt, Re, target)) {
        return true;
    }
    for (const double step : {LaminarReynoldsNumberLimit, CriticalReynoldsNumberLimit}) {
        double below = 0, above = 0;
        if (lossAt(step * (1 - 1e-9), below) && lossAt(step * (1 + 1e-9), above) &&
            below < target && target < above) {
            return true;
        }
    }
    return kind == CalculationFindDiameter && line.standard && TargetInASizeStep(eq, line, target);
}

// Inverts one line by one kind with a target loss (the line's own, or rounded) and judges the
// result.
void Invert(const TEquation& eq, TEnumCalculations kind, const TLine& line, double target,
            TDraw& draw, TRow& row) {
    ++row.lines;
    // The solve must not lean on the unknown it is given: another value stands in its place.
    const double decoy = kind == CalculationFindFlow       ? 1.0
                         : kind == CalculationFindDiameter ? 0.3
                                                           : draw.LogBetween(1.0, 1e5);
    TCalculation c(kind);
    Apply(c, eq, WithUnknown(kind, line, decoy));
    // The line as entered: the standard fittings of its pipe sized to the stand-in diameter. Find
    // diameter sizes them from there to every trial diameter; a kind of fitting without a size of
    // the trial keeps its size.
    TLine entered = line;
    if (entered.standard) {
        entered.standard->fittings.clear();
        const TFittingSet& fittings = c.Pipe.FittingSet;
        for (int id = 1; id <= fittings.FittingCount(); ++id) {
            entered.standard->fittings.push_back({fittings.GetFitting(id), fittings.GetQuantity(id),
                                                  FittingFileOrvenda,
                                                  fittings.GetFittingPosition(id)});
        }
    }
    c.PressureLoss_bar_a = target;
    bool success = false;
    std::string message;
    // As the calculate command does, a loss below that of the rise alone is refused unsolved.
    c.CheckPressureLossIsSufficientForElevationRise(success, message);
    if (!success) {
        ++row.noLine;
        return;
    }
    int shows = 0;
    c.CalcResults(
        success, message, SizesFor(line), FittingsFor(line), [&](TCalculation&) { ++shows; },
        nullptr);
    const double original = Unknown(kind, line);
    double loss = 0, lineRe = 0;
    std::string ignored;
    ForwardLoss(eq, line, loss, ignored, &lineRe);
    if (!success && NoLineHasTheLoss(eq, kind, entered, lineRe, target)) {
        ++row.noLine;
        row.noLineShown += shows;
        return;
    }
    row.shown += shows;
    row.waited += shows > 0 ? 1 : 0;
    char text[200];
    if (!success) {
        ++row.failed;
        std::snprintf(text, sizeof text, " (target %.9g bar, Re %.6g): ", target, lineRe);
        row.failures.push_back(Describe(line) + text + message);
        return;
    }
    const double found = kind == CalculationFindFlow       ? c.Flow_kg_sec
                         : kind == CalculationFindDiameter ? c.Pipe.InnerDiameter_m
                                                           : c.Pipe.Length_m;
    // The found line, solved forward on its own, has the target loss within the accuracy.
    double foundLoss = 0, foundRe = 0, moved = 0;
    const TLine foundLine = WithUnknown(kind, entered, found);
    const bool forward = ForwardLoss(eq, foundLine, foundLoss, ignored, &foundRe);
    // How far the unknown may stray: the accuracy over the loss's slope on the log of it.
    const double h = 1e-3;
    ForwardLoss(eq, WithUnknown(kind, line, original * (1 + h)), moved, ignored);
    const double slope = std::fabs(moved - loss) / std::log1p(h);
    const double tolerance = 1e-9 + 2 * CoarsestAccuracy_bar / slope;
    const bool lossMet =
        forward && std::fabs(foundLoss - target) <= CoarsestAccuracy_bar * (1 + 1e-9);
    // A rounded target is met by a line near the original, the nearer the more of the loss is
    // friction: the loss is what tells.
    if (lossMet && (target != loss || std::fabs(std::log(found / original)) <= tolerance)) {
        ++row.found;
        return;
    }
    // Near the ends of the critical zone the Darcy friction factor steps down as the Reynolds
    // number rises (at 2300 and at 3500): a loss there can have another root, for a liquid and
    // for a gas alike (through the friction of the general and complete equations and the
    // equivalent length of the fittings). Inside the zone the loss of a gas line with fittings
    // can fall as the flow rises, and rise again.
    const bool fittings =
        !line.fittings.empty() || (line.standard && !line.standard->fittings.empty());
    const auto nearStep = [&](double Re) {
        return (Re > 2000 && Re < 2700) || (Re > 3100 && Re < 4000) ||
               (eq.gas && fittings && Re > LaminarReynoldsNumberLimit &&
                Re < CriticalReynoldsNumberLimit);
    };
    if (lossMet && (nearStep(lineRe) || nearStep(foundRe))) {
        ++row.otherRoot;
        return;
    }
    ++row.failed;
    std::snprintf(text, sizeof text, ": found %.9g for %.9g, loss %.9g for %.9g bar, Re %.6g",
                  found, original, foundLoss, target, lineRe);
    row.failures.push_back(Describe(line) + text);
}

using TGasEquations = std::vector<std::pair<const char*, TMethodOfCalculationCompressible>>;

// The equations that take the friction factor through the fittings alone: in the critical band
// the loss of a line whose fittings outweigh its pipe can fall as the flow rises.
const TGasEquations FittingsFrictionEquations = {
    {"Weymouth", WeymouthIsothermalFlowEquation},
    {"Panhandle A", PanhandleAIsomthermalFlowEquation},
    {"Panhandle B", PanhandleBIsomthermalFlowEquation},
    {"IGT", IGTIsothermalFlowEquation},
};

const TGasEquations AllGasEquations = {
    {"General", GeneralIsothermalFlowEquation},
    {"Complete", CompleteIsothermalFlowEquation},
    {"AGA", AGAIsothermalFlowEquation},
    FittingsFrictionEquations[0],
    FittingsFrictionEquations[1],
    FittingsFrictionEquations[2],
    FittingsFrictionEquations[3],
};

// The rows of each gas equation given with each Z model, of one band.
std::vector<TEquation> GasRows(const std::string& Suffix, TBand Band,
                               const TGasEquations& GasEquations = AllGasEquations) {
    const std::pair<const char*, TZCompressibilityModel> zModels[] = {
        {"ideal", IdealGasLawModel}, {"custom Z", CustomZModel}, {"CNGA", CNGAModel}};
    std::vector<TEquation> rows;
    for (const auto& [name, equation] : GasEquations) {
        for (const auto& [zName, zModel] : zModels) {
            rows.push_back(
                {std::string(name) + ", " + zName + Suffix, true, equation, zModel, Band});
        }
    }
    return rows;
}

// Each gas equation with each Z model; a liquid row of each band.
std::vector<TEquation> Equations() {
    std::vector<TEquation> rows;
    const auto addGasRows = [&](const std::string& suffix, TBand band) {
        const std::vector<TEquation> gasRows = GasRows(suffix, band);
        rows.insert(rows.end(), gasRows.begin(), gasRows.end());
    };
    const auto addLiquidRow = [&](const char* name, TBand band) {
        rows.push_back({name, false, GeneralIsothermalFlowEquation, IdealGasLawModel, band});
    };
    addGasRows("", TBand::Turbulent);
    addLiquidRow("Liquid, laminar", TBand::Laminar);
    addLiquidRow("Liquid, critical", TBand::Critical);
    addLiquidRow("Liquid, turbulent", TBand::Turbulent);
    addGasRows(", Re 800-4000", TBand::Transition);
    addLiquidRow("Liquid, Re 800-4000", TBand::Transition);
    addGasRows(", short, rise", TBand::ShortRise);
    addLiquidRow("Liquid, short, rise", TBand::ShortRise);
    return rows;
}

// Inverts the lines of each row by the three kinds, each row's lines drawn from a seed of its own,
// counted from FirstSeed: from their own loss, from that loss rounded to three digits (across the
// steps of the friction factor and in short rising lines), or from both (in the critical band).
// Prints the summary table; no solve may fail or show the progress message.
void Sweep(const std::vector<TEquation>& Rows, std::uint64_t FirstSeed, int LinesPerRow) {
    // A progress message that did show would otherwise wait a second.
    const TCalculationPause previous =
        TCalculation::SetProgressPause([](std::chrono::milliseconds) {});
    const TEnumCalculations kinds[] = {CalculationFindFlow, CalculationFindDiameter,
                                       CalculationFindLength};
    std::printf("%-30s %-9s %6s %6s %6s %6s %6s %6s %6s\n", "lines", "kind", "lines", "found",
                "other", "noline", "failed", "shown", "nshown");
    std::map<std::string, int> redrawn;
    TRow total;
    std::uint64_t seed = FirstSeed;
    for (const TEquation& eq : Rows) {
        TDraw draw(seed++);
        TRow results[3];
        const bool critical = eq.band == TBand::CriticalRise || eq.band == TBand::ShortCriticalRise;
        const bool rounded = critical || eq.band == TBand::Transition ||
                             eq.band == TBand::ShortRise || eq.band == TBand::LaminarEdge;
        for (int n = 0; n < LinesPerRow; ++n) {
            double loss = 0;
            const TLine line = DrawLine(eq, draw, redrawn, loss);
            for (const double target : {loss, ThreeDigits(loss)}) {
                if (target == loss ? critical || !rounded : rounded) {
                    for (int k = 0; k < 3; ++k) {
                        Invert(eq, kinds[k], line, target, draw, results[k]);
                    }
                }
            }
        }
        for (int k = 0; k < 3; ++k) {
            const TRow& row = results[k];
            std::printf("%-30s %-9s %6d %6d %6d %6d %6d %6d %6d\n", eq.name.c_str(),
                        KindName(kinds[k]), row.lines, row.found, row.otherRoot, row.noLine,
                        row.failed, row.shown, row.noLineShown);
            total.lines += row.lines;
            total.noLine += row.noLine;
            total.shown += row.shown;
            total.waited += row.waited;
            total.noLineShown += row.noLineShown;
            SCOPED_TRACE(eq.name + ", find " + KindName(kinds[k]));
            EXPECT_EQ(row.failed, 0);
            EXPECT_EQ(row.shown, 0);
            for (std::size_t i = 0; i < row.failures.size() && i < 5; ++i) {
                ADD_FAILURE() << row.failures[i];
            }
        }
    }
    std::printf("%d inverse solves: %d with a line of the target loss, %d progress messages in %d "
                "of them; %d without one, %d progress messages\n",
                total.lines, total.lines - total.noLine, total.shown, total.waited, total.noLine,
                total.noLineShown);
    std::printf("Drawn again:\n");
    for (const auto& [reason, count] : redrawn) {
        std::printf("  %6d  %s\n", count, reason.c_str());
    }
    TCalculation::SetProgressPause(previous);
}

TEST(SolverRoundTrip, EveryInverseSolveFindsTheLineItCameFrom) {
    // Each gas equation spreads its lines over its three Z models.
    Sweep(Equations(), 1, LinesPerEquation / 3);
}

TEST(SolverRoundTrip, EveryShortRisingLineOfASecondDrawIsFound) {
    // The first sweep's rows of short rising lines, each from the seed a sweep of every row
    // counted from 60001 gives it.
    const std::vector<TEquation> rows = Equations();
    const auto shortRise = std::find_if(
        rows.begin(), rows.end(), [](const TEquation& eq) { return eq.band == TBand::ShortRise; });
    Sweep({shortRise, rows.end()}, 60001 + (shortRise - rows.begin()), LinesPerEquation / 3);
}

TEST(SolverRoundTrip, EveryAGALineNearTheLeastReynoldsNumberItHoldsForIsFound) {
    Sweep(GasRows(", Re 100-200", TBand::LaminarEdge, {{"AGA", AGAIsothermalFlowEquation}}), 2001,
          EdgeLinesPerRow);
}

TEST(SolverRoundTrip, EveryLineOfTheCriticalBandWithFittingsAndARiseIsFound) {
    std::vector<TEquation> rows =
        GasRows(", critical, rise", TBand::CriticalRise, FittingsFrictionEquations);
    const std::vector<TEquation> shortRows =
        GasRows(", short, critical, rise", TBand::ShortCriticalRise, FittingsFrictionEquations);
    rows.insert(rows.end(), shortRows.begin(), shortRows.end());
    Sweep(rows, 1001, CriticalLinesPerRow);
}

} // namespace
