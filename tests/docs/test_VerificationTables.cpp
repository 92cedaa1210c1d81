// The verification documents as a reader sees them: every value stands under its own heading,
// in the unit the heading names. The tables are read back from the built PDFs by the position of
// each word (poppler's pdftotext -bbox): a word belongs to the column whose heading starts at or
// left of it. The expected values are worked out by hand from the lines' definitions and the
// unit definitions (1 in = 25.4 mm, 1 ft = 0.3048 m).
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "qmkDocumentText.h"

namespace {

using namespace qmk::test::docs;

// A value against a hand-worked figure, within a relative tolerance.
#define EXPECT_SHOWN(Row, Heading, Expected, Relative)                                             \
    EXPECT_NEAR(Leading(Row, Heading), Expected, std::fabs(Expected) * (Relative) + 1e-12)         \
        << Heading << " of " << testing::PrintToString(Row)

// Every row's difference is (program - reference) / reference of the values beside it, in
// per cent: the program's and the reference's values stand in their own columns.
void ExpectDifferencesOfTheirColumns(const std::vector<TRow>& Rows, const std::string& Program,
                                     const std::string& Reference) {
    ASSERT_FALSE(Rows.empty());
    for (const TRow& row : Rows) {
        const double program = Leading(row, Program);
        const double reference = Leading(row, Reference);
        const double shown = Leading(row, "Difference %");
        // The two values have 5 significant digits, each off by up to 5e-5 of itself; the
        // difference has 3 decimals, 1 from 10 % up.
        const double rounding =
            (std::fabs(shown) >= 10 ? 0.05 : 0.0005) + 0.0101 * std::fabs(program / reference);
        EXPECT_NEAR(shown, (program - reference) / std::fabs(reference) * 100, rounding)
            << testing::PrintToString(row);
    }
}

} // namespace

TEST(VerificationTables, TheLiquidLinesStandInTheUnitsOfTheirHeadings) {
    const std::vector<TRow> rows =
        TableRows(Document("QuenmarkNonCompressibleResultsVerification.pdf"), LineHeadings);
    // White's oil: 1e-5 m²/s x 900 kg/m³ = 0.009 Pa s = 9 cP; 200 mm, 500 m, e = 0.26 mm.
    const TRow white = Find(rows, {{"Case", "white-oil-head"}});
    EXPECT_SHOWN(white, "ρ (kg/m³)", 900.0, 1e-4);
    EXPECT_SHOWN(white, "μ (cP)", 9.0, 1e-4);
    EXPECT_SHOWN(white, "D (mm)", 200.0, 1e-4);
    EXPECT_SHOWN(white, "L (m)", 500.0, 1e-4);
    EXPECT_SHOWN(white, "e (mm)", 0.26, 1e-4);
    EXPECT_SHOWN(white, "P₁ (bar g)", 10.0, 1e-4);
    // Çengel's water: 2 in = 50.8 mm, 200 ft = 60.96 m, e = 0.000007 ft = 0.0021336 mm.
    const TRow water = Find(rows, {{"Case", "cengel-water-loss"}});
    EXPECT_SHOWN(water, "D (mm)", 50.8, 1e-4);
    EXPECT_SHOWN(water, "L (m)", 60.96, 1e-4);
    EXPECT_SHOWN(water, "e (mm)", 0.0021336, 1e-3);
    // Çengel's oil: 0.8 Pa s = 800 cP, 5 cm, 40 m; 745 kPa a = 643.675 kPa g = 6.43675 bar g.
    const TRow oil = Find(rows, {{"Case", "cengel-oil-flow"}});
    EXPECT_SHOWN(oil, "μ (cP)", 800.0, 1e-4);
    EXPECT_SHOWN(oil, "D (mm)", 50.0, 1e-4);
    EXPECT_SHOWN(oil, "L (m)", 40.0, 1e-4);
    EXPECT_SHOWN(oil, "P₁ (bar g)", 6.43675, 1e-3);
    // A line with fittings and a rise: 77.9 mm, 150 m, e = 45.7 µm, K 5.2, 12 m up.
    const TRow rise = Find(rows, {{"Case", "liq-fittings-rise"}});
    EXPECT_SHOWN(rise, "D (mm)", 77.9, 1e-4);
    EXPECT_SHOWN(rise, "e (mm)", 0.0457, 1e-4);
    EXPECT_SHOWN(rise, "K", 5.2, 1e-4);
    EXPECT_SHOWN(rise, "Δz (m)", 12.0, 1e-4);
    // The unknown of a line is marked, not given.
    EXPECT_EQ(Find(rows, {{"Case", "liq-fittings-rise-diameter"}})["D (mm)"], "?");
    EXPECT_EQ(Find(rows, {{"Case", "liq-fittings-rise-length"}})["L (m)"], "?");
}

