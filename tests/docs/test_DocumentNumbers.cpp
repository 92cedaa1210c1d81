// Every number the documents take from the engine, read back from the built PDFs and held to a
// figure worked out here apart from the builder, in the unit the document gives it: the hand
// calculations of qmkHandCalculations.h for what the program computes, the case files' published
// and independent values for the references. Every verification case stands once in the table
// of its own section, each of its values under its own column heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "qmkDocumentText.h"
#include "qmkHandCalculations.h"
#include "tools/verification/qmkVerificationCases.h"

namespace {

using namespace qmk::test::docs;
namespace hand = qmk::test::docs::hand;

// Adding this to a case's gauge pressure gives the absolute inlet pressure the hand gas equations
// take; subtracting it from an average absolute pressure gives the gauge pressure that CNGA
// expects.
constexpr double Atmosphere_bar_a = 1.01325;

// The three built documents the tests read back, by file name; Document and ReadingText look each
// one up in the Documentation folder.
const char* const LiquidDocument = "QuenmarkNonCompressibleResultsVerification.pdf";
const char* const GasDocument = "QuenmarkCompressibleResultsVerification.pdf";
const char* const EquationsDocument = "QuenmarkCompressibleEquations.pdf";

// The case file is read from the directory the build defines as QMK_VERIFICATION_DIR, joined to
// the file name with a slash.
std::vector<TVerificationCase> Cases(const char* File) {
    return LoadVerificationCases(std::string(QMK_VERIFICATION_DIR) + "/" + File);
}

// The published cases come first, then the fluids cases, each in file order. CaseNamed takes the
// first case with an id, so an id found in both files resolves to the published one.
std::vector<TVerificationCase> VerificationCases() {
    std::vector<TVerificationCase> cases = Cases("published_cases.csv");
    for (const TVerificationCase& c : Cases("fluids_cases.csv")) {
        cases.push_back(c);
    }
    return cases;
}

// A case counts as published when its Source contains "Fluid Mechanics". This decides which liquid
// section it stands in and what its Source cell must read.
bool Published(const TVerificationCase& C) {
    return C.Source.find("Fluid Mechanics") != std::string::npos;
}

// A case's result in the unit of its row is its value times this: a diameter is shown in mm.
double RowScale(const TVerificationCase& C) {
    // Only a diameter is rescaled: 0.0525 m is compared as 52.5 mm. Callers divide by this again
    // to compare a row's figure with the case's SI Reference.
    return C.Quantity == "diameter_m" ? 1000 : 1;
}

// ---- How a figure is shown ----

// Half a unit of the last of Digits significant digits of a value.
double HalfUnitOfDigit(double Value, int Digits) {
    // Worked: Value 0.02667 and Digits 3 give floor(log10 0.02667) = -2, so the unit is 10^(-2-2)
    // = 1e-4 and the result is 5.000001e-5. The factor sits just above 0.5 so that a figure
    // rounded exactly at the half unit still passes despite floating-point error.
    return 0.5000001 * std::pow(10.0, std::floor(std::log10(std::fabs(Value))) - (Digits - 1));
}

// Decimals 3 gives 5.000001e-4, the same small margin above half a unit of the last shown decimal.
double HalfUnitOfDecimal(int Decimals) {
    return 0.5000001 * std::pow(10.0, -Decimals);
}

// The significant digits a number's text shows ("0.0267" 3, "8.1057e-03" 5, "127324" 6).
int SignificantDigits(const std::string& Text) {
    // Counting starts at the first nonzero digit, so a sign, leading zeros and the point never
    // count, but trailing zeros do ("100" gives 3). Counting stops at an exponent marker. A text
    // with no nonzero digit, such as "0", gives 0.
    int digits = 0;
    bool leading = true;
    for (const char c : Text) {
        if (c == 'e' || c == 'E') {
            break;
        }
        if (c >= '1' && c <= '9') {
            leading = false;
        }
        if (c >= '0' && c <= '9' && !leading) {
            ++digits;
        }
    }
    return digits;
}

int DecimalsShown(const std::string& Text) {
    // Every character after the first point is counted, so "1.50" gives 2 and "12" gives 0. A unit
    // after the number would be counted too, which is why callers pass the number alone.
    const std::size_t point = Text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(Text.size() - point - 1);
}

// A figure shown with Digits significant digits (no more), within half a unit of its last digit
// of the expected one and an allowance for what the hand figure leaves open.
void ExpectSignificant(const std::string& Shown, double Expected, int Digits, double Allowance,
                       const std::string& What) {
    SCOPED_TRACE(What + ": \"" + Shown + "\"");
    // The digit count is only capped, so "0.5" passes a 3-digit check. The nearness that follows
    // is still held to half a unit of the expected value's third digit, not of what is shown.
    EXPECT_LE(SignificantDigits(Shown), Digits);
    EXPECT_NEAR(Number(Shown), Expected, HalfUnitOfDigit(Expected, Digits) + Allowance);
}

// A figure shown with exactly Decimals decimals, within half a unit of its last one.
void ExpectDecimals(const std::string& Shown, double Expected, int Decimals, double Allowance,
                    const std::string& What) {
    SCOPED_TRACE(What + ": \"" + Shown + "\"");
    // The decimals must match exactly: "1.20" passes a check for 2 decimals and "1.2" fails it.
    EXPECT_EQ(DecimalsShown(Shown), Decimals);
    EXPECT_NEAR(Number(Shown), Expected, HalfUnitOfDecimal(Decimals) + Allowance);
}

// A value of a table's cell: 5 significant digits (the tables' rule), exponent form below 0.01.
void ExpectTableFigure(const TRow& Row, const std::string& Heading, double Expected,
                       int Digits = 5) {
    // Only the text up to the first space is taken as the number, so a cell "0.255 *" is checked
    // as "0.255". A cell with no space is taken whole, because find returns npos.
    const std::string cell = Cell(Row, Heading);
    const std::string number = cell.substr(0, cell.find(' '));
    SCOPED_TRACE(Heading + " of " + testing::PrintToString(Row));
    // A whole number shows all its digits.
    const int whole = static_cast<int>(std::floor(std::log10(std::fabs(Expected)))) + 1;
    EXPECT_EQ(SignificantDigits(number), std::max(Digits, whole)) << number;
    // Below 0.01 the tables switch to exponent form, as in 0.0081057 shown as "8.1057e-03". Zero
    // is left out of this rule.
    if (std::fabs(Expected) < 0.01 && Expected != 0) {
        EXPECT_NE(number.find('e'), std::string::npos) << number;
    }
    // The bound is half a unit of the expected value's last digit, whatever form the cell used.
    EXPECT_NEAR(Number(number), Expected, HalfUnitOfDigit(Expected, Digits)) << number;
}

// The difference cell: (program - reference) / reference in per cent, 3 decimals (1 from 10 %
// up), marked * above 0.1 %.
void ExpectDifference(const TRow& Row, double Program, double Reference) {
    // Dividing by |Reference| keeps the sign of program minus reference even when the reference is
    // negative. Worked: program 1.02 against reference 1.00 gives +2.0.
    const double percent = (Program - Reference) / std::fabs(Reference) * 100;
    const std::string cell = Cell(Row, "Difference %");
    SCOPED_TRACE(testing::PrintToString(Row));
    // Worked: 12.34 % must show as "12.3" and -0.0567 % as "-0.057".
    const int decimals = std::fabs(percent) >= 10 ? 1 : 3;
    ExpectDecimals(cell.substr(0, cell.find(' ')), percent, decimals, 0, "difference");
    // The star must appear exactly when |percent| is above 0.1, so a difference of exactly 0.1 %
    // carries none; no row may read FAILS.
    EXPECT_EQ(cell.find('*') != std::string::npos, std::fabs(percent) > 0.1) << cell;
    EXPECT_EQ(cell.find("FAILS"), std::string::npos);
}

void ExpectTolerance(const TRow& Row, const TVerificationCase& C) {
    // The tolerance is a fraction shown in per cent: 0.005 must read "0.500" with 3 decimals, and
    // 0.25 must read "25.0" with 1 decimal, since it is at least 0.1.
    ExpectDecimals(Cell(Row, "Tolerance %"), C.Tolerance * 100, C.Tolerance >= 0.1 ? 1 : 3, 0,
                   "tolerance");
}

// ---- What the program computes, worked out by hand ----

hand::TLiquidLine LiquidLine(const TVerificationCase& C) {
    // Each field of the case is copied over. The mass flow is taken as given even for a flow case,
    // where LiquidProgram replaces it.
    hand::TLiquidLine line;
    line.Density_kg_m3 = C.Density_kg_m3;
    line.Viscosity_cP = C.Viscosity_cP;
    line.Diameter_m = C.Diameter_m;
    line.Length_m = C.Length_m;
    line.Roughness_m = C.Roughness_m;
    line.K = C.KTotal;
    line.Rise_m = C.Rise_m;
    line.MassFlow_kg_s = C.MassFlow_kg_s;
    return line;
}

// The program's result of a liquid case in the unit of its row, with the line as solved.
double LiquidProgram(const TVerificationCase& C, hand::TLiquidLine* Solved = nullptr) {
    // For an unknown, Bisect finds the value at which the hand loss equals the case's Loss_bar.
    // Each trial writes its argument into line, so the result is assigned back to replace the last
    // trial with the returned midpoint.
    hand::TLiquidLine line = LiquidLine(C);
    if (C.Kind == "flow") {
        // The loss rises with the flow, so loss minus target already rises as Bisect needs. The
        // search runs from 1e-9 to 1e4 kg/s.
        line.MassFlow_kg_s = hand::Bisect(
            [&](double m) {
                line.MassFlow_kg_s = m;
                return line.Loss_bar() - C.Loss_bar;
            },
            1e-9, 1e4);
    } else if (C.Kind == "diameter") {
        // A wider pipe lowers the loss, so the sign is turned (target minus loss) to give Bisect a
        // rising function over 0.1 mm to 10 m.
        line.Diameter_m = hand::Bisect(
            [&](double d) {
                line.Diameter_m = d;
                return C.Loss_bar - line.Loss_bar();
            },
            1e-4, 10);
    } else if (C.Kind == "length") {
        // The loss rises with the length; the search runs from 1 mm to 1e7 m.
        line.Length_m = hand::Bisect(
            [&](double l) {
                line.Length_m = l;
                return line.Loss_bar() - C.Loss_bar;
            },
            1e-3, 1e7);
    }
    // The caller receives the line with its unknown in place, so it can read the regime from that
    // line's Re.
    if (Solved != nullptr) {
        *Solved = line;
    }
    // Any quantity not named here, such as "loss_bar", falls through to the loss in bar. Only a
    // diameter is rescaled to its row's unit.
    if (C.Quantity == "reynolds") {
        return line.Re();
    }
    if (C.Quantity == "friction_factor") {
        return line.Friction();
    }
    if (C.Quantity == "friction_head_m") {
        return line.FrictionHead_m();
    }
    if (C.Quantity == "mass_flow_kg_s") {
        return line.MassFlow_kg_s;
    }
    if (C.Quantity == "diameter_m") {
        return line.Diameter_m * RowScale(C);
    }
    if (C.Quantity == "length_m") {
        return line.Length_m;
    }
    return line.Loss_bar();
}

// The relative density of the gas of the cases: its density over that of air (1.225 kg/m³) at
// the same 15 °C and one atmosphere.
constexpr double GasRelativeDensity = 0.735 / 1.225;

// at() throws std::out_of_range for an equation name missing from the map, so such a case fails
// the test. Z takes the case's value only for "custom"; otherwise it is 1 here, and GasLoss
// replaces it under CNGA.
hand::TGasLine GasLine(const TVerificationCase& C) {
    static const std::map<std::string, hand::TGasEquation> equations = {
        {"general", hand::TGasEquation::General},
        {"complete", hand::TGasEquation::Complete},
        {"aga", hand::TGasEquation::AGA},
        {"weymouth", hand::TGasEquation::Weymouth},
        {"panhandleA", hand::TGasEquation::PanhandleA},
        {"panhandleB", hand::TGasEquation::PanhandleB},
        {"igt", hand::TGasEquation::IGT}};
    hand::TGasLine line;
    line.Equation = equations.at(C.Equation);
    line.Density_kg_m3 = C.Density_kg_m3;
    line.Viscosity_cP = C.Viscosity_cP;
    line.Temperature_K = C.Temperature_K;
    line.Diameter_m = C.Diameter_m;
    line.Length_m = C.Length_m;
    line.Roughness_m = C.Roughness_m;
    line.Efficiency = C.Efficiency;
    line.Z = C.ZModel == "custom" ? C.ZValue : 1;
    return line;
}

// The loss of a gas line for a flow, bar, with the program's Z: under CNGA, Z at the inlet,
// then three times at the average pressure of the loss before.
double GasLoss(const TVerificationCase& C, hand::TGasLine Line, double MassFlow_kg_s,
               double* ZUsed = nullptr) {
    // Line is taken by value, so the Z set in the passes below never reaches the caller. The loss
    // is p1 less the end pressure at which the line carries the flow under the current Line.Z.
    const double p1 = C.Pressure_bar_g + Atmosphere_bar_a;
    const auto loss = [&] { return p1 - Line.EndPressure(p1, MassFlow_kg_s); };
    // Ideal and custom models keep the Z that GasLine set.
    if (C.ZModel != "cnga") {
        return loss();
    }
    // CNGA takes a gauge pressure, hence the inlet's gauge pressure here and the average absolute
    // pressure less one atmosphere below. Worked average: p1 50 and p2 30 bar a give 2/3 (80 -
    // 1500/80) = 2/3 x 61.25 = 40.83 bar a.
    Line.Z = hand::CNGA(C.Pressure_bar_g, C.Temperature_K, GasRelativeDensity);
    double result = loss();
    for (int pass = 0; pass < 3; ++pass) {
        Line.Z = hand::CNGA(hand::AveragePressure(p1, p1 - result) - Atmosphere_bar_a,
                            C.Temperature_K, GasRelativeDensity);
        result = loss();
    }
    // This Z is taken at the average pressure of the final loss, so it is one evaluation past the
    // Z the final loss was solved with.
    if (ZUsed != nullptr) {
        // The program gives the Z at the average pressure of the line as solved.
        *ZUsed = hand::CNGA(hand::AveragePressure(p1, p1 - result) - Atmosphere_bar_a,
                            C.Temperature_K, GasRelativeDensity);
    }
    return result;
}

// The program's result of a gas case in the unit of its row (diameters in mm).
double GasProgram(const TVerificationCase& C, double* ZUsed = nullptr) {
    // A pressure case is solved directly; the other unknowns are bisected on GasLoss, which runs
    // its CNGA passes inside every trial.
    hand::TGasLine line = GasLine(C);
    if (C.Kind == "pressure") {
        return GasLoss(C, line, C.MassFlow_kg_s, ZUsed);
    }
    // The loss rises with the flow; the search runs from 1 to 100 kg/s. ZUsed is rewritten on
    // every trial, so it ends as that of the last trial.
    if (C.Kind == "flow") {
        return hand::Bisect([&](double m) { return GasLoss(C, line, m, ZUsed) - C.Loss_bar; }, 1,
                            100);
    }
    // A wider pipe lowers the loss, so the sign is turned. The search runs from 0.1 to 1 m, and
    // RowScale converts the result to mm.
    if (C.Kind == "diameter") {
        return RowScale(C) * hand::Bisect(
                                 [&](double d) {
                                     line.Diameter_m = d;
                                     return C.Loss_bar - GasLoss(C, line, C.MassFlow_kg_s, ZUsed);
                                 },
                                 0.1, 1);
    }
    // Any other kind is taken to be length, searched from 1 km to 1000 km; the loss rises with the
    // length.
    return hand::Bisect(
        [&](double l) {
            line.Length_m = l;
            return GasLoss(C, line, C.MassFlow_kg_s, ZUsed) - C.Loss_bar;
        },
        1e3, 1e6);
}

// ---- The tables of a document, each under the section heading it stands in ----

struct TPlacedRow {
    // This is empty when no line before the table reads one of the sections.
    std::string Section;
    TRow Row;
};

// The rows of the tables with these headings, each with the top-level heading above its table
// (the last line before it that reads one of Sections).
std::vector<TPlacedRow> PlacedRows(const std::vector<TLine>& Lines,
                                   const std::vector<std::string>& Headings,
                                   const std::vector<std::string>& Sections) {
    std::vector<TPlacedRow> placed;
    for (const TTable& table : Tables(Lines, Headings)) {
        std::string section;
        // Each table rescans every line above its heading row and keeps the last match, so the
        // nearest section heading above the table wins.
        for (std::size_t i = 0; i < table.HeadingsLine; ++i) {
            const std::string text = Lines[i].Text();
            if (std::find(Sections.begin(), Sections.end(), text) != Sections.end()) {
                section = text;
            }
        }
        for (const TRow& row : table.Rows) {
            placed.push_back({section, row});
        }
    }
    return placed;
}

// Both the wrapped first line and the whole heading are listed, so the section is caught either
// way the layout sets it. LiquidSectionOf returns the wrapped form.
const std::vector<std::string> LiquidSections = {
    "Friction factor", "Published worked examples",
    "Liquid lines against the independent", // the heading wraps
    "Liquid lines against the independent implementation"};

std::string LiquidSectionOf(const TVerificationCase& C) {
    // Friction cases belong to their own section; the rest go by whether their source is
    // published.
    if (C.Kind == "friction") {
        return "Friction factor";
    }
    return Published(C) ? "Published worked examples" : "Liquid lines against the independent";
}

std::string KindName(const std::string& Kind) {
    // Any kind other than pressure, flow or diameter reads "Length".
    return Kind == "pressure"   ? "Pressure Drop"
           : Kind == "flow"     ? "Flow"
           : Kind == "diameter" ? "Diameter"
                                : "Length";
}

// The heading of a result with its unit.
std::string QuantityName(const std::string& Quantity) {
    static const std::map<std::string, std::string> names = {
        {"loss_bar", "Δp (bar)"},
        {"mass_flow_kg_s", "ṁ (kg/s)"},
        {"diameter_m", "D (mm)"},
        {"length_m", "L (m)"},
        {"friction_factor", "f"},
        {"reynolds", "Re"},
        {"friction_head_m", "friction head (m)"}};
    // at() throws for a quantity with no heading, which fails the test.
    return names.at(Quantity);
}

std::string GasEquationName(const std::string& Equation) {
    static const std::map<std::string, std::string> names = {{"general", "General Iso."},
                                                             {"complete", "Complete Iso."},
                                                             {"aga", "AGA Iso."},
                                                             {"weymouth", "Weymouth Iso."},
                                                             {"panhandleA", "Panhandle A"},
                                                             {"panhandleB", "Panhandle B"},
                                                             {"igt", "IGT Iso."}};
    return names.at(Equation);
}

std::string GasFindName(const std::string& Kind) {
    static const std::map<std::string, std::string> names = {{"pressure", "Pressure Drop (bar)"},
                                                             {"flow", "Flow (kg/s)"},
                                                             {"diameter", "Diameter (mm)"},
                                                             {"length", "Length (m)"}};
    return names.at(Kind);
}

// The flow and the loss a row gives beside its line, each with its unit, 4 significant digits.
void ExpectGiven(const TRow& Row, const TVerificationCase& C) {
    // The Given cell names the flow unless the flow is the unknown, and the loss unless the loss
    // is the unknown. A diameter or length case therefore shows both. Each figure must show
    // exactly 4 significant digits, since ExpectSignificant only caps them.
    const std::string given = Cell(Row, "Given");
    SCOPED_TRACE("given \"" + given + "\" of " + C.Id);
    std::smatch m;
    // The pattern takes only digits and points, so a figure with a sign or an exponent does not
    // match.
    const bool flow = std::regex_search(given, m, std::regex("ṁ ([0-9.]+) kg/s"));
    EXPECT_EQ(flow, C.Kind != "flow");
    if (flow) {
        ExpectSignificant(m[1], C.MassFlow_kg_s, 4, 0, "flow");
        EXPECT_EQ(SignificantDigits(m[1]), 4);
    }
    const bool loss = std::regex_search(given, m, std::regex("Δp ([0-9.]+) bar"));
    EXPECT_EQ(loss, C.Kind != "pressure");
    if (loss) {
        ExpectSignificant(m[1], C.Loss_bar, 4, 0, "loss");
        EXPECT_EQ(SignificantDigits(m[1]), 4);
    }
}

// The case whose id a row's first cell names.
const TVerificationCase* CaseNamed(const std::vector<TVerificationCase>& Cases,
                                   const std::string& Id) {
    // This is a linear search that returns the first case with the id, or nullptr so that the
    // caller can ASSERT on it.
    for (const TVerificationCase& c : Cases) {
        if (c.Id == Id) {
            return &c;
        }
    }
    return nullptr;
}

// The gas case of a row: its equation, Z model and unknown.
const TVerificationCase* GasCaseOf(const std::vector<TVerificationCase>& Cases, const TRow& Row) {
    // A gas row carries no id, so the first gas case whose equation name, Z model and Find cell
    // all match is taken. Only the Z cell's first word counts, so a CNGA cell followed by its
    // value still matches.
    for (const TVerificationCase& c : Cases) {
        const std::string z = Cell(Row, "Z");
        // Any model other than ideal or custom is shown as "CNGA".
        const std::string model = c.ZModel == "ideal"    ? "ideal"
                                  : c.ZModel == "custom" ? "custom"
                                                         : "CNGA";
        if (c.Document == "gas" && Cell(Row, "Equation") == GasEquationName(c.Equation) &&
            z.substr(0, z.find(' ')) == model && Cell(Row, "Find") == GasFindName(c.Kind)) {
            return &c;
        }
    }
    return nullptr;
}

} // namespace

