#include "docs/builder/qmkDocumentValues.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>

#include "foundation/qmkUnits.h"
#include "model/qmkCalculations.h"

namespace qmk::docs {

namespace {

// The standard atmosphere, bar a, at which every case's gas is described and flows.
constexpr double Atmosphere_bar_a = 1.01325;
constexpr double Gravity = 9.80665;

using TResults = std::vector<TVerificationResult>;

const TVerificationResult& Result(const TResults& Results, const std::string& Id) {
    for (const TVerificationResult& r : Results) {
        if (r.Case.Id == Id) {
            return r;
        }
    }
    throw std::runtime_error("no verification case \"" + Id + "\"");
}

QString Fixed(double Value, int Decimals) {
    return QString::number(Value, 'f', Decimals);
}

// Significant digits without trailing zeros.
QString Significant(double Value, int Digits) {
    return QString::number(Value, 'g', Digits);
}

// A whole number with its thousands set apart by a space that does not break: 127 324.
QString Grouped(double Value) {
    QString digits = QString::number(std::llround(Value));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QChar(0x00A0)); // no break inside the number
    }
    return digits;
}

// Significant digits times a power of ten: 8.02 × 10⁶.
QString PowerOfTen(double Value, int Digits) {
    static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(Value))));
    QString power;
    for (const QChar digit : QString::number(exponent)) {
        power += digit == QLatin1Char('-') ? QStringLiteral("⁻")
                                           : QString(superscripts[digit.digitValue()]);
    }
    return Fixed(Value / std::pow(10.0, exponent), Digits - 1) + QStringLiteral(" × 10") + power;
}

// The Reynolds number of a case's line at a mass flow.
double Reynolds(const TVerificationCase& C, double MassFlow_kg_s) {
    const double area = std::numbers::pi * C.Diameter_m * C.Diameter_m / 4;
    return CalcReynoldsNumber(MassFlow_kg_s / C.Density_kg_m3 / area, C.Diameter_m, C.Viscosity_cP,
                              C.Density_kg_m3, 1);
}

// The friction factor of the line of the gas cases, the general equation's flow for a loss of 20
// bar, and its f L / D.
double GasFrictionFactor(const TResults& Results) {
    const TVerificationResult& r = Result(Results, "gas-general-ideal-flow");
    const TVerificationCase& c = r.Case;
    return CalcFrictionFactorDarcy(Reynolds(c, r.Value), c.Diameter_m, c.Roughness_m);
}

double GasFrictionLengths(const TResults& Results) {
    const TVerificationCase& c = Result(Results, "gas-general-ideal-flow").Case;
    return GasFrictionFactor(Results) * c.Length_m / c.Diameter_m;
}

// 2 ln(P1 / P2) of the same line, with the absolute end pressures.
double GasKineticTerm(const TResults& Results) {
    const TVerificationCase& c = Result(Results, "gas-general-ideal-flow").Case;
    const double p1 = c.Pressure_bar_g + Atmosphere_bar_a;
    return 2 * std::log(p1 / (p1 - c.Loss_bar));
}

// The largest difference from the reference, in per cent, of the gas cases of some equations.
double LargestGasDifference(const TResults& Results, const std::vector<std::string>& Equations) {
    double largest = 0;
    for (const TVerificationResult& r : Results) {
        if (r.Case.Document == "gas" &&
            std::find(Equations.begin(), Equations.end(), r.Case.Equation) != Equations.end()) {
            largest = std::max(largest, std::fabs(r.RelativeDifference) * 100);
        }
    }
    return largest;
}

// The program's fully rough friction factor at e/D = 0.01, 1/sqrt(f), and that of the exact
// Colebrook equation, -2 log10((e/D) / 3.7).
double RoughProgramInverse() {
    return 1 / std::sqrt(CalcFrictionFactorDarcy(1e12, 1.0, 0.01));
}

double RoughExactInverse() {
    return -2 * std::log10(0.01 / 3.7);
}

double RoughRatio() {
    const double ratio = RoughExactInverse() / RoughProgramInverse();
    return ratio * ratio;
}

// The relative roughness above which the Colebrook friction factor just past Re 3500 exceeds
// the critical line's value at 3500.
double RoughnessAboveTheCriticalLine() {
    const double critical = CalcFrictionFactorDarcy(CriticalReynoldsNumberLimit, 1.0, 0.0);
    const double turbulent =
        std::nextafter(CriticalReynoldsNumberLimit, std::numeric_limits<double>::infinity());
    double lo = 1e-6, hi = 0.5;
    for (int i = 0; i < 100; ++i) {
        const double mid = std::sqrt(lo * hi);
        (CalcFrictionFactorDarcy(turbulent, 1.0, mid) < critical ? lo : hi) = mid;
    }
    return lo;
}

