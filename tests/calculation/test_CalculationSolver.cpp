// The solver with a liquid: the four kinds against the Darcy-Weisbach and velocity-head
// formulas computed here, and the mechanics every kind shares (bisection bounds, progress
// callbacks, the pause, failure messages).
#include "calculation/qmkClassCalculation.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/qmkClassPipeDiameterSet.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "qmkSolverTestLine.h"

namespace {

constexpr double g = 9.80665;
constexpr double Pi = std::numbers::pi;
using qmk::test::NoResultMessage;

// Relative comparison, by default within 0.1 %.
#define EXPECT_RELATIVE(expected, actual, ...)                                                     \
    ExpectRelativeAt(__LINE__, expected, actual __VA_OPT__(, ) __VA_ARGS__)
void ExpectRelativeAt(int line, double expected, double actual, double tolerance = 1e-3) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << "checked at line " << line;
}

// Darcy friction factor of Colebrook's equation, 1/sqrt(f) = 1.14 - 2 log10(e/D + 9.35/(Re
// sqrt(f))), by plain fixed-point iteration; 64/Re for laminar flow.
double Colebrook(double Re, double relativeRoughness) {
    if (Re <= 2300) {
        return 64 / Re;
    }
    double f = 0.02;
    for (int i = 0; i < 200; ++i) {
        const double s = 1.14 - 2 * std::log10(relativeRoughness + 9.35 / (Re * std::sqrt(f)));
        f = 1 / (s * s);
    }
    return f;
}

// A water line: 4" schedule 40 steel, two kinds of fitting of no nominal size (so that nothing
// resizes them), K = 2 x 0.5 at the entry and 1.2 at the exit.
struct TWaterLine {
    double D = 0.1023;
    double L = 250;
    double e = 4.57e-5;
    double K = 2 * 0.5 + 1.2;
    double rise = 0; // m, negative for a fall
    double rho = 998.0;
    double mu_Pa_s = 1.002e-3;

    // The loss in bar at a volume flow: (f L / D + K) rho v^2 / 2 + rho g rise.
    double Loss_bar(double Q, double diameter, double length) const {
        const double v = Q / (Pi * diameter * diameter / 4);
        const double f = Colebrook(rho * v * diameter / mu_Pa_s, e / diameter);
        return ((f * length / diameter + K) * rho * v * v / 2 + rho * g * rise) / 1e5;
    }
    double Loss_bar(double Q) const { return Loss_bar(Q, D, L); }
};

void Prepare(TCalculation& c, const TWaterLine& line) {
    c.Pipe.InnerDiameter_m = line.D;
    c.Pipe.Length_m = line.L;
    c.Pipe.InnerRoughness_m = line.e;
    TFitting bend;
    bend.SetFittingData(0, 3, "LR90", "", "", "Long radius bend", 0.5);
    TFitting valve;
    valve.SetFittingData(0, 8, "Gate", "", "", "Gate valve", 1.2);
    c.Pipe.FittingSet.AddFitting(bend, 2, EntryFitting);
    c.Pipe.FittingSet.AddFitting(valve, 1, ExitFitting);
    c.ElevationChangeType = line.rise < 0 ? ElevationFall : ElevationRise;
    c.ElevationChange_m = std::fabs(line.rise);
    std::string msg;
    bool zOk = true, densityOk = true;
    c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
}

void Solve(TCalculation& c, bool& success, std::string& msg) {
    const TPipeNominalSizeSet noSizes(1, 1);
    const TFittingSet noFittings(1);
    c.CalcResults(success, msg, noSizes, noFittings, nullptr, nullptr);
}

// A recorder of the progress pause, installed for the life of the object.
class PauseRecorder {
public:
    PauseRecorder()
        : previous_(TCalculation::SetProgressPause(
              [this](std::chrono::milliseconds d) { pauses.push_back(d.count()); })) {}
    ~PauseRecorder() { TCalculation::SetProgressPause(previous_); }
    std::vector<long long> pauses;

private:
    TCalculationPause previous_;
};

} // namespace

