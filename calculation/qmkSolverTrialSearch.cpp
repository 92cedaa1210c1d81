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

// The trials of the walk over the pieces beyond a step of the nominal size: the few sizes on
// either side of the step whose loss could reach back across the target, well within the trials
// a run makes before the progress message.
constexpr int MaxPieceProbes = 16;

// The golden section, by which each step of the search of the critical band narrows it.
constexpr double GoldenSection = 0.6180339887498949;

// The search of the critical band ends once the stretch that holds the loss nearest the target is
// this share of the band wide, far below any change of the loss there that could reach the
// target; within the trials a run makes it takes some 45 steps.
constexpr double BandSearchWidth = 1e-9;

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
                           double Near_bar, TPieceAt PieceAt)
    : kind_(Kind), log_(Kind != TKind::Length), steps_(FrictionSteps && Kind != TKind::Length),
      defaultSlope_(Kind == TKind::Flow ? 2.0 : -5.0), top_(Upper), floor_(Upper * 1e-15),
      tooHighIsUpper_(Kind != TKind::Diameter), upper_(Upper), trial_(Upper / 2),
      target_bar_(Target_bar), near_bar_(Near_bar), pieceAt_(std::move(PieceAt)) {}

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
    if (walk_.Probing) {
        // A trial of the walk over the pieces lies beyond the interval: it bounds nothing.
        RecordPieceProbe({true, TooHigh, trial_, point, state});
        return;
    }
    if (band_.Active) {
        // A trial of the search of the critical band lies beyond the interval: it bounds nothing.
        beyond_ = false;
        RecordBandSearch({true, TooHigh, trial_, point, state});
        return;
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
    if (pieceAt_) {
        bounds_[TooHigh ? 1 : 0].push_back({true, TooHigh, trial_, Point, State});
    }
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
    return PieceChange(lower_, upper_, lowerState_.Piece);
}