TEST(DocumentNumbers, EveryVerificationCaseStandsOnceUnderTheHeadingOfItsSection) {
    // Every case is checked for its placement, for being counted exactly once, and for having no
    // row that names no case.
    const std::vector<TVerificationCase> cases = VerificationCases();
    const std::vector<TLine> liquid = Document(LiquidDocument);
    // A liquid case's rows: one in the lines' table and one in the results' of its section.
    std::map<std::string, int> lines, results, friction;
    // The same placement check runs for the lines' table and the results' table, each counting
    // into its own map.
    for (const auto& [headings, count] :
         {std::pair{&LineHeadings, &lines}, std::pair{&LiquidResultHeadings, &results}}) {
        for (const TPlacedRow& placed : PlacedRows(liquid, *headings, LiquidSections)) {
            const TVerificationCase* c = CaseNamed(cases, Cell(placed.Row, "Case"));
            // ASSERT stops the test at the first row whose Case cell names no case.
            ASSERT_NE(c, nullptr) << testing::PrintToString(placed.Row);
            EXPECT_EQ(placed.Section, LiquidSectionOf(*c)) << c->Id;
            ++(*count)[c->Id];
        }
    }
    // Friction rows have no Case column, so each is counted by the text of its Re and e/D cells.
    for (const TPlacedRow& placed : PlacedRows(liquid, FrictionHeadings, LiquidSections)) {
        EXPECT_EQ(placed.Section, "Friction factor");
        ++friction[Cell(placed.Row, "Re") + " " + Cell(placed.Row, "e/D")];
    }
    std::map<std::string, int> gas;
    // "The line" and "Differences" are listed so that a gas table under either is placed there,
    // and then fails the Results check.
    for (const TPlacedRow& placed :
         PlacedRows(Document(GasDocument), GasHeadings, {"The line", "Results", "Differences"})) {
        const TVerificationCase* c = GasCaseOf(cases, placed.Row);
        ASSERT_NE(c, nullptr) << testing::PrintToString(placed.Row);
        EXPECT_EQ(placed.Section, "Results") << c->Id;
        ++gas[c->Id];
    }
    // Each case once, in its document's tables; a friction case's row by its Re and e/D.
    std::size_t frictionCases = 0;
    // operator[] yields 0 for a case never seen, so a missing case fails with 0 rather than being
    // skipped.
    for (const TVerificationCase& c : cases) {
        SCOPED_TRACE(c.Id);
        if (c.Document == "gas") {
            EXPECT_EQ(gas[c.Id], 1);
        } else if (c.Kind == "friction") {
            ++frictionCases;
        } else {
            EXPECT_EQ(lines[c.Id], 1);
            EXPECT_EQ(results[c.Id], 1);
        }
    }
    // The number of distinct Re and e/D keys must equal the number of friction cases, and each key
    // must occur once.
    EXPECT_EQ(friction.size(), frictionCases);
    for (const auto& [key, count] : friction) {
        EXPECT_EQ(count, 1) << key;
    }
}