// ---- The four kinds with a liquid ---------------------------------------------------------------

TEST(CalculationSolverLiquid, EachKindMatchesTheDarcyWeisbachLine) {
    for (double rise : {0.0, 12.0, -12.0}) {
        SCOPED_TRACE("elevation " + std::to_string(rise));
        TWaterLine line;
        line.rise = rise;
        const double Q = 0.02;
        const double loss_bar = line.Loss_bar(Q);
        bool success = false;
        std::string msg;

        TCalculation pressure(CalculationFindPressure);
        Prepare(pressure, line);
        pressure.SetAllFlowRateValues(Q, unt_m3_sec, VolumeFlow);
        Solve(pressure, success, msg);
        ASSERT_TRUE(success) << msg;
        EXPECT_EQ(msg, "");
        EXPECT_RELATIVE(loss_bar, pressure.PressureLoss_bar_a);
        EXPECT_RELATIVE(loss_bar, pressure.Pipe.TotalPressureLossWithElevationChange_Bar);
        EXPECT_RELATIVE(998.0 * g * rise / 1e5 + 1e-12,
                        pressure.Pipe.PressureLossDueToElevationChange_Bar + 1e-12);
        EXPECT_EQ(pressure.PipeEvaluationCount, 1);

        // Find flow: the velocity of the target loss, by fixed-point iteration on f.
        TCalculation flow(CalculationFindFlow);
        Prepare(flow, line);
        flow.PressureLoss_bar_a = loss_bar;
        Solve(flow, success, msg);
        ASSERT_TRUE(success) << msg;
        EXPECT_RELATIVE(Q, flow.FlowAtStartOfNode_m3_sec);
        EXPECT_RELATIVE(Q * 998.0, flow.Flow_kg_sec);
        EXPECT_RELATIVE(loss_bar, flow.Pipe.TotalPressureLossWithElevationChange_Bar, 1e-6);

        // Find length: closed form, f does not depend on the length.
        TCalculation length(CalculationFindLength);
        Prepare(length, line);
        length.SetAllFlowRateValues(Q, unt_m3_sec, VolumeFlow);
        length.PressureLoss_bar_a = loss_bar;
        Solve(length, success, msg);
        ASSERT_TRUE(success) << msg;
        const double v = Q / (Pi * line.D * line.D / 4);
        const double f = Colebrook(998.0 * v * line.D / 1.002e-3, line.e / line.D);
        const double expectedLength =
            ((loss_bar * 1e5 - 998.0 * g * rise) / (998.0 * v * v / 2) - line.K) * line.D / f;
        EXPECT_RELATIVE(expectedLength, length.Pipe.Length_m);
        EXPECT_RELATIVE(line.L, length.Pipe.Length_m);

        // Find diameter: the diameter of the target loss, by bisection here.
        TCalculation diameter(CalculationFindDiameter);
        Prepare(diameter, line);
        diameter.SetAllFlowRateValues(Q, unt_m3_sec, VolumeFlow);
        diameter.PressureLoss_bar_a = loss_bar;
        Solve(diameter, success, msg);
        ASSERT_TRUE(success) << msg;
        double lo = 0.01, hi = 1.0;
        for (int i = 0; i < 100; ++i) {
            const double mid = (lo + hi) / 2;
            (line.Loss_bar(Q, mid, line.L) > loss_bar ? lo : hi) = mid;
        }
        EXPECT_RELATIVE(lo, diameter.Pipe.InnerDiameter_m);
        EXPECT_RELATIVE(line.D, diameter.Pipe.InnerDiameter_m);
    }
}

