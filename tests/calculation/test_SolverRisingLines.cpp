// Inverse solves of short lines whose rise takes nearly all of the loss, with standard fittings
// (qmkSolverRisingLines.h): a line of each loss exists within the accuracy of the solve, so it
// must be found without the progress message and without its pause, and solved forward it must
// give the target back.
#include "qmkSolverRisingLines.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculation/qmkSolverLimits.h"

using namespace qmk::test;

namespace {

// The loss of a found line, solved forward from the line as entered with the unknown found: the
// fittings of find diameter sized to the diameter found, as the solve sizes them.
double FoundLineLoss(const TRisingCase& k, const TCalculation& solved) {
    const TStandardDatabases& databases = StandardDatabases();
    TCalculation forward(CalculationFindPressure);
    PrepareRisingLine(forward, k);
    forward.Pipe.InnerDiameter_m = solved.Pipe.InnerDiameter_m;
    forward.Pipe.Length_m = solved.Pipe.Length_m;
    forward.SetNominalPipeSize(databases.Sizes());
    forward.UpdateFittingsToMatchPipeSizes(databases.Sizes(), databases.StandardFittings(), "");
    forward.SetAllFlowRateValues(solved.Flow_kg_sec, unt_kg_sec, MassFlow);
    bool success = false;
    std::string msg;
    forward.CalcResults(success, msg, databases.Sizes(), databases.StandardFittings(), nullptr,
                        nullptr);
    EXPECT_TRUE(success) << msg;
    return forward.PressureLoss_bar_a;
}

struct TSolve {
    bool success = false;
    std::string msg;
    int shows = 0;
    std::vector<std::chrono::milliseconds> pauses;
};

TSolve SolveRisingLine(TCalculation& c) {
    const TStandardDatabases& databases = StandardDatabases();
    TSolve solve;
    const TCalculationPause previous = TCalculation::SetProgressPause(
        [&](std::chrono::milliseconds pause) { solve.pauses.push_back(pause); });
    c.CalcResults(
        solve.success, solve.msg, databases.Sizes(), databases.StandardFittings(),
        [&](TCalculation&) { ++solve.shows; }, nullptr);
    TCalculation::SetProgressPause(previous);
    return solve;
}

} // namespace

TEST(SolverRisingLines, ALineOfTheLossIsFoundWithoutTheProgressMessage) {
    for (const TRisingCase& k : RisingLines()) {
        SCOPED_TRACE(k.name);
        TCalculation c(k.kind);
        PrepareRisingLine(c, k);
        c.PressureLoss_bar_a = k.target_bar;
        const TSolve solve = SolveRisingLine(c);
        EXPECT_TRUE(solve.success) << solve.msg;
        if (!solve.success) {
            continue;
        }
        EXPECT_EQ(solve.shows, 0);
        EXPECT_TRUE(solve.pauses.empty());
        EXPECT_NEAR(FoundLineLoss(k, c), k.target_bar, 1e-6);
    }
}

// A pipe far wider than any line loses no more than its gas column, which the target may lie
// within the coarsest accuracy of: the middle of the interval (5000 m) is no result, a line of the
// friction factor's step at 3500 is.
TEST(SolverRisingLines, FindDiameterNeverGivesAPipeWiderThanAnyLine) {
    const TRisingCase k{
        "Weymouth, column alone within the accuracy",
        CalculationFindDiameter,
        0.00211,
        TRisingFluid::NaturalGas,
        WeymouthIsothermalFlowEquation,
        CustomZModel,
        "carbonsteel",
        "xxs",
        0.174625,
        2.3999772259814214,
        4.57e-05,
        10.964233537842373,
        0.0024142866349689284,
        2.3999772259814214,
        0.90725662670392504,
        0.92331699396982347,
        {{3, "CheckTiltingDisc15", ExitFitting}, {4, "CheckTiltingDisc15", ExitFitting}}};
    TCalculation c(k.kind);
    PrepareRisingLine(c, k);
    c.PressureLoss_bar_a = k.target_bar;
    const TSolve solve = SolveRisingLine(c);
    ASSERT_TRUE(solve.success) << solve.msg;
    EXPECT_LE(c.Pipe.InnerDiameter_m, qmk::solver::MaxInnerDiameter_m);
    EXPECT_EQ(solve.shows, 0);
    EXPECT_NEAR(FoundLineLoss(k, c), k.target_bar, 1e-6);
}