TEST(DocumentNumbers, TheLiquidResultsAreTheHandWorkedFiguresInTheirRowsUnits) {
    const std::vector<TVerificationCase> cases = VerificationCases();
    const std::vector<TRow> rows = TableRows(Document(LiquidDocument), LiquidResultHeadings);
    ASSERT_FALSE(rows.empty());
    for (const TRow& row : rows) {
        const TVerificationCase* c = CaseNamed(cases, Cell(row, "Case"));
        ASSERT_NE(c, nullptr) << testing::PrintToString(row);
        SCOPED_TRACE(c->Id);
        hand::TLiquidLine solved;
        // The regime comes from the Re of the solved line. Worked: Re 3000 reads "Critical",
        // because Regime calls Laminar up to 2300 and Turbulent from 3500.
        const double program = LiquidProgram(*c, &solved);
        // The case file holds the reference in SI, which is scaled to the row's unit as the
        // program figure is.
        const double reference = c->Reference * RowScale(*c);
        EXPECT_EQ(Cell(row, "Find"), KindName(c->Kind));
        EXPECT_EQ(Cell(row, "Result"), QuantityName(c->Quantity));
        EXPECT_EQ(Cell(row, "Regime"), hand::Regime(solved.Re()));
        ExpectGiven(row, *c);
        ExpectTableFigure(row, "Program", program);
        ExpectTableFigure(row, "Reference", reference);
        ExpectDifference(row, program, reference);
        ExpectTolerance(row, *c);
        // A published case's cell reads its source up to the first comma. Otherwise it reads
        // "critical line" when the source mentions critical-band, and "fluids" for any other
        // source.
        const std::string source = Published(*c) ? c->Source.substr(0, c->Source.find(','))
                                   : c->Source.find("critical-band") != std::string::npos
                                       ? "critical line"
                                       : "fluids";
        EXPECT_EQ(Cell(row, "Source"), source);
    }
}

