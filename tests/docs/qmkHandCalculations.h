// The figures the documents print, worked out in the tests from the lines' definitions alone,
// apart from the engine and the document builder: the Darcy friction factor of each band (the
// Colebrook equation in the program's published form, solved here by plain repetition),
// Darcy-Weisbach with velocity heads and the weight of the column for a liquid line, bisection
// for its unknowns, and the seven isothermal flow equations of a gas line as the equations
// document writes them out.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace qmk::test::docs::hand {

inline constexpr double Gravity = 9.80665;              // m/s²
inline constexpr double StandardAtmosphere_Pa = 101325; // one atmosphere

// Re of a mass flow through a round pipe: 4 m / (pi D mu), mu in cP.
inline double Reynolds(double MassFlow_kg_s, double Diameter_m, double Viscosity_cP) {
    return 4 * MassFlow_kg_s / (std::numbers::pi * Diameter_m * Viscosity_cP / 1000);
}

// 1/sqrt(f) = 1.14 - 2 log10(e/D + 9.35 / (Re sqrt(f))), repeated until it stands still.
inline double ProgramColebrook(double Re, double RelativeRoughness) {
    double x = 8; // 1/sqrt(f)
    for (int i = 0; i < 200; ++i) {
        x = 1.14 - 2 * std::log10(RelativeRoughness + 9.35 * x / Re);
    }
    return 1 / (x * x);
}

// The exact Colebrook equation, 1/sqrt(f) = -2 log10((e/D)/3.7 + 2.51/(Re sqrt(f))).
inline double ExactColebrook(double Re, double RelativeRoughness) {
    double x = 8;
    for (int i = 0; i < 200; ++i) {
        x = -2 * std::log10(RelativeRoughness / 3.7 + 2.51 * x / Re);
    }
    return 1 / (x * x);
}

// The program's bands: 64/Re up to 2300, the straight line (Re - 1500)/30000 up to 3500, then
// Colebrook.
inline double DarcyFriction(double Re, double RelativeRoughness) {
    if (Re <= 2300) {
        return 64 / Re;
    }
    if (Re <= 3500) {
        return (Re - 1500) / 30000;
    }
    return ProgramColebrook(Re, RelativeRoughness);
}

inline const char* Regime(double Re) {
    return Re <= 2300 ? "Laminar" : Re < 3500 ? "Critical" : "Turbulent";
}

// A liquid line: its fluid, its pipe, the K of its fittings and its rise (negative: a fall).
struct TLiquidLine {
    double Density_kg_m3 = 0, Viscosity_cP = 0;
    double Diameter_m = 0, Length_m = 0, Roughness_m = 0, K = 0, Rise_m = 0;
    double MassFlow_kg_s = 0;

    double Area() const { return std::numbers::pi * Diameter_m * Diameter_m / 4; }
    double Velocity() const { return MassFlow_kg_s / Density_kg_m3 / Area(); }
    double Re() const { return Reynolds(MassFlow_kg_s, Diameter_m, Viscosity_cP); }
    double Friction() const { return DarcyFriction(Re(), Roughness_m / Diameter_m); }
    // f L/D v²/2g, m of the liquid.
    double FrictionHead_m() const {
        return Friction() * Length_m / Diameter_m * Velocity() * Velocity() / (2 * Gravity);
    }
    // (f L/D + K) rho v²/2 + rho g dz, in bar.
    double Loss_bar() const {
        const double v = Velocity();
        return ((Friction() * Length_m / Diameter_m + K) * Density_kg_m3 * v * v / 2 +
                Density_kg_m3 * Gravity * Rise_m) /
               1e5;
    }
};

// The x in [Low, High] at which Rising(x), a function that rises with x, is zero.
inline double Bisect(const std::function<double(double)>& Rising, double Low, double High) {
    for (int i = 0; i < 400 && High - Low > 1e-15 * High; ++i) {
        const double mid = (Low + High) / 2;
        (Rising(mid) < 0 ? Low : High) = mid;
    }
    return (Low + High) / 2;
}

// A gas line of the gas verification, with the seven isothermal flow equations as the
// equations document writes them. The gas's density at its temperature and one atmosphere is
// also its density at the standard conditions of the cases (15 °C, 101.325 kPa); its relative
// density is that density over air's 1.225 kg/m³.
enum class TGasEquation { General, Complete, AGA, Weymouth, PanhandleA, PanhandleB, IGT };

struct TGasLine {
    TGasEquation Equation = TGasEquation::General;
    double Density_kg_m3 = 0, Viscosity_cP = 0, Temperature_K = 0;
    double Diameter_m = 0, Length_m = 0, Roughness_m = 0;
    double Efficiency = 1; // pipeline efficiency E, or AGA's drag factor Df
    double Z = 1;

    static constexpr double Tb_K = 288.15, Pb_kPa = 101.325;
    double G() const { return Density_kg_m3 / 1.225; }
    double Area() const { return std::numbers::pi * Diameter_m * Diameter_m / 4; }
    double Re(double MassFlow_kg_s) const {
        return Reynolds(MassFlow_kg_s, Diameter_m, Viscosity_cP);
    }

