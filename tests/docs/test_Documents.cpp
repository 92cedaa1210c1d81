// The Documentation folder the build writes beside the program: each of the five documents under
// the name the program opens, with a page count in its range and its headings in its text, the
// arithmetic the documents state, and the friction of the gas verification's line as the engine
// gives it.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "model/qmkCalculations.h"
#include "model/qmkClassFluid.h"
#include "model/qmkClassPipe.h"
#include "qmkDocumentText.h"
#include "tools/verification/qmkVerificationCases.h"

namespace {

using qmk::test::docs::DocumentPath;
using qmk::test::docs::DocumentText;
using qmk::test::docs::Output;

// The whitespace-separated words of a text.
std::vector<std::string> Words(const std::string& Text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = Text.find_first_not_of(" \t", at)) != std::string::npos) {
        const std::size_t end = Text.find_first_of(" \t", at);
        words.push_back(Text.substr(at, end - at));
        at = end;
    }
    return words;
}

int Integer(const std::string& Word) {
    int value = -1;
    std::from_chars(Word.data(), Word.data() + Word.size(), value);
    return value;
}

int PageCount(const std::filesystem::path& Pdf) {
    const std::string info = Output("pdfinfo '" + Pdf.string() + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    if (at == std::string::npos) {
        return -1;
    }
    const std::vector<std::string> words = Words(info.substr(at + 6, info.find('\n', at) - at - 6));
    return words.empty() ? -1 : Integer(words.front());
}

struct DocumentCase {
    const char* file;
    int minPages, maxPages;
    std::vector<std::string> texts;
};

const DocumentCase Documents[] = {
    {"QuenmarkForWindowsUserGuide.pdf",
     8,
     40,
     {"Quenmark User Guide", "The main window", "A calculation panel", "Calculating", "Results",
      "Describing a line", "Pipe materials and sizes", "Fittings", "Fluids", "Gas data calculator",
      "Gas calculation options", "Units and decimals", "Files and automatic saves",
      "Reports and screenshots", "Settings", "Menus and keys",
      // As the flow equations document and the solver have it.
      "each calculation converts its own standard flows with its own choice, while the flow "
      "equations of all four take their base conditions from the choice of Find Pressure Drop"}},
    {"QuenmarkBrochure.pdf",
     2,
     2,
     {"Quenmark: pipe flow, worked out", "Liquids", "Gases", "Databases and tools",
      "Checked, and shown to be"}},
    {"QuenmarkNonCompressibleResultsVerification.pdf",
     4,
     20,
     {"Liquids – Non-Compressible Results Verification", "Friction factor",
      "Published worked examples", "Liquid lines against the independent implementation",
      "0 outside their tolerance", "white-oil-head", "liq-critical", "Laminar"}},
    {"QuenmarkCompressibleResultsVerification.pdf",
     3,
     20,
     {"Gases – Compressible Results Verification", "The line", "Results", "Differences",
      "Pressure along the line", "0 outside their tolerance", "Panhandle B", "IGT Iso.", "CNGA"}},
    {"QuenmarkCompressibleEquations.pdf",
     3,
     20,
     {"Quenmark Flow Equations", "Darcy friction factor",
      "Colebrook equation, as the program solves it", "Compressibility models",
      "Transmission factors", "The seven isothermal flow equations", "Standard volume conditions",
      "Fittings in a gas line", "Elevation", "Velocities and the sonic check",
      "Each calculation has its own choice of standard conditions",
      "The flow equations of all four calculations take their base conditions Tb and Pb from the "
      "choice of the Find Pressure Drop calculation"}},
};

} // namespace

TEST(Documents, EachDocumentHasItsPagesAndHeadings) {
    for (const DocumentCase& d : Documents) {
        SCOPED_TRACE(d.file);
        const std::filesystem::path pdf = DocumentPath(d.file);
        ASSERT_TRUE(std::filesystem::is_regular_file(pdf)) << pdf << " was not built";
        const int pages = PageCount(pdf);
        EXPECT_GE(pages, d.minPages);
        EXPECT_LE(pages, d.maxPages);
        const std::string text = DocumentText(pdf);
        for (const std::string& expected : d.texts) {
            EXPECT_NE(text.find(expected), std::string::npos) << "missing: " << expected;
        }
        // No verification result outside its tolerance, no part left unmade.
        EXPECT_EQ(text.find("FAILS"), std::string::npos);
        EXPECT_EQ(text.find("{{"), std::string::npos);
    }
}

TEST(Documents, TheUserGuideShowsTheMainWindow) {
    // The pictures are images in the PDF: pdfimages lists them.
    const std::filesystem::path pdf = DocumentPath("QuenmarkForWindowsUserGuide.pdf");
    const std::string images = Output("pdfimages -list '" + pdf.string() + "' 2>/dev/null");
    // Rows: page, num, type, width, height, ...; a window picture is at least 800 pixels wide.
    int large = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = images.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::vector<std::string> row = Words(images.substr(start, end - start));
        if (row.size() > 4 && row[2] == "image" && Integer(row[3]) >= 800) {
            ++large;
        }
    }
    EXPECT_GE(large, 2) << images;
}