// The Z of CNGA at the average pressure of the line of the CNGA case that that Z itself gives:
// the converged Z, by repetition from the Z the program used.
double ConvergedCNGAZ(const TVerificationResult& CNGA) {
    TVerificationCase c = CNGA.Case;
    c.ZModel = "custom";
    double z = CNGA.ZUsed;
    for (int pass = 0; pass < 50; ++pass) {
        c.ZValue = z;
        const double loss = RunVerificationCase(c).Value;
        const double average =
            CalcAveragePressure_Bar(c.Pressure_bar_g, c.Pressure_bar_g - loss, Atmosphere_bar_a);
        z = CalcZCompressibilityFactorCNGAForFluid(average, c.Temperature_K, c.Density_kg_m3, 0,
                                                   Atmosphere_bar_a, c.Temperature_K);
    }
    return z;
}

// The Hagen-Poiseuille flow of a case's line, m3/s: dp pi D^4 / (128 mu L).
double HagenPoiseuille(const TVerificationCase& C) {
    const double D = C.Diameter_m;
    return C.Loss_bar * 1e5 * std::numbers::pi * D * D * D * D /
           (128 * C.Viscosity_cP / 1000 * C.Length_m);
}

using TValue = std::function<QString(const TResults&)>;

const std::map<QString, TValue>& Values() {
    static const std::map<QString, TValue> values = {
        // The friction factor's bands and the Colebrook equation.
        {QStringLiteral("f-laminar-2300"),
         [](const TResults&) {
             return Significant(CalcFrictionFactorDarcy(LaminarReynoldsNumberLimit, 1, 0), 3);
         }},
        {QStringLiteral("f-critical-2300"),
         [](const TResults&) {
             const double justAbove = std::nextafter(LaminarReynoldsNumberLimit,
                                                     std::numeric_limits<double>::infinity());
             return Significant(CalcFrictionFactorDarcy(justAbove, 1, 0), 3);
         }},
        {QStringLiteral("f-critical-3500"),
         [](const TResults&) {
             return Significant(CalcFrictionFactorDarcy(CriticalReynoldsNumberLimit, 1, 0), 3);
         }},
        {QStringLiteral("roughness-above-critical-line"),
         [](const TResults&) { return Significant(RoughnessAboveTheCriticalLine(), 2); }},
        {QStringLiteral("colebrook-product"), [](const TResults&) { return Fixed(3.7 * 2.51, 3); }},
        {QStringLiteral("colebrook-constant"),
         [](const TResults&) { return Fixed(2 * std::log10(3.7), 4); }},
        {QStringLiteral("rough-program-inverse"),
         [](const TResults&) { return Fixed(RoughProgramInverse(), 2); }},
        {QStringLiteral("rough-exact-inverse"),
         [](const TResults&) { return Fixed(RoughExactInverse(), 4); }},
        {QStringLiteral("rough-ratio"), [](const TResults&) { return Fixed(RoughRatio(), 4); }},
        {QStringLiteral("rough-friction-lower"),
         [](const TResults&) { return Fixed((1 - RoughRatio()) * 100, 2); }},

        // The line of the gas cases.
        {QStringLiteral("gas-relative-density"),
         [](const TResults& r) {
             const TVerificationCase& c = Result(r, "gas-general-ideal-flow").Case;
             return Significant(
                 CalcRelativeDensity(c.Density_kg_m3, 0, Atmosphere_bar_a, c.Temperature_K), 3);
         }},
        {QStringLiteral("gas-reynolds"),
         [](const TResults& r) {
             const TVerificationResult& flow = Result(r, "gas-general-ideal-flow");
             return PowerOfTen(Reynolds(flow.Case, flow.Value), 3);
         }},
        {QStringLiteral("gas-friction-factor"),
         [](const TResults& r) { return Significant(GasFrictionFactor(r), 4); }},
        {QStringLiteral("gas-friction-lengths"),
         [](const TResults& r) { return Fixed(GasFrictionLengths(r), 0); }},
        {QStringLiteral("gas-kinetic-term"),
         [](const TResults& r) { return Fixed(GasKineticTerm(r), 2); }},
        {QStringLiteral("gas-kinetic-share"),
         [](const TResults& r) {
             const double fLD = GasFrictionLengths(r);
             return Significant((1 - std::sqrt(fLD / (fLD + GasKineticTerm(r)))) * 100, 2);
         }},
        {QStringLiteral("gas-general-complete-difference"),
         [](const TResults& r) {
             return Fixed(LargestGasDifference(r, {"general", "complete"}), 2);
         }},
        {QStringLiteral("gas-aga-difference"),
         [](const TResults& r) { return Fixed(LargestGasDifference(r, {"aga"}), 2); }},
        {QStringLiteral("gas-igt-flow"),
         [](const TResults& r) {
             return Fixed(Result(r, "gas-igt-ideal-flow").RelativeDifference * 100, 2);
         }},
        {QStringLiteral("gas-igt-loss"),
         [](const TResults& r) {
             return Fixed(-Result(r, "gas-igt-ideal-pressure").RelativeDifference * 100, 2);
         }},
        {QStringLiteral("gas-igt-length"),
         [](const TResults& r) {
             return Fixed(Result(r, "gas-igt-ideal-length").RelativeDifference * 100, 2);
         }},
        {QStringLiteral("gas-igt-diameter"),
         [](const TResults& r) {
             return Fixed(-Result(r, "gas-igt-ideal-diameter").RelativeDifference * 100, 2);
         }},
        {QStringLiteral("gas-igt-tolerance"),
         [](const TResults& r) {
             return Significant(Result(r, "gas-igt-ideal-flow").Case.Tolerance * 100, 2);
         }},
        {QStringLiteral("gas-cnga-z"),
         [](const TResults& r) { return Fixed(Result(r, "gas-general-cnga-pressure").ZUsed, 4); }},
        {QStringLiteral("gas-cnga-z-agreement"),
         [](const TResults& r) {
             const TVerificationResult& cnga = Result(r, "gas-general-cnga-pressure");
             const double converged = ConvergedCNGAZ(cnga);
             return PowerOfTen(std::fabs(cnga.ZUsed / converged - 1) * 100, 1);
         }},
        {QStringLiteral("gas-profile-flow"),
         [](const TResults& r) {
             return Significant(Result(r, "gas-general-ideal-pressure").Case.MassFlow_kg_s, 3);
         }},

        // The liquid worked examples and lines.
        {QStringLiteral("white-reynolds"),
         [](const TResults& r) { return Grouped(Result(r, "white-oil-reynolds").Value); }},
        {QStringLiteral("white-velocity"),
         [](const TResults& r) {
             const TVerificationCase& c = Result(r, "white-oil-reynolds").Case;
             return Fixed(c.MassFlow_kg_s / c.Density_kg_m3 /
                              (std::numbers::pi * c.Diameter_m * c.Diameter_m / 4),
                          3);
         }},
        {QStringLiteral("white-reynolds-above"),
         [](const TResults& r) {
             return Fixed(Result(r, "white-oil-reynolds").RelativeDifference * 100, 2);
         }},
        {QStringLiteral("white-head"),
         [](const TResults& r) { return Fixed(Result(r, "white-oil-head").Value, 1); }},
        {QStringLiteral("white-friction-agreement"),
         [](const TResults& r) {
             return Fixed(std::fabs(Result(r, "white-oil-friction").RelativeDifference) * 100, 2);
         }},
        {QStringLiteral("gravity-difference"),
         [](const TResults&) { return Fixed((9.81 / Gravity - 1) * 100, 2); }},
        {QStringLiteral("cengel-oil-flow"),
         [](const TResults& r) {
             return Significant(HagenPoiseuille(Result(r, "cengel-oil-flow").Case), 5);
         }},
        {QStringLiteral("cengel-oil-mass-flow"),
         [](const TResults& r) { return Significant(Result(r, "cengel-oil-flow").Value, 5); }},
        {QStringLiteral("liq-critical-reynolds"),
         [](const TResults& r) {
             const TVerificationCase& c = Result(r, "liq-critical").Case;
             return Fixed(Reynolds(c, c.MassFlow_kg_s), 0);
         }},
        {QStringLiteral("liq-critical-tolerance"),
         [](const TResults& r) {
             return Significant(Result(r, "liq-critical").Case.Tolerance * 100, 2);
         }},
        {QStringLiteral("liq-critical-colebrook"),
         [](const TResults& r) {
             return Significant(Result(r, "liq-critical-colebrook").Case.Reference, 3);
         }},
        {QStringLiteral("liq-critical-program"),
         [](const TResults& r) {
             return Significant(Result(r, "liq-critical-colebrook").Value, 3);
         }},
        {QStringLiteral("liq-critical-higher"),
         [](const TResults& r) {
             return Fixed(Result(r, "liq-critical-colebrook").RelativeDifference * 100, 1);
         }},
        {QStringLiteral("liq-critical-colebrook-tolerance"),
         [](const TResults& r) {
             return Significant(Result(r, "liq-critical-colebrook").Case.Tolerance * 100, 2);
         }},
    };
    return values;
}

} // namespace

bool DocumentValue(const QString& Name, const TResults& Results, QString& Text) {
    const auto it = Values().find(Name);
    if (it == Values().end()) {
        return false;
    }
    Text = it->second(Results);
    return true;
}

QString StandardConditionsTable() {
    QString text = QStringLiteral("| Choice | Tb | Pb |\n| --- | --- | --- |\n");
    for (int model = std_0degC_100000Pa; model <= std_68degF_14pt696Psi; ++model) {
        double temperature_K = 0;
        double pressure_Pa_a = 0;
        const auto conditions = static_cast<TGasFlowTemperaturePressureModel>(model);
        GetStandardTemperatureAndPressure(conditions, temperature_K, pressure_Pa_a);
        const QString name =
            QString::fromStdString(GetGasFlowTemperaturePressureModelName(conditions)).simplified();
        text += QStringLiteral("| %1 | %2 K | %3 kPa |\n")
                    .arg(name, Fixed(temperature_K, 2), Significant(pressure_Pa_a / 1000, 6));
    }
    return text;
}

} // namespace qmk::docs
