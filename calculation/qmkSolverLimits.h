// The limits of the solver: the search intervals of the searching kinds and the largest values
// of the inputs that any line can have. The input check refuses values beyond them before a
// solve, so that no absurd input is ever solved as a result.
#pragma once

namespace qmk::solver {

// The search intervals start at 0 and end here: a volume flow in m³/s, a diameter in m and a
// length in m (16,094,582 m, a little over 10,000 miles).
inline constexpr double MaxTrialFlow_m3s = 1.0e7;
inline constexpr double MaxTrialDiameter_m = 1.0e4;
inline constexpr double MaxTrialLength_m = 16094582.0;

// The largest dimensions a line can have.
// The widest conduits ever built (tunnels and penstocks) are some 15 m across: 100 m leaves a
// wide margin and still refuses a diameter that is an entry error.
inline constexpr double MaxInnerDiameter_m = 100.0;
// A line longer than the longest line that find length would try could never be found again by
// its own inverse solve.
inline constexpr double MaxLength_m = MaxTrialLength_m;
// No point on the earth's surface lies 9 km above sea level, and no well reaches 13 km: a rise
// or fall beyond 10 km is not a line but an entry error.
inline constexpr double MaxElevationChange_m = 10000.0;
// The limits of the fluid's state, its density and viscosity among them, are the physical
// limits of foundation/qmkInputValidation.h.

} // namespace qmk::solver
