#include "calculation/qmkSolverTrialSearch.h"

#include <algorithm>
#include <cmath>

#include "model/qmkCalculations.h"

namespace qmk::solver {

namespace {

constexpr std::array<double, 2> StepReynoldsNumbers = {LaminarReynoldsNumberLimit,
                                                       CriticalReynoldsNumberLimit};

// The sides of a step are tried this far (relative) from the Reynolds number of the step, well
// beyond the rounding of the Reynolds number of a trial and far too close for the loss to change
// otherwise.
constexpr double StepSide = 1e-12;

// The trials after which the ends of the interval still lie in different bands before the sides
// of the steps between them are tried.
constexpr int StraddlingTrials = 8;

// The share of their distance from the target by which the losses of the last trials on one side
// of it may move at most, to tell that the loss has settled at its limit.
constexpr double SettledMovement = 1e-2;

// The relative width under which an interval whose ends have no residual is taken for an edge of
// the lines the equations hold for.
constexpr double NarrowEdge = 1e-6;

// The bisections of the sizes that find where the nominal size changes: enough to come down to
// two neighbouring doubles from any interval.
constexpr int MaxBoundarySteps = 2200;

// A step of the loss is at least this fraction of it: across the two sides of a step the
// continuous part of the loss changes by a few StepSide.
constexpr double SmallestStep = 1e-9;

// The band of the friction factor a Reynolds number lies in: laminar, critical, Colebrook.
int Band(double ReynoldsNumber) {
    return ReynoldsNumber <= LaminarReynoldsNumberLimit    ? 0
           : ReynoldsNumber <= CriticalReynoldsNumberLimit ? 1
                                                           : 2;
}

} // namespace

bool TTrialSearch::TPoint::Usable() const {
    return std::isfinite(Residual);
}

TTrialSearch::TTrialSearch(TKind Kind, double Upper, bool FrictionSteps, double Target_bar,
                           TPieceAt PieceAt)
    : kind_(Kind), log_(Kind != TKind::Length), steps_(FrictionSteps && Kind != TKind::Length),
      defaultSlope_(Kind == TKind::Flow ? 2.0 : -5.0), top_(Upper), floor_(Upper * 1e-15),
      tooHighIsUpper_(Kind != TKind::Diameter), upper_(Upper), trial_(Upper / 2),
      target_bar_(Target_bar), pieceAt_(std::move(PieceAt)) {}

double TTrialSearch::Scaled(double x) const {
    return log_ ? std::log(x) : x;
}

double TTrialSearch::Unscaled(double u) const {
    return log_ ? std::exp(u) : u;
}

void TTrialSearch::Record(bool TooHigh, double Residual, double Loss_bar, double ReynoldsNumber) {
    const TPoint point{Scaled(trial_), Residual};
    const TEndState state{ReynoldsNumber, Loss_bar, pieceAt_ ? pieceAt_(trial_) : NoPiece};
    if (!(referenceReynoldsNumber_ > 0) && ReynoldsNumber > 0 && std::isfinite(ReynoldsNumber)) {
        referenceTrial_ = trial_;
        referenceReynoldsNumber_ = ReynoldsNumber;
    }
    if (probe_ >= 0) {
        probes_[probe_ / 2][probe_ % 2] = {true, TooHigh, trial_, point, state};
    }
    if (!beyond_) {
        Bound(TooHigh, point, state);
    }
    probe_ = -1;
    beyond_ = false;
    straddling_ = EndsInDifferentBands() || EndsOnDifferentPieces() ? straddling_ + 1 : 0;
    FollowLoss(TooHigh, Loss_bar);
    Advance();
    exhausted_ = exhausted_ || LossHasSettled();
}

// Trials without a loss to follow (no flow, a flow the line cannot carry, an evaluation that
// failed) leave the count as it is.
void TTrialSearch::FollowLoss(bool TooHigh, double Loss_bar) {
    if (!std::isfinite(Loss_bar)) {
        return;
    }
    const int outcome = TooHigh ? 1 : -1;
    if (outcome != lastOutcome_) {
        sameSide_ = 0;
        lastOutcome_ = outcome;
    }
    recentLosses_[sameSide_ % recentLosses_.size()] = Loss_bar;
    ++sameSide_;
}

// The last trials all lay on one side of the target with losses that moved by a hundredth of
// their distance from it at most: the loss has reached its limit on that side.
bool TTrialSearch::LossHasSettled() const {
    if (sameSide_ < static_cast<int>(recentLosses_.size())) {
        return false;
    }
    const auto [least, greatest] = std::minmax_element(recentLosses_.begin(), recentLosses_.end());
    const double distance =
        std::min(std::fabs(*least - target_bar_), std::fabs(*greatest - target_bar_));
    return *greatest - *least <= SettledMovement * distance;
}

void TTrialSearch::Bound(bool TooHigh, const TPoint& Point, const TEndState& State) {
    const bool usable = Point.Usable();
    const bool atUpper = TooHigh == tooHighIsUpper_;
    (atUpper ? upper_ : lower_) = trial_;
    (atUpper ? upperEnd_ : lowerEnd_) = usable ? Point : TPoint{};
    (atUpper ? upperState_ : lowerState_) = State;
    const int side = atUpper ? 1 : -1;
    if (usable) {
        if (lastSide_ == side && lowerEnd_.Usable() && upperEnd_.Usable()) {
            // Illinois: the end kept twice in a row counts half.
            (atUpper ? lowerEnd_ : upperEnd_).Residual /= 2;
        }
        previous_ = last_;
        last_ = Point;
    }
    lastSide_ = side;
}

bool TTrialSearch::EndsInDifferentBands() const {
    return steps_ && referenceReynoldsNumber_ > 0 && lowerState_.ReynoldsNumber > 0 &&
           upperState_.ReynoldsNumber > 0 &&
           Band(lowerState_.ReynoldsNumber) != Band(upperState_.ReynoldsNumber);
}

bool TTrialSearch::EndsOnDifferentPieces() const {
    return pieceAt_ && lowerState_.Piece != NoPiece && upperState_.Piece != NoPiece &&
           lowerState_.Piece != upperState_.Piece;
}

std::pair<double, double> TTrialSearch::PieceBoundary() const {
    double below = lower_;
    double above = upper_;
    for (int step = 0; step < MaxBoundarySteps; ++step) {
        double middle = log_ && below > 0 ? std::sqrt(below) * std::sqrt(above) : 0;
        if (!(middle > below && middle < above)) {
            middle = below + (above - below) / 2;
            if (!(middle > below && middle < above)) {
                break;
            }
        }
        (pieceAt_(middle) == lowerState_.Piece ? below : above) = middle;
    }
    return {below, above};
}

// The interval spans a step of the loss, its two sides and nothing more: every trial inside it
// gives one of the two losses of its ends, neither of which is the target.
bool TTrialSearch::HoldsAStepAlone() const {
    const double a = lowerState_.Loss_bar;
    const double b = upperState_.Loss_bar;
    return (EndsInDifferentBands() || EndsOnDifferentPieces()) &&
           upper_ - lower_ <= 4 * StepSide * upper_ &&
           std::fabs(b - a) > SmallestStep * std::max(std::fabs(a), std::fabs(b));
}

double TTrialSearch::ProbeTrial(int Step, int Side) const {
    const double Re = StepReynoldsNumbers[Step] * (Side == 0 ? 1 - StepSide : 1 + StepSide);
    return kind_ == TKind::Flow ? referenceTrial_ * (Re / referenceReynoldsNumber_)
                                : referenceTrial_ * (referenceReynoldsNumber_ / Re);
}

// Goes on between the two ends of the critical band, which lie on either side of the target, in
// whichever direction the loss crosses it there.
void TTrialSearch::EnterCriticalBand() {
    inCriticalBand_ = true;
    const TProbe& above = probes_[0][1];
    const TProbe& below = probes_[1][0];
    const bool aboveIsUpper = above.Trial > below.Trial;
    const TProbe& low = aboveIsUpper ? below : above;
    const TProbe& high = aboveIsUpper ? above : below;
    lower_ = low.Trial;
    upper_ = high.Trial;
    lowerEnd_ = low.Point;
    upperEnd_ = high.Point;
    lowerState_ = low.State;
    upperState_ = high.State;
    tooHighIsUpper_ = high.TooHigh;
    last_ = TPoint{};
    previous_ = TPoint{};
    lastSide_ = 0;
}

// The next trial: a side of a step, an end of the critical band, or the choice inside the
// interval; and whether any trial is left that could give the target.
void TTrialSearch::Advance() {
    exhausted_ = false;
    if (straddling_ >= StraddlingTrials) {
        // The sides of the steps between the ends first.
        for (int step = 0; step < 2; ++step) {
            for (int side = 0; side < 2; ++side) {
                const double trial = ProbeTrial(step, side);
                if (!probes_[step][side].Evaluated && Inside(trial)) {
                    probe_ = 2 * step + side;
                    trial_ = trial;
                    return;
                }
            }
        }
        if (EndsOnDifferentPieces()) {
            // Then the two sides of a change of size between them.
            const auto [below, above] = PieceBoundary();
            for (const double side : {below, above}) {
                if (Inside(side)) {
                    trial_ = side;
                    return;
                }
            }
        }
        if (HoldsAStepAlone()) {
            exhausted_ = true;
            if (!inCriticalBand_ && EndsInDifferentBands()) {
                // The ends of the critical band, beyond the interval where not tried yet.
                for (const auto& [step, side] : {std::pair{0, 1}, std::pair{1, 0}}) {
                    const double trial = ProbeTrial(step, side);
                    if (!probes_[step][side].Evaluated && trial > 0 && trial < top_) {
                        probe_ = 2 * step + side;
                        beyond_ = true;
                        trial_ = trial;
                        exhausted_ = false;
                        return;
                    }
                }
                const TProbe& above = probes_[0][1];
                const TProbe& below = probes_[1][0];
                if (above.Evaluated && below.Evaluated && above.TooHigh != below.TooHigh) {
                    EnterCriticalBand();
                    exhausted_ = false;
                }
            }
        }
    }
    trial_ = NextInside();
    exhausted_ = exhausted_ || !Inside(trial_) || AtAnEdgeWithoutLoss();
}

// The interval has narrowed to the edge of the lines the equations hold for: neither end has a
// residual (a trial that could not be evaluated, as the AGA equation below a Reynolds number of
// about 110, next to a flow the line does not carry), and the trials between them have none
// either: bisection would only crawl up to the edge.
bool TTrialSearch::AtAnEdgeWithoutLoss() const {
    return lower_ > 0 && upper_ < top_ && !lowerEnd_.Usable() && !upperEnd_.Usable() &&
           upper_ - lower_ <= NarrowEdge * upper_;
}

double TTrialSearch::NextInside() const {
    double u = NaN;
    if (lowerEnd_.Usable() && upperEnd_.Usable()) {
        // False position between the two ends.
        const TPoint& a = lowerEnd_;
        const TPoint& b = upperEnd_;
        u = a.U - a.Residual * (b.U - a.U) / (b.Residual - a.Residual);
    } else if (last_.Usable()) {
        // A step to the root of the line through the last residual.
        double slope = Slope(last_);
        bool away = false;
        if (previous_.Usable() && previous_.U != last_.U) {
            const double secant = (last_.Residual - previous_.Residual) / (last_.U - previous_.U);
            if (secant * slope > 0 && std::isfinite(secant)) {
                slope = secant;
            }
            // The residual grows the way the search goes: the scale is bisected below.
            away = secant * slope < 0 && std::isfinite(secant);
        }
        if (!away) {
            u = last_.U - last_.Residual / slope;
        }
    }
    const double x = Unscaled(u);
    if (Inside(x)) {
        return x;
    }
    // Bisection of the scale; while the interval starts at 0, of the logarithm for every kind,
    // from a floor far below the top.
    if (log_ || lower_ == 0) {
        const double lower = lower_ > 0 ? lower_ : std::min(floor_, upper_ / 2);
        const double mid = std::sqrt(lower) * std::sqrt(upper_);
        if (Inside(mid)) {
            return mid;
        }
    }
    return (lower_ + upper_) / 2;
}

// The slope of the residual at a point by the power law of the kind.
double TTrialSearch::Slope(const TPoint& p) const {
    if (log_) {
        return defaultSlope_;
    }
    // Length: the line through the point and no friction at no length (residual -1).
    return (p.Residual + 1) / p.U;
}

} // namespace qmk::solver
