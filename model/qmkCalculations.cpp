#include "model/qmkCalculations.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "foundation/qmkUnits.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Gravity = 9.80665;      // standard gravity, m/s2
constexpr double TwoGravity = 19.6133;   // 2 x 9.80665
constexpr double DensityOfWater = 998.0; // kg/m3, reference of the component coefficients
constexpr double DensityOfAir = 1.225;   // kg/m3 at 15 degC and 1.01325 bar a
constexpr double StandardAtmosphere_bar_a = 1.01325;
constexpr double SecondsPerDay = 86400.0;

// pi D^2 / 4.
inline double FlowArea(double InnerDiameter_m) {
    return Pi * InnerDiameter_m * InnerDiameter_m / 4.0;
}

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// The routines of this unit report nothing (only the quadratic raises). The conversions they use
// refuse values that are not finite, and a head of fluid of a density that is not above 0, by
// raising; here such a conversion gives not a number instead, which is what the arithmetic would
// have given, so that the fault shows in the result where the callers test it.
inline double ConvertValueOrNaN(TUnit FromUnit, TUnit ToUnit, double Value) {
    try {
        return ConvertValue(FromUnit, ToUnit, Value);
    } catch (const EConversionsClass&) {
        return NotANumber;
    }
}

// The few conversions that the gas routines make on every call, written out: the unit chains
// of ConvertPressure and ConvertValue in the same extended precision, so with the same bits,
// without their look-ups and checks. A result that is not finite is not a number, as
// the conversions give it here.
using Extended = long double;

inline double FiniteOrNaN(double Value) {
    return std::isfinite(Value) ? Value : NotANumber;
}

// The absolute pressure in Pa of a gauge pressure in bar (unt_Bar_G to unt_Pa_A).
inline double AbsolutePressure_Pa(double Pressure_bar_g, double Atmosphere_bar_a) {
    return FiniteOrNaN(static_cast<double>(
        (static_cast<Extended>(Pressure_bar_g) + static_cast<Extended>(Atmosphere_bar_a)) *
        100000));
}

// The gauge pressure in bar of an absolute pressure in Pa (unt_Pa_A to unt_Bar_G).
inline double GaugePressure_bar_g(double Pressure_Pa_a, double Atmosphere_bar_a) {
    return FiniteOrNaN(static_cast<double>(static_cast<Extended>(Pressure_Pa_a) / 100000 -
                                           static_cast<Extended>(Atmosphere_bar_a)));
}

// An absolute pressure in bar as Pa (unt_Bar_A to unt_Pa_A).
inline double AbsoluteBarToPa(double Pressure_bar_a) {
    return FiniteOrNaN(static_cast<double>(static_cast<Extended>(Pressure_bar_a) * 100000));
}

// bar g to psi g.
inline double GaugeBarToPsi(double Pressure_bar_g) {
    return FiniteOrNaN(static_cast<double>(14.5037743897L * static_cast<Extended>(Pressure_bar_g)));
}

// K to degrees F (through degrees C, as the chains go).
inline double KelvinToFahrenheit(double Temperature_K) {
    const double celsius = static_cast<double>(static_cast<Extended>(Temperature_K) - 273.15L);
    return FiniteOrNaN(static_cast<double>(1.8L * static_cast<Extended>(celsius) + 32));
}

// The loss coefficient of a component that passes ReferenceFlow_m3s at ReferenceHead_mHd:
// K = 2 g h / v^2 with v the velocity of that flow; 0 for a diameter that is not positive or a
// zero velocity.
double KValueFromReferencePoint(double ReferenceFlow_m3s, double ReferenceHead_mHd,
                                double InnerDiameter_m) {
    if (InnerDiameter_m <= 0) {
        return 0.0;
    }
    const double velocity = ReferenceFlow_m3s / FlowArea(InnerDiameter_m);
    if (velocity == 0) {
        return 0.0;
    }
    return 2.0 * Gravity * ReferenceHead_mHd / (velocity * velocity);
}

// The residual of Colebrook's equation in s = sqrt(f):
//   g(s) = 2 log10(9.35 / (Re s) + e/D) + 1/s - 1.14.
inline double ColebrookResidual(double s, double ReynoldsNumber, double RelativeRoughness) {
    return 2.0 * std::log10(9.35 / (ReynoldsNumber * s) + RelativeRoughness) + 1.0 / s - 1.14;
}

// The residual of the smooth-pipe transmission factor, g(x) = x - (4 log10(Re / x) - 0.6).
inline double SmoothPipeResidual(double x, double ReynoldsNumber) {
    double ratio = ReynoldsNumber / x;
    if (ratio < 0) {
        ratio = 1e-7;
    }
    return x - (4.0 * std::log10(ratio) - 0.6);
}

// The AGA factor from its two candidates: the partially turbulent one when it is not above the
// fully turbulent one, else (also when the comparison is undecided) the fully turbulent one.
inline double SelectTransmissionFactorAGA(double FullyTurbulent, double PartiallyTurbulent) {
    return PartiallyTurbulent <= FullyTurbulent ? PartiallyTurbulent : FullyTurbulent;
}

// ---------------------------------------------------------------------------------------------
// A gas given by its reference state. The ideal-gas densities of one gas share the gas constant
// of the reference state, which is computed once, on first need.
// ---------------------------------------------------------------------------------------------
class TReferenceGas {
public:
    TReferenceGas(double RefDensity_kgs_m3, double RefPressure_bar_g, double RefAtmosphere_bar_a,
                  double RefTemperature_K)
        : density_(RefDensity_kgs_m3), pressure_bar_g_(RefPressure_bar_g),
          atmosphere_bar_a_(RefAtmosphere_bar_a), temperature_K_(RefTemperature_K),
          absolute_bar_a_(RefPressure_bar_g + RefAtmosphere_bar_a) {}

    // See CalcIdealGasDensity.
    double IdealDensity(double Atmosphere_bar_a, double Pressure_bar_g, double Temperature_K) {
        if (absolute_bar_a_ <= 0) {
            return 0.0; // no reference state to scale from
        }
        if (Pressure_bar_g + Atmosphere_bar_a <= 0) {
            return density_ * 0.1 / absolute_bar_a_;
        }
        return DensityAt(AbsolutePressure_Pa(Pressure_bar_g, Atmosphere_bar_a), Temperature_K);
    }

    // See CalcRelativeDensity: the density at 15 degC and 0 bar g in a standard atmosphere over
    // that of air.
    double RelativeDensity() {
        if (density_ == 0) {
            return 1.0;
        }
        if (absolute_bar_a_ <= 0) {
            return 0.0 / DensityOfAir;
        }
        static const double standardAtmosphere_Pa_a =
            AbsolutePressure_Pa(0.0, StandardAtmosphere_bar_a);
        return DensityAt(standardAtmosphere_Pa_a, 288.15) / DensityOfAir;
    }

private:
    // p / (R T) with R = 8314.4621 / M; 0 unless p, R and T are all above 0.
    double DensityAt(double Pressure_Pa_a, double Temperature_K) {
        if (!haveGasConstant_) {
            const double M =
                CalcMolecularWeight(density_, pressure_bar_g_, atmosphere_bar_a_, temperature_K_);
            gasConstant_ = M <= 0 ? 0.0 : UniversalGasConstant / M;
            haveGasConstant_ = true;
        }
        const double R = gasConstant_;
        if (Pressure_Pa_a <= 0 || R <= 0 || Temperature_K <= 0) {
            return 0.0;
        }
        return Pressure_Pa_a / (R * Temperature_K);
    }

    double density_;
    double pressure_bar_g_;
    double atmosphere_bar_a_;
    double temperature_K_;
    double absolute_bar_a_;
    bool haveGasConstant_ = false;
    double gasConstant_ = 0.0; // R = 8314.4621 / M, 0 for M not above 0
};

// ---------------------------------------------------------------------------------------------
// One end of a gas pipe with its absolute pressure, converted once. A gauge pressure that is not
// finite has an absolute pressure that is not a number, so that the flow shows the fault instead
// of a flow computed from a default pressure.
// ---------------------------------------------------------------------------------------------
struct TEndPressure {
    bool AboveAbsoluteZero; // P + A > 0, or undecided
    double Absolute_Pa_a;   // |Pa a| when AboveAbsoluteZero
};

