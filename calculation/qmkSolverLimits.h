// The limits of the solver: the search intervals of the searching kinds and the widest pipe a
// trial may have. The input check refuses inputs beyond their physical limits before a solve,
// so that no absurd input is ever solved as a result.
#pragma once

#include "foundation/qmkInputValidation.h"

namespace qmk::solver {

// The search intervals start at 0 and end here: a volume flow in m³/s, a diameter in m and a
// length in m (the longest line there is, so that find length can find every line again).
inline constexpr double MaxTrialFlow_m3s = 1.0e7;
inline constexpr double MaxTrialDiameter_m = 1.0e4;
inline constexpr double MaxTrialLength_m = PhysicalLimitRange(LimitLength_m).High;

// The widest pipe a line can have: a trial diameter beyond it is no line. The limits of every
// input, the pipe's dimensions and the fluid's state among them, are the physical limits of
// foundation/qmkInputValidation.h.
inline constexpr double MaxInnerDiameter_m = PhysicalLimitRange(LimitInternalDiameter_m).High;

} // namespace qmk::solver