TEST(CalculationSolverLiquid, FittingsLossesFollowTheirVelocityHeads) {
    TWaterLine line;
    TCalculation c(CalculationFindPressure);
    Prepare(c, line);
    c.SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
    bool success = false;
    std::string msg;
    Solve(c, success, msg);
    ASSERT_TRUE(success) << msg;
    const double v = 0.02 / (Pi * line.D * line.D / 4);
    EXPECT_RELATIVE(1.0 * v * v / (2 * g), c.Pipe.EntryFittingsLoss_mHd_Fluid);
    EXPECT_RELATIVE(1.2 * v * v / (2 * g), c.Pipe.ExitFittingsLoss_mHd_Fluid);
    EXPECT_RELATIVE(2.2 * v * v / (2 * g), c.Pipe.FittingsLoss_mHd_Fluid);
    // A liquid keeps its density and Z = 1; the gas velocities are not touched.
    EXPECT_EQ(c.EntryDensity_kgs_m3, 998.0);
    EXPECT_EQ(c.ZCompressibilityFactorUsed, 1.0);
}

TEST(CalculationSolverLiquid, FindDiameterBringsNominalSizeAndStandardFittingsAlong) {
    // A database of 3", 4" and 6" steel and a standard long-radius bend in each size.
    TPipeNominalSizeSet database(10, 10);
    TPipeDiameterSet sizes(5);
    for (const auto& [dn, outer_m, wall_m] :
         {std::tuple{80, 0.0889, 0.00549}, std::tuple{100, 0.1143, 0.00602},
          std::tuple{150, 0.1683, 0.00711}}) {
        TPipe size;
        size.Material = "Steel";
        size.ScheduleClass = "Sch 40";
        size.NominalDiameterMetric = dn;
        size.NominalDiameterMetricString = std::to_string(dn) + " mm";
        size.NominalDiameterImperialString = std::to_string(dn / 25) + "\"";
        size.OuterDiameter_m = outer_m;
        size.WallThickness_m = wall_m;
        size.InnerDiameter_m = outer_m - 2 * wall_m;
        size.WeightPerMetre_kg = 10;
        sizes.AddPipeDiameterData(size);
    }
    ASSERT_TRUE(database.AddOnPipeDiameterSetData(sizes));
    database.AddToPipeMaterialSetData("Steel", "Sch 40", 4.57e-5, "Steel.qmpi");
    TFittingSet standard(5);
    for (const auto& [dn, k] : {std::pair{80, 0.24}, std::pair{100, 0.22}, std::pair{150, 0.2}}) {
        TFitting bend;
        bend.SetFittingData(dn, 3, "LR90", std::to_string(dn) + " mm", "", "LR bend", k);
        standard.SetFittingFileType(standard.AddFitting(bend, 0, EntryFitting), FittingFileOrvenda);
    }

    TCalculation c(CalculationFindDiameter);
    c.Pipe.Material = "Steel";
    c.Pipe.ScheduleClass = "Sch 40";
    c.Pipe.InnerRoughness_m = 4.57e-5;
    c.Pipe.Length_m = 200;
    c.Pipe.NominalDiameterMetric = 80;
    c.Pipe.FittingSet.SetFittingFileType(
        c.Pipe.FittingSet.AddFitting(standard.GetFitting(1), 3, EntryFitting), FittingFileOrvenda);
    std::string msg;
    bool zOk = true, densityOk = true;
    c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
    c.SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
    // The loss of 200 m of 4" (102.26 mm) with three 4" bends.
    TWaterLine line;
    line.D = 0.1143 - 2 * 0.00602;
    line.L = 200;
    line.K = 3 * 0.22;
    c.PressureLoss_bar_a = line.Loss_bar(0.02);

    bool success = false;
    c.CalcResults(success, msg, database, standard, nullptr, nullptr);
    ASSERT_TRUE(success) << msg;
    EXPECT_RELATIVE(line.D, c.Pipe.InnerDiameter_m);
    EXPECT_EQ(c.Pipe.NominalDiameterMetric, 100);
    EXPECT_EQ(c.Pipe.NominalDiameterMetricString, "100 mm");
    EXPECT_EQ(c.Pipe.FittingSet.GetFitting(1).MetricSize, 100);
    EXPECT_EQ(c.Pipe.FittingSet.GetFitting(1).KValue, 0.22);
    EXPECT_EQ(c.Pipe.FittingSet.GetQuantity(1), 3);
}

