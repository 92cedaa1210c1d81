// Every text field of every database line file against hostile texts: either the one rule of
// foundation/qmkStoredText.h refuses the text (and the writer raises, naming the character), or
// the file's reader gives the text back exactly.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/qmkFileHeader.h"
#include "foundation/qmkStoredText.h"
#include "model/qmkClassFitting.h"
#include "model/qmkClassFittingSet.h"
#include "model/qmkClassFluidDataSet.h"
#include "model/qmkClassPipe.h"
#include "model/qmkClassPipeDiameterSet.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkLocale.h"
#include "support/qmkTestSupport.h"

namespace fs = std::filesystem;
using qmk::platform::AnsiTextReader;
using qmk::platform::AnsiTextWriter;
using qmk::test::TempDir;

namespace {

struct THostileText {
    const char* What;
    std::string Text;
    bool Refused;
};

const std::vector<THostileText>& HostileTexts() {
    using namespace std::string_literals;
    static const std::vector<THostileText> texts = {
        {"the separator inside", "a~|~b", true},
        {"the separator alone", "~|~", true},
        {"the separator at the start", "~|~a", true},
        {"the separator at the end", "a~|~", true},
        {"its first two characters at the end", "a~|", true},
        {"its first two characters alone", "~|", true},
        {"its first two characters at the start", "~|a", false},
        {"its last two characters at the start", "|~a", false},
        {"its last two characters at the end", "a|~", false},
        {"its last two characters alone", "|~", false},
        {"a tilde at the start", "~a", false},
        {"a tilde at the end", "a~", false},
        {"a bar alone", "|", false},
        {"tilde, blank, bar", "a~ |~", false},
        {"CR", "a\rb", true},
        {"LF", "a\nb", true},
        {"CR LF at the end", "a\r\n", true},
        {"a tab, also at both ends", "\ta\tb\t", false},
        {"quotes", "\"a\" 'b'", false},
        {"blanks at both ends", "  a  ", false},
        {"NUL", "a\0b"s, true},
        {"10,000 characters", std::string(10000, 'x'), false},
        {"Windows-1252 characters", "Dichte \xC2\xB0 \xC2\xB5 \xE2\x82\xAC", false},
        {"characters beyond Windows-1252", "\xE6\xB0\xB4 \xF0\x9F\x98\x80 \xCE\xA9", false},
        {"a lone surrogate", "a\xED\xA0\x80z", true},
        {"bytes of no encoding", "a\xFF", true},
        {"U+FFFD itself", "a\xEF\xBF\xBD", false},
    };
    return texts;
}

// Runs Write; true when it raised an error whose message names what the rule refuses.
bool RefusedNamingTheProblem(const std::string& Text, const std::function<void()>& Write) {
    try {
        Write();
    } catch (const std::exception& error) {
        const std::string named = StoredTextProblemText(CheckDatabaseFieldText(Text));
        EXPECT_FALSE(named.empty()) << "refused although the rule accepts it: " << error.what();
        EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
        return true;
    }
    return false;
}

class StoredTextRoundTrip : public ::testing::Test {
protected:
    // Writes the lines as a file and opens it again, as a restart would.
    AnsiTextReader Reopened(const AnsiTextWriter& Writer) {
        Writer.Save(file_);
        return AnsiTextReader::Open(file_);
    }

