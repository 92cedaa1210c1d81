// Inverse solves of the lines near the friction factor's steps (qmkSolverStepLines.h): a line of
// each loss exists within the accuracy of the solve, so it must be found without the progress
// message, and solved forward it must give the target back.
#include "qmkSolverStepLines.h"

#include "model/qmkClassPipeNominalSizeSet.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

using namespace qmk::test;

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
        ASSERT_TRUE(success) << msg;
        EXPECT_EQ(shows, 0);

        // The line found, solved forward, gives the target within the coarsest accuracy.
        TCalculation forward(CalculationFindPressure);
        TStepCase found = k;
        found.D = c.Pipe.InnerDiameter_m;
        found.L = c.Pipe.Length_m;
        found.massFlow_kgs = c.Flow_kg_sec;
        PrepareStepLine(forward, found);
        forward.CalcResults(success, msg, noSizes, noFittings, nullptr, nullptr);
        ASSERT_TRUE(success) << msg;
        EXPECT_NEAR(forward.PressureLoss_bar_a, k.target_bar, 1e-6);
    }
    TCalculation::SetProgressPause(previous);
}