TEndPressure MakeEndPressure(double Pressure_bar_g, double Atmosphere_bar_a) {
    if (Pressure_bar_g + Atmosphere_bar_a <= 0) {
        return {false, 0.0};
    }
    return {true, std::fabs(AbsolutePressure_Pa(Pressure_bar_g, Atmosphere_bar_a))};
}

// See GetOrderedAbsolutePressures_Pa.
void OrderAbsolutePressures(const TEndPressure& End1, const TEndPressure& End2, double& P1_Pa_a,
                            double& P2_Pa_a, bool& Reversed) {
    P1_Pa_a = End1.AboveAbsoluteZero ? End1.Absolute_Pa_a : 0.0001;
    P2_Pa_a = End2.AboveAbsoluteZero ? End2.Absolute_Pa_a : 0.0001;
    Reversed = false;
    if (!(P2_Pa_a <= P1_Pa_a)) {
        std::swap(P1_Pa_a, P2_Pa_a);
        Reversed = true;
    }
}

// Whether OrderGaugePressuresByAbsolutePressure exchanges the two ends (an end at or below
// absolute zero counts as 0.001 Pa at end 1 and 0.0001 Pa at end 2).
bool GaugeOrderExchanges(const TEndPressure& End1, const TEndPressure& End2) {
    const double P1_Pa_a = End1.AboveAbsoluteZero ? End1.Absolute_Pa_a : 0.001;
    const double P2_Pa_a = End2.AboveAbsoluteZero ? End2.Absolute_Pa_a : 0.0001;
    return !(P2_Pa_a <= P1_Pa_a);
}

// ---------------------------------------------------------------------------------------------
// The isothermal gas-flow equations, prepared once for one gas and one pipe and then evaluated
// for any pair of end pressures. The solver evaluates the same equation a hundred times or more
// for one answer; everything that does not depend on the end pressures is computed once here,
// with the same operations in the same order as a single evaluation, so that both give the same
// bits. InletPressure_bar_g is P1 as passed, where the complete equation takes its density.
// ---------------------------------------------------------------------------------------------
class TPreparedIsothermalFlow {
public:
    TPreparedIsothermalFlow(TMethodOfCalculationCompressible Equation, double StdT_K,
                            double StdP_Pa_a, double Efficiency, double Atmosphere_bar_a,
                            double Length_m, double InnerDiameter_m, double InternalRoughness_m,
                            double FrictionFactor, double RefDensity_kgs_m3,
                            double RefPressure_bar_g, double RefAtmosphere_bar_a,
                            double Temperature_K, double Viscosity_cP, double Z,
                            double InletPressure_bar_g)
        : equation_(Equation), atmosphere_(Atmosphere_bar_a), length_(Length_m),
          diameter_(InnerDiameter_m), efficiency_(Efficiency), viscosity_(Viscosity_cP),
          refDensity_(RefDensity_kgs_m3), refPressure_(RefPressure_bar_g),
          refAtmosphere_(RefAtmosphere_bar_a), temperature_(Temperature_K),
          inletPressure_(InletPressure_bar_g) {
        if (Equation == CompleteIsothermalFlowEquation) {
            area_ = FlowArea(diameter_);
            frictionTerm_ = FrictionFactor * length_ / diameter_;
            SetZ(Z);
            return;
        }
        if (Equation > IGTIsothermalFlowEquation) {
            return;
        }
        // Common part of the standard-volume equations: Tb/Pb in K/kPa, relative density,
        // length in km, diameter in mm and the density at standard conditions.
        TReferenceGas gas(RefDensity_kgs_m3, RefPressure_bar_g, RefAtmosphere_bar_a, Temperature_K);
        tbPb_ = StdT_K / (StdP_Pa_a / 1000.0);
        const double G = gas.RelativeDensity();
        const double Lkm = Length_m / 1000.0;
        const double Dmm = InnerDiameter_m * 1000.0;
        const double standardPressure_bar_g = GaugePressure_bar_g(StdP_Pa_a, Atmosphere_bar_a);
        standardDensity_ = gas.IdealDensity(Atmosphere_bar_a, standardPressure_bar_g, StdT_K);
        const double T = Temperature_K;
        // The denominators are kept without Z (and f), which SetZ multiplies in, in the order of
        // the formula: G T L Z f.
        switch (Equation) {
        case GeneralIsothermalFlowEquation:
            friction_ = FrictionFactor <= 0 ? 0.001 : FrictionFactor;
            lead_ = 0.0011494 * tbPb_;
            withoutZ_ = G * T * Lkm;
            diameterPower_ = std::pow(Dmm, 2.5);
            break;
        case AGAIsothermalFlowEquation:
            // The transmission factor F varies from pass to pass: the lead is made per F.
            withoutZ_ = G * T * Lkm;
            diameterPower_ = std::pow(Dmm, 2.5);
            fullyTurbulent_ =
                CalcTransmissionFactorFullyTurbulent(InnerDiameter_m, InternalRoughness_m);
            break;
        case WeymouthIsothermalFlowEquation:
            lead_ = 0.0037435 * Efficiency * tbPb_;
            withoutZ_ = G * T * Lkm;
            diameterPower_ = std::pow(Dmm, 2.667);
            break;
        case PanhandleAIsomthermalFlowEquation:
            lead_ = 0.0045965 * Efficiency * std::pow(tbPb_, 1.0788);
            withoutZ_ = std::pow(G, 0.8539) * T * Lkm;
            pressureExponent_ = 0.5394;
            diameterPower_ = std::pow(Dmm, 2.6182);
            break;
        case PanhandleBIsomthermalFlowEquation:
            lead_ = 0.01002 * Efficiency * std::pow(tbPb_, 1.02);
            withoutZ_ = std::pow(G, 0.961) * T * Lkm;
            pressureExponent_ = 0.51;
            diameterPower_ = std::pow(Dmm, 2.53);
            break;
        case IGTIsothermalFlowEquation:
            // mu / 100 is the viscosity in poise; Z does not enter.
            lead_ = 0.0012822 * Efficiency * tbPb_;
            withoutZ_ = std::pow(G, 0.8) * T * Lkm * std::pow(Viscosity_cP / 100.0, 0.2);
            pressureExponent_ = 0.555;
            diameterPower_ = std::pow(Dmm, 2.667);
            break;
        default:
            break;
        }
        SetZ(Z);
    }

    // Z of the gas from here on; the rest of the preparation stays.
    void SetZ(double Z) {
        switch (equation_) {
        case GeneralIsothermalFlowEquation:
            denominator_ = withoutZ_ * Z * friction_;
            break;
        case AGAIsothermalFlowEquation:
        case WeymouthIsothermalFlowEquation:
        case PanhandleAIsomthermalFlowEquation:
        case PanhandleBIsomthermalFlowEquation:
            denominator_ = withoutZ_ * Z;
            break;
        case IGTIsothermalFlowEquation:
            denominator_ = withoutZ_;
            break;
        case CompleteIsothermalFlowEquation:
            // The density at the P1 passed in (before any exchange of the ends), 1 when it is 0.
            inletDensity_ = CalcGasDensityAtPressure(refDensity_, refPressure_, refAtmosphere_,
                                                     temperature_, Z, inletPressure_, atmosphere_);
            if (inletDensity_ == 0) {
                inletDensity_ = 1.0;
            }
            break;
        default:
            break;
        }
    }

    // Whether the flow depends on Z at all.
    bool DependsOnZ() const {
        return equation_ != IGTIsothermalFlowEquation && equation_ <= IGTIsothermalFlowEquation;
    }

    // The mass flow from end 1 to end 2, kg/s.
    double operator()(const TEndPressure& End1, const TEndPressure& End2) const {
        switch (equation_) {
        case GeneralIsothermalFlowEquation:
        case WeymouthIsothermalFlowEquation:
        case PanhandleAIsomthermalFlowEquation:
        case PanhandleBIsomthermalFlowEquation:
        case IGTIsothermalFlowEquation: {
            const TPressureTerm term = PressureTerm(End1, End2);
            return StandardVolumeFlow(term, lead_);
        }
        case CompleteIsothermalFlowEquation:
            return Complete(End1, End2);
        case AGAIsothermalFlowEquation:
            return AGAIterated(End1, End2);
        default:
            return 0.0;
        }
    }

    // The AGA equation for a given transmission factor.
    double AGAForTransmissionFactor(const TEndPressure& End1, const TEndPressure& End2,
                                    double F) const {
        return StandardVolumeFlow(PressureTerm(End1, End2), AGALead(F));
    }