TEST(DocumentNumbers, TheLiquidLinesAreTheCasesInTheUnitsOfTheirHeadings) {
    const std::vector<TVerificationCase> cases = VerificationCases();
    const std::vector<TRow> rows = TableRows(Document(LiquidDocument), LineHeadings);
    ASSERT_FALSE(rows.empty());
    for (const TRow& row : rows) {
        const TVerificationCase* c = CaseNamed(cases, Cell(row, "Case"));
        ASSERT_NE(c, nullptr) << testing::PrintToString(row);
        SCOPED_TRACE(c->Id);
        ExpectTableFigure(row, "ρ (kg/m³)", c->Density_kg_m3);
        ExpectTableFigure(row, "μ (cP)", c->Viscosity_cP);
        // The unknown of a case is shown as "?" in its column.
        if (c->Kind == "diameter") {
            EXPECT_EQ(Cell(row, "D (mm)"), "?");
        } else {
            ExpectTableFigure(row, "D (mm)", c->Diameter_m * 1000);
        }
        if (c->Kind == "length") {
            EXPECT_EQ(Cell(row, "L (m)"), "?");
        } else {
            ExpectTableFigure(row, "L (m)", c->Length_m);
        }
        // Zero roughness is shown as a bare "0"; any other roughness is shown in mm with 4
        // significant digits.
        if (c->Roughness_m == 0) {
            EXPECT_EQ(Cell(row, "e (mm)"), "0");
        } else {
            ExpectTableFigure(row, "e (mm)", c->Roughness_m * 1000, 4);
        }
        // Here a zero is also shown bare, and any other value with fixed decimals: 1 for K and Δz,
        // 2 for P₁.
        const auto fixed = [&](const std::string& heading, double value, int decimals) {
            if (value == 0) {
                EXPECT_EQ(Cell(row, heading), "0");
            } else {
                ExpectDecimals(Cell(row, heading), value, decimals, 0, heading);
            }
        };
        fixed("K", c->KTotal, 1);
        fixed("Δz (m)", c->Rise_m, 1);
        fixed("P₁ (bar g)", c->Pressure_bar_g, 2);
    }
}