    TempDir dir_;
    fs::path file_ = dir_.path() / "lines.txt";
    qmk::platform::ScopedDecimalSeparator separator_{'.'};
};

TEST_F(StoredTextRoundTrip, TheRuleRefusesExactlyWhatALineCannotGiveBack) {
    for (const THostileText& hostile : HostileTexts()) {
        SCOPED_TRACE(hostile.What);
        EXPECT_EQ(CheckDatabaseFieldText(hostile.Text).Refused(), hostile.Refused);
    }
}

TEST_F(StoredTextRoundTrip, FittingTexts) {
    using TField = std::string TFitting::*;
    const std::pair<const char*, TField> fields[] = {{"part type", &TFitting::PartTypeStr},
                                                     {"metric size", &TFitting::MetricDiameter},
                                                     {"imperial size", &TFitting::ImperialDiameter},
                                                     {"description", &TFitting::Description}};
    for (const auto& [name, field] : fields) {
        for (const THostileText& hostile : HostileTexts()) {
            SCOPED_TRACE(std::string(name) + ": " + hostile.What);
            TFitting fitting;
            fitting.SetFittingData(50, 3, "Part", "50 mm", "2\"", "Bend", 0.5);
            fitting.*field = hostile.Text;
            TFittingSet set(5);
            set.AddFitting(fitting, 1, EntryFitting);
            AnsiTextWriter writer;
            TFileHeader header;
            header.SetData("6.35", "", "", false);
            header.SaveToText(writer);
            const bool refused = RefusedNamingTheProblem(
                hostile.Text, [&] { set.SaveUserFittings_ToTextWithoutQuantity(writer); });
            EXPECT_EQ(refused, hostile.Refused);
            if (refused) {
                continue;
            }
            AnsiTextReader reader = Reopened(writer);
            header.LoadFromText(reader);
            TFittingSet back(5);
            ASSERT_TRUE(back.LoadUserFittings_FromTextWithoutQuantity(reader));
            ASSERT_EQ(back.FittingCount(), 1);
            EXPECT_EQ(back.GetFitting(1).*field, hostile.Text);
            EXPECT_EQ(back.GetFitting(1).KValue, 0.5);
        }
    }
}

TEST_F(StoredTextRoundTrip, FluidTexts) {
    using TField = std::string TFluid::*;
    const std::pair<const char*, TField> fields[] = {{"name", &TFluid::name},
                                                     {"formula", &TFluid::chemicalFormula}};
    for (const auto& [name, field] : fields) {
        for (const bool gas : {false, true}) {
            for (const THostileText& hostile : HostileTexts()) {
                SCOPED_TRACE(std::string(name) + (gas ? " of a gas: " : " of a liquid: ") +
                             hostile.What);
                TFluidDataRec rec;
                rec.Fluid.FluidIsGas = gas;
                rec.Fluid.*field = hostile.Text;
                rec.Is_UserFluidData = true;
                TFluidDataSet set(5);
                const bool refused =
                    RefusedNamingTheProblem(hostile.Text, [&] { set.AddFluidDataRec(rec); });
                EXPECT_EQ(refused, hostile.Refused);
                // The line writer refuses it as well, whoever calls it.
                EXPECT_EQ(RefusedNamingTheProblem(
                              hostile.Text, [&] { TFluidDataSet::GetStringFromFluid(rec.Fluid); }),
                          hostile.Refused);
                if (refused) {
                    continue;
                }
                const TFluidType type = gas ? FluidTypeGas : FluidTypeLiquid;
                const fs::path file = dir_.path() / (gas ? "user.qmgau" : "user.qmliu");
                set.SaveFluidDataFile(type, true, file.string());
                TFluidDataSet back(5);
                TFileHeader header;
                ASSERT_TRUE(back.LoadFluidDataFile(file.string(), header));
                ASSERT_EQ(back.FluidCount(), 1);
                EXPECT_EQ(back.GetFluidDataRec(1).Fluid.*field, hostile.Text);
                EXPECT_EQ(back.GetFluidDataRec(1).Fluid.FluidIsGas, gas);
            }
        }
    }
}

TEST_F(StoredTextRoundTrip, PipeMaterialAndSizeTexts) {
    using TField = std::string TPipe::*;
    const std::pair<const char*, TField> fields[] = {
        {"material", &TPipe::Material},
        {"schedule", &TPipe::ScheduleClass},
        {"metric size", &TPipe::NominalDiameterMetricString},
        {"imperial size", &TPipe::NominalDiameterImperialString}};
    for (const auto& [name, field] : fields) {
        for (const THostileText& hostile : HostileTexts()) {
            SCOPED_TRACE(std::string(name) + ": " + hostile.What);
            TPipe size;
            size.Clear();
            size.Material = "PVC";
            size.ScheduleClass = "Sch 40";
            size.NominalDiameterMetric = 50;
            size.NominalDiameterMetricString = "50 mm";
            size.NominalDiameterImperialString = "2\"";
            size.OuterDiameter_m = 0.0603;
            size.WallThickness_m = 0.0039;
            size.*field = hostile.Text;
            TPipeDiameterSet set(5);
            set.AddPipeDiameterData(size);
            AnsiTextWriter writer;
            TFileHeader header;
            header.SetData(PipeFileVersion, "sizes.qmpiu", "", false);
            header.SaveToText(writer);
            const bool refused =
                RefusedNamingTheProblem(hostile.Text, [&] { size.SaveDiameterDataToText(writer); });
            EXPECT_EQ(refused, hostile.Refused);
            if (refused) {
                // The set's writer, which the windows use, refuses too and writes nothing.
                AnsiTextWriter none;
                EXPECT_THROW(set.SaveUserPipes_DiameterData_ToText(none), EPipeDiameterSetClass);
                EXPECT_TRUE(none.Lines().empty());
                continue;
            }
            AnsiTextReader reader = Reopened(writer);
            header.LoadFromText(reader);
            TPipeDiameterSet back(5);
            ASSERT_TRUE(back.LoadUserPipes_DiameterData_FromText(reader, file_.string(),
                                                                 header.VersionReference));
            ASSERT_EQ(back.PipeCount(), 1);
            EXPECT_EQ(back.GetPipeDiameterData(1).*field, hostile.Text);
            EXPECT_NEAR(back.GetPipeDiameterData(1).OuterDiameter_m, 0.0603, 1e-9);
        }
    }
}

} // namespace