    // The end pressure (bar g) at which the equation carries Flow_kgs from the inlet, in closed
    // form where the equation gives it: the standard-volume equations are
    // m = lead (dP^2 / den)^n D^k rho_std / 86400, so that in kPa a
    //   p2^2 = p1^2 - den (86400 m / (lead D^k rho_std))^(1/n).
    // AGA's factor follows the flow: it starts from the factor of the flow sought and is
    // settled on the iterated equation itself. False where the form does not apply: no flow
    // forwards, the complete equation, a flow at or beyond what the line carries (an end at or
    // below the floor of 0.0001 Pa), a value that is not finite, an AGA iteration that does not
    // settle; the caller bisects there.
    bool EndPressureInClosedForm(const TEndPressure& Inlet, double Flow_kgs,
                                 double& P2_bar_g) const {
        if (!(Flow_kgs > 0) || !Inlet.AboveAbsoluteZero ||
            equation_ == CompleteIsothermalFlowEquation || equation_ > IGTIsothermalFlowEquation) {
            return false;
        }
        const double p1 = Inlet.Absolute_Pa_a / 1000.0;
        if (equation_ != AGAIsothermalFlowEquation) {
            return EndOfPressureTerm(p1, Flow_kgs, lead_, P2_bar_g);
        }
        // AGA: the iterated equation carries about lead(F) x sqrt(dP^2), with F nearly steady:
        // secant steps on sqrt(dP^2) from the form's value until it carries the flow to the last
        // bits.
        const double velocity = CalcVelocityFromFlow(Flow_kgs / refDensity_, diameter_, 1.0);
        const double Re = CalcReynoldsNumber(velocity, diameter_, viscosity_, refDensity_, 1.0);
        const double F = SelectTransmissionFactorAGA(
            fullyTurbulent_, CalcTransmissionFactorPartiallyTurbulent(Re, efficiency_));
        double P2 = 0.0;
        if (!EndOfPressureTerm(p1, Flow_kgs, AGALead(F), P2)) {
            return false;
        }
        const double tolerance =
            std::max(1e-14, 8 * std::numeric_limits<double>::epsilon() * Flow_kgs);
        double previousRoot = 0.0, previousFlow = 0.0;
        for (int step = 0; step < 8; ++step) {
            const TEndPressure end = MakeEndPressure(P2, atmosphere_);
            const double m = AGAIterated(Inlet, end);
            if (std::fabs(m - Flow_kgs) <= tolerance) {
                P2_bar_g = P2;
                return true;
            }
            const double p2 = end.Absolute_Pa_a / 1000.0;
            const double root = std::sqrt(p1 * p1 - p2 * p2);
            double next = root * (Flow_kgs / m);
            if (step > 0 && m != previousFlow) {
                next = root + (Flow_kgs - m) * (root - previousRoot) / (m - previousFlow);
            }
            previousRoot = root;
            previousFlow = m;
            if (!(next > 0) || !PressureOfSquare(p1 * p1 - next * next, P2)) {
                return false;
            }
        }
        return false;
    }

    // Whether one of the equations whose flow falls as the end pressure rises (general,
    // Weymouth, Panhandle A and B, IGT) carries less than Flow_kgs from the inlet at any end
    // pressure, by more than a billionth of the square of the inlet pressure: then every pass of
    // the bisection finds too little flow at its midpoint, and more still a little below it.
    bool ClearlyBeyondCapacity(const TEndPressure& Inlet, double Flow_kgs) const {
        if (!(Flow_kgs > 0) || !Inlet.AboveAbsoluteZero ||
            equation_ == CompleteIsothermalFlowEquation || equation_ == AGAIsothermalFlowEquation ||
            equation_ > IGTIsothermalFlowEquation) {
            return false;
        }
        const double p1 = Inlet.Absolute_Pa_a / 1000.0;
        return EndPressureSquared(p1, Flow_kgs, lead_) < -1e-9 * p1 * p1;
    }

private:
    // The end pressure of a standard-volume equation with the given lead; see above.
    bool EndOfPressureTerm(double p1_kPa_a, double Flow_kgs, double Lead, double& P2_bar_g) const {
        return PressureOfSquare(EndPressureSquared(p1_kPa_a, Flow_kgs, Lead), P2_bar_g);
    }

    // The square of the absolute end pressure (kPa a) at which a standard-volume equation with
    // the given lead carries Flow_kgs from p1: p1^2 - den (flow / C)^(1/n); not a number for an
    // equation that carries no positive flow.
    double EndPressureSquared(double p1_kPa_a, double Flow_kgs, double Lead) const {
        const double Q_m3_day = Flow_kgs * SecondsPerDay / standardDensity_;
        const double root = Q_m3_day / (Lead * diameterPower_);
        if (!(root > 0) || !(denominator_ > 0)) {
            return NotANumber;
        }
        const double ratio =
            pressureExponent_ == 0.5 ? root * root : std::pow(root, 1.0 / pressureExponent_);
        return p1_kPa_a * p1_kPa_a - ratio * denominator_;
    }

    // The gauge pressure (bar g) of a squared absolute pressure in kPa^2; false at or below the
    // floor of the ordering (0.0001 Pa) and for a value that is not finite.
    bool PressureOfSquare(double p2Squared_kPa2, double& P2_bar_g) const {
        const double p2_Pa_a = std::sqrt(p2Squared_kPa2) * 1000.0;
        if (!(p2_Pa_a > 0.0001) || !std::isfinite(p2_Pa_a)) {
            return false;
        }
        P2_bar_g = GaugePressure_bar_g(p2_Pa_a, atmosphere_);
        return std::isfinite(P2_bar_g);
    }

    // The part of a standard-volume equation that depends on the end pressures: the root of
    // dP^2 / denominator with the pressures in kPa a, and whether the ends were exchanged.
    struct TPressureTerm {
        double Root;
        bool Reversed;
    };

    TPressureTerm PressureTerm(const TEndPressure& End1, const TEndPressure& End2) const {
        double P1_Pa_a = 0, P2_Pa_a = 0;
        bool reversed = false;
        OrderAbsolutePressures(End1, End2, P1_Pa_a, P2_Pa_a, reversed);
        const double p1 = P1_Pa_a / 1000.0;
        const double p2 = P2_Pa_a / 1000.0;
        const double dP2 = p1 * p1 - p2 * p2;
        const double ratio = dP2 / denominator_;
        const double root = equation_ == GeneralIsothermalFlowEquation ||
                                    equation_ == AGAIsothermalFlowEquation ||
                                    equation_ == WeymouthIsothermalFlowEquation
                                ? std::sqrt(ratio)
                                : std::pow(ratio, pressureExponent_);
        return {root, reversed};
    }

    double AGALead(double F) const { return 0.0005747 * F * tbPb_; }

    // Q (m3/day at standard conditions) = lead x root x D^n, as a mass flow.
    double StandardVolumeFlow(const TPressureTerm& term, double lead) const {
        const double Q_m3_day = lead * term.Root * diameterPower_;
        const double massFlow = Q_m3_day / SecondsPerDay * standardDensity_;
        return term.Reversed ? -massFlow : massFlow;
    }

    // m = sqrt((P1^2 - P2^2) / P1 x S^2 x rho1 / (2 ln(P1/P2) + f L / D)), with the absolute
    // pressures in Pa; 0 for ends without a drop, a diameter that is not positive and any
    // arithmetic failure.
    double Complete(const TEndPressure& End1, const TEndPressure& End2) const {
        double P1_Pa_a = 0, P2_Pa_a = 0;
        bool reversed = false;
        OrderAbsolutePressures(End1, End2, P1_Pa_a, P2_Pa_a, reversed);
        if (P1_Pa_a == 0 || P2_Pa_a == 0 || P2_Pa_a >= P1_Pa_a || diameter_ <= 0) {
            return 0.0;
        }
        const double m =
            std::sqrt((P1_Pa_a * P1_Pa_a - P2_Pa_a * P2_Pa_a) / P1_Pa_a * (area_ * area_) *
                      inletDensity_ / (2.0 * std::log(P1_Pa_a / P2_Pa_a) + frictionTerm_));
        if (!std::isfinite(m)) {
            return 0.0;
        }
        return reversed ? -m : m;
    }

