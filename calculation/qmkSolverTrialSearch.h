// The trial values of one search run of find flow, find diameter and find length.
//
// The interval is the bisection's, [0, upper], and a trial with too much loss bounds it on its
// side (the upper bound for flow and length, the lower for diameter), one with too little on the
// other, as bisection does; only the choice of the next trial inside it differs. It is made on a
// scale on which the loss runs nearly straight: the logarithm of flow and diameter, whose
// friction losses follow powers of them (about Q^2 and D^-5), with the residual
// log(friction / (target - elevation)); the length itself, with the residual
// friction / (target - elevation) - 1. With a residual on both sides, the Illinois form of false
// position; with residuals on one side only, the secant of the last two or, with one, the power
// law (2 for flow, -5 for diameter, no friction at no length); without any (a flow the line
// cannot carry, a velocity too large, no flow, a target the elevation alone meets), bisection of
// the scale, and of the logarithm from a floor 15 decades below the top while the interval still
// starts at 0.
//
// The Darcy friction factor steps at the ends of its bands, at Reynolds numbers of 2300 and 3500,
// and the loss steps with it: through the friction of a liquid and of the general and complete
// equations, and through the equivalent length of a gas line's fittings, which the other gas
// equations take from it (the AGA transmission factor has no step). A search that takes the loss
// for a continuous curve crawls up to such a step from both sides, and where the target lies
// within the step no trial gives it. The Reynolds number follows the flow and the inverse of the
// diameter (the length does not change it), so the trial values at the steps are known from any
// trial's: once the two ends of the interval have lain in different bands for a few trials (most
// searches that start across a step leave it behind at once), the next trials are the two sides
// of the steps between them. That leaves the interval in one band, where the loss is continuous,
// or holding one step and nothing else. In the critical band between the two steps the loss of a
// gas line whose fittings outweigh its pipe can fall as the flow rises (their equivalent length,
// K D / f, shrinks faster than the flow grows), so a line there can meet the target although the
// loss crosses it the other way round: when the interval holds a step alone, the two ends of the
// critical band are tried, and where they lie on either side of the target the search goes on
// between them.
//
// Where no trial has come within the accuracy of the coarsest run, the run asks for more (the step
// of the friction factor or of the nominal size that the interval holds alone is no line). Then the
// ends of the critical band are tried beyond a change of nominal size as well: where the loss steps
// down at 3500 (a liquid's, the general equation's), the line can lie in the band while the search
// came down to a change of size beyond it. And where both ends lie on one side of the target, the
// band is searched for a trial on the other: the loss of a gas line whose fittings outweigh its
// pipe falls there and rises again, and can dip below a target that both ends, and the step at
// 2300, lie above. The loss of the band is convex: a golden-section search for its least loss (its
// greatest, for a target above both ends) finds such a trial, and the chords between its trials
// bound the least loss there can be. It ends once that bound lies beyond the target by more than
// the coarsest run takes, or beyond it at all once a trial has come that near. From a trial on the
// other side the search goes on between it and the nearer end of the band.
//
// Find diameter brings the nominal size of the pipe, and with it the standard fittings, to every
// trial diameter: the loss steps where the nominal size changes, as the fittings' K does. The
// nominal size of a diameter is known without evaluating the line, so the trial values at such a
// step are found by bisecting the sizes alone: once the two ends of the interval have lain on
// different sizes for a few trials, the next trials are the two sides of a change of size between
// them, as with the steps of the friction factor. (A target in a step of a few millionths of a bar
// met by a laminar line whose rise takes nearly all of its loss: the loss is continuous on either
// side, so a search that takes it for a continuous curve crawls up to the step.)
//
// Where the search comes down to such a step of the size alone and no trial came near the target,
// the loss may have stepped against its course at a change of size that the trials passed over
// (a size whose fittings lose more than those of the next smaller one): a size beyond the trials
// that bounded the interval can then hold the target although they all lie on one side of it.
// The loss falls as the diameter grows within a size, so the nearest diameter of each size holds
// its least loss on the side of too much and its greatest on the other: a walk outwards from the
// step on both sides in turn tries those, size by size past the bounds, and goes on between the
// first that lies on the other side of the target and the bound beyond it; where that stretch
// holds a step alone, the walk goes on from that bound.
//
// While the trials lie on one side of the target only, a loss that moves away from the target as
// the search moves (a gas line in the critical band, whose loss can fall as the flow rises) would
// have the search crawl by the power law: the scale is bisected instead, which leaves that stretch.
//
// Otherwise no trial is left that could give the target more closely than those so far; nor is
// any where the loss has settled at its limit on one side of the target, its trials keeping to
// that side with a loss that no longer moves: without friction at no flow, in a pipe too wide to
// have any or in a line of no length, where the elevation (with the fittings, for a length) alone
// loses more than the target, be it by less than the rounding of a typed loss; nor where the
// interval has narrowed, between two ends without a residual, to the edge of the lines the
// equations hold for (laminar AGA trials that cannot be evaluated next to flows the line does
// not carry). The search says so; the run decides whether to end.
#pragma once

