// The hydraulic routines: plain functions without state that the fluid, pipe, pump, component
// and calculation classes call.
//
// Units: lengths and diameters in m, velocity in m/s, volume flow in m3/s, mass flow in kg/s,
// density in kg/m3, dynamic viscosity in cP, pressures in bar gauge with a separate atmospheric
// pressure in bar absolute unless a name says otherwise, heads in metres of the flowing fluid.
// Gravity is 9.80665 m/s2 and 19.6133 stands for 2 x 9.80665.
//
// Nothing here reports invalid input (only calcQuadraticPumpCoefficents raises). Guards written
// "when x is not greater than 0" let a NaN argument through, and a value that is not finite gives
// not a number where it meets a unit conversion, so that it shows in the result instead of being
// hidden behind a default; the callers test the results.
//
// None of these routines allocates or keeps state: the solvers call them thousands of times.
#pragma once

#include <cmath>
#include <limits>
#include <string>

#include "foundation/qmkConstants.h"
#include "platform/qmkException.h"

QMK_DECLARE_EXCEPTION(ECalculations);

// ---------------------------------------------------------------------------------------------
// Liquids, geometry and loss coefficients
// ---------------------------------------------------------------------------------------------

// A density in kg/m3 named at the call. The viscosity conversions take the viscosity first and
// this second, so a density and a viscosity given the wrong way round do not compile:
// Centipoise_To_Centistokes(centipoise, TDensity_kgs_m3{density}).
struct TDensity_kgs_m3 {
    constexpr explicit TDensity_kgs_m3(double Density_kgs_m3) : Value(Density_kgs_m3) {}
    double Value;
};