    // The AGA equation with its transmission factor iterated from 20 until it changes by no
    // more than 0.0001 (at most 20 passes). Each pass orders the ends by absolute pressure (once
    // exchanged, the flow stays reversed) and evaluates the equation with the factor of the
    // previous pass; the result is the flow of the last pass. Once ordered, finite ends stay in
    // order, so the ordering and the pressure term are taken once for all passes; with an end
    // that is not a number the first pass gives NaN and ends the iteration.
    double AGAIterated(const TEndPressure& End1, const TEndPressure& End2) const {
        const bool exchanged = GaugeOrderExchanges(End1, End2);
        const TPressureTerm term = exchanged ? PressureTerm(End2, End1) : PressureTerm(End1, End2);
        double F = 20.0;
        double change = 1000.0;
        double m = 0.0;
        for (int pass = 0; pass < 20 && change > 0.0001; ++pass) {
            m = StandardVolumeFlow(term, AGALead(F));
            const double velocity = CalcVelocityFromFlow(m / refDensity_, diameter_, 1.0);
            const double Re = CalcReynoldsNumber(velocity, diameter_, viscosity_, refDensity_, 1.0);
            const double Fnew = SelectTransmissionFactorAGA(
                fullyTurbulent_, CalcTransmissionFactorPartiallyTurbulent(Re, efficiency_));
            change = std::fabs(Fnew - F);
            F = Fnew;
        }
        return exchanged ? -m : m;
    }

    TMethodOfCalculationCompressible equation_;
    double atmosphere_;
    double length_;
    double diameter_;
    double efficiency_;
    double viscosity_;
    double refDensity_;
    double refPressure_;
    double refAtmosphere_;
    double temperature_;
    double inletPressure_;
    // Standard-volume equations.
    double tbPb_ = 0.0;
    double standardDensity_ = 0.0;
    double lead_ = 0.0;
    double denominator_ = 0.0;
    double withoutZ_ = 0.0;
    double friction_ = 0.0;
    double pressureExponent_ = 0.5;
    double diameterPower_ = 0.0;
    double fullyTurbulent_ = 0.0;
    // Complete equation.
    double inletDensity_ = 0.0;
    double area_ = 0.0;
    double frictionTerm_ = 0.0;
};

// One evaluation of a prepared equation between two gauge pressures.
double FlowBetween(const TPreparedIsothermalFlow& flow, double P1_bar_g, double P2_bar_g,
                   double Atmosphere_bar_a) {
    return flow(MakeEndPressure(P1_bar_g, Atmosphere_bar_a),
                MakeEndPressure(P2_bar_g, Atmosphere_bar_a));
}

// Bisection of the end pressure between absolute zero and P1 until the flow C at the midpoint is
// within 1e-14 kg/s of the flow sought (at most 1000 passes); the loss is P1 - mid. A midpoint
// where the flow falls as the end pressure falls (beyond the flow's maximum) moves the lower
// bound; otherwise a flow not above the one sought moves the upper bound (more drop needed) and
// a larger one the lower bound. Two shortcuts leave the result unchanged: the flow slightly
// below mid is only evaluated when it can decide, and the passes stop once the bounds no longer
// move, since every further pass would repeat the last one.
double BisectPressureLoss(const TPreparedIsothermalFlow& flow, double P1_bar_g, double Flow_kgs,
                          double Atmosphere_bar_a) {
    const TEndPressure inlet = MakeEndPressure(P1_bar_g, Atmosphere_bar_a);
    double lo = -Atmosphere_bar_a; // absolute zero
    double hi = P1_bar_g;
    double C = -1000000.0;
    double mid = 0.0;
    int passes = 0;
    while (std::fabs(C - Flow_kgs) > 1e-14 && passes < 1000) {
        ++passes;
        const double previousLo = lo;
        const double previousHi = hi;
        mid = (lo + hi) / 2.0;
        C = flow(inlet, MakeEndPressure(mid, Atmosphere_bar_a));
        if (C <= Flow_kgs) {
            // A flow at an end pressure slightly below mid tells on which side of the flow's
            // maximum mid is. (When C is above the flow sought, or undecided, both sides move
            // the lower bound, so that flow is not needed.)
            const double K = P1_bar_g - 1.001 * (P1_bar_g - mid);
            const double M = flow(inlet, MakeEndPressure(K, Atmosphere_bar_a));
            if (!(C <= M)) {
                lo = mid; // the flow falls as the end pressure falls: beyond the maximum
            } else {
                hi = mid; // more drop needed
            }
        } else {
            lo = mid;
        }
        // When the interval no longer moves, every further pass repeats this one exactly
        // (same mid, same flows, same branch) until the pass limit: stop now with the same mid.
        if (lo == previousLo && hi == previousHi) {
            break;
        }
    }
    return P1_bar_g - mid;
}

// The midpoint at which BisectPressureLoss stops when every pass moves its upper bound: the
// halvings of the interval from absolute zero to P1 until they no longer move it. The same
// passes without the flows that would only confirm each move.
double BisectionMidpointAtAbsoluteZero(double P1_bar_g, double Atmosphere_bar_a) {
    const double lo = -Atmosphere_bar_a;
    double hi = P1_bar_g;
    double mid = 0.0;
    for (int passes = 0; passes < 1000; ++passes) {
        const double previousHi = hi;
        mid = (lo + hi) / 2.0;
        hi = mid;
        if (hi == previousHi) {
            break;
        }
    }
    return mid;
}

