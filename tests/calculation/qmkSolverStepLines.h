// Small gas lines near the steps of the friction factor (Reynolds numbers of 2300 and 3500) and
// near the limits of the loss, most with their loss rounded to three digits as a user types it
// from a report: inverse solves that once crawled to the steps behind the progress message, or
// called a line that exists impossible. The solver's tests and its benchmark take the same lines.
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

// What the target of a line is: a loss that some line has, the loss of the line's own flow (which
// the solve of its pressure drop gives), or a loss that no line has within the accuracy of a solve.
enum class TStepTarget { ALinesLoss, ItsFlowsLoss, NoLinesLoss };

struct TStepCase {
    const char* name;
    TEnumCalculations kind;
    double target_bar;
    bool naturalGas; // else air
    TMethodOfCalculationCompressible equation;
    TZCompressibilityModel zModel;
    double D, L, e, P1, massFlow_kgs, rise, efficiency, customZ;
    std::vector<TFittings> fittings;
    TStepTarget target = TStepTarget::ALinesLoss;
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

// The line with another target.
inline TStepCase WithTarget(TStepCase line, const char* name, double target_bar,
                            TStepTarget target) {
    line.name = name;
    line.target_bar = target_bar;
    line.target = target;
    return line;
}

inline const std::vector<TStepCase>& StepLines() {
    constexpr auto Entry = EntryFitting;
    constexpr auto Exit = ExitFitting;
    const TStepCase nearLeastLoss = {
        "IGT, the least loss of the band within the coarsest accuracy",
        CalculationFindFlow,
        0.00146,
        true,
        IGTIsothermalFlowEquation,
        IdealGasLawModel,
        0.045974539599788845,
        23.068893137869818,
        0.00015,
        0.32976967633318605,
        0.00098003770441664135,
        14.919839422278018,
        0.92956664676618417,
        0.98166616065720458,
        {{4, 0.3, Entry}, {2, 0.5, Exit}, {3, 6, Entry}, {2, 2, Exit}, {1, 0.3, Exit}}};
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
        // The fall alone gives back 1.3e-7 bar less than the target: a flow of almost none, or
        // a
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
        // Gas lines in the critical band with fittings and a rise, whose fittings outweigh the
        // pipe: the loss steps up at 2300 across the target, then falls below it as the flow
        // rises (the fittings' equivalent length, K D / f, shrinks faster than the flow grows)
        // and rises above it again before 3500. The search came down to the step at 2300 and
        // found both ends of the band above the target: the two lines of the flows given have
        // it.
        {"IGT with a custom Z, a dip in the critical band",
         CalculationFindFlow,
         0.0037316219808319153,
         false,
         IGTIsothermalFlowEquation,
         CustomZModel,
         0.0059503184925272876,
         1.4815422967952698,
         1.5e-06,
         2.3449355561185041,
         0.000209586,
         1.4815422967952698,
         0.99041379116029971,
         0.97658704294494003,
         {{1, 0.2, Exit}, {4, 6, Entry}, {4, 0.5, Exit}, {4, 0.3, Entry}, {2, 0.5, Entry}},
         TStepTarget::ItsFlowsLoss},
        {"Weymouth with a custom Z, a dip in the critical band",
         CalculationFindFlow,
         0.0010203893169308455,
         false,
         WeymouthIsothermalFlowEquation,
         CustomZModel,
         0.014698449478437466,
         1.0642383327644978,
         4.57e-05,
         6.4060143596945611,
         0.000652575,
         0.87175005316356913,
         0.90195651774631169,
         0.89911382970874687,
         {{4, 6, Exit}},
         TStepTarget::ItsFlowsLoss},
        {"Weymouth with CNGA, a dip in the critical band",
         CalculationFindFlow,
         0.00251,
         false,
         WeymouthIsothermalFlowEquation,
         CNGAModel,
         0.016409018921405456,
         2.0598914854591954,
         0.00015,
         7.6972623127937716,
         0.0005574872873953707,
         2.0598914854591954,
         0.88067803146940515,
         0.94296292462452191,
         {{3, 6, Exit}, {4, 1, Exit}, {3, 0.2, Exit}, {3, 1, Entry}, {3, 6, Exit}}},
        // The least loss of the band lies 9.9e-7 bar above the target: only the coarsest run
        // takes a line there, and the finer ones leave the band as soon as they know it. With a
        // target 5e-7 bar lower, neither the band nor the sides of the step come that near.
        nearLeastLoss,
        WithTarget(nearLeastLoss, "IGT, the band and the step too far from the target", 0.0014595,
                   TStepTarget::NoLinesLoss),
        // Laminar AGA lines whose factor settles too slowly for the gas solve of every trial to
        // carry the flow: the longest trials of find length are lines no end pressure gives that
        // flow, whose solve ends anywhere (here with less loss than the target), and the narrowest
        // trials of find diameter have the fully turbulent factor of a pipe too narrow for its
        // roughness, whatever their Reynolds number (here 2250): both have more loss than any
        // line.
        {"AGA, laminar, a length too long for the flow",
         CalculationFindLength,
         0.0174,
         false,
         AGAIsothermalFlowEquation,
         IdealGasLawModel,
         0.0060334769802473445,
         390.0918897407289,
         1.5e-06,
         1.3346416289856018,
         9.1677012196492954e-06,
         48.207332014629245,
         0.94913198218607453,
         0.82587175094807619,
         {{2, 1, Exit}, {1, 6, Exit}, {2, 0.2, Entry}, {2, 1, Entry}, {2, 0.5, Exit}}},
        {"AGA, laminar, a pipe too narrow for its roughness",
         CalculationFindDiameter,
         0.00426,
         false,
         AGAIsothermalFlowEquation,
         IdealGasLawModel,
         0.0050005479295185595,
         219.29889493829185,
         0.00015,
         10.434234335980712,
         7.1141518535974388e-06,
         2.5816354691939716,
         0.9410473648739851,
         0.92998232680609616,
         {{1, 0.5, Exit}, {2, 1, Entry}, {3, 0.2, Entry}}},
        // The target lies in the step at 2300 and the loss rises through the band to flows the
        // line cannot carry (565 m rising 177 m from 0.13 bar g).
        {"IGT with a custom Z, the band above the target",
         CalculationFindFlow,
         0.652,
         true,
         IGTIsothermalFlowEquation,
         CustomZModel,
         0.0062315888911089589,
         564.99706775869822,
         0.00015,
         0.12840338967610251,
         0.00012382671840097554,
         177.32943254039523,
         0.9003561184584653,
         0.93298586275639772,
         {{4, 2, Exit}, {3, 6, Exit}, {3, 0.9, Exit}, {3, 2, Exit}, {1, 0.2, Entry}},
         TStepTarget::NoLinesLoss},
    };
    return cases;
}

} // namespace qmk::test