    // AGA's transmission factor at a Reynolds number: the smaller of the rough-pipe factor
    // 4 log10(3.7 D/e) and the partially turbulent 4 Df log10(Re / (1.4125 Ft)), where
    // Ft = 4 log10(Re/Ft) - 0.6.
    double AGATransmissionFactor(double Re) const {
        const double rough = Roughness_m > 0 ? 4 * std::log10(3.7 * Diameter_m / Roughness_m) : 1;
        double smooth = 20;
        for (int i = 0; i < 200; ++i) {
            smooth = 4 * std::log10(Re / smooth) - 0.6;
        }
        return std::min(rough, 4 * Efficiency * std::log10(Re / (1.4125 * smooth)));
    }

    // The mass flow between absolute end pressures (bar a), with the friction (or AGA's
    // transmission factor) of the flow FrictionFlow.
    double MassFlowAt(double P1_bar_a, double P2_bar_a, double FrictionFlow_kg_s) const {
        if (Equation == TGasEquation::Complete) {
            const double p1 = P1_bar_a * 1e5, p2 = P2_bar_a * 1e5;
            const double inletDensity =
                Density_kg_m3 * P1_bar_a / (StandardAtmosphere_Pa / 1e5) / Z;
            const double f = DarcyFriction(Re(FrictionFlow_kg_s), Roughness_m / Diameter_m);
            return std::sqrt((p1 * p1 - p2 * p2) / p1 * Area() * Area() * inletDensity /
                             (2 * std::log(p1 / p2) + f * Length_m / Diameter_m));
        }
        // Q_b in m³/day from p in kPa a, L in km, D in mm; m = Q_b / 86400 x rho(Pb, Tb).
        const double dp2 = std::pow(P1_bar_a * 100, 2) - std::pow(P2_bar_a * 100, 2);
        const double T = Temperature_K, L = Length_m / 1000, D = Diameter_m * 1000;
        const double tbPb = Tb_K / Pb_kPa;
        double Qb = 0;
        switch (Equation) {
        case TGasEquation::General: {
            const double f = DarcyFriction(Re(FrictionFlow_kg_s), Roughness_m / Diameter_m);
            Qb = 0.0011494 * tbPb * std::sqrt(dp2 / (G() * T * L * Z * f)) * std::pow(D, 2.5);
            break;
        }
        case TGasEquation::AGA:
            Qb = 0.0005747 * AGATransmissionFactor(Re(FrictionFlow_kg_s)) * tbPb *
                 std::sqrt(dp2 / (G() * T * L * Z)) * std::pow(D, 2.5);
            break;
        case TGasEquation::Weymouth:
            Qb = 0.0037435 * Efficiency * tbPb * std::sqrt(dp2 / (G() * T * L * Z)) *
                 std::pow(D, 2.667);
            break;
        case TGasEquation::PanhandleA:
            Qb = 0.0045965 * Efficiency * std::pow(tbPb, 1.0788) *
                 std::pow(dp2 / (std::pow(G(), 0.8539) * T * L * Z), 0.5394) * std::pow(D, 2.6182);
            break;
        case TGasEquation::PanhandleB:
            Qb = 0.01002 * Efficiency * std::pow(tbPb, 1.02) *
                 std::pow(dp2 / (std::pow(G(), 0.961) * T * L * Z), 0.51) * std::pow(D, 2.53);
            break;
        case TGasEquation::IGT:
            Qb = 0.0012822 * Efficiency * tbPb *
                 std::pow(dp2 / (std::pow(G(), 0.8) * T * L * std::pow(Viscosity_cP / 100, 0.2)),
                          0.555) *
                 std::pow(D, 2.667);
            break;
        default:
            break;
        }
        return Qb / 86400 * Density_kg_m3;
    }

    // The end pressure (bar a) at which the line carries the mass flow.
    double EndPressure(double P1_bar_a, double MassFlow_kg_s) const {
        return Bisect(
            [&](double p2) { return MassFlow_kg_s - MassFlowAt(P1_bar_a, p2, MassFlow_kg_s); },
            0.3 * P1_bar_a, P1_bar_a);
    }
};

// The CNGA compressibility at a gauge pressure, for a gas of relative density G at T:
// Z = 1 / (1 + p_psig 344400 10^(1.785 G) / T_R^3.825).
inline double CNGA(double Pressure_bar_g, double Temperature_K, double RelativeDensity) {
    const double psig = Pressure_bar_g * 1e5 / 6894.757293168;
    const double rankine = Temperature_K * 1.8;
    return 1 /
           (1 + psig * 344400 * std::pow(10, 1.785 * RelativeDensity) / std::pow(rankine, 3.825));
}

// The average pressure of a line between two absolute pressures: 2/3 (a + b - a b / (a + b)).
inline double AveragePressure(double P1, double P2) {
    return 2.0 / 3.0 * (P1 + P2 - P1 * P2 / (P1 + P2));
}

} // namespace qmk::test::docs::hand