// ---- Bisection mechanics ------------------------------------------------------------------------

TEST(CalculationSolverBisection, ARunThatConvergesAtOnceReturnsTheMidpoint) {
    // The loss of a 8047291 m line is the target: the first trial, the middle of the interval,
    // meets it.
    TWaterLine line;
    TCalculation reference(CalculationFindPressure);
    Prepare(reference, line);
    reference.Pipe.Length_m = 8047291.0;
    reference.SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
    bool success = false;
    std::string msg;
    Solve(reference, success, msg);
    ASSERT_TRUE(success);

    PauseRecorder pause;
    TCalculation c(CalculationFindLength);
    Prepare(c, line);
    c.SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
    c.PressureLoss_bar_a = reference.PressureLoss_bar_a;
    int shows = 0, hides = 0;
    c.CalcResults(
        success, msg, TPipeNominalSizeSet(1, 1), TFittingSet(1), [&](TCalculation&) { ++shows; },
        [&](TCalculation&) { ++hides; });
    ASSERT_TRUE(success) << msg;
    EXPECT_EQ(c.Pipe.Length_m, 8047291.0);
    EXPECT_EQ(c.PipeEvaluationCount, 2); // the fittings' check, then the midpoint
    // A short run shows no progress and does not wait; the hide callback runs all the same.
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(pause.pauses.empty());
}

TEST(CalculationSolverBisection, FindPressureDropHasNoRun) {
    TCalculation c(CalculationFindPressure);
    double result = 7;
    bool success = true;
    std::string msg = "kept";
    c.IterateCalcPressureDropForCalculationResult(result, success, msg, 1e-9,
                                                  TPipeNominalSizeSet(1, 1), TFittingSet(1),
                                                  [](TCalculation&) { FAIL(); });
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(success);
    EXPECT_EQ(msg, "kept");
    EXPECT_EQ(c.PipeEvaluationCount, 0);
}

TEST(CalculationSolverBisection, UnreachableTargetRunsFourTimesWithProgressAndPause) {
    PauseRecorder pause;
    TWaterLine line;
    TCalculation c(CalculationFindLength);
    Prepare(c, line);
    c.SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
    c.PressureLoss_bar_a = 1e6; // more than 16,094 km of this line loses

    std::vector<std::string> events;
    int evaluationsAtShow = -1;
    const auto show = [&](TCalculation& sender) {
        EXPECT_EQ(&sender, &c);
        events.push_back("show");
        if (evaluationsAtShow < 0) {
            evaluationsAtShow = sender.PipeEvaluationCount;
        }
    };
    const auto hide = [&](TCalculation& sender) {
        EXPECT_EQ(&sender, &c);
        events.push_back("hide");
    };
    bool success = true;
    std::string msg;
    c.CalcResults(success, msg, TPipeNominalSizeSet(1, 1), TFittingSet(1), show, hide);
    EXPECT_FALSE(success);
    EXPECT_EQ(msg, NoResultMessage);
    // Each run: the fittings' check and 201 trials; the message after the 50th trial.
    EXPECT_EQ(c.PipeEvaluationCount, 4 * 202);
    EXPECT_EQ(evaluationsAtShow, 1 + 50);
    EXPECT_EQ(events, (std::vector<std::string>{"show", "show", "show", "show", "hide"}));
    EXPECT_EQ(pause.pauses, (std::vector<long long>{1000, 1000, 1000, 1000}));
    // Every trial was too short: the last one lies at the top of the interval.
    EXPECT_GT(c.Pipe.Length_m, 16094582.0 * 0.999999);
}