TEST(DocumentNumbers, TheFrictionTableIsTheColebrookEquationSolvedByHand) {
    const std::vector<TVerificationCase> cases = VerificationCases();
    const std::vector<TRow> rows = TableRows(Document(LiquidDocument), FrictionHeadings);
    std::size_t checked = 0;
    for (const TVerificationCase& c : cases) {
        if (c.Kind != "friction") {
            continue;
        }
        SCOPED_TRACE(c.Id);
        // The row of its Re and e/D (2 significant digits each).
        const TRow* row = nullptr;
        for (const TRow& r : rows) {
            const double re = Leading(r, "Re");
            const double eD = Leading(r, "e/D");
            // The table gives 2 significant digits. Worked: HalfUnitOfDigit(100000, 2) = 0.5000001
            // x 10^4 ≈ 5000, so an Re cell from 95000 to 105000 matches a case at Re 1e5.
            if (std::fabs(re - c.MassFlow_kg_s) <= HalfUnitOfDigit(c.MassFlow_kg_s, 2) &&
                (c.Roughness_m == 0
                     ? Cell(r, "e/D") == "0"
                     : std::fabs(eD - c.Roughness_m) <= HalfUnitOfDigit(c.Roughness_m, 2))) {
                // A second matching row fails the test.
                EXPECT_EQ(row, nullptr) << "two rows";
                row = &r;
            }
        }
        ASSERT_NE(row, nullptr);
        // The Colebrook cell is checked twice: against the case file's reference, and against the
        // exact equation solved by hand. The case file's figure must therefore agree with the
        // exact form to the table's precision.
        const double program = hand::ProgramColebrook(c.MassFlow_kg_s, c.Roughness_m);
        ExpectTableFigure(*row, "Program f", program);
        // The independent library's value is the exact Colebrook equation's.
        ExpectTableFigure(*row, "Colebrook f (fluids)", c.Reference);
        ExpectTableFigure(*row, "Colebrook f (fluids)",
                          hand::ExactColebrook(c.MassFlow_kg_s, c.Roughness_m));
        ExpectDifference(*row, program, c.Reference);
        ExpectTolerance(*row, c);
        ++checked;
    }
    // Every friction row belongs to some case, and there are 16 of them.
    EXPECT_EQ(checked, rows.size());
    EXPECT_EQ(checked, 16u);
}

TEST(DocumentNumbers, TheGasResultsAreTheReferencesWithinTheirToleranceAndTheHandWorkedOnes) {
    const std::vector<TVerificationCase> cases = VerificationCases();
    const std::vector<TRow> rows = TableRows(Document(GasDocument), GasHeadings);
    ASSERT_FALSE(rows.empty());
    for (const TRow& row : rows) {
        const TVerificationCase* c = GasCaseOf(cases, row);
        ASSERT_NE(c, nullptr) << testing::PrintToString(row);
        SCOPED_TRACE(c->Id);
        const double reference = c->Reference * RowScale(*c);
        ExpectGiven(row, *c);
        ExpectTableFigure(row, "Reference", reference);
        ExpectTolerance(row, *c);
        // The program's figure, worked out by hand, and within the row's tolerance of the
        // independent library's.
        double z = 1;
        const double program = GasProgram(*c, &z);
        ExpectTableFigure(row, "Program", program);
        // Besides matching the hand figure, the program figure must lie within the row's tolerance
        // of the reference, as an absolute bound of |reference| x tolerance.
        EXPECT_NEAR(program, reference, std::fabs(reference) * c->Tolerance);
        ExpectDifference(row, program, reference);
        if (c->ZModel == "cnga") {
            // A CNGA cell reads "CNGA " and then the value; substr(5) skips those five characters,
            // and the Z must show 4 decimals.
            ExpectDecimals(Cell(row, "Z").substr(5), z, 4, 0, "Z");
        }
        if (c->ZModel == "ideal") {
            EXPECT_EQ(Cell(row, "Z"), "ideal");
        } else if (c->ZModel == "custom") {
            // A custom cell must read "custom 0.9", and the case's own Z must be 0.9.
            EXPECT_EQ(Cell(row, "Z"), "custom 0.9");
            EXPECT_EQ(c->ZValue, 0.9);
        }
    }
}

