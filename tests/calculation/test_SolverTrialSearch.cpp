// The walk of the trial search over the nominal sizes beyond a step of the size, on a loss made
// up for it: sizes 0.05 m wide, the loss falling straight within each size and stepping where the
// size changes, up as well as down. The search is driven as a run of find diameter drives it.
#include "calculation/qmkSolverTrialSearch.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using qmk::solver::TTrialSearch;

namespace {

constexpr double SizeWidth_m = 0.05;
constexpr double Target_bar = 1.0;
constexpr double Near_bar = 1e-6;

// The loss at the narrowest and at the widest diameter of each size, from the narrowest size.
struct TSize {
    double narrow_bar;
    double wide_bar;
};

int SizeAt(double D) {
    return static_cast<int>(std::floor(D / SizeWidth_m));
}

double LossAt(const std::vector<TSize>& Sizes, double D) {
    const int size = SizeAt(D);
    const TSize& s = Sizes.at(static_cast<std::size_t>(size));
    return s.narrow_bar + (s.wide_bar - s.narrow_bar) * (D / SizeWidth_m - size);
}

// The diameter whose loss meets the target within 1e-9 bar, or not a number where the run of up
// to 200 trials finds none.
double FindDiameter(const std::vector<TSize>& Sizes) {
    TTrialSearch search(TTrialSearch::TKind::Diameter, 1.0, false, Target_bar, Near_bar, SizeAt);
    double nearest = std::numeric_limits<double>::infinity();
    for (int count = 0; count < 200; ++count) {
        const double D = search.Trial();
        const double loss = LossAt(Sizes, D);
        if (std::fabs(loss - Target_bar) <= 1e-9) {
            return D;
        }
        nearest = std::min(nearest, std::fabs(loss - Target_bar));
        search.Record(loss > Target_bar, std::log(loss / Target_bar), loss,
                      std::numeric_limits<double>::quiet_NaN());
        if (search.Exhausted()) {
            if (nearest <= Near_bar) {
                break;
            }
            search.LookBeyondTheStep();
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace

// The search comes down to the step at 0.9 m; walking to narrower sizes, 0.65-0.7 m lies below the
// target, but between it and the trial beyond (0.55 m) the loss only steps across the target at
// 0.65 m. The walk goes on past that trial and finds the line of the size 0.5-0.55 m.
TEST(SolverTrialSearch, TheWalkOverTheSizesGoesOnPastAStretchThatHoldsAStepAlone) {
    std::vector<TSize> sizes(10, {6.0, 5.0}); // narrower than the search goes
    sizes.insert(sizes.end(), {{1.15, 0.99},
                               {4.1, 3.7},
                               {2.2, 2.0},
                               {0.11, 0.10},
                               {3.1, 2.8},
                               {5.0, 4.5},
                               {3.8, 3.4},
                               {3.0, 2.7},
                               {0.46, 0.41},
                               {0.49, 0.44}});
    const double D = FindDiameter(sizes);
    ASSERT_TRUE(std::isfinite(D)) << "no diameter found";
    EXPECT_EQ(SizeAt(D), 10);
    EXPECT_NEAR(LossAt(sizes, D), Target_bar, 1e-9);
}