TEST(CalculationSolverBisection, APipeWithoutFlowIsNoResult) {
    // So wide a pipe that the flow keeps no velocity has no loss but its column: its evaluation's
    // total is the column and the 1 m of head the run marks its total with beforehand, never a
    // line. No line has a target that lies that 1 m below the column of a fall.
    TWaterLine line;
    line.rise = -10;
    TCalculation c(CalculationFindDiameter);
    Prepare(c, line);
    c.SetAllFlowRateValues(0.001, unt_m3_sec, VolumeFlow); // 5e-11 m/s in the first trial
    c.PressureLoss_bar_a = -line.rho * g * (10 + 1) / 1e5;
    PauseRecorder pause;
    bool success = true;
    std::string msg;
    Solve(c, success, msg);
    EXPECT_FALSE(success) << "diameter " << c.Pipe.InnerDiameter_m;
    EXPECT_EQ(msg, NoResultMessage);
}

TEST(CalculationSolverBisection, RunsMeetTheTargetAndAgreeWithAPlainBisection) {
    // Each run ends on its convergence test, the computed loss within the accuracy of the
    // target, and finds what a plain bisection of the same interval finds to within that
    // accuracy: water rising, falling and in laminar flow, and air by Panhandle A, for each
    // kind. It needs far fewer trials, so a solve shows no progress message and does not wait.
    struct Case {
        const char* name;
        TEnumCalculations kind;
        bool gas;
        double flow; // m3/s (water) or kg/s (air)
        double rise;
        double diameter;
    };
    const Case cases[] = {
        {"water flow", CalculationFindFlow, false, 0.02, 0, 0.1023},
        {"water flow, fall", CalculationFindFlow, false, 0.02, -30, 0.1023},
        {"water diameter", CalculationFindDiameter, false, 0.02, 12, 0.1023},
        {"water length", CalculationFindLength, false, 0.02, 12, 0.1023},
        {"water length, laminar", CalculationFindLength, false, 1e-5, 0, 0.1023},
        {"air flow", CalculationFindFlow, true, 3, 100, 0.1541},
        {"air diameter", CalculationFindDiameter, true, 3, 0, 0.1541},
        {"air length", CalculationFindLength, true, 3, 0, 0.1541},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto prepare = [&](TCalculation& c) {
            TWaterLine line;
            line.rise = k.rise;
            line.D = k.diameter;
            Prepare(c, line);
            if (k.gas) {
                c.Fluid.SetToAir();
                c.Pressure_bar_g = 50;
                c.GasMethodOfCalculation = PanhandleAIsomthermalFlowEquation;
                c.Pipe.Length_m = 10000;
                std::string msg;
                bool zOk = true, densityOk = true;
                c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(msg, zOk, densityOk);
            }
            c.SetAllFlowRateValues(k.flow, k.gas ? unt_kg_sec : unt_m3_sec,
                                   k.gas ? MassFlow : VolumeFlow);
        };
        bool success = false;
        std::string msg;
        TCalculation reference(CalculationFindPressure);
        prepare(reference);
        Solve(reference, success, msg);
        ASSERT_TRUE(success) << msg;
        const double target = reference.PressureLoss_bar_a;

        // The plain bisection, on a calculation of its own.
        TCalculation plain(k.kind);
        prepare(plain);
        plain.PressureLoss_bar_a = target;
        const double top = k.kind == CalculationFindFlow       ? 1.0e7
                           : k.kind == CalculationFindDiameter ? 1.0e4
                                                               : 16094582.0;
        double lower = 0, upper = top, trial = top / 2;
        for (int count = 0; count <= 200; ++count) {
            trial = (lower + upper) / 2;
            if (k.kind == CalculationFindFlow) {
                plain.SetAllFlowRateValues(trial, unt_m3_sec, VolumeFlow);
            } else if (k.kind == CalculationFindDiameter) {
                plain.Pipe.InnerDiameter_m = trial;
            } else {
                plain.Pipe.Length_m = trial;
            }
            plain.CalcPressureDropForCalculationResult(success, msg);
            const double computed = plain.Pipe.TotalPressureLossWithElevationChange_Bar;
            if (success && std::fabs(computed - target) <= 1e-9) {
                break;
            }
            const bool tooHigh = !success || computed > target;
            (tooHigh == (k.kind == CalculationFindDiameter) ? lower : upper) = trial;
        }
        ASSERT_LE(std::fabs(plain.Pipe.TotalPressureLossWithElevationChange_Bar - target), 1e-9);

        PauseRecorder pause;
        int shows = 0;
        TCalculation c(k.kind);
        prepare(c);
        c.PressureLoss_bar_a = target;
        c.CalcResults(
            success, msg, TPipeNominalSizeSet(1, 1), TFittingSet(1),
            [&](TCalculation&) { ++shows; }, nullptr);
        ASSERT_TRUE(success) << msg;
        EXPECT_LE(std::fabs(c.Pipe.TotalPressureLossWithElevationChange_Bar - target), 1e-9);
        const double found = k.kind == CalculationFindFlow       ? c.FlowAtStartOfNode_m3_sec
                             : k.kind == CalculationFindDiameter ? c.Pipe.InnerDiameter_m
                                                                 : c.Pipe.Length_m;
        // Both losses lie within 1e-9 bar of the target, so the two values agree to about
        // 2e-9 bar over the loss (a loss that grows at least in proportion to them).
        EXPECT_RELATIVE(trial, found, 1e-9 + 2e-9 / std::fabs(target));
        EXPECT_LT(c.PipeEvaluationCount, 20);
        EXPECT_EQ(shows, 0);
        EXPECT_TRUE(pause.pauses.empty());
    }
}

