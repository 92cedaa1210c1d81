// A pipe of 250 m of 4 inch carbon steel, schedule 40, for the tests that fill panels.
#pragma once

#include "calculation/qmkClassCalculation.h"

#include <string>

namespace qmk::test {

// A 100 mm fitting of the symbol and K value.
inline TFitting SamplePipeFitting(int Image, const std::string& Description, double K) {
    TFitting fitting;
    fitting.SetFittingData(100, Image, "Elbow", "100 mm", "4 inch", Description, K);
    return fitting;
}

// The pipe, with ElbowQuantity standard elbows (K 0.3) at its entry.
inline void SetSamplePipe(TCalculation& Calculation, int ElbowQuantity) {
    TPipe& pipe = Calculation.Pipe;
    pipe.Material = "Carbon Steel";
    pipe.ScheduleClass = "Sch 40";
    pipe.NominalDiameterMetricString = "100 mm";
    pipe.InnerRoughness_m = 0.000045;
    pipe.InnerDiameter_m = 0.1023;
    pipe.Length_m = 250;
    pipe.FittingSet.AddFitting(SamplePipeFitting(2, "Standard elbow", 0.3), ElbowQuantity,
                               EntryFitting);
}

} // namespace qmk::test