std::pair<double, double> TTrialSearch::PieceChange(double From, double To, int Piece) const {
    double near = From;
    double far = To;
    for (int step = 0; step < MaxBoundarySteps; ++step) {
        const double low = std::min(near, far);
        const double high = std::max(near, far);
        double middle = log_ && low > 0 ? std::sqrt(near) * std::sqrt(far) : 0;
        if (!(middle > low && middle < high)) {
            middle = near + (far - near) / 2;
            if (!(middle > low && middle < high)) {
                break;
            }
        }
        (pieceAt_(middle) == Piece ? near : far) = middle;
    }
    return {near, far};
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

// Goes on between two trials on either side of the target, in whichever direction the loss
// crosses it between them: the two ends of the critical band, or an end and a trial inside it.
void TTrialSearch::GoOnBetween(const TProbe& a, const TProbe& b) {
    inCriticalBand_ = true;
    const TProbe& low = a.Trial < b.Trial ? a : b;
    const TProbe& high = a.Trial < b.Trial ? b : a;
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

bool TTrialSearch::LookBeyondTheStep() {
    if (!lookBeyond_) {
        if (inCriticalBand_ || !HoldsAStepAlone()) {
            return false;
        }
        lookBeyond_ = true;
        Advance();
        if (!exhausted_) {
            return true;
        }
    }
    if (!NextPieceBeyond()) {
        return false;
    }
    exhausted_ = false;
    return true;
}

// Where the nominal size changes, the loss can step against its course, so that a piece beyond
// the trials that bounded the interval holds the target although they lie on one side of it.
// The walk starts from a step of the size alone and goes outwards on both sides in turn, past
// each bound, trying the nearest value of each piece it meets.
bool TTrialSearch::NextPieceBeyond() {
    if (!pieceAt_ || walk_.Probes >= MaxPieceProbes) {
        return false;
    }
    if (!walk_.Started) {
        if (inCriticalBand_ || !HoldsAStepAlone() || !EndsOnDifferentPieces()) {
            return false;
        }
        walk_.Started = true;
        for (int side = 0; side < 2; ++side) {
            const bool atUpper = (side == 1) == tooHighIsUpper_;
            walk_.From[side] = atUpper ? upper_ : lower_;
            walk_.FromPiece[side] = (atUpper ? upperState_ : lowerState_).Piece;
            walk_.Outer[side] = static_cast<int>(bounds_[side].size()) - 1;
        }
    } else if (walk_.Searched) {
        // The stretch between a trial of the walk and the bound beyond it gave no line: the walk
        // goes on from that bound.
        walk_.Searched = false;
        const TProbe& bound = bounds_[walk_.Side][walk_.Outer[walk_.Side]];
        walk_.From[walk_.Side] = bound.Trial;
        walk_.FromPiece[walk_.Side] = bound.State.Piece;
        --walk_.Outer[walk_.Side];
    }
    for (int turn = 0; turn < 2; ++turn) {
        const int side = walk_.Side = 1 - walk_.Side;
        while (walk_.Outer[side] >= 0) {
            const TProbe& bound = bounds_[side][walk_.Outer[side]];
            const double next =
                bound.State.Piece == walk_.FromPiece[side]
                    ? bound.Trial
                    : PieceChange(walk_.From[side], bound.Trial, walk_.FromPiece[side]).second;
            if (next == bound.Trial) {
                walk_.From[side] = bound.Trial;
                walk_.FromPiece[side] = bound.State.Piece;
                --walk_.Outer[side];
                continue;
            }
            walk_.Probing = true;
            ++walk_.Probes;
            trial_ = next;
            return true;
        }
    }
    return false;
}

// A trial of the walk on the other side of the target, with a loss: the search goes on between
// it and the bound beyond it. Otherwise the walk goes on from it.
void TTrialSearch::RecordPieceProbe(const TProbe& Trial) {
    walk_.Probing = false;
    const int side = walk_.Side;
    if (Trial.TooHigh != (side == 1) && std::isfinite(Trial.State.Loss_bar)) {
        walk_.Searched = true;
        GoOnBetween(bounds_[side][walk_.Outer[side]], Trial);
        trial_ = NextInside();
        exhausted_ = !Inside(trial_);
        return;
    }
    walk_.From[side] = Trial.Trial;
    walk_.FromPiece[side] = Trial.State.Piece;
    exhausted_ = !NextPieceBeyond();
    if (exhausted_) {
        trial_ = NextInside();
    }
}

// The ends of the critical band first, beyond the interval where not tried yet. Where they lie on
// either side of the target, the search goes on between them. Where both lie on one side and the
// run has asked for it, the band is searched for a trial on the other: in the critical band the
// loss of a gas line whose fittings outweigh its pipe falls as the flow rises (their equivalent
// length, K D / f, shrinks faster than the flow grows) and then rises again, so that it can dip
// below a target that both ends of the band, and the step at 2300 below them, lie above.
bool TTrialSearch::NextBeyondTheStep() {
    if (!steps_ || !(referenceReynoldsNumber_ > 0) || band_.Done) {
        return false;
    }
    for (const auto& [step, side] : {std::pair{0, 1}, std::pair{1, 0}}) {
        const double trial = ProbeTrial(step, side);
        if (!probes_[step][side].Evaluated && trial > 0 && trial < top_) {
            probe_ = 2 * step + side;
            beyond_ = true;
            trial_ = trial;
            return true;
        }
    }
    const TProbe& above = probes_[0][1];
    const TProbe& below = probes_[1][0];
    if (!above.Evaluated || !below.Evaluated) {
        return false;
    }
    if (above.TooHigh != below.TooHigh) {
        GoOnBetween(above, below);
        return false;
    }
    if (!lookBeyond_) {
        return false;
    }
    StartBandSearch();
    return true;
}

void TTrialSearch::StartBandSearch() {
    const TProbe& above = probes_[0][1];
    const TProbe& below = probes_[1][0];
    const double sign = above.TooHigh ? 1.0 : -1.0;
    band_.Active = true;
    band_.EndsTooHigh = above.TooHigh;
    band_.A = above.Point.U;
    band_.B = below.Point.U;
    band_.FA = sign * above.State.Loss_bar;
    band_.FB = sign * below.State.Loss_bar;
    band_.C = band_.B - GoldenSection * (band_.B - band_.A);
    band_.D = band_.A + GoldenSection * (band_.B - band_.A);
    band_.AtC = true;
    band_.Steps = 0;
    beyond_ = true;
    trial_ = Unscaled(band_.C);
}

// A trial on the other side of the target, with a loss, ends the search: the search goes on
// between it and the nearer end of the band. The search ends too where the loss, convex, cannot
// reach the target between the trials so far, once a trial has come as near it as the coarsest
// run takes or none can; and where the stretch is too narrow to hold any other trial. Otherwise
// the golden section keeps the stretch that holds the loss farthest towards the target.
void TTrialSearch::RecordBandSearch(const TProbe& Trial) {
    const double loss = Trial.State.Loss_bar;
    beyond_ = true;
    if (Trial.TooHigh != band_.EndsTooHigh && std::isfinite(loss)) {
        band_ = TBandSearch{.Done = true};
        beyond_ = false;
        const TProbe& above = probes_[0][1];
        const TProbe& below = probes_[1][0];
        const bool aboveNearer =
            std::fabs(Trial.Point.U - above.Point.U) <= std::fabs(Trial.Point.U - below.Point.U);
        GoOnBetween(Trial, aboveNearer ? above : below);
        trial_ = NextInside();
        exhausted_ = !Inside(trial_);
        return;
    }
    const double signedLoss = !std::isfinite(loss) ? std::numeric_limits<double>::infinity()
                              : band_.EndsTooHigh  ? loss
                                                   : -loss;
    (band_.AtC ? band_.FC : band_.FD) = signedLoss;
    if (++band_.Steps == 1) {
        band_.AtC = false;
        trial_ = Unscaled(band_.D);
        return;
    }
    const double width = std::fabs(probes_[1][0].Point.U - probes_[0][1].Point.U);
    const double target = band_.EndsTooHigh ? target_bar_ : -target_bar_;
    const double least = band_.LeastPossible();
    const bool near = std::min(band_.FC, band_.FD) <= target + near_bar_;
    if (least > target + near_bar_ || (least > target && near) ||
        !(std::fabs(band_.B - band_.A) > BandSearchWidth * width)) {
        // No trial of the band lies on the other side of the target.
        band_ = TBandSearch{.Done = true};
        beyond_ = false;
        trial_ = NextInside();
        exhausted_ = true;
        return;
    }
    trial_ = Unscaled(band_.Narrow());
}

double TTrialSearch::TBandSearch::LeastPossible() const {
    constexpr double lowest = -std::numeric_limits<double>::infinity();
    if (!std::isfinite(FC) || !std::isfinite(FD)) {
        return lowest;
    }
    // A convex function lies above the extensions of its chords: on either side of C and D
    // above that of CD, between them above those of AC and DB. An end without a loss (a flow the
    // line cannot carry) gives no chord.
    const auto line = [](double u0, double f0, double u1, double f1) {
        return [=](double u) { return f0 + (f1 - f0) * (u - u0) / (u1 - u0); };
    };
    const auto cd = line(C, FC, D, FD);
    const auto ac = line(A, FA, C, FC);
    const auto db = line(D, FD, B, FB);
    const bool fromA = std::isfinite(FA);
    const bool fromB = std::isfinite(FB);
    const auto between = [&](double u) {
        return std::max(fromA ? ac(u) : lowest, fromB ? db(u) : lowest);
    };
    double least = std::min({cd(A), cd(B), between(C), between(D)});
    if (fromA && fromB) {
        // Where the extensions of AC and DB cross between C and D.
        const double slopes = (FC - FA) / (C - A) - (FB - FD) / (B - D);
        const double crossing = (db(0) - ac(0)) / slopes;
        if ((crossing - C) * (crossing - D) < 0) {
            least = std::min(least, between(crossing));
        }
    }
    return least;
}

double TTrialSearch::TBandSearch::Narrow() {
    AtC = FC <= FD;
    if (AtC) {
        B = D;
        FB = FD;
        D = C;
        FD = FC;
        C = B - GoldenSection * (B - A);
    } else {
        A = C;
        FA = FC;
        C = D;
        FC = FD;
        D = A + GoldenSection * (B - A);
    }
    return AtC ? C : D;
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
    }
    if ((straddling_ >= StraddlingTrials || lookBeyond_) && HoldsAStepAlone()) {
        exhausted_ = true;
        if (!inCriticalBand_ && (EndsInDifferentBands() || lookBeyond_)) {
            if (NextBeyondTheStep()) {
                exhausted_ = false;
                return;
            }
            exhausted_ = !inCriticalBand_;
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