TEST(CalculationSolverBisection, HideRunsWhenTheSolveRaisesAndTheExceptionGoesOn) {
    PauseRecorder pause;
    TCalculation c(CalculationFindLength);
    Prepare(c, TWaterLine{});
    c.SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
    c.PressureLoss_bar_a = 1e6; // unreachable: the progress message comes after the 50th trial
    // The solve raises from within: here the progress message that the solve shows.
    const auto raise = [](TCalculation&) {
        throw EConversionsClass("Conversion failed : in the middle of a solve");
    };
    int hides = 0;
    bool success = true;
    std::string msg;
    EXPECT_THROW(c.CalcResults(success, msg, TPipeNominalSizeSet(1, 1), TFittingSet(1), raise,
                               [&](TCalculation&) { ++hides; }),
                 EConversionsClass);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(success);

    // A hide callback that itself raises on the way out does not replace the first exception.
    EXPECT_THROW(c.CalcResults(success, msg, TPipeNominalSizeSet(1, 1), TFittingSet(1), raise,
                               [](TCalculation&) { throw std::logic_error("hide"); }),
                 EConversionsClass);
}

TEST(CalculationSolverBisection, FindLengthRefusesFittingsThatAloneLoseTooMuch) {
    TWaterLine line;
    TCalculation c(CalculationFindLength);
    Prepare(c, line);
    c.SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
    const double v = 0.02 / (Pi * line.D * line.D / 4);
    c.PressureLoss_bar_a = 0.9 * line.K * 998.0 * v * v / 2 / 1e5;
    bool success = true;
    std::string msg;
    Solve(c, success, msg);
    EXPECT_FALSE(success);
    EXPECT_EQ(msg, "The pressure loss through the fittings alone for the specified flow rate would "
                   "be higher than the entered pressure loss.\r\rEither remove the fittings or "
                   "enter a higher pressure loss.");
    EXPECT_EQ(c.PipeEvaluationCount, 4); // one check per run, no trial

    // The fittings may exceed the target by up to 1e-10 bar: within the accuracy of 1e-9 bar a
    // line of (nearly) no length then meets it.
    const double fittings_bar = line.K * 998.0 * v * v / 2 / 1e5;
    for (const double over : {0.9e-10, 1.1e-10}) {
        SCOPED_TRACE(over);
        c.PressureLoss_bar_a = fittings_bar - over;
        Solve(c, success, msg);
        EXPECT_EQ(success, over < 1e-10) << msg;
        if (success) {
            EXPECT_LT(c.Pipe.Length_m, 1e-3);
        } else {
            EXPECT_EQ(c.PipeEvaluationCount, 4);
        }
    }
}

