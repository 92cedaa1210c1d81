// The largest flow below the sonic limit: when a solved line reaches the sonic velocity at its
// exit, a working copy solved for its flow is bisected on the pressure loss until its exit
// velocity meets the sonic velocity, and the flow and loss found are kept on the calculation.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkFloatingPoint.h"

#include <cmath>
#include <memory>

namespace {

constexpr double SearchLowerPressureLoss_bar = 0.1;
constexpr double SearchSolveAccuracy = 1e-9;
constexpr double SonicVelocityTolerance_ms = 1e-7;
constexpr int SearchStepLimit = 200;

// Hides the calculating message when the search ends, on every path.
class TCalculatingMsgGuard {
public:
    explicit TCalculatingMsgGuard(TFormMain& Form) : form_(Form) { form_.ShowCalculatingMsg(); }
    ~TCalculatingMsgGuard() { form_.HideCalculatingMsg(); }
    TCalculatingMsgGuard(const TCalculatingMsgGuard&) = delete;
    TCalculatingMsgGuard& operator=(const TCalculatingMsgGuard&) = delete;

private:
    TFormMain& form_;
};

} // namespace

void TFormMain::CalculateMaximumFlowBelowSonicVelocity(double SonicVelocity_ms) {
    lastMaximumFlowSearchSteps_ = 0;
    const TEnumCalculations kind = GetActiveCalculation();
    TCalculation* c = Calculations[kind];
    if (c == nullptr || (kind != CalculationFindPressure && kind != CalculationFindFlow)) {
        return;
    }
    const qmk::platform::ScopedFloatingPointFlags flags;
    const TCalculatingMsgGuard message(*this);
    c->MassFlowAtSonicCondition_kg_sec = -1.0;
    c->PressureLossAtSonicCondition_bar_a = -1.0;
    try {
        // The working copy is released on every path.
        const auto work = std::make_unique<TCalculation>(CalculationFindFlow);
        work->Copy(*c);
        double upper = ConvertPressure(unt_Bar_G, unt_Bar_A, c->Pressure_bar_g,
                                       c->AtmosphericPressure_bar_a, c->Fluid.density_kgs_m3);
        double lower = SearchLowerPressureLoss_bar;
        const TPipeNominalSizeSet& sizes = PipeDatabase().GetPipeNominalSizeSet();
        const TFittingSet& standardFittings = FittingDatabase().gStandardFittingSet;
        for (int step = 0; step < SearchStepLimit; ++step) {
            const double mid = (upper + lower) / 2;
            work->PressureLoss_bar_a = mid;
            double flow = 0;
            bool solved = false;
            std::string solveMessage;
            lastMaximumFlowSearchSteps_ = step + 1;
            work->IterateCalcPressureDropForCalculationResult(
                flow, solved, solveMessage, SearchSolveAccuracy, sizes, standardFittings, nullptr);
            if (!solved) {
                break; // the same midpoint would fail again: nothing more to find
            }
            const double velocity = ExitVelocityForSonicCheck(*work);
            if (std::fabs(velocity - SonicVelocity_ms) <= SonicVelocityTolerance_ms) {
                c->MassFlowAtSonicCondition_kg_sec =
                    work->GetExitFlowValueForAFlowRateTypeAndUnit(MassFlow, unt_kg_sec);
                c->PressureLossAtSonicCondition_bar_a = mid;
                break;
            }
            if (velocity > SonicVelocity_ms) {
                upper = mid;
            } else {
                lower = mid;
            }
        }
    } catch (const std::exception&) {
        // The search is a courtesy: its failure leaves both values unknown.
        c->MassFlowAtSonicCondition_kg_sec = -1.0;
        c->PressureLossAtSonicCondition_bar_a = -1.0;
    }
}