TEST(VerificationTables, TheLiquidResultsStandUnderTheirHeadingsInTheirRowsUnits) {
    const std::vector<TLine> lines = Document("QuenmarkNonCompressibleResultsVerification.pdf");
    const std::vector<TRow> rows = TableRows(lines, LiquidResultHeadings);
    ExpectDifferencesOfTheirColumns(rows, "Program", "Reference");

    // White: v = 0.2 / (pi x 0.1²) = 6.3662 m/s, Re = 900 x 6.3662 x 0.2 / 0.009 = 127 324;
    // the book's figure 127 000. 0.2 m³/s x 900 kg/m³ = 180 kg/s.
    const TRow reynolds = Find(rows, {{"Case", "white-oil-reynolds"}});
    EXPECT_EQ(reynolds.at("Find"), "Pressure Drop");
    EXPECT_EQ(reynolds.at("Given"), "ṁ 180.0 kg/s");
    EXPECT_EQ(reynolds.at("Result"), "Re");
    EXPECT_EQ(reynolds.at("Regime"), "Turbulent");
    EXPECT_SHOWN(reynolds, "Program", 127324.0, 1e-5);
    EXPECT_SHOWN(reynolds, "Reference", 127000.0, 1e-5);
    // Head f L / D v² / 2g = 0.0227 x 2500 x 6.3662² / 19.6133 = 117.27 m; the book's 117.
    const TRow head = Find(rows, {{"Case", "white-oil-head"}});
    EXPECT_EQ(head.at("Result"), "friction head (m)");
    EXPECT_SHOWN(head, "Program", 117.27, 1e-3);
    EXPECT_SHOWN(head, "Reference", 117.0, 1e-5);
    // Çengel's laminar oil: Q = 648 000 x pi x 0.05⁴ / (128 x 0.8 x 40) = 0.0031063 m³/s, at
    // 888 kg/m³ 2.7584 kg/s; the book's 0.00311 m³/s is 2.7617 kg/s; 745 - 97 = 648 kPa.
    const TRow oil = Find(rows, {{"Case", "cengel-oil-flow"}});
    EXPECT_EQ(oil.at("Find"), "Flow");
    EXPECT_EQ(oil.at("Given"), "Δp 6.480 bar");
    EXPECT_EQ(oil.at("Result"), "ṁ (kg/s)");
    EXPECT_EQ(oil.at("Regime"), "Laminar");
    EXPECT_SHOWN(oil, "Program", 2.7584, 1e-4);
    EXPECT_SHOWN(oil, "Reference", 2.7617, 1e-4);
    // Laminar line: dp = 128 x 0.1 Pa s x 100 m x (3 / 880) m³/s / (pi x 0.0525⁴) = 182 836 Pa.
    const TRow laminar = Find(rows, {{"Case", "liq-laminar"}});
    EXPECT_EQ(laminar.at("Given"), "ṁ 3.000 kg/s");
    EXPECT_EQ(laminar.at("Result"), "Δp (bar)");
    EXPECT_SHOWN(laminar, "Program", 1.82836, 1e-4);
    EXPECT_SHOWN(laminar, "Reference", 1.82836, 1e-4);
    // The diameter and the length found for the rise line's own loss are its 77.9 mm and 150 m.
    const TRow diameter = Find(rows, {{"Case", "liq-fittings-rise-diameter"}});
    EXPECT_EQ(diameter.at("Find"), "Diameter");
    EXPECT_EQ(diameter.at("Result"), "D (mm)");
    EXPECT_SHOWN(diameter, "Program", 77.9, 2e-3);
    EXPECT_SHOWN(diameter, "Reference", 77.9, 1e-4);
    const TRow length = Find(rows, {{"Case", "liq-fittings-rise-length"}});
    EXPECT_EQ(length.at("Result"), "L (m)");
    EXPECT_SHOWN(length, "Program", 150.0, 2e-3);
    EXPECT_SHOWN(length, "Reference", 150.0, 1e-4);

    // The text names the program's figure of the laminar oil as it stands in its row.
    std::string text;
    for (const TLine& line : lines) {
        text += line.Text() + " ";
    }
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(text, m, std::regex(R"(which the program finds \(([0-9.]+) kg/s)")));
    EXPECT_EQ(Number(m[1]), Leading(oil, "Program"));

    // Smooth-pipe Colebrook, solved by iteration: f = 0.030883 at Re 10 000 and 0.017990 at
    // Re 100 000; the program's form of the equation stays within 0.1 % of it.
    const std::vector<TRow> friction = TableRows(lines, FrictionHeadings);
    ExpectDifferencesOfTheirColumns(friction, "Program f", "Colebrook f (fluids)");
    const TRow low = Find(friction, {{"Re", "10000"}, {"e/D", "0"}});
    EXPECT_SHOWN(low, "Program f", 0.030883, 1e-3);
    EXPECT_SHOWN(low, "Colebrook f (fluids)", 0.030883, 1e-4);
    const TRow high = Find(friction, {{"Re", "100000"}, {"e/D", "0"}});
    EXPECT_SHOWN(high, "Program f", 0.017990, 1e-3);
    EXPECT_SHOWN(high, "Colebrook f (fluids)", 0.017990, 1e-4);
}