#include <array>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace qmk::solver {

class TTrialSearch {
public:
    enum class TKind { Flow, Diameter, Length };

    // The pieces of the trial values on which the loss is continuous but for the friction
    // factor's steps: the nominal size of a trial diameter, with the fittings of that size. Pure
    // and cheap (the line is not evaluated); empty where one piece holds every trial value.
    using TPieceAt = std::function<int(double)>;

    // The interval [0, Upper]; FrictionSteps tells whether the loss steps where the friction
    // factor changes band; Target_bar is the loss sought, Near_bar how near it a loss must come
    // for the coarsest run to take its trial.
    TTrialSearch(TKind Kind, double Upper, bool FrictionSteps, double Target_bar, double Near_bar,
                 TPieceAt PieceAt = {});

    double Trial() const { return trial_; }

    // Whether no trial is left that could give the target more closely than the trials so far:
    // no value between the ends of the interval, a step of the loss between them and nothing
    // else, a loss settled at its limit or the edge of the lines the equations hold for. Trial()
    // goes on all the same.
    bool Exhausted() const { return exhausted_; }

    // The outcome of the trial: whether its loss was too high, its residual (not a number when it
    // has none), its loss in bar and its Reynolds number (not a number when it has none).
    void Record(bool TooHigh, double Residual, double Loss_bar, double ReynoldsNumber);

    // Once the interval holds a step of the loss alone and no trial has come near the target: the
    // trials beyond it, in the critical band, that could still give the target; false when there
    // are none (or they have been tried). Trial() is the next of them.
    bool LookBeyondTheStep();

private:
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    struct TPoint {
        double U = 0;
        double Residual = NaN;
        bool Usable() const;
    };
    // What an end of the interval is known by besides its residual.
    struct TEndState {
        double ReynoldsNumber = NaN;
        double Loss_bar = NaN;
        int Piece = NoPiece;
    };
    static constexpr int NoPiece = std::numeric_limits<int>::min();
    // A trial on one side of a step.
    struct TProbe {
        bool Evaluated = false;
        bool TooHigh = false;
        double Trial = 0;
        TPoint Point;
        TEndState State;
    };

    double Scaled(double x) const;
    double Unscaled(double u) const;
    bool Inside(double x) const { return x > lower_ && x < upper_; }
    bool EndsInDifferentBands() const;
    bool EndsOnDifferentPieces() const;
    // The two trial values on either side of a change of piece between the ends of the
    // interval: the last of the lower end's piece and the next value.
    std::pair<double, double> PieceBoundary() const;
    // The same from a trial value From of the piece Piece towards To: the last value of the piece
    // and the first beyond it.
    std::pair<double, double> PieceChange(double From, double To, int Piece) const;
    bool HoldsAStepAlone() const;
    bool AtAnEdgeWithoutLoss() const;
    bool LossHasSettled() const;
    void FollowLoss(bool TooHigh, double Loss_bar);
    // The trial value of a side (0 below, 1 above the step's Reynolds number) of step 0 (2300)
    // or 1 (3500).
    double ProbeTrial(int Step, int Side) const;
    void Bound(bool TooHigh, const TPoint& Point, const TEndState& State);
    // Goes on between two trials on either side of the target, in whichever direction the loss
    // crosses it between them.
    void GoOnBetween(const TProbe& a, const TProbe& b);
    // The next trial beyond a step alone: an end of the critical band, or the search of the band
    // for its loss nearest the target; false when none is left.
    bool NextBeyondTheStep();
    void StartBandSearch();
    void RecordBandSearch(const TProbe& Trial);
    // The next trial of the walk over the pieces beyond a step of the nominal size alone; false
    // when none is left.
    bool NextPieceBeyond();
    void RecordPieceProbe(const TProbe& Trial);
    void Advance();
    double NextInside() const;
    double Slope(const TPoint& p) const;