// The loss over which the prepared equation carries Flow_kgs from P1: the end pressure in closed
// form where the equation gives it, else by bisection (whose passes are known in advance for a
// flow clearly beyond what the line carries).
double SolvePreparedPressureLoss(const TPreparedIsothermalFlow& flow, double P1_bar_g,
                                 double Flow_kgs, double Atmosphere_bar_a,
                                 bool* InClosedForm = nullptr) {
    double P2_bar_g = 0.0;
    const bool closed = flow.EndPressureInClosedForm(MakeEndPressure(P1_bar_g, Atmosphere_bar_a),
                                                     Flow_kgs, P2_bar_g);
    if (InClosedForm != nullptr) {
        *InClosedForm = closed;
    }
    if (closed) {
        return P1_bar_g - P2_bar_g;
    }
    if (flow.ClearlyBeyondCapacity(MakeEndPressure(P1_bar_g, Atmosphere_bar_a), Flow_kgs)) {
        return P1_bar_g - BisectionMidpointAtAbsoluteZero(P1_bar_g, Atmosphere_bar_a);
    }
    return BisectPressureLoss(flow, P1_bar_g, Flow_kgs, Atmosphere_bar_a);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Liquids, geometry and loss coefficients
// ---------------------------------------------------------------------------------------------

double Centipoise_To_Centistokes(double Centipoise, TDensity_kgs_m3 Density) {
    if (Density.Value <= 0) {
        return 0.0;
    }
    return Centipoise / Density.Value * 1000.0;
}

double Centistokes_To_Centipoise(double Centistokes, TDensity_kgs_m3 Density) {
    if (Density.Value <= 0) {
        return 0.0;
    }
    return Centistokes * Density.Value / 1000.0;
}

double CalcWeightPerMetre_kg(double InnerDiameter_m, double OuterDiameter_m,
                             double Density_lb_per_inch3) {
    // lb/in3 x 1728 in3/ft3 gives lb/ft3.
    const double density_kg_m3 =
        ConvertValueOrNaN(unt_lb_ft3, unt_kg_m3, Density_lb_per_inch3 * 1728.0);
    const double outer = OuterDiameter_m / 2.0;
    const double inner = InnerDiameter_m / 2.0;
    return (Pi * outer * outer - Pi * inner * inner) * density_kg_m3;
}

double CalcDensity_lb_per_inch3(double InnerDiameter_m, double OuterDiameter_m,
                                double WeightPerMetre_kg) {
    try {
        const double outer = OuterDiameter_m / 2.0;
        const double inner = InnerDiameter_m / 2.0;
        const double wallArea_m2 = Pi * outer * outer - Pi * inner * inner;
        if (wallArea_m2 <= 0) {
            return 0.0;
        }
        const double density =
            ConvertValue(unt_kg_m3, unt_lb_ft3, WeightPerMetre_kg / wallArea_m2) / 1728.0;
        return std::isfinite(density) ? density : 0.0;
    } catch (const EQuenmarkException&) {
        return 0.0;
    }
}

double CalcKValueFromKv(double Kv, double InnerDiameter_m) {
    if (InnerDiameter_m <= 0) {
        return 0.0;
    }
    // Kv is the flow in m3/h at a loss of 1 bar of water at 998 kg/m3.
    const double head_mHd = ConvertPressure(unt_Bar_G, unt_m_hd_fluid, 1.0, 0.0, DensityOfWater);
    return KValueFromReferencePoint(Kv / 3600.0, head_mHd, InnerDiameter_m);
}

double CalcKValueFromSprinklerKimperial(double SprinklerK, double InnerDiameter_m) {
    if (InnerDiameter_m <= 0) {
        return 0.0;
    }
    // The K-factor is the flow in US gal/min at 1 psi.
    const double flow_m3s = ConvertValueOrNaN(unt_gpm_USA, unt_m3_sec, SprinklerK);
    const double head_mHd = ConvertPressure(unt_Psi_G, unt_m_hd_fluid, 1.0, 0.0, DensityOfWater);
    return KValueFromReferencePoint(flow_m3s, head_mHd, InnerDiameter_m);
}

double CalcKValueFromSprinklerKmetric(double SprinklerK, double InnerDiameter_m) {
    if (InnerDiameter_m <= 0) {
        return 0.0;
    }
    // The K-factor is the flow in L/min at 1 bar.
    const double flow_m3s = ConvertValueOrNaN(unt_L_min, unt_m3_sec, SprinklerK);
    const double head_mHd = ConvertPressure(unt_Bar_G, unt_m_hd_fluid, 1.0, 0.0, DensityOfWater);
    return KValueFromReferencePoint(flow_m3s, head_mHd, InnerDiameter_m);
}

void calcQuadraticPumpCoefficents(double& a, double& b, double& c, double x1, double y1, double x2,
                                  double y2, double x3, double y3) {
    // The augmented matrix of a xk^2 + b xk + c = yk, rows (xk^2, xk, 1 | yk).
    double m[3][4] = {{x1 * x1, x1, 1.0, y1}, {x2 * x2, x2, 1.0, y2}, {x3 * x3, x3, 1.0, y3}};
    bool finite = true;
    auto track = [&finite](double value) {
        finite = finite && std::isfinite(value);
        return value;
    };
    for (const auto& row : m) {
        for (double value : row) {
            track(value);
        }
    }

    // Pivot for the first column: consecutive rows are compared, not the running maximum.
    int pivot = 0;
    for (int k = 1; k < 3; ++k) {
        if (std::fabs(m[k - 1][0]) < std::fabs(m[k][0])) {
            pivot = k;
        }
    }
    if (pivot != 0) {
        for (int col = 0; col < 4; ++col) {
            std::swap(m[0][col], m[pivot][col]);
        }
    }

    // Eliminate the first column from rows 2 and 3: row := row 1 - (row 1 lead / lead) x row.
    for (int row = 1; row < 3; ++row) {
        if (m[row][0] != 0) {
            const double factor = track(m[0][0] / m[row][0]);
            for (int col = 1; col < 4; ++col) {
                m[row][col] = track(m[0][col] - factor * m[row][col]);
            }
            m[row][0] = 0.0;
        }
    }

    // Second column: exchange rows 2 and 3 when row 3 has the larger entry (or the comparison
    // is undecided), then eliminate it from row 3.
    if (!(std::fabs(m[2][1]) <= std::fabs(m[1][1]))) {
        for (int col = 1; col < 4; ++col) {
            std::swap(m[1][col], m[2][col]);
        }
    }
    if (m[2][1] != 0) {
        const double factor = track(m[1][1] / m[2][1]);
        for (int col = 2; col < 4; ++col) {
            m[2][col] = track(m[1][col] - factor * m[2][col]);
        }
        m[2][1] = 0.0;
    }

    // Back substitution; a zero divisor gives 0 for that coefficient.
    const double cc = m[2][2] == 0 ? 0.0 : track(m[2][3] / m[2][2]);
    const double bb = m[1][1] == 0 ? 0.0 : track((m[1][3] - m[1][2] * cc) / m[1][1]);
    const double aa = m[0][0] == 0 ? 0.0 : track((m[0][3] - m[0][2] * cc - m[0][1] * bb) / m[0][0]);
    if (!finite) {
        throw ECalculations(
            "qmkCalculations.calcQuadraticPumpCoefficents Failed: Pump Points are not valid.");
    }
    a = aa;
    b = bb;
    c = cc;
}

double CalcFlowFromVelocity(double Velocity_ms, double InnerDiameter_m,
                            double CompressedFlowFactor) {
    if (InnerDiameter_m <= 0) {
        return 0.0;
    }
    return FlowArea(InnerDiameter_m) * Velocity_ms / CompressedFlowFactor;
}

double CalcVelocityFromFlow(double Flow_m3s, double InnerDiameter_m, double CompressedFlowFactor) {
    if (InnerDiameter_m <= 0) {
        return 0.0;
    }
    return Flow_m3s / FlowArea(InnerDiameter_m) * CompressedFlowFactor;
}

double CalcHydraulicPowerKw(double Head_mHd_Fluid, double Density_kgs_m3, double Flow_m3s) {
    return std::fabs(Head_mHd_Fluid * Density_kgs_m3 * Flow_m3s * Gravity / 1000.0);
}

double CalcReynoldsNumber(double Velocity_ms, double InnerDiameter_m, double Viscosity_cP,
                          double Density_kgs_m3, double CompressedFlowFactor) {
    // cP / 1000 is Pa s.
    return std::fabs(Velocity_ms * InnerDiameter_m / Viscosity_cP * 1000.0 * Density_kgs_m3 /
                     CompressedFlowFactor);
}

double CalcFrictionFactorHaaland(double ReynoldsNumber, double InnerDiameter_m,
                                 double InternalRoughness_m) {
    if (ReynoldsNumber <= 0) {
        return 0.0;
    }
    if (ReynoldsNumber <= LaminarReynoldsNumberLimit) {
        return 64.0 / ReynoldsNumber;
    }
    if (ReynoldsNumber < CriticalReynoldsNumberLimit) {
        return (ReynoldsNumber - 1500.0) / 30000.0;
    }
    // Haaland: 1/sqrt(f) = -1.8 log10((e/D / 3.7)^1.11 + 6.9 / Re). A smooth pipe takes 1e-7
    // for the relative roughness term, so that the logarithm stays finite.
    double r = InternalRoughness_m / InnerDiameter_m / 3.7;
    if (r <= 0) {
        r = 1e-7;
    }
    double sum = std::pow(r, 1.11) + 6.9 / ReynoldsNumber;
    if (sum <= 0) {
        sum = 1e-7;
    }
    const double inverse = 1.0 / (-1.8 * std::log10(sum));
    return inverse * inverse;
}

double CalcFrictionFactorDarcy(double ReynoldsNumber, double InnerDiameter_m,
                               double InternalRoughness_m) {
    if (ReynoldsNumber <= 0) {
        return 0.0;
    }
    if (ReynoldsNumber <= LaminarReynoldsNumberLimit) {
        return 64.0 / ReynoldsNumber; // laminar, Hagen-Poiseuille
    }
    if (ReynoldsNumber <= CriticalReynoldsNumberLimit) {
        return (ReynoldsNumber - 1500.0) / 30000.0; // critical zone, a linear bridge
    }
    // Colebrook, 1/sqrt(f) = 1.14 - 2 log10(e/D + 9.35 / (Re sqrt(f))), solved for s = sqrt(f)
    // by the secant method from Haaland's value; Haaland's value itself when 100 steps do not
    // bring the residual under 1e-10.
    const double relativeRoughness = InternalRoughness_m / InnerDiameter_m;
    const double f0 =
        CalcFrictionFactorHaaland(ReynoldsNumber, InnerDiameter_m, InternalRoughness_m);
    double s1 = std::sqrt(f0);
    double g1 = ColebrookResidual(s1, ReynoldsNumber, relativeRoughness);
    double s0 = 0.95 * s1;
    double g0 = ColebrookResidual(s0, ReynoldsNumber, relativeRoughness);
    int steps = 0;
    while (std::fabs(g1) > 1e-10 && steps < 100) {
        const double s = s1 - g1 / ((g1 - g0) / (s1 - s0));
        s0 = s1;
        g0 = g1;
        s1 = s;
        g1 = ColebrookResidual(s1, ReynoldsNumber, relativeRoughness);
        ++steps;
    }
    return steps < 100 ? s1 * s1 : f0;
}

std::string GetFlowRegimeString(double ReynoldsNumber) {
    if (ReynoldsNumber <= LaminarReynoldsNumberLimit) {
        return "Laminar";
    }
    if (ReynoldsNumber < CriticalReynoldsNumberLimit) {
        return "Critical";
    }
    return "Turbulent";
}

double CalcPipeFrictionLoss_mHd_Fluid(double FrictionFactor, double Length_m,
                                      double InnerDiameter_m, double Velocity_ms) {
    // Darcy-Weisbach: h = f L/D v^2 / 2g.
    const double head =
        Velocity_ms * Velocity_ms / TwoGravity * (Length_m / InnerDiameter_m * FrictionFactor);
    return Velocity_ms < 0 ? -head : head;
}

double CalcFittingsLoss_mHd_Fluid(double TotalK, double Velocity_ms) {
    const double head = TotalK * Velocity_ms * Velocity_ms / 2.0 / Gravity;
    return Velocity_ms < 0 ? -head : head;
}

// ---------------------------------------------------------------------------------------------
// Gas state
// ---------------------------------------------------------------------------------------------

double CalcMolecularWeight(double RefDensity_kgs_m3, double RefPressure_bar_g,
                           double RefAtmosphere_bar_a, double RefTemperature_K) {
    // M = rho R T / p with p the reference absolute pressure in Pa.
    const double reference_Pa_a = AbsoluteBarToPa(RefPressure_bar_g + RefAtmosphere_bar_a);
    if (reference_Pa_a <= 0) {
        return 0.0;
    }
    return RefDensity_kgs_m3 * UniversalGasConstant * RefTemperature_K / reference_Pa_a;
}

double CalcSpecificGasConstant(double MolecularWeight) {
    return UniversalGasConstant / MolecularWeight;
}

double CalcIdealGasDensity(double RefDensity_kgs_m3, double RefPressure_bar_g,
                           double RefAtmosphere_bar_a, double RefTemperature_K,
                           double Atmosphere_bar_a, double Pressure_bar_g, double Temperature_K) {
    return TReferenceGas(RefDensity_kgs_m3, RefPressure_bar_g, RefAtmosphere_bar_a,
                         RefTemperature_K)
        .IdealDensity(Atmosphere_bar_a, Pressure_bar_g, Temperature_K);
}

double CalcRelativeDensity(double RefDensity_kgs_m3, double RefPressure_bar_g,
                           double RefAtmosphere_bar_a, double RefTemperature_K) {
    return TReferenceGas(RefDensity_kgs_m3, RefPressure_bar_g, RefAtmosphere_bar_a,
                         RefTemperature_K)
        .RelativeDensity();
}

double CalcZCompressibilityFactorCNGA(double Pressure_bar_g, double Temperature_K,
                                      double RelativeDensity) {
    // Z = 1 / (1 + p 344400 10^(1.785 G) / T^3.825), p in psig and T in degrees Rankine, above
    // 100 psig; 1 at and below it. Any failure, a non-finite step included, gives 1.
    const double p_psig = GaugeBarToPsi(Pressure_bar_g);
    if (!(p_psig > 100)) {
        return 1.0; // also a pressure or temperature that does not convert
    }
    const double T_R = KelvinToFahrenheit(Temperature_K) + 459.67;
    // The two powers depend on the gas alone, which stays the same over the many Z of a solve:
    // kept from the last call. A power that overflowed or underflowed is worked out again, so
    // that every call raises the flag that a checked evaluation of the first one saw.
    struct TPowers {
        double RelativeDensity = NotANumber, TemperatureRankine = NotANumber;
        double DensityPower = 0, TemperaturePower = 0;
    };
    thread_local TPowers powers;
    if (!(powers.RelativeDensity == RelativeDensity) || !std::isnormal(powers.DensityPower)) {
        powers.RelativeDensity = RelativeDensity;
        powers.DensityPower = std::pow(10.0, 1.785 * RelativeDensity);
    }
    if (!(powers.TemperatureRankine == T_R) || !std::isnormal(powers.TemperaturePower)) {
        powers.TemperatureRankine = T_R;
        powers.TemperaturePower = std::pow(T_R, 3.825);
    }
    const double X = 1.0 + p_psig * 344400.0 * powers.DensityPower / powers.TemperaturePower;
    if (!std::isfinite(X) || X == 0) {
        return 1.0;
    }
    const double Z = 1.0 / X;
    return std::isfinite(Z) ? Z : 1.0;
}

double CalcZCompressibilityFactorCNGAForFluid(double Pressure_bar_g, double Temperature_K,
                                              double RefDensity_kgs_m3, double RefPressure_bar_g,
                                              double RefAtmosphere_bar_a, double RefTemperature_K) {
    // The relative density of the last gas, kept as the powers above are.
    struct TGas {
        std::array<double, 4> Reference{NotANumber, NotANumber, NotANumber, NotANumber};
        double RelativeDensity = 0;
    };
    thread_local TGas gas;
    const std::array<double, 4> reference{RefDensity_kgs_m3, RefPressure_bar_g, RefAtmosphere_bar_a,
                                          RefTemperature_K};
    if (!(gas.Reference == reference)) {
        gas.Reference = reference;
        gas.RelativeDensity = CalcRelativeDensity(RefDensity_kgs_m3, RefPressure_bar_g,
                                                  RefAtmosphere_bar_a, RefTemperature_K);
    }
    return CalcZCompressibilityFactorCNGA(Pressure_bar_g, Temperature_K, gas.RelativeDensity);
}

double CalcZCompressibilityFactor(TZCompressibilityModel Model, double Pressure_bar_g,
                                  double Temperature_K, double RefDensity_kgs_m3,
                                  double RefPressure_bar_g, double RefAtmosphere_bar_a,
                                  double RefTemperature_K, double CustomZ) {
    switch (Model) {
    case IdealGasLawModel:
        return 1.0;
    case CustomZModel:
        return CustomZ;
    case CNGAModel:
        try {
            return CalcZCompressibilityFactorCNGAForFluid(Pressure_bar_g, Temperature_K,
                                                          RefDensity_kgs_m3, RefPressure_bar_g,
                                                          RefAtmosphere_bar_a, RefTemperature_K);
        } catch (const EQuenmarkException&) {
            return 1.0;
        }
    default:
        return 1.0;
    }
}

double CalcGasDensityAtPressure(double RefDensity_kgs_m3, double RefPressure_bar_g,
                                double RefAtmosphere_bar_a, double /*RefTemperature_K*/, double Z,
                                double Pressure_bar_g, double Atmosphere_bar_a) {
    // Isothermal: the density scales with the absolute pressure. The reference density is taken
    // as it stands, without a compressibility correction of its own.
    const double reference_bar_a = RefPressure_bar_g + RefAtmosphere_bar_a;
    const double absolute_bar_a = Pressure_bar_g + Atmosphere_bar_a;
    if (reference_bar_a <= 0) {
        return 0.0;
    }
    if (absolute_bar_a <= 0 || Z <= 0) {
        return RefDensity_kgs_m3 * 0.1 / reference_bar_a;
    }
    return RefDensity_kgs_m3 * (absolute_bar_a / reference_bar_a) / Z;
}

double CalcAveragePressure_Bar(double P1_bar_g, double P2_bar_g, double Atmosphere_bar_a) {
    const double a = P1_bar_g + Atmosphere_bar_a;
    const double b = P2_bar_g + Atmosphere_bar_a;
    const double average_bar_a = a + b <= 0 ? 0.0 : 2.0 / 3.0 * (a + b - a * b / (a + b));
    return average_bar_a - Atmosphere_bar_a;
}

double CalcVelocityFromMassFlow(double Flow_kgs, double Density_kgs_m3, double InnerDiameter_m) {
    return CalcVelocityFromFlow(Flow_kgs / Density_kgs_m3, InnerDiameter_m, 1.0);
}

double CalcSpeedOfSound(double SpecificHeatRatio, double Pressure_bar_g, double Density_kgs_m3,
                        double Atmosphere_bar_a) {
    const double p_Pa_a = AbsolutePressure_Pa(Pressure_bar_g, Atmosphere_bar_a);
    if (p_Pa_a <= 0 || Density_kgs_m3 <= 0) {
        return 0.0;
    }
    return std::sqrt(SpecificHeatRatio * p_Pa_a / Density_kgs_m3);
}

double CalcPressureLossDueToElevationChange_Bar(TMethodOfSolution MethodOfSolution,
                                                double StartElevation_m, double EndElevation_m,
                                                double StartPressure_bar_g,
                                                double EndPressure_bar_g, double Atmosphere_bar_a,
                                                double RefDensity_kgs_m3, double RefPressure_bar_g,
                                                double RefAtmosphere_bar_a, double RefTemperature_K,
                                                double Z) {
    const double rise_m = EndElevation_m - StartElevation_m;
    double density = RefDensity_kgs_m3;
    if (MethodOfSolution == CompressibleNodeAdjust) {
        density = CalcGasDensityAtPressure(
            RefDensity_kgs_m3, RefPressure_bar_g, RefAtmosphere_bar_a, RefTemperature_K, Z,
            CalcAveragePressure_Bar(StartPressure_bar_g, EndPressure_bar_g, Atmosphere_bar_a),
            Atmosphere_bar_a);
    }
    // A density that is not above 0 has no head: not a number.
    return HeadOfFluidToBar(rise_m, density);
}

// ---------------------------------------------------------------------------------------------
// Friction in gas pipes
// ---------------------------------------------------------------------------------------------

double CalcTransmissionFactorFullyTurbulent(double InnerDiameter_m, double InternalRoughness_m) {
    if (InternalRoughness_m <= 0) {
        return 1.0;
    }
    return 4.0 * std::log10(3.7 * InnerDiameter_m / InternalRoughness_m);
}

double CalcTransmissionFactorSmoothPipe(double ReynoldsNumber) {
    // Ft = 4 log10(Re / Ft) - 0.6 by the secant method from 20 and 19.
    double x1 = 20.0;
    double x0 = 0.95 * x1;
    double g1 = SmoothPipeResidual(x1, ReynoldsNumber);
    double g0 = SmoothPipeResidual(x0, ReynoldsNumber);
    int steps = 0;
    while (std::fabs(g1) > 0.0001 && steps < 100) {
        const double x = x1 - g1 / ((g1 - g0) / (x1 - x0));
        x0 = x1;
        g0 = g1;
        x1 = x;
        g1 = SmoothPipeResidual(x1, ReynoldsNumber);
        ++steps;
    }
    const double Ft = steps < 100 ? x1 : 20.0;
    return Ft >= 10 ? Ft : 10.0; // also raises a NaN to 10
}

double CalcTransmissionFactorPartiallyTurbulent(double ReynoldsNumber, double DragFactor) {
    if (ReynoldsNumber <= 0) {
        return 1.0;
    }
    double ratio = ReynoldsNumber / (1.4125 * CalcTransmissionFactorSmoothPipe(ReynoldsNumber));
    if (ratio < 0) {
        ratio = 1e-7;
    }
    return 4.0 * DragFactor * std::log10(ratio);
}

double CalcTransmissionFactorAGA(double InnerDiameter_m, double InternalRoughness_m,
                                 double ReynoldsNumber, double DragFactor) {
    return SelectTransmissionFactorAGA(
        CalcTransmissionFactorFullyTurbulent(InnerDiameter_m, InternalRoughness_m),
        CalcTransmissionFactorPartiallyTurbulent(ReynoldsNumber, DragFactor));
}

double CalcFrictionFactorFromTransmissionFactor(double TransmissionFactor) {
    return 4.0 / (TransmissionFactor * TransmissionFactor);
}

// ---------------------------------------------------------------------------------------------
// Isothermal gas-flow equations and the solver
// ---------------------------------------------------------------------------------------------

void GetOrderedAbsolutePressures_Pa(double& P1_Pa_a, double& P2_Pa_a, bool& Reversed,
                                    double P1_bar_g, double P2_bar_g, double Atmosphere_bar_a) {
    OrderAbsolutePressures(MakeEndPressure(P1_bar_g, Atmosphere_bar_a),
                           MakeEndPressure(P2_bar_g, Atmosphere_bar_a), P1_Pa_a, P2_Pa_a, Reversed);
}

void OrderGaugePressuresByAbsolutePressure(double& P1_bar_g, double& P2_bar_g, bool& Reversed,
                                           double Atmosphere_bar_a) {
    if (GaugeOrderExchanges(MakeEndPressure(P1_bar_g, Atmosphere_bar_a),
                            MakeEndPressure(P2_bar_g, Atmosphere_bar_a))) {
        std::swap(P1_bar_g, P2_bar_g);
        Reversed = true;
    }
}

double CalcMassFlowGeneralIsothermal(double StdT_K, double StdP_Pa_a, double P1_bar_g,
                                     double P2_bar_g, double Atmosphere_bar_a, double Length_m,
                                     double InnerDiameter_m, double FrictionFactor,
                                     double RefDensity_kgs_m3, double RefPressure_bar_g,
                                     double RefAtmosphere_bar_a, double Temperature_K, double Z) {
    const TPreparedIsothermalFlow flow(GeneralIsothermalFlowEquation, StdT_K, StdP_Pa_a, 0.0,
                                       Atmosphere_bar_a, Length_m, InnerDiameter_m, 0.0,
                                       FrictionFactor, RefDensity_kgs_m3, RefPressure_bar_g,
                                       RefAtmosphere_bar_a, Temperature_K, 0.0, Z, P1_bar_g);
    return FlowBetween(flow, P1_bar_g, P2_bar_g, Atmosphere_bar_a);
}

double CalcMassFlowCompleteIsothermal(double P1_bar_g, double P2_bar_g, double Atmosphere_bar_a,
                                      double Length_m, double InnerDiameter_m,
                                      double FrictionFactor, double RefDensity_kgs_m3,
                                      double RefPressure_bar_g, double RefAtmosphere_bar_a,
                                      double Temperature_K, double Z) {
    const TPreparedIsothermalFlow flow(CompleteIsothermalFlowEquation, 0.0, 0.0, 0.0,
                                       Atmosphere_bar_a, Length_m, InnerDiameter_m, 0.0,
                                       FrictionFactor, RefDensity_kgs_m3, RefPressure_bar_g,
                                       RefAtmosphere_bar_a, Temperature_K, 0.0, Z, P1_bar_g);
    return FlowBetween(flow, P1_bar_g, P2_bar_g, Atmosphere_bar_a);
}

double CalcMassFlowAGAIsothermal(double StdT_K, double StdP_Pa_a, double P1_bar_g, double P2_bar_g,
                                 double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                                 double InternalRoughness_m, double Efficiency,
                                 double RefDensity_kgs_m3, double RefPressure_bar_g,
                                 double RefAtmosphere_bar_a, double Temperature_K,
                                 double Viscosity_cP, double Z) {
    const TPreparedIsothermalFlow flow(
        AGAIsothermalFlowEquation, StdT_K, StdP_Pa_a, Efficiency, Atmosphere_bar_a, Length_m,
        InnerDiameter_m, InternalRoughness_m, 0.0, RefDensity_kgs_m3, RefPressure_bar_g,
        RefAtmosphere_bar_a, Temperature_K, Viscosity_cP, Z, P1_bar_g);
    return FlowBetween(flow, P1_bar_g, P2_bar_g, Atmosphere_bar_a);
}

double CalcMassFlowAGAForTransmissionFactor(double StdT_K, double StdP_Pa_a, double P1_bar_g,
                                            double P2_bar_g, double Atmosphere_bar_a,
                                            double Length_m, double InnerDiameter_m,
                                            double TransmissionFactor, double RefDensity_kgs_m3,
                                            double RefPressure_bar_g, double RefAtmosphere_bar_a,
                                            double Temperature_K, double Z) {
    const TPreparedIsothermalFlow flow(AGAIsothermalFlowEquation, StdT_K, StdP_Pa_a, 0.0,
                                       Atmosphere_bar_a, Length_m, InnerDiameter_m, 0.0, 0.0,
                                       RefDensity_kgs_m3, RefPressure_bar_g, RefAtmosphere_bar_a,
                                       Temperature_K, 0.0, Z, P1_bar_g);
    return flow.AGAForTransmissionFactor(MakeEndPressure(P1_bar_g, Atmosphere_bar_a),
                                         MakeEndPressure(P2_bar_g, Atmosphere_bar_a),
                                         TransmissionFactor);
}

double CalcMassFlowWeymouth(double StdT_K, double StdP_Pa_a, double P1_bar_g, double P2_bar_g,
                            double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                            double Efficiency, double RefDensity_kgs_m3, double RefPressure_bar_g,
                            double RefAtmosphere_bar_a, double Temperature_K, double Z) {
    const TPreparedIsothermalFlow flow(WeymouthIsothermalFlowEquation, StdT_K, StdP_Pa_a,
                                       Efficiency, Atmosphere_bar_a, Length_m, InnerDiameter_m, 0.0,
                                       0.0, RefDensity_kgs_m3, RefPressure_bar_g,
                                       RefAtmosphere_bar_a, Temperature_K, 0.0, Z, P1_bar_g);
    return FlowBetween(flow, P1_bar_g, P2_bar_g, Atmosphere_bar_a);
}

double CalcMassFlowPanhandleA(double StdT_K, double StdP_Pa_a, double P1_bar_g, double P2_bar_g,
                              double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                              double Efficiency, double RefDensity_kgs_m3, double RefPressure_bar_g,
                              double RefAtmosphere_bar_a, double Temperature_K, double Z) {
    const TPreparedIsothermalFlow flow(PanhandleAIsomthermalFlowEquation, StdT_K, StdP_Pa_a,
                                       Efficiency, Atmosphere_bar_a, Length_m, InnerDiameter_m, 0.0,
                                       0.0, RefDensity_kgs_m3, RefPressure_bar_g,
                                       RefAtmosphere_bar_a, Temperature_K, 0.0, Z, P1_bar_g);
    return FlowBetween(flow, P1_bar_g, P2_bar_g, Atmosphere_bar_a);
}

double CalcMassFlowPanhandleB(double StdT_K, double StdP_Pa_a, double P1_bar_g, double P2_bar_g,
                              double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                              double Efficiency, double RefDensity_kgs_m3, double RefPressure_bar_g,
                              double RefAtmosphere_bar_a, double Temperature_K, double Z) {
    const TPreparedIsothermalFlow flow(PanhandleBIsomthermalFlowEquation, StdT_K, StdP_Pa_a,
                                       Efficiency, Atmosphere_bar_a, Length_m, InnerDiameter_m, 0.0,
                                       0.0, RefDensity_kgs_m3, RefPressure_bar_g,
                                       RefAtmosphere_bar_a, Temperature_K, 0.0, Z, P1_bar_g);
    return FlowBetween(flow, P1_bar_g, P2_bar_g, Atmosphere_bar_a);
}

double CalcMassFlowIGT(double StdT_K, double StdP_Pa_a, double P1_bar_g, double P2_bar_g,
                       double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                       double Efficiency, double RefDensity_kgs_m3, double RefPressure_bar_g,
                       double RefAtmosphere_bar_a, double Temperature_K, double Viscosity_cP,
                       double Z) {
    const TPreparedIsothermalFlow flow(IGTIsothermalFlowEquation, StdT_K, StdP_Pa_a, Efficiency,
                                       Atmosphere_bar_a, Length_m, InnerDiameter_m, 0.0, 0.0,
                                       RefDensity_kgs_m3, RefPressure_bar_g, RefAtmosphere_bar_a,
                                       Temperature_K, Viscosity_cP, Z, P1_bar_g);
    return FlowBetween(flow, P1_bar_g, P2_bar_g, Atmosphere_bar_a);
}

double CalcMassFlowIsothermal(TMethodOfCalculationCompressible Equation, double StdT_K,
                              double StdP_Pa_a, double Efficiency, double P1_bar_g, double P2_bar_g,
                              double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                              double InternalRoughness_m, double FrictionFactor,
                              double RefDensity_kgs_m3, double RefPressure_bar_g,
                              double RefAtmosphere_bar_a, double Temperature_K, double Viscosity_cP,
                              double Z) {
    const TPreparedIsothermalFlow flow(
        Equation, StdT_K, StdP_Pa_a, Efficiency, Atmosphere_bar_a, Length_m, InnerDiameter_m,
        InternalRoughness_m, FrictionFactor, RefDensity_kgs_m3, RefPressure_bar_g,
        RefAtmosphere_bar_a, Temperature_K, Viscosity_cP, Z, P1_bar_g);
    return FlowBetween(flow, P1_bar_g, P2_bar_g, Atmosphere_bar_a);
}

double SolveCompressiblePressureLoss_Bar(TMethodOfCalculationCompressible Equation, double StdT_K,
                                         double StdP_Pa_a, double Efficiency, double P1_bar_g,
                                         double Flow_kgs, double Atmosphere_bar_a, double Length_m,
                                         double InnerDiameter_m, double InternalRoughness_m,
                                         double FrictionFactor, double RefDensity_kgs_m3,
                                         double RefPressure_bar_g, double RefAtmosphere_bar_a,
                                         double Temperature_K, double Viscosity_cP, double Z) {
    const TPreparedIsothermalFlow flow(
        Equation, StdT_K, StdP_Pa_a, Efficiency, Atmosphere_bar_a, Length_m, InnerDiameter_m,
        InternalRoughness_m, FrictionFactor, RefDensity_kgs_m3, RefPressure_bar_g,
        RefAtmosphere_bar_a, Temperature_K, Viscosity_cP, Z, P1_bar_g);
    return SolvePreparedPressureLoss(flow, P1_bar_g, Flow_kgs, Atmosphere_bar_a);
}

double CalcCompressiblePressureLoss_Bar(
    TMethodOfCalculationCompressible Equation, TZCompressibilityModel ZModel, double StdT_K,
    double StdP_Pa_a, double Efficiency, double P1_bar_g, double Flow_kgs, double Atmosphere_bar_a,
    double Length_m, double InnerDiameter_m, double InternalRoughness_m, double FrictionFactor,
    double RefDensity_kgs_m3, double RefPressure_bar_g, double RefAtmosphere_bar_a,
    double Temperature_K, double Viscosity_cP, double CustomZ, double* ZOfLastSolve,
    bool* InClosedForm) {
    auto Zat = [&](double Pressure_bar_g) {
        return CalcZCompressibilityFactor(ZModel, Pressure_bar_g, Temperature_K, RefDensity_kgs_m3,
                                          RefPressure_bar_g, RefAtmosphere_bar_a, Temperature_K,
                                          CustomZ);
    };
    // One preparation for every solve: only Z changes between them.
    double Z = Zat(P1_bar_g);
    TPreparedIsothermalFlow flow(Equation, StdT_K, StdP_Pa_a, Efficiency, Atmosphere_bar_a,
                                 Length_m, InnerDiameter_m, InternalRoughness_m, FrictionFactor,
                                 RefDensity_kgs_m3, RefPressure_bar_g, RefAtmosphere_bar_a,
                                 Temperature_K, Viscosity_cP, Z, P1_bar_g);
    bool closed = false;
    double loss = SolvePreparedPressureLoss(flow, P1_bar_g, Flow_kgs, Atmosphere_bar_a, &closed);
    if (ZModel == CNGAModel) {
        // Z at the inlet first, then three times at the average pressure of the last loss. A
        // solve with the Z of the solve before, or of an equation without Z, repeats its loss.
        for (int pass = 0; pass < 3; ++pass) {
            const double previousZ = Z;
            Z = Zat(CalcAveragePressure_Bar(P1_bar_g, P1_bar_g - loss, Atmosphere_bar_a));
            if (Z != previousZ && flow.DependsOnZ()) {
                flow.SetZ(Z);
                loss =
                    SolvePreparedPressureLoss(flow, P1_bar_g, Flow_kgs, Atmosphere_bar_a, &closed);
            }
        }
    }
    if (ZOfLastSolve != nullptr) {
        *ZOfLastSolve = Z;
    }
    if (InClosedForm != nullptr) {
        *InClosedForm = closed;
    }
    return loss;
}

double CalcCompressibleFittingsLoss_mHd_Fluid(double Flow_kgs, double InnerDiameter_m,
                                              double TotalK, double RefDensity_kgs_m3,
                                              double RefPressure_bar_g, double RefAtmosphere_bar_a,
                                              double Temperature_K, double Z, double Pressure_bar_g,
                                              double Atmosphere_bar_a) {
    const double density =
        CalcGasDensityAtPressure(RefDensity_kgs_m3, RefPressure_bar_g, RefAtmosphere_bar_a,
                                 Temperature_K, Z, Pressure_bar_g, Atmosphere_bar_a);
    const double velocity = CalcVelocityFromMassFlow(Flow_kgs, density, InnerDiameter_m);
    return TotalK * velocity * velocity / TwoGravity * density / RefDensity_kgs_m3;
}
