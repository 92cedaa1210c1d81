// Small gas lines near the steps of the friction factor (Reynolds numbers of 2300 and 3500) and
// near the limits of the loss, each with its loss rounded to three digits as a user types it from
// a report: inverse solves that once crawled to the steps behind the progress message. The
// solver's tests and its benchmark take the same lines.
#pragma once

#include "calculation/qmkClassCalculation.h"

#include <vector>

#include "qmkSolverTestLine.h"

namespace qmk::test {

struct TFittings {
    int quantity;
    double K;
    TFittingPosition position;
};

struct TStepCase {
    const char* name;
    TEnumCalculations kind;
    double target_bar;
    bool naturalGas; // else air
    TMethodOfCalculationCompressible equation;
    TZCompressibilityModel zModel;
    double D, L, e, P1, massFlow_kgs, rise, efficiency, customZ;
    std::vector<TFittings> fittings;
};

// The calculation of the line, its flow set; the target loss is the caller's to set.
inline void PrepareStepLine(TCalculation& c, const TStepCase& k) {
    if (k.naturalGas) {
        SetToNaturalGas(c.Fluid);
    } else {
        c.Fluid.SetToAir();
    }
    c.GasMethodOfCalculation = k.equation;
    c.ZCompressibilityModel = k.zModel;
    SetPipeAndStart(c, k);
    for (const TFittings& f : k.fittings) {
        TFitting fitting;
        fitting.SetFittingData(0, 3, "F", "", "", "Fitting", f.K);
        c.Pipe.FittingSet.AddFitting(fitting, f.quantity, f.position);
    }
    SetStartDensityAndFlow(c, k.massFlow_kgs);
}

inline const std::vector<TStepCase>& StepLines() {
    constexpr auto Entry = EntryFitting;
    constexpr auto Exit = ExitFitting;
    static const std::vector<TStepCase> cases = {
        // The loss steps up by less than the coarsest accuracy where the friction factor, and
        // with it the fittings' equivalent length, steps at 2300 (Weymouth) and 3500 (IGT):
        // the target lies in the step.
        {"Weymouth, step at 2300",
         CalculationFindFlow,
         0.000434,
         true,
         WeymouthIsothermalFlowEquation,
         IdealGasLawModel,
         0.012256035687879183,
         1.239707766432788,
         1.5e-06,
         2.1793348316952517,
         0.00024920395491166057,
         1.239707766432788,
         0.91482445855189698,
         0.91556308027879207,
         {{3, 0.9, Exit}, {4, 1, Entry}}},
        {"IGT with CNGA, step at 3500",
         CalculationFindFlow,
         0.0265,
         true,
         IGTIsothermalFlowEquation,
         CNGAModel,
         0.013619326537224613,
         44.896059412837467,
         1.5e-06,
         44.556945452775722,
         0.00039577106438417351,
         7.7765213356922844,
         0.88760597076990577,
         0.92337797336546357,
         {{3, 0.3, Entry}, {3, 0.5, Exit}}},
        // Wide trial diameters give a laminar AGA flow whose factor settles too slowly for the
        // flow to be checked: too little flow, not a flow the line cannot carry.
        {"AGA, laminar trials",
         CalculationFindDiameter,
         0.000324,
         false,
         AGAIsothermalFlowEquation,
         IdealGasLawModel,
         0.025514752347501193,
         1.6191527522861124,
         0.00015,
         0.61664168631039062,
         0.001431463967855289,
         0,
         0.92350278856481149,
         0.83899778972043693,
         {{4, 1, Entry}, {1, 0.9, Entry}, {4, 0.2, Exit}, {4, 0.3, Exit}, {3, 2, Exit}}},
        // The fittings and the rise alone lose 2e-8 bar more than the target: a line of almost
        // no length meets it within the coarsest accuracy.
        {"Weymouth, no length",
         CalculationFindLength,
         0.03,
         false,
         WeymouthIsothermalFlowEquation,
         IdealGasLawModel,
         0.0079686772134037135,
         3.4837437566916098,
         4.57e-05,
         72.558804598404905,
         0.00029784775020484801,
         3.4837437566916098,
         0.97622733734738476,
         0.83829346383675429,
         {{4, 2, Exit}, {3, 6, Entry}, {2, 0.3, Exit}, {2, 1, Exit}, {4, 6, Entry}}},
        // The fall alone gives back 1.3e-7 bar less than the target: a flow of almost none, or a
        // pipe wide enough to leave almost no friction, meets it.
        {"Panhandle B with CNGA, no flow",
         CalculationFindFlow,
         -0.357,
         false,
         PanhandleBIsomthermalFlowEquation,
         CNGAModel,
         0.024531042858347198,
         303.75500176221834,
         4.57e-05,
         13.261840412597758,
         0.000761558540161841,
         -182.81649140101285,
         0.89722891645336333,
         0.97444139945508912,
         {{1, 2, Entry}}},
        {"Panhandle B with CNGA, no friction",
         CalculationFindDiameter,
         -0.357,
         false,
         PanhandleBIsomthermalFlowEquation,
         CNGAModel,
         0.024531042858347198,
         303.75500176221834,
         4.57e-05,
         13.261840412597758,
         0.000761558540161841,
         -182.81649140101285,
         0.89722891645336333,
         0.97444139945508912,
         {{1, 2, Entry}}},
    };
    return cases;
}

} // namespace qmk::test