    const TKind kind_;
    const bool log_;
    const bool steps_;
    const double defaultSlope_;
    const double top_;
    const double floor_;
    bool tooHighIsUpper_;
    double lower_ = 0;
    double upper_;
    double trial_;
    bool exhausted_ = false;
    TPoint lowerEnd_;
    TPoint upperEnd_;
    TEndState lowerState_;
    TEndState upperState_;
    TPoint last_;
    TPoint previous_;
    int lastSide_ = 0;
    // A trial and its Reynolds number, which place the steps.
    double referenceTrial_ = 0;
    double referenceReynoldsNumber_ = NaN;
    std::array<std::array<TProbe, 2>, 2> probes_{};
    int probe_ = -1;      // the current trial is probes_[probe_ / 2][probe_ % 2]
    bool beyond_ = false; // the current trial lies outside the interval
    bool inCriticalBand_ = false;
    bool lookBeyond_ = false; // the run asked for the trials beyond a step alone
    // The golden-section search of the critical band (on the scale) for the trial whose loss lies
    // farthest towards the target, while both ends of the band lie on the other side of it. The
    // loss there is convex (the equivalent length of the fittings falls with the Reynolds number
    // as 1 / (Re - 1500)): it is sought with its sign turned where the greatest is sought.
    struct TBandSearch {
        bool Active = false;
        bool Done = false;
        bool EndsTooHigh = false;          // the least loss is sought, else the greatest
        double A = 0, C = 0, D = 0, B = 0; // the ends of the stretch that holds it and the golden
                                           // points inside, C nearer A
        double FA = NaN, FC = NaN, FD = NaN, FB = NaN; // their signed losses
        bool AtC = true;                               // the trial is at C, else at D
        int Steps = 0;
        // The least signed loss a convex loss can have in the stretch, given the four.
        double LeastPossible() const;
        // Narrows the stretch to the side of the lesser of C and D; the next trial's position.
        double Narrow();
    } band_;
    // The trials that bounded the interval, with too little loss [0] and too much [1], in the
    // order they came: each nearer the target than the one before, while the interval only
    // narrowed. Kept where the trial values fall into pieces only, for the walk over them.
    std::array<std::vector<TProbe>, 2> bounds_;
    // The walk over the pieces beyond a step of the nominal size alone, on each side outwards
    // from the end of the interval there, past the trials that bounded it: the nearest value of
    // each piece it passes (the least loss of a piece on the side of too much, the greatest on the
    // other) is tried, until one lies on the other side of the target.
    struct TPieceWalk {
        bool Started = false;
        bool Probing = false;  // the current trial is one of the walk's
        bool Searched = false; // the interval was set between a trial of the walk and a bound
        int Side = 0;          // the side of the current trial: 1 too much loss, 0 too little
        std::array<double, 2> From{};
        std::array<int, 2> FromPiece{};
        std::array<int, 2> Outer{}; // the bound beyond From, an index into bounds_[Side]
        int Probes = 0;
    } walk_;
    int straddling_ = 0; // trials in a row after which the ends lay in different bands or pieces
    const double target_bar_;
    const double near_bar_;
    const TPieceAt pieceAt_;
    // The trials in a row on one side of the target (1 too high, -1 too low, 0 none), and the
    // losses of the last of them, which tell whether the loss has settled.
    int sameSide_ = 0;
    int lastOutcome_ = 0;
    std::array<double, 8> recentLosses_{};
};

} // namespace qmk::solver