TEST(VerificationTables, TheGasResultsStandUnderTheirHeadingsInTheUnitsTheFindColumnNames) {
    const std::vector<TLine> lines = Document("QuenmarkCompressibleResultsVerification.pdf");
    const std::vector<TRow> rows = TableRows(lines, GasHeadings);
    ExpectDifferencesOfTheirColumns(rows, "Program", "Reference");
    // The line: natural gas of 0.735 kg/m³ (R T = 101 325 / 0.735 = 137 857 J/kg at 15 °C),
    // 50 km of 303.15 mm, e = 0.0457 mm, 70 to 50 bar g (71.01325 and 51.01325 bar a).
    // Isothermal flow with Colebrook: Re 8.02e6, f = 0.013141, f L / D = 2167.3;
    // G² = (p1² - p2²) / (R T (f L / D + 2 ln(p1 / p2))) gives 285.8 kg/m²s, 20.63 kg/s
    // through 0.072178 m². With 20.6 kg/s the loss is 19.93 bar, the length
    // 50 000 x (20.63 / 20.6)² = 50 150 m and the diameter 303.15 x (20.6 / 20.63)^0.4 = 303.0 mm.
    const std::string general = "General Iso.";
    const TRow flow = Find(rows, {{"Equation", general}, {"Z", "ideal"}, {"Find", "Flow (kg/s)"}});
    EXPECT_EQ(flow.at("Given"), "Δp 20.00 bar");
    EXPECT_SHOWN(flow, "Program", 20.63, 2e-3);
    EXPECT_SHOWN(flow, "Reference", 20.63, 2e-3);
    const TRow loss =
        Find(rows, {{"Equation", general}, {"Z", "ideal"}, {"Find", "Pressure Drop (bar)"}});
    EXPECT_EQ(loss.at("Given"), "ṁ 20.60 kg/s");
    EXPECT_SHOWN(loss, "Program", 19.93, 2e-3);
    EXPECT_SHOWN(loss, "Reference", 19.93, 2e-3);
    const TRow diameter =
        Find(rows, {{"Equation", general}, {"Z", "ideal"}, {"Find", "Diameter (mm)"}});
    EXPECT_EQ(diameter.at("Given"), "ṁ 20.60 kg/s, Δp 20.00 bar");
    EXPECT_SHOWN(diameter, "Program", 303.0, 2e-3);
    EXPECT_SHOWN(diameter, "Reference", 303.0, 2e-3);
    const TRow length = Find(rows, {{"Equation", general}, {"Z", "ideal"}, {"Find", "Length (m)"}});
    EXPECT_SHOWN(length, "Program", 50150.0, 2e-3);
    EXPECT_SHOWN(length, "Reference", 50150.0, 2e-3);

    // CNGA at the line's average pressure 2/3 (a + b - a b / (a + b)) = 61.5597 bar a
    // = 878.15 psig, 15 °C = 518.67 °R, relative density 0.735 / 1.225 = 0.6:
    // Z = 1 / (1 + 878.15 x 344400 x 10^(1.785 x 0.6) / 518.67^3.825) = 0.8719.
    const TRow cnga =
        Find(rows, {{"Equation", general}, {"Find", "Flow (kg/s)"}, {"Z", "CNGA 0.8719"}});
    EXPECT_FALSE(cnga.empty());
    Find(rows, {{"Equation", "Weymouth Iso."}, {"Z", "custom 0.9"}, {"Find", "Flow (kg/s)"}});
    // The text names the Z that stands in the Z column.
    std::string text;
    for (const TLine& line : lines) {
        text += line.Text() + " ";
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        text, m, std::regex(R"(The Z the program used \(([0-9.]+), in the Z column\))")));
    EXPECT_EQ("CNGA " + m[1].str(), cnga.at("Z"));
}
