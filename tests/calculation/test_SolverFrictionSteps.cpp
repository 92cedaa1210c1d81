// Inverse solves of the lines near the friction factor's steps (qmkSolverStepLines.h): where a
// line of the loss exists within the accuracy of the solve, it must be found without the progress
// message, and solved forward it must give the target back; where the target is the loss of the
// line's own flow, the solve of that flow's pressure drop gives it. Where no line has the loss,
// the solve says so.
#include "qmkSolverStepLines.h"

#include "model/qmkClassPipeNominalSizeSet.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

using namespace qmk::test;

namespace {

// The loss of the line with the flow, diameter and length given, solved forward.
double StepLineLoss(TStepCase line, double massFlow_kgs, double D, double L) {
    const TPipeNominalSizeSet noSizes(1, 1);
    const TFittingSet noFittings(1);
    line.massFlow_kgs = massFlow_kgs;
    line.D = D;
    line.L = L;
    TCalculation forward(CalculationFindPressure);
    PrepareStepLine(forward, line);
    bool success = false;
    std::string msg;
    forward.CalcResults(success, msg, noSizes, noFittings, nullptr, nullptr);
    EXPECT_TRUE(success) << msg;
    return forward.PressureLoss_bar_a;
}

} // namespace

TEST(SolverFrictionSteps, ALineOfTheLossIsFoundWithoutTheProgressMessage) {
    const TPipeNominalSizeSet noSizes(1, 1);
    const TFittingSet noFittings(1);
    // A progress message that did show would otherwise wait a second.
    const TCalculationPause previous =
        TCalculation::SetProgressPause([](std::chrono::milliseconds) {});
    for (const TStepCase& k : StepLines()) {
        SCOPED_TRACE(k.name);
        TCalculation c(k.kind);
        PrepareStepLine(c, k);
        c.PressureLoss_bar_a = k.target_bar;
        bool success = false;
        std::string msg;
        int shows = 0;
        c.CalcResults(
            success, msg, noSizes, noFittings, [&](TCalculation&) { ++shows; }, nullptr);
        if (k.target == TStepTarget::NoLinesLoss) {
            EXPECT_FALSE(success);
            EXPECT_EQ(msg, NoResultMessage);
            continue;
        }
        EXPECT_TRUE(success) << msg;
        if (!success) {
            continue;
        }
        EXPECT_EQ(shows, 0);
        // The line found, solved forward, gives the target within the coarsest accuracy.
        EXPECT_NEAR(StepLineLoss(k, c.Flow_kg_sec, c.Pipe.InnerDiameter_m, c.Pipe.Length_m),
                    k.target_bar, 1e-6);
        if (k.target == TStepTarget::ItsFlowsLoss) {
            EXPECT_NEAR(StepLineLoss(k, k.massFlow_kgs, k.D, k.L), k.target_bar, 1e-15);
        }
    }
    TCalculation::SetProgressPause(previous);
}