namespace {

// One number of a document's text: the pattern that finds it with its words and unit, the group
// that holds it, and the figure worked out here, shown with Digits significant digits or, when
// Digits is 0, with Decimals decimals.
struct TTextFigure {
    const char* Document;
    std::string Pattern;
    // The capture group of Pattern that holds the figure, as an index into the match.
    int Group;
    double Expected;
    int Digits;
    int Decimals;
    // This is added to the half unit of the last shown digit.
    double Allowance; // what the hand figure leaves open
};

// An optional minus, then digits and points. A figure with an exponent or grouped digits is
// matched by its own pattern further on.
const std::string NumberPattern = "(-?[0-9.]+)";
// An exponent in superscript digits: 10⁶, 10⁻⁷.
const std::string Power = "10((?:⁻)?(?:⁰|¹|²|³|⁴|⁵|⁶|⁷|⁸|⁹)+)";

// Superscript digits are compared as UTF-8 byte sequences: "⁻⁷" gives -7 and "⁶" gives 6. A minus
// anywhere makes the value negative, an empty text gives 0, and any other text gives 1000.
int Superscript(const std::string& Text) {
    static const std::vector<std::string> digits = {"⁰", "¹", "²", "³", "⁴",
                                                    "⁵", "⁶", "⁷", "⁸", "⁹"};
    const std::string minus = "⁻";
    int sign = 1;
    int value = 0;
    for (std::size_t at = 0; at < Text.size();) {
        if (Text.compare(at, minus.size(), minus) == 0) {
            sign = -1;
            at += minus.size();
            continue;
        }
        bool digit = false;
        for (int d = 0; d < 10 && !digit; ++d) {
            if (Text.compare(at, digits[d].size(), digits[d]) == 0) {
                value = value * 10 + d;
                at += digits[d].size();
                digit = true;
            }
        }
        if (!digit) {
            return 1000; // not an exponent
        }
    }
    return sign * value;
}

// The largest difference in per cent of the gas rows of some equations, as the table shows them.
double LargestShownDifference(const std::vector<TRow>& Rows,
                              const std::vector<std::string>& Equations) {
    // This is the largest absolute leading number of the Difference % cells of rows with those
    // equations, and 0 when no row has one.
    double largest = 0;
    for (const TRow& row : Rows) {
        if (std::find(Equations.begin(), Equations.end(), Cell(row, "Equation")) !=
            Equations.end()) {
            largest = std::max(largest, std::fabs(Leading(row, "Difference %")));
        }
    }
    return largest;
}

// The row is the ideal-Z row of one equation and unknown. Find fails the test and gives an empty
// row when there is not exactly one, and Leading then reads NaN.
double ShownDifference(const std::vector<TRow>& Rows, const std::string& Equation,
                       const std::string& Kind) {
    return Leading(
        Find(Rows, {{"Equation", Equation}, {"Z", "ideal"}, {"Find", GasFindName(Kind)}}),
        "Difference %");
}

// An id with no case throws with that id, which fails the test.
const TVerificationCase& CaseOf(const std::vector<TVerificationCase>& Cases, const char* Id) {
    const TVerificationCase* c = CaseNamed(Cases, Id);
    if (c == nullptr) {
        throw std::runtime_error(std::string("no case ") + Id);
    }
    return *c;
}

// The relative roughness above which the program's Colebrook friction factor just past
// Re 3500 is above the critical line's 2000/30000 there.
double RoughnessAboveTheCriticalLine() {
    // At Re 3500 the critical line gives 2000/30000 ≈ 0.0667. The program's Colebrook f rises with
    // e/D, so the difference rises, and Bisect finds where the two meet between e/D 1e-6 and 0.5.
    return hand::Bisect(
        [](double eD) { return hand::ProgramColebrook(3500, eD) - 2000.0 / 30000.0; }, 1e-6, 0.5);
}

// 1/sqrt(f) in fully rough flow at e/D = 0.01: the program's form and the exact one.
const double RoughProgramInverse = 1.14 - 2 * std::log10(0.01);
// In fully rough flow the Re term drops out, so 1/sqrt(f) depends on e/D alone: 1.14 + 4 = 5.14 in
// the program's form.
const double RoughExactInverse = -2 * std::log10(0.01 / 3.7);
// The exact form gives 4 + 2 log10 3.7 ≈ 5.1364. Since f = 1/x², f_program/f_exact =
// (5.1364/5.14)² ≈ 0.9986, which makes the program's f about 0.14 % smaller.
const double RoughRatio =
    RoughExactInverse / RoughProgramInverse * RoughExactInverse / RoughProgramInverse;

} // namespace