TEST(CalculationSolverBisection, FindLengthCountsTheFallAgainstTheFittings) {
    // In 2 m of line the fittings alone lose more than the target, but a fall of 20 cm gives
    // back more than the difference: find length finds the line it came from.
    TWaterLine line;
    line.L = 2;
    line.rise = -0.2;
    const double Q = 0.02;
    const double v = Q / (Pi * line.D * line.D / 4);
    const double fittings_bar = line.K * 998.0 * v * v / 2 / 1e5;
    const double fall_bar = 998.0 * g * 0.2 / 1e5;
    TCalculation c(CalculationFindLength);
    Prepare(c, line);
    c.SetAllFlowRateValues(Q, unt_m3_sec, VolumeFlow);
    c.PressureLoss_bar_a = line.Loss_bar(Q);
    ASSERT_LT(c.PressureLoss_bar_a, fittings_bar);
    ASSERT_GT(c.PressureLoss_bar_a, fittings_bar - fall_bar);
    bool success = false;
    std::string msg;
    Solve(c, success, msg);
    ASSERT_TRUE(success) << msg;
    EXPECT_RELATIVE(line.L, c.Pipe.Length_m, 1e-6);

    // Below what the fittings and the fall together lose, no length is short enough.
    c.PressureLoss_bar_a = fittings_bar - fall_bar - 1e-6;
    Solve(c, success, msg);
    EXPECT_FALSE(success);
    EXPECT_TRUE(msg.starts_with("The pressure loss through the fittings alone")) << msg;
}

// ---- Failures -----------------------------------------------------------------------------------

TEST(CalculationSolverFailures, InvalidResultsNameEachQuantityThatIsNotANumber) {
    TCalculation c(CalculationFindPressure);
    bool invalid = true;
    std::string lines = "old";
    c.CheckForInvalidPipeResults(invalid, lines);
    EXPECT_FALSE(invalid);
    EXPECT_EQ(lines, "");

    c.Pipe.Velocity_ms = std::nan("");
    c.Pipe.FrictionFactor = std::nan("");
    c.Pipe.TotalPressureLossWithElevationChange_Bar = -INFINITY; // no result either
    c.CheckForInvalidPipeResults(invalid, lines);
    EXPECT_TRUE(invalid);
    EXPECT_EQ(lines, "Invalid Velocity.\rInvalid Friction Factor.\rInvalid Pressure Loss.");

    // A velocity beyond any physical one, whatever the other fields hold.
    TCalculation tooFast(CalculationFindPressure);
    tooFast.Pipe.FlowType = "Too Large";
    tooFast.CheckForInvalidPipeResults(invalid, lines);
    EXPECT_TRUE(invalid);
    EXPECT_EQ(lines, "Invalid Velocity.");
}

TEST(CalculationSolverFailures, AnEvaluationWithoutNumbersNamesThemInItsMessage) {
    TCalculation c(CalculationFindPressure);
    Prepare(c, TWaterLine{});
    c.SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
    // A diameter whose flow area is below the smallest double: an infinite velocity.
    c.Pipe.InnerDiameter_m = 1e-200;
    bool success = true;
    std::string msg;
    Solve(c, success, msg);
    EXPECT_FALSE(success);
    EXPECT_EQ(msg, "Cannot calculate the pressure drop.\r\rInvalid Velocity.\r\rPlease "
                   "verify the input values.");

    // An exception inside the evaluation (a length unit that is no length) is a failure too.
    c.Pipe.InnerDiameter_m = TWaterLine{}.D;
    c.LengthUnit = unt_kg_sec;
    Solve(c, success, msg);
    EXPECT_FALSE(success);
    EXPECT_EQ(msg, "Cannot calculate the pressure drop.\r\rPlease verify the input values.");

    TCalculation length(CalculationFindLength);
    Prepare(length, TWaterLine{});
    length.SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
    length.LengthUnit = unt_kg_sec;
    Solve(length, success, msg);
    EXPECT_FALSE(success);
    EXPECT_EQ(msg, "Cannot calculate the length.\r\rPlease verify the input values.");
}