// The pressure in bar of a head in metres of a fluid, and the head of a pressure, with the same
// bits as ConvertPressure between unt_m_hd_fluid and unt_Bar_G gives them, without its look-ups:
// the evaluations convert heads several times each. Not a number where that conversion raises
// (a density that is not above 0, a result that is not finite).
inline double HeadOfFluidToBar(double Head_mHd, double Density_kgs_m3) {
    if (!(Density_kgs_m3 > 0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double bar = static_cast<double>(9.80665L * static_cast<long double>(Head_mHd) *
                                           static_cast<long double>(Density_kgs_m3) / 100000);
    return std::isfinite(bar) ? bar : std::numeric_limits<double>::quiet_NaN();
}
inline double BarToHeadOfFluid(double Pressure_bar, double Density_kgs_m3) {
    if (!(Density_kgs_m3 > 0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double head = static_cast<double>(static_cast<long double>(Pressure_bar) * 100000 /
                                            static_cast<long double>(Density_kgs_m3) / 9.80665L);
    return std::isfinite(head) ? head : std::numeric_limits<double>::quiet_NaN();
}

// Kinematic viscosity in cSt of cP / density x 1000; 0 when the density is not greater than 0.
double Centipoise_To_Centistokes(double Centipoise, TDensity_kgs_m3 Density);
// Dynamic viscosity in cP of cSt x density / 1000; 0 when the density is not greater than 0.
double Centistokes_To_Centipoise(double Centistokes, TDensity_kgs_m3 Density);

// Mass of one metre of pipe wall, kg/m, from the diameters and the material density in lb/in3.
// Not guarded: an inner diameter above the outer one gives a negative weight.
double CalcWeightPerMetre_kg(double InnerDiameter_m, double OuterDiameter_m,
                             double Density_lb_per_inch3);
// The material density in lb/in3 from a weight per metre; 0 for a wall area that is not
// positive and for any arithmetic failure.
double CalcDensity_lb_per_inch3(double InnerDiameter_m, double OuterDiameter_m,
                                double WeightPerMetre_kg);

// Loss coefficients K of a valve given by Kv (m3/h at 1 bar) and of sprinklers given by their
// K-factor (US gal/min at 1 psi, L/min at 1 bar); 0 when the diameter is not greater than 0 or
// the reference velocity is 0.
double CalcKValueFromKv(double Kv, double InnerDiameter_m);
double CalcKValueFromSprinklerKimperial(double SprinklerK, double InnerDiameter_m);
double CalcKValueFromSprinklerKmetric(double SprinklerK, double InnerDiameter_m);

// a, b, c of y = a x^2 + b x + c through three points, solved exactly by elimination with a
// partial pivot. A division by a zero pivot gives 0 for that coefficient. Any arithmetic failure
// (a non-finite value anywhere) raises ECalculations and leaves a, b and c unchanged.
void calcQuadraticPumpCoefficents(double& a, double& b, double& c, double x1, double y1, double x2,
                                  double y2, double x3, double y3);

// Volume flow and velocity in a circular pipe, with the compressed-flow factor applied; both 0
// when the diameter is not greater than 0.
double CalcFlowFromVelocity(double Velocity_ms, double InnerDiameter_m,
                            double CompressedFlowFactor);
double CalcVelocityFromFlow(double Flow_m3s, double InnerDiameter_m, double CompressedFlowFactor);

// |head x density x flow x g / 1000|, kW.
double CalcHydraulicPowerKw(double Head_mHd_Fluid, double Density_kgs_m3, double Flow_m3s);

// |rho v D / mu| with mu in cP, divided by the compressed-flow factor; never negative.
double CalcReynoldsNumber(double Velocity_ms, double InnerDiameter_m, double Viscosity_cP,
                          double Density_kgs_m3, double CompressedFlowFactor);

// The ends of the friction factor's bands: laminar up to and including the first, the critical
// bridge above it up to and including the second (the flow regime's text calls the second
// "Turbulent" already), Colebrook above. The Darcy friction factor steps at both: down from
// 64/2300 = 0.0278 to 0.0267 at the first, and from 0.0667 down to the Colebrook value at the
// second.
inline constexpr double LaminarReynoldsNumberLimit = 2300.0;
inline constexpr double CriticalReynoldsNumberLimit = 3500.0;

// Darcy friction factor: 0 for Re <= 0, 64/Re up to 2300, (Re - 1500)/30000 up to 3500, and
// above that Colebrook solved by the secant method from Haaland's value.
double CalcFrictionFactorDarcy(double ReynoldsNumber, double InnerDiameter_m,
                               double InternalRoughness_m);
// Haaland's explicit friction factor (the start of the Colebrook iteration).
double CalcFrictionFactorHaaland(double ReynoldsNumber, double InnerDiameter_m,
                                 double InternalRoughness_m);
// "Laminar" (Re <= 2300), "Critical" (below 3500) or "Turbulent".
std::string GetFlowRegimeString(double ReynoldsNumber);

// Darcy-Weisbach friction head and velocity-head fitting loss, in m of fluid; both carry the
// sign of the velocity.
double CalcPipeFrictionLoss_mHd_Fluid(double FrictionFactor, double Length_m,
                                      double InnerDiameter_m, double Velocity_ms);
double CalcFittingsLoss_mHd_Fluid(double TotalK, double Velocity_ms);

// ---------------------------------------------------------------------------------------------
// Gas state. A gas is given by its reference state: density RefDensity (kg/m3) at the gauge
// pressure RefPressure_bar_g, the atmospheric pressure RefAtmosphere_bar_a and the temperature
// RefTemperature_K.
// ---------------------------------------------------------------------------------------------

// The universal gas constant, J/(kmol K).
inline constexpr double UniversalGasConstant = 8314.4621;

// Molecular weight, kg/kmol, by the ideal gas law; 0 when the reference absolute pressure is not
// greater than 0.
double CalcMolecularWeight(double RefDensity_kgs_m3, double RefPressure_bar_g,
                           double RefAtmosphere_bar_a, double RefTemperature_K);
// 8314.4621 / M, J/(kg K).
double CalcSpecificGasConstant(double MolecularWeight);
// Ideal-gas density at Pressure_bar_g, Atmosphere_bar_a and Temperature_K. 0 when the reference
// absolute pressure is not greater than 0; RefDensity x 0.1 / reference absolute pressure when
// the absolute pressure is not greater than 0.
double CalcIdealGasDensity(double RefDensity_kgs_m3, double RefPressure_bar_g,
                           double RefAtmosphere_bar_a, double RefTemperature_K,
                           double Atmosphere_bar_a, double Pressure_bar_g, double Temperature_K);
// Relative density to air: the ideal density at 15 degC and 1.01325 bar a over 1.225 kg/m3;
// 1 for a reference density of 0.
double CalcRelativeDensity(double RefDensity_kgs_m3, double RefPressure_bar_g,
                           double RefAtmosphere_bar_a, double RefTemperature_K);

// Compressibility factor Z by the CNGA formula; 1 at or below 100 psig and for any arithmetic
// failure.
double CalcZCompressibilityFactorCNGA(double Pressure_bar_g, double Temperature_K,
                                      double RelativeDensity);
double CalcZCompressibilityFactorCNGAForFluid(double Pressure_bar_g, double Temperature_K,
                                              double RefDensity_kgs_m3, double RefPressure_bar_g,
                                              double RefAtmosphere_bar_a, double RefTemperature_K);
// Z of the model: 1 for the ideal gas law, CustomZ as passed, CNGA; 1 for any other model.
double CalcZCompressibilityFactor(TZCompressibilityModel Model, double Pressure_bar_g,
                                  double Temperature_K, double RefDensity_kgs_m3,
                                  double RefPressure_bar_g, double RefAtmosphere_bar_a,
                                  double RefTemperature_K, double CustomZ);

// Isothermal gas density at Pressure_bar_g: RefDensity x (P + A)/(Pr + Ar) / Z. RefDensity x 0.1
// / (Pr + Ar) when P + A or Z is not greater than 0; 0 when Pr + Ar is not greater than 0.
double CalcGasDensityAtPressure(double RefDensity_kgs_m3, double RefPressure_bar_g,
                                double RefAtmosphere_bar_a, double RefTemperature_K, double Z,
                                double Pressure_bar_g, double Atmosphere_bar_a);
// The average gauge pressure of a gas pipe, 2/3 (a + b - ab/(a + b)) in absolute terms.
double CalcAveragePressure_Bar(double P1_bar_g, double P2_bar_g, double Atmosphere_bar_a);
double CalcVelocityFromMassFlow(double Flow_kgs, double Density_kgs_m3, double InnerDiameter_m);
// sqrt(k p / rho), m/s, with p absolute in Pa; 0 when p or the density is not greater than 0.
double CalcSpeedOfSound(double SpecificHeatRatio, double Pressure_bar_g, double Density_kgs_m3,
                        double Atmosphere_bar_a);
// rho g (EndElevation - StartElevation), bar. rho is RefDensity, or for CompressibleNodeAdjust
// the gas density at the average of the start and end pressures.
double CalcPressureLossDueToElevationChange_Bar(TMethodOfSolution MethodOfSolution,
                                                double StartElevation_m, double EndElevation_m,
                                                double StartPressure_bar_g,
                                                double EndPressure_bar_g, double Atmosphere_bar_a,
                                                double RefDensity_kgs_m3, double RefPressure_bar_g,
                                                double RefAtmosphere_bar_a, double RefTemperature_K,
                                                double Z);

// ---------------------------------------------------------------------------------------------
// Friction in gas pipes
// ---------------------------------------------------------------------------------------------

// 4 log10(3.7 D / e); 1 when the roughness is not greater than 0.
double CalcTransmissionFactorFullyTurbulent(double InnerDiameter_m, double InternalRoughness_m);
// Ft = 4 log10(Re / Ft) - 0.6 by the secant method; never below 10.
double CalcTransmissionFactorSmoothPipe(double ReynoldsNumber);
// 4 Df log10(Re / (1.4125 Ft)); 1 when Re is not greater than 0.
double CalcTransmissionFactorPartiallyTurbulent(double ReynoldsNumber, double DragFactor);
// The smaller of the fully and the partially turbulent factors.
double CalcTransmissionFactorAGA(double InnerDiameter_m, double InternalRoughness_m,
                                 double ReynoldsNumber, double DragFactor);
// Darcy friction factor 4 / F^2.
double CalcFrictionFactorFromTransmissionFactor(double TransmissionFactor);

// ---------------------------------------------------------------------------------------------
// Isothermal gas-flow equations. P1 and P2 are the gauge pressures at the two ends; each
// equation returns the mass flow in kg/s from end 1 to end 2, negative when end 2 has the higher
// absolute pressure. StdT_K and StdP_Pa_a are the standard condition of gas volumes, Efficiency
// the pipeline efficiency (a fraction), Viscosity_cP the dynamic viscosity, Temperature_K the
// flowing (and reference) temperature.
// ---------------------------------------------------------------------------------------------

// The absolute pressures in Pa of P1 and P2 (0.0001 for a gauge pressure at or below -A, not a
// number for one that is not finite), exchanged so that the first is the higher (also when the
// comparison is undecided); Reversed tells whether they were exchanged.
void GetOrderedAbsolutePressures_Pa(double& P1_Pa_a, double& P2_Pa_a, bool& Reversed,
                                    double P1_bar_g, double P2_bar_g, double Atmosphere_bar_a);
// Exchanges P1 and P2 when P2 has the higher absolute pressure and then sets Reversed; leaves
// Reversed as it was otherwise, so that a caller ordering the same pair repeatedly keeps it.
void OrderGaugePressuresByAbsolutePressure(double& P1_bar_g, double& P2_bar_g, bool& Reversed,
                                           double Atmosphere_bar_a);

double CalcMassFlowGeneralIsothermal(double StdT_K, double StdP_Pa_a, double P1_bar_g,
                                     double P2_bar_g, double Atmosphere_bar_a, double Length_m,
                                     double InnerDiameter_m, double FrictionFactor,
                                     double RefDensity_kgs_m3, double RefPressure_bar_g,
                                     double RefAtmosphere_bar_a, double Temperature_K, double Z);
double CalcMassFlowCompleteIsothermal(double P1_bar_g, double P2_bar_g, double Atmosphere_bar_a,
                                      double Length_m, double InnerDiameter_m,
                                      double FrictionFactor, double RefDensity_kgs_m3,
                                      double RefPressure_bar_g, double RefAtmosphere_bar_a,
                                      double Temperature_K, double Z);
double CalcMassFlowAGAIsothermal(double StdT_K, double StdP_Pa_a, double P1_bar_g, double P2_bar_g,
                                 double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                                 double InternalRoughness_m, double Efficiency,
                                 double RefDensity_kgs_m3, double RefPressure_bar_g,
                                 double RefAtmosphere_bar_a, double Temperature_K,
                                 double Viscosity_cP, double Z);
double CalcMassFlowAGAForTransmissionFactor(double StdT_K, double StdP_Pa_a, double P1_bar_g,
                                            double P2_bar_g, double Atmosphere_bar_a,
                                            double Length_m, double InnerDiameter_m,
                                            double TransmissionFactor, double RefDensity_kgs_m3,
                                            double RefPressure_bar_g, double RefAtmosphere_bar_a,
                                            double Temperature_K, double Z);
double CalcMassFlowWeymouth(double StdT_K, double StdP_Pa_a, double P1_bar_g, double P2_bar_g,
                            double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                            double Efficiency, double RefDensity_kgs_m3, double RefPressure_bar_g,
                            double RefAtmosphere_bar_a, double Temperature_K, double Z);
double CalcMassFlowPanhandleA(double StdT_K, double StdP_Pa_a, double P1_bar_g, double P2_bar_g,
                              double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                              double Efficiency, double RefDensity_kgs_m3, double RefPressure_bar_g,
                              double RefAtmosphere_bar_a, double Temperature_K, double Z);
double CalcMassFlowPanhandleB(double StdT_K, double StdP_Pa_a, double P1_bar_g, double P2_bar_g,
                              double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                              double Efficiency, double RefDensity_kgs_m3, double RefPressure_bar_g,
                              double RefAtmosphere_bar_a, double Temperature_K, double Z);
double CalcMassFlowIGT(double StdT_K, double StdP_Pa_a, double P1_bar_g, double P2_bar_g,
                       double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                       double Efficiency, double RefDensity_kgs_m3, double RefPressure_bar_g,
                       double RefAtmosphere_bar_a, double Temperature_K, double Viscosity_cP,
                       double Z);
// The equation chosen by Equation; 0 for a value outside the seven.
double CalcMassFlowIsothermal(TMethodOfCalculationCompressible Equation, double StdT_K,
                              double StdP_Pa_a, double Efficiency, double P1_bar_g, double P2_bar_g,
                              double Atmosphere_bar_a, double Length_m, double InnerDiameter_m,
                              double InternalRoughness_m, double FrictionFactor,
                              double RefDensity_kgs_m3, double RefPressure_bar_g,
                              double RefAtmosphere_bar_a, double Temperature_K, double Viscosity_cP,
                              double Z);

// The pressure loss in bar over which the equation carries Flow_kgs from P1. The general (with
// its friction factor), Weymouth, Panhandle A and B and IGT equations give the end pressure in
// closed form, p2^2 = p1^2 - den (flow / C)^(1/n) in absolute pressures, and AGA from the closed
// form of its factor settled on the iterated equation. The complete equation, and every
// equation where that does not apply (no forward flow, a flow at or beyond what the line
// carries, a value that is not finite), bisect the end pressure between absolute zero and P1
// (at most 1000 passes). Both give the same end pressure to within 1e-12 of P1 absolute.
double SolveCompressiblePressureLoss_Bar(TMethodOfCalculationCompressible Equation, double StdT_K,
                                         double StdP_Pa_a, double Efficiency, double P1_bar_g,
                                         double Flow_kgs, double Atmosphere_bar_a, double Length_m,
                                         double InnerDiameter_m, double InternalRoughness_m,
                                         double FrictionFactor, double RefDensity_kgs_m3,
                                         double RefPressure_bar_g, double RefAtmosphere_bar_a,
                                         double Temperature_K, double Viscosity_cP, double Z);
// The same with Z of the model at P1; under CNGA three more solves with Z at the average
// pressure of the previous loss. ZOfLastSolve, when given, receives the Z of the last solve (the
// Z with which the equation carries the flow over the loss returned); InClosedForm whether that
// solve found the end pressure in closed form, so that the equation carries the flow over the
// loss by construction (a bisection may have ended at absolute zero or at the largest flow).
double CalcCompressiblePressureLoss_Bar(
    TMethodOfCalculationCompressible Equation, TZCompressibilityModel ZModel, double StdT_K,
    double StdP_Pa_a, double Efficiency, double P1_bar_g, double Flow_kgs, double Atmosphere_bar_a,
    double Length_m, double InnerDiameter_m, double InternalRoughness_m, double FrictionFactor,
    double RefDensity_kgs_m3, double RefPressure_bar_g, double RefAtmosphere_bar_a,
    double Temperature_K, double Viscosity_cP, double CustomZ, double* ZOfLastSolve = nullptr,
    bool* InClosedForm = nullptr);
// The velocity-head loss K v^2 / 2g of fittings in a gas at Pressure_bar_g, in metres of the
// reference fluid (rho / RefDensity times the head of the gas).
double CalcCompressibleFittingsLoss_mHd_Fluid(double Flow_kgs, double InnerDiameter_m,
                                              double TotalK, double RefDensity_kgs_m3,
                                              double RefPressure_bar_g, double RefAtmosphere_bar_a,
                                              double Temperature_K, double Z, double Pressure_bar_g,
                                              double Atmosphere_bar_a);