TEST(Documents, TheArithmeticTheDocumentsStateHolds) {
    // Products, quotients, squared quotients and 2 log10 of plain numbers, each result to the
    // last digit it is given with.
    const std::string number = R"((\d+(?:\.\d+)?))";
    struct Form {
        std::regex pattern;
        int result; // the group of the stated result
        std::function<double(double, double)> compute;
    };
    const Form forms[] = {
        {std::regex(number + " × " + number + " = " + number), 3,
         [](double a, double b) { return a * b; }},
        {std::regex(number + " = " + number + " × " + number), 1,
         [](double a, double b) { return a * b; }},
        {std::regex(number + "/" + number + " = " + number), 3,
         [](double a, double b) { return a / b; }},
        {std::regex(R"(\()" + number + "/" + number + R"(\)² = )" + number), 3,
         [](double a, double b) { return a / b * (a / b); }},
        {std::regex("2 log₁₀ " + number + " = " + number), 2,
         [](double a, double) { return 2 * std::log10(a); }},
    };
    int checked = 0;
    for (const DocumentCase& d : Documents) {
        SCOPED_TRACE(d.file);
        const std::string text = DocumentText(DocumentPath(d.file));
        for (const Form& form : forms) {
            for (std::sregex_iterator it(text.begin(), text.end(), form.pattern), end; it != end;
                 ++it) {
                const std::smatch& m = *it;
                std::vector<std::string> operands;
                for (std::size_t group = 1; group < m.size(); ++group) {
                    if (static_cast<int>(group) != form.result) {
                        operands.push_back(m[group]);
                    }
                }
                const std::string stated = m[form.result];
                const std::size_t point = stated.find('.');
                const int decimals =
                    point == std::string::npos ? 0 : static_cast<int>(stated.size() - point - 1);
                const double value = form.compute(std::stod(operands[0]),
                                                  operands.size() > 1 ? std::stod(operands[1]) : 0);
                EXPECT_LE(std::fabs(value - std::stod(stated)),
                          0.5000001 * std::pow(10.0, -decimals))
                    << m.str() << ": " << value;
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 6);
}

TEST(Documents, TheGasVerificationGivesTheFrictionOfItsLine) {
    // f L / D of the line at the general equation's flow for a loss of 20 bar: the Darcy friction
    // factor of the engine at the Reynolds number 4 m / (pi D mu) of the program's flow.
    const auto cases =
        LoadVerificationCases(std::string(QMK_VERIFICATION_DIR) + "/fluids_cases.csv");
    const TVerificationCase* line = nullptr;
    for (const TVerificationCase& c : cases) {
        line = c.Id == "gas-general-ideal-flow" ? &c : line;
    }
    ASSERT_NE(line, nullptr);
    const TVerificationResult flow = RunVerificationCase(*line);
    ASSERT_TRUE(flow.Solved) << flow.Message;
    const double Re =
        4 * flow.Value / (std::numbers::pi * line->Diameter_m * line->Viscosity_cP / 1000);
    const double fLD = CalcFrictionFactorDarcy(Re, line->Diameter_m, line->Roughness_m) *
                       line->Length_m / line->Diameter_m;

    const std::string text =
        DocumentText(DocumentPath("QuenmarkCompressibleResultsVerification.pdf"));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(f L / D ≈ (\d+))"))) << text;
    EXPECT_NEAR(std::stod(m[1]), fLD, 1.0);
}

TEST(Documents, TheEquationsSayWhichEndPressuresAreFoundInClosedForm) {
    // The document says the General, Weymouth, Panhandle A and B, IGT and AGA equations find the
    // end pressure of a flow in closed form, and the complete isothermal equation by bisection:
    // 2 km of 150 mm pipe with air at 20 bar g, 1 kg/s, each equation in turn.
    const std::string text = qmk::test::docs::ReadingText("QuenmarkCompressibleEquations.pdf");
    EXPECT_NE(text.find("Panhandle A and B and IGT equations give it in closed form"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("The complete isothermal equation, a flow at or beyond what the line "
                        "carries and an AGA factor that does not settle are solved by bisection"),
              std::string::npos)
        << text;
    TFluid air;
    air.name = "Air";
    air.density_kgs_m3 = 1.2;
    air.centipoise = 0.018;
    air.degrees_K = 293.15;
    air.FluidIsGas = true;
    const double flow_m3s = 1.0 / air.density_kgs_m3;
    for (int e = GeneralIsothermalFlowEquation; e <= IGTIsothermalFlowEquation; ++e) {
        const auto equation = static_cast<TMethodOfCalculationCompressible>(e);
        TPipe pipe;
        pipe.Length_m = 2000;
        pipe.InnerDiameter_m = 0.15;
        pipe.InnerRoughness_m = 0.045e-3;
        pipe.FlowUncompressed_m3s = flow_m3s;
        pipe.FlowGuessUncompressed_m3s = flow_m3s;
        pipe.CalcPipeInfo(air, unt_m, CompressibleNodeAdjust, equation, 273.15, 101325, 0.95,
                          IdealGasLawModel, 1, 0, 0, 20, 0, 1.01325);
        EXPECT_EQ(pipe.GasSolveInClosedForm, equation != CompleteIsothermalFlowEquation)
            << "equation " << e;
        EXPECT_GT(pipe.TotalPressureLossWithElevationChange_Bar, 0) << "equation " << e;
    }
}