TEST(DocumentNumbers, TheNumbersInTheTextAreTheHandWorkedFiguresWithTheirUnits) {
    const std::vector<TVerificationCase> cases = VerificationCases();
    const std::vector<TRow> gasRows = TableRows(Document(GasDocument), GasHeadings);

    // White's oil: 0.2 m³/s of 900 kg/m³ through 200 mm.
    const TVerificationCase& white = CaseOf(cases, "white-oil-head");
    // The hand line of the case holds White's velocity, Re, friction factor and friction head for
    // the figures below.
    const hand::TLiquidLine whiteLine = LiquidLine(white);
    // Çengel's laminar oil: Hagen-Poiseuille, 648 000 Pa over 40 m of 5 cm, 0.8 Pa s.
    const TVerificationCase& oil = CaseOf(cases, "cengel-oil-flow");
    // Q = Δp π D⁴ / (128 μ L), with the loss converted from bar to Pa and the viscosity from cP to
    // Pa s.
    const double hagenPoiseuille = oil.Loss_bar * 1e5 * std::numbers::pi *
                                   std::pow(oil.Diameter_m, 4) /
                                   (128 * oil.Viscosity_cP / 1000 * oil.Length_m);
    // The critical line's case at Re 3000.
    const TVerificationCase& critical = CaseOf(cases, "liq-critical");
    const TVerificationCase& criticalColebrook = CaseOf(cases, "liq-critical-colebrook");
    const double criticalRe =
        hand::Reynolds(critical.MassFlow_kg_s, critical.Diameter_m, critical.Viscosity_cP);
    // The exact equation is taken at the critical case's own Re, to set against the program's
    // straight line there.
    const double exactAtCritical =
        hand::ExactColebrook(criticalRe, critical.Roughness_m / critical.Diameter_m);
    // The gas line at the general equation's flow for a loss of 20 bar.
    const TVerificationCase& gasFlow = CaseOf(cases, "gas-general-ideal-flow");
    // This is the gas case's flow solved by hand. From it come Re, f and f L/D, and the complete
    // equation's kinetic term 2 ln(P₁/P₂), where P₂ = P₁ minus the case's loss.
    const double gasMassFlow = GasProgram(gasFlow);
    const double gasRe = hand::Reynolds(gasMassFlow, gasFlow.Diameter_m, gasFlow.Viscosity_cP);
    const double gasF = hand::DarcyFriction(gasRe, gasFlow.Roughness_m / gasFlow.Diameter_m);
    const double fLD = gasF * gasFlow.Length_m / gasFlow.Diameter_m;
    const double p1 = gasFlow.Pressure_bar_g + Atmosphere_bar_a;
    const double kinetic = 2 * std::log(p1 / (p1 - gasFlow.Loss_bar));
    double generalComplete = 0;
    for (const TVerificationCase& c : cases) {
        if (c.Document == "gas" && (c.Equation == "general" || c.Equation == "complete") &&
            c.ZModel == "ideal") {
            // This is the largest percent difference of the ideal-Z general and complete cases.
            // RowScale is divided out so that the comparison is with the SI reference.
            generalComplete = std::max(
                generalComplete, std::fabs(GasProgram(c) / RowScale(c) / c.Reference - 1) * 100);
        }
    }
    // CNGA: the Z of the program's last pass, and the Z that repeating the passes settles on.
    const TVerificationCase& cnga = CaseOf(cases, "gas-general-cnga-pressure");
    double zUsed = 1;
    GasProgram(cnga, &zUsed);
    double zConverged = zUsed;
    // This is a fixed-point iteration. Each pass solves the loss with Z held as a custom value,
    // then recomputes CNGA's Z at that loss's average pressure; after 50 passes zConverged is set
    // against zUsed.
    for (int pass = 0; pass < 50; ++pass) {
        TVerificationCase custom = cnga;
        custom.ZModel = "custom";
        custom.ZValue = zConverged;
        const double loss = GasProgram(custom);
        const double cp1 = cnga.Pressure_bar_g + Atmosphere_bar_a;
        zConverged = hand::CNGA(hand::AveragePressure(cp1, cp1 - loss) - Atmosphere_bar_a,
                                cnga.Temperature_K, GasRelativeDensity);
    }

    // Worked, for the bands: (2300 - 1500)/30000 = 0.0267 and 64/2300 = 0.0278, each to 3 digits;
    // (3500 - 1500)/30000 = 0.0667; 2 log10 3.7 = 1.1364 to 4 decimals; 3.7 x 2.51 = 9.287 to 3.
    // An entry with Digits and Decimals both 0 expects a whole number.
    const TTextFigure figures[] = {
        // The friction factor's bands.
        {EquationsDocument, "which is " + NumberPattern + " at Re = 2300", 1, 800.0 / 30000, 3, 0,
         0},
        {EquationsDocument, "the laminar value there is " + NumberPattern + "\\)", 1, 64.0 / 2300,
         3, 0, 0},
        {EquationsDocument, "and " + NumberPattern + " at Re = 3500", 1, 2000.0 / 30000, 3, 0, 0},
        {EquationsDocument, "e/D above about " + NumberPattern + "\\)", 1,
         RoughnessAboveTheCriticalLine(), 2, 0, 0},
        {EquationsDocument, "2 log₁₀ 3.7 = " + NumberPattern + " and", 1, 2 * std::log10(3.7), 0, 4,
         0},
        {EquationsDocument, "3.7 × 2.51 = " + NumberPattern + "\\. ", 1, 3.7 * 2.51, 0, 3, 0},
        {EquationsDocument,
         "about " + NumberPattern + " % smaller than the exact form at e/D = 0.01", 1,
         (1 - RoughRatio) * 100, 0, 2, 0},
        {LiquidDocument, "the exact constant is 2 log₁₀ 3.7 = " + NumberPattern + "\\.", 1,
         2 * std::log10(3.7), 0, 4, 0},
        {LiquidDocument,
         "\\(" + NumberPattern + "/" + NumberPattern + "\\)² = " + NumberPattern +
             " times the exact one",
         1, RoughExactInverse, 0, 4, 0},
        {LiquidDocument,
         "\\(" + NumberPattern + "/" + NumberPattern + "\\)² = " + NumberPattern +
             " times the exact one",
         2, RoughProgramInverse, 0, 2, 0},
        {LiquidDocument, "\\)² = " + NumberPattern + " times the exact one", 1, RoughRatio, 0, 4,
         0},
        {LiquidDocument, "times the exact one, " + NumberPattern + " % lower", 1,
         (1 - RoughRatio) * 100, 0, 2, 0},
        // The published examples.
        {LiquidDocument, "\\(v = 0.2 / \\(π 0.1²\\) = " + NumberPattern + " m/s\\)", 1,
         whiteLine.Velocity(), 0, 3, 0},
        {LiquidDocument, "m/s\\), " + NumberPattern + " % above the rounded figure", 1,
         (whiteLine.Re() / 127000 - 1) * 100, 0, 2, 0},
        {LiquidDocument, "the program gets " + NumberPattern + " m\\.", 1,
         whiteLine.FrictionHead_m(), 0, 1, 0},
        {LiquidDocument, "agrees with the book's to " + NumberPattern + " %", 1,
         std::fabs(whiteLine.Friction() / 0.0227 - 1) * 100, 0, 2, 0},
        {LiquidDocument, "against the standard 9.80665 m/s² \\(" + NumberPattern + " %\\)", 1,
         (9.81 / hand::Gravity - 1) * 100, 0, 2, 0},
        {LiquidDocument, "\\(128 × 0.8 × 40\\) = " + NumberPattern + " m³/s", 1, hagenPoiseuille, 5,
         0, 0},
        {LiquidDocument, "which the program finds \\(" + NumberPattern + " kg/s at 888 kg/m³\\)", 1,
         LiquidProgram(oil), 5, 0, 0},
        // The critical band.
        {LiquidDocument, "\\(liq-critical, Re = " + NumberPattern + "\\)", 1, criticalRe, 0, 0, 0},
        {LiquidDocument, "checked against that line \\(" + NumberPattern + " %\\)", 1,
         critical.Tolerance * 100, 2, 0, 0},
        {LiquidDocument, "same Reynolds number, f = " + NumberPattern + " against", 1,
         exactAtCritical, 3, 0, 0},
        {LiquidDocument, "same Reynolds number, f = " + NumberPattern + " against", 1,
         criticalColebrook.Reference, 3, 0, 0},
        {LiquidDocument, "against the program's " + NumberPattern + ":", 1,
         hand::DarcyFriction(criticalRe, 0), 3, 0, 0},
        {LiquidDocument, "value is " + NumberPattern + " % higher", 1,
         (hand::DarcyFriction(criticalRe, 0) / exactAtCritical - 1) * 100, 0, 1, 0},
        {LiquidDocument, "its tolerance, " + NumberPattern + " %, only guards", 1,
         criticalColebrook.Tolerance * 100, 2, 0, 0},
        // The gas line.
        {GasDocument, "relative density " + NumberPattern + " \\(0.735 kg/m³ at 15 °C", 1,
         GasRelativeDensity, 3, 0, 0},
        {GasDocument, "Darcy friction factor " + NumberPattern + "\\. ", 1, gasF, 4, 0, 0},
        {GasDocument, "2 ln\\(P₁/P₂\\) = " + NumberPattern + " beside", 1, kinetic, 0, 2, 0},
        {GasDocument, "f L / D ≈ " + NumberPattern + " in this line", 1, fLD, 0, 0, 0},
        {GasDocument, "so the two differ by " + NumberPattern + " %", 1,
         (1 - std::sqrt(fLD / (fLD + kinetic))) * 100, 2, 0, 0},
        {GasDocument, "differ from the reference by up to " + NumberPattern + " %", 1,
         generalComplete, 0, 2, 0},
        {GasDocument, "the differences, up to " + NumberPattern + " %, are those", 1,
         LargestShownDifference(gasRows, {"AGA Iso."}), 0, 2, 0.0005},
        {GasDocument, "put the program's flow " + NumberPattern + " % above the library's", 1,
         ShownDifference(gasRows, "IGT Iso.", "flow"), 0, 2, 0.0005},
        {GasDocument, "pressure loss is " + NumberPattern + " % lower", 1,
         -ShownDifference(gasRows, "IGT Iso.", "pressure"), 0, 2, 0.0005},
        {GasDocument, "its length " + NumberPattern + " % longer", 1,
         ShownDifference(gasRows, "IGT Iso.", "length"), 0, 2, 0.0005},
        {GasDocument, "its diameter " + NumberPattern + " % smaller", 1,
         -ShownDifference(gasRows, "IGT Iso.", "diameter"), 0, 2, 0.0005},
        {GasDocument, "The tolerance of these rows is " + NumberPattern + " %", 1,
         CaseOf(cases, "gas-igt-ideal-flow").Tolerance * 100, 2, 0, 0},
        {GasDocument, "The Z the program used \\(" + NumberPattern + ", in the Z column\\)", 1,
         zUsed, 0, 4, 0},
        {GasDocument, "the first Find Pressure Drop case \\(" + NumberPattern + " kg/s\\)", 1,
         CaseOf(cases, "gas-general-ideal-pressure").MassFlow_kg_s, 3, 0, 0},
    };
    // Each document's reading text is built once and cached by the pointer of its name. Every
    // figure uses one of the three constants, so the pointers repeat.
    std::map<const char*, std::string> texts;
    for (const TTextFigure& figure : figures) {
        if (!texts.count(figure.Document)) {
            texts[figure.Document] = ReadingText(figure.Document);
        }
        SCOPED_TRACE(figure.Pattern);
        std::smatch m;
        // ASSERT stops the test at the first pattern its document does not contain.
        ASSERT_TRUE(std::regex_search(texts[figure.Document], m, std::regex(figure.Pattern)))
            << figure.Document;
        // A positive Digits selects the significant-digits check; otherwise the figure must show
        // exactly Decimals decimals.
        if (figure.Digits > 0) {
            ExpectSignificant(m[figure.Group], figure.Expected, figure.Digits, figure.Allowance,
                              figure.Pattern);
        } else {
            ExpectDecimals(m[figure.Group], figure.Expected, figure.Decimals, figure.Allowance,
                           figure.Pattern);
        }
    }

    // Figures with a power of ten: White's Reynolds number set in groups of three digits, the
    // gas line's Reynolds number and the agreement of the CNGA Z.
    const std::string liquid = texts[LiquidDocument];
    std::smatch m;
    // White's Re is set in groups of three digits divided by spaces. The groups are joined and
    // compared with 127324, and the hand figure must be within 0.5 of it.
    ASSERT_TRUE(std::regex_search(
        liquid, m, std::regex("the exact ρ v D / μ is ([0-9]{1,3}(?: [0-9]{3})*) \\(v =")));
    EXPECT_EQ(std::regex_replace(m[1].str(), std::regex(" "), ""), "127324");
    EXPECT_NEAR(whiteLine.Re(), 127324, 0.5);
    const std::string gas = texts[GasDocument];
    // The gas line's Re is shown as a mantissa times a superscript power of ten. Worked: 3.456e6
    // reads "3.46 × 10⁶", with 2 decimals and an exponent of floor(log10 Re).
    ASSERT_TRUE(std::regex_search(
        gas, m,
        std::regex("Reynolds number is " + NumberPattern + " × " + Power + " and the Darcy")));
    ExpectDecimals(m[1], gasRe / std::pow(10.0, Superscript(m[2])), 2, 0, "gas Reynolds number");
    EXPECT_EQ(Superscript(m[2]), static_cast<int>(std::floor(std::log10(gasRe))));
    ASSERT_TRUE(std::regex_search(
        gas, m,
        std::regex("agrees with the converged one to " + NumberPattern + " × " + Power + " %")));
    // The agreement of the two Zs is held only to 25 % of itself, with its power of ten exact.
    const double agreement = std::fabs(zUsed / zConverged - 1) * 100;
    EXPECT_EQ(Superscript(m[2]), static_cast<int>(std::floor(std::log10(agreement))));
    EXPECT_NEAR(Number(m[1]) * std::pow(10.0, Superscript(m[2])), agreement, 0.25 * agreement);
}

TEST(DocumentNumbers, TheSummariesCountTheCasesAndTheirDifferences) {
    const std::vector<TVerificationCase> cases = VerificationCases();
    std::map<std::string, int> count, above;
    for (const TVerificationCase& c : cases) {
        ++count[c.Document];
        double program = 0;
        if (c.Kind == "friction") {
            // A friction case's program figure is the program's Colebrook f at its Re and e/D.
            program = hand::ProgramColebrook(c.MassFlow_kg_s, c.Roughness_m);
        } else if (c.Document == "liquid") {
            program = LiquidProgram(c) / RowScale(c);
        } else {
            program = GasProgram(c) / RowScale(c);
        }
        // A case counts as above when its hand figure differs from the SI reference by more than
        // 0.1 %; RowScale is divided out first.
        above[c.Document] += std::fabs(program / c.Reference - 1) > 0.001 ? 1 : 0;
    }
    for (const auto& [document, file] :
         {std::pair<std::string, const char*>{"liquid", LiquidDocument}, {"gas", GasDocument}}) {
        SCOPED_TRACE(document);
        std::smatch m;
        const std::string text = ReadingText(file);
        ASSERT_TRUE(std::regex_search(
            text, m,
            std::regex("Summary: ([0-9]+) results, ([0-9]+) of them more than 0.1 % from their "
                       "reference, ([0-9]+) outside their tolerance")));
        EXPECT_EQ(std::stoi(m[1]), count[document]);
        EXPECT_EQ(std::stoi(m[2]), above[document]);
        // The summary must state that no case is outside its tolerance.
        EXPECT_EQ(m[3], "0");
    }
}

TEST(DocumentNumbers, TheStandardConditionsAreTheirTemperaturesAndPressures) {
    // 0, 15, 20 and 25 °C are 273.15 K up; 60 °F = (60 - 32) / 1.8 + 273.15 = 288.706 K and
    // 68 °F = 293.15 K; 14.696 psi x 6.894757 kPa/psi = 101.325 kPa.
    const double psi_kPa = 6.894757293168;
    // Each choice is paired with its Tb in K and Pb in kPa.
    const struct {
        const char* Choice;
        double Temperature_K, Pressure_kPa;
    } conditions[] = {
        {"0°C, 100.000 kPa.a", 273.15, 100},
        {"0°C, 101.325 kPa.a", 273.15, 101.325},
        {"15°C, 101.325 kPa.a", 288.15, 101.325},
        {"20°C, 101.325 kPa.a", 293.15, 101.325},
        {"25°C, 101.325 kPa.a", 298.15, 101.325},
        {"60°F, 14.696 psi.a", (60 - 32) / 1.8 + 273.15, 14.696 * psi_kPa},
        {"68°F, 14.696 psi.a", (68 - 32) / 1.8 + 273.15, 14.696 * psi_kPa},
    };
    // The table is the one whose headings read Choice, Tb and Pb, and it must have exactly one row
    // for each choice.
    const std::vector<TRow> rows = TableRows(Document(EquationsDocument), {"Choice", "Tb", "Pb"});
    EXPECT_EQ(rows.size(), std::size(conditions));
    for (const auto& condition : conditions) {
        // The row is matched on the full text of its Choice cell.
        const TRow row = Find(rows, {{"Choice", condition.Choice}});
        SCOPED_TRACE(condition.Choice);
        const std::string tb = Cell(row, "Tb");
        const std::string pb = Cell(row, "Pb");
        // Each cell must be a number, one space, and its unit. A cell with no space makes substr
        // throw, which fails the test.
        ASSERT_EQ(tb.substr(tb.find(' ')), " K");
        ASSERT_EQ(pb.substr(pb.find(' ')), " kPa");
        // Worked: 60 °F gives 28/1.8 + 273.15 = 288.7056 K, which shows as "288.71". 14.696 x
        // 6.894757 = 101.32535 kPa, which shows to 6 digits as "101.325".
        ExpectDecimals(tb.substr(0, tb.find(' ')), condition.Temperature_K, 2, 0, "Tb");
        ExpectSignificant(pb.substr(0, pb.find(' ')), condition.Pressure_kPa, 6, 0, "Pb");
    }
}
