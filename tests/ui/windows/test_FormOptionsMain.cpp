// The gas options window opened from the main window: from a panel's Options button and from a
// results toolbar, with what the panel shows afterwards (the re-solve, the flashes, the message
// about the flows) seen as drawn.
#include "support/qmkUiTestFixture.h"
#include "ui/main/qmkCalculateTestGas.h"
#include "ui/windows/qmkFormOptions.h"
#include "ui/windows/qmkMainWindowTestFixture.h"
#include "ui/windows/qmkWindowTestChecks.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/widgets/qmkTimer.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using qmk::test::MainWindowWithStoresFixture;

using qmk::test::HighlightedPixels;

// Creates one options window, parented to the main form, and points FormOptions at it. A panel's
// Options button then opens this same object, so each test can read its flags, such as gSaved,
// after OK.
class OptionsFromMainWindow : public MainWindowWithStoresFixture {
protected:
    void SetUp() override {
        MainWindowWithStoresFixture::SetUp();
        options = std::make_unique<TFormOptions>(form.get());
        FormOptions = options.get();
    }
    void TearDown() override {
        // The window is freed before the base fixture tears the form down. Qt removes a deleted
        // child from its parent, but a parent destroyed first would delete the child itself and
        // leave the unique_ptr dangling.
        options.reset();
        MainWindowWithStoresFixture::TearDown();
    }

    // Enters the edit, types the text as the user would and leaves it.
    void Type(TEnumCalculations kind, TEnumAttributes attribute, const QString& text) {
        // Goes through the edit as a user would, so the panel's own handlers convert and store the
        // value, instead of writing it into the calculation.
        qmk::test::TypeIntoEdit(form->InputEdit(kind, attribute), text);
    }
    // A gas line of the default pipe, 100 m, at 10 bar g.
    void GasInputs(TEnumCalculations kind, const char* flowOrLoss) {
        // The ideal gas model is set before the inputs are populated, so the panel starts at Z = 1
        // and any Z or density change after OK comes from the options alone.
        form->GoToCalculation(kind, true);
        qmk::test::MakeDefaultGas(*form, Calc(kind), kind);
        Calc(kind).ZCompressibilityModel = IdealGasLawModel;
        Calc(kind).DisplayGasOptionsWarning = false;
        form->PopulateFormCalculationInputs(kind, true);
        Type(kind, AttributeInternalRoughness, "0.05");
        // On a length calculation, length is the answer, so only the other kinds get 100 m typed
        // in.
        if (kind != CalculationFindLength) {
            Type(kind, AttributeLength, "100");
        }
        Type(kind, AttributeElevationChange, "0");
        Type(kind, AttributePressure, "10");
        // Find-pressure takes a flow as its last input and every other kind takes a pressure loss.
        // For example, "500" is a flow for CalculationFindPressure, and "1.45" is a loss in bar
        // for CalculationFindFlow.
        Type(kind, kind == CalculationFindPressure ? AttributeFlow : AttributePressureLoss,
             QString::fromLatin1(flowOrLoss));
    }
    void Calculate(TEnumCalculations kind) {
        QTest::mouseClick(form->CalculationPanel(kind).CalculateButton, Qt::LeftButton);
    }
    // The options window, opened by Open; Act works in it and presses OK.
    void WithOptions(std::function<void()> open, std::function<void()> act) {
        // The expectation is registered before open() runs, because the window is modal. open()
        // returns only after act has pressed OK or Cancel inside it. act is copied into the
        // handler.
        ExpectModalWindow("Options", [act](QWidget*) { act(); });
        open();
    }
    // Finds a control by object name among the options window's children. It returns null if the
    // name is absent, and the callers do not check for that.
    template <class T> T* InOptions(const char* name) const {
        return options->findChild<T*>(QString::fromLatin1(name));
    }
    void OptionsOk() const { InOptions<QPushButton>("ButtonOk")->click(); }
    QString Text(TEnumCalculations kind, const char* pattern) const {
        const auto* label = Control<QLabel>(kind, pattern);
        return label != nullptr ? label->text() : QString();
    }

    std::unique_ptr<TFormOptions> options;
};

// An option changed from the results toolbar, and whether the equation field flashes for it
// (the inputs are shown again after the solve, which ends the Z field's highlight: the Z
// flash is seen in edit mode).
struct ResultsOptionCase {
    const char* Name;
    std::function<void(TFormOptions&)> Change;
    bool EquationFlashes;
};

QComboBox* OptionsCombo(TFormOptions& window, const char* name) {
    return window.findChild<QComboBox*>(QString::fromLatin1(name));
}

// Each case is applied from the results toolbar. The two equation changes (Weymouth, and AGA with
// an efficiency of 0.8) expect the equation field to flash. The Z model and standard-conditions
// changes expect it not to.
const ResultsOptionCase ResultsOptionCases[] = {
    {"Equation",
     [](TFormOptions& w) {
         OptionsCombo(w, "ComboBoxDesktopMethodOfCalculation")
             ->setCurrentIndex(WeymouthIsothermalFlowEquation);
     },
     true},
    {"Drag",
     [](TFormOptions& w) {
         OptionsCombo(w, "ComboBoxDesktopMethodOfCalculation")
             ->setCurrentIndex(AGAIsothermalFlowEquation);
         w.findChild<QLineEdit*>("EditDesktopMethodOfCalculationPipelineEfficiency")
             ->setText("0.8");
     },
     true},
    {"ZModel",
     [](TFormOptions& w) {
         OptionsCombo(w, "ComboBoxDesktopMethodOfCalculationZCompressibilityModel")
             ->setCurrentIndex(CustomZModel);
         w.findChild<QLineEdit*>("EditDesktopMethodOfCalculationZCompressibilityFactor")
             ->setText("0.8");
     },
     false},
    {"StandardConditions",
     [](TFormOptions& w) {
         OptionsCombo(w, "ComboBoxDesktopGasFlowTemperaturePressureModel")
             ->setCurrentIndex(std_0degC_100000Pa);
     },
     false},
};

TEST_F(OptionsFromMainWindow, OptionsChangedFromTheResultsAreSolvedAndFlashed) {
    const TEnumCalculations kind = CalculationFindPressure;
    // The highlight is drawn around its field: the row it lies in shows it.
    QWidget* equation = Control<QWidget>(kind, "RectangleDesktop%1EquationHighlight");
    ASSERT_NE(equation, nullptr);
    // The highlight rectangle is drawn around its field, so its pixels are counted on the row that
    // holds it.
    equation = equation->parentWidget();
    for (const ResultsOptionCase& test : ResultsOptionCases) {
        SCOPED_TRACE(test.Name);
        // A standard flow of a gas under the general equation, ideal gas, 15 °C.
        GasInputs(kind, "500");
        Calculate(kind);
        ASSERT_TRUE(Calc(kind).IsResultsMode);
        const QString drop = Text(kind, "Label%1ResultsTotalPressureDropValue");
        // Ends any flash left over from the first solve, so the count starts at zero and only the
        // re-solve can light the field.
        form->TimerSelectionFlashTimer();
        ASSERT_EQ(HighlightedPixels(equation), 0);
        // Cleared here so the check below shows that OK from the results marks the calculation
        // changed again.
        Calc(kind).UpdatedSinceLoad = false;

        WithOptions([&] { form->CalculationPanel(kind).ResultsOptionsButton->click(); },
                    [&] {
                        test.Change(*options);
                        OptionsOk();
                    });
        ASSERT_TRUE(options->gSaved);
        EXPECT_TRUE(Calc(kind).IsResultsMode);
        EXPECT_FALSE(form->IsResultsHidden(kind));
        EXPECT_TRUE(Calc(kind).UpdatedSinceLoad);
        // Solved again with the new option: the answer shown is another one.
        EXPECT_NE(Text(kind, "Label%1ResultsTotalPressureDropValue"), drop);
        EXPECT_EQ(HighlightedPixels(equation) > 0, test.EquationFlashes);
        // Until the selection flash ends.
        form->TimerSelectionFlashTimer();
        EXPECT_EQ(HighlightedPixels(equation), 0);
        // Puts the panel back into edit mode so the next case's GasInputs starts from its inputs,
        // not from results.
        form->ShowHideResults(kind, false, false);
    }
}

TEST_F(OptionsFromMainWindow, AReSolveThatFailsReturnsThePanelToEditMode) {
    // 10 m at 1 bar g losing 1.45 bar: below the speed of sound with Weymouth at full
    // efficiency, past it with the general equation.
    const TEnumCalculations kind = CalculationFindFlow;
    GasInputs(kind, "1.45");
    Type(kind, AttributeLength, "10");
    Type(kind, AttributePressure, "1");
    // Weymouth is set straight on the calculation after the inputs are typed, so the first solve
    // succeeds below the speed of sound.
    Calc(kind).GasMethodOfCalculation = WeymouthIsothermalFlowEquation;
    Calc(kind).PipelineEfficiency = 1.0;
    Calculate(kind);
    ASSERT_TRUE(Calc(kind).IsResultsMode);
    // Queued before OK: the re-solve under the general equation is expected to raise a message
    // beginning with this text, and it is answered OK.
    Dialogs().Answer(mrOk, "The Exit Velocity of");
    // Calls the results-options handler directly instead of clicking the toolbar button. The
    // outcome expected is the same modal window.
    WithOptions([&] { form->ProcessResultsOptions(kind); },
                [&] {
                    InOptions<QComboBox>("ComboBoxDesktopMethodOfCalculation")
                        ->setCurrentIndex(GeneralIsothermalFlowEquation);
                    OptionsOk();
                });
    // The calculation keeps its new options; no result of the old ones stays on screen.
    EXPECT_EQ(Calc(kind).GasMethodOfCalculation, GeneralIsothermalFlowEquation);
    // A failed re-solve leaves the panel in edit mode with results hidden, but the general
    // equation picked in the window is kept.
    EXPECT_FALSE(Calc(kind).IsResultsMode);
    EXPECT_TRUE(form->IsResultsHidden(kind));
}

TEST_F(OptionsFromMainWindow, ANewZForAVolumeFlowTellsTheFlowsBeforeAndAfter) {
    const TEnumCalculations kind = CalculationFindPressure;
    GasInputs(kind, "500");
    // A volume flow of actual compressed gas depends on Z, so changing Z triggers the
    // before-and-after message. A standard flow would not.
    Calc(kind).FlowRateType = VolumeFlow;
    Calc(kind).SetFlowUnitForRateRateTypeAndUnitsSystem();
    form->PopulateFormCalculationInputs(kind, true);
    Type(kind, AttributeFlow, "0.05");
    QWidget* flowHighlight = Control<QWidget>(kind, "Rectangle%1FlowValueHighlight");
    ASSERT_NE(flowHighlight, nullptr);
    // Answers the one message whose text starts with the old Z of 1 and the flow of 0.05.
    Dialogs().Answer(mrOk, "Previously Gas Compressibility Factor Z = 1\r\r0.05");
    WithOptions([&] { form->CalculationPanel(kind).OptionsButton->click(); },
                [&] {
                    InOptions<QComboBox>("ComboBoxDesktopMethodOfCalculationZCompressibilityModel")
                        ->setCurrentIndex(CustomZModel);
                    InOptions<QLineEdit>("EditDesktopMethodOfCalculationZCompressibilityFactor")
                        ->setText("0.8");
                    OptionsOk();
                });
    // Exactly one dialog is expected, and it is the flow message checked below.
    ASSERT_EQ(Dialogs().Dialogs().size(), 1u);
    const std::string& text = Dialogs().Dialogs().front().Text;
    EXPECT_NE(text.find("of actual compressed flow was:\r"), std::string::npos) << text;
    EXPECT_NE(text.find("Gas Compressibility Factor has been changed to Z = 0.8"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("0.05 m³/sec of actual compressed flow is now:\r"), std::string::npos)
        << text;
    // The flow's highlight stays hidden: the flow value itself is not flashed, only Z and the
    // density are.
    EXPECT_FALSE(flowHighlight->isVisible());
    EXPECT_TRUE(Calc(kind).UpdatedSinceLoad);
    // The Z and the density flash in edit mode.
    QWidget* z = Control<QWidget>(kind, "RectangleDesktop%1ZCompressibilityHighlight");
    ASSERT_NE(z, nullptr);
    EXPECT_GT(HighlightedPixels(z->parentWidget()), 0);
}

TEST_F(OptionsFromMainWindow, ANewAtmosphereKeepsAnAbsolutePressureAsTyped) {
    const TEnumCalculations kind = CalculationFindDiameter;
    GasInputs(kind, "0.2");
    Calc(kind).PressureUnit = unt_Bar_A;
    form->PopulateFormCalculationInputs(kind, true);
    Type(kind, AttributePressure, "11");
    // With a standard atmosphere, 11 bar a is stored as 11 − 1.01325 = 9.98675 bar g.
    ASSERT_NEAR(Calc(kind).Pressure_bar_g, 11 - 1.01325, 1e-9);
    WithOptions([&] { form->CalculationPanel(kind).OptionsButton->click(); },
                [&] {
                    InOptions<QLineEdit>("EditDesktopAtmosphericPressure")->setText("0.9");
                    OptionsOk();
                });
    EXPECT_TRUE(options->gAtmosphericPressureChanged);
    // After the atmosphere becomes 0.9 bar a, the same 11 bar a is stored as 10.1 bar g, and the
    // edit still reads "11".
    EXPECT_NEAR(Calc(kind).Pressure_bar_g, 11 - 0.9, 1e-9);
    EXPECT_EQ(form->InputEdit(kind, AttributePressure)->text(), "11");
}

TEST_F(OptionsFromMainWindow, ANewZOnFindFlowFlashesWithoutAFlowMessage) {
    const TEnumCalculations kind = CalculationFindFlow;
    // On find-flow the flow is the answer, not an input, so a new Z changes no typed flow and no
    // message is expected.
    GasInputs(kind, "0.2");
    const double density = Calc(kind).EntryDensity_kgs_m3;
    WithOptions([&] { form->CalculationPanel(kind).OptionsButton->click(); },
                [&] {
                    InOptions<QComboBox>("ComboBoxDesktopMethodOfCalculationZCompressibilityModel")
                        ->setCurrentIndex(CustomZModel);
                    InOptions<QLineEdit>("EditDesktopMethodOfCalculationZCompressibilityFactor")
                        ->setText("0.9");
                    OptionsOk();
                });
    EXPECT_TRUE(Dialogs().Dialogs().empty());
    // Going from an ideal gas (Z = 1) to Z = 0.9 divides the entry density by 0.9. For example, 10
    // kg/m³ becomes about 11.1111 kg/m³, checked to a relative 1e-6.
    EXPECT_NEAR(Calc(kind).EntryDensity_kgs_m3, density / 0.9, density * 1e-6);
    QWidget* z = Control<QWidget>(kind, "RectangleDesktop%1ZCompressibilityHighlight");
    ASSERT_NE(z, nullptr);
    EXPECT_GT(HighlightedPixels(z->parentWidget()), 0);
}

TEST_F(OptionsFromMainWindow, CancelChangesNothingOnThePanel) {
    const TEnumCalculations kind = CalculationFindLength;
    GasInputs(kind, "0.2");
    Calc(kind).UpdatedSinceLoad = false;
    // Opened from the main window's Options button rather than a panel's. The IGT equation is
    // picked and then Cancel is pressed.
    WithOptions([&] { form->ButtonOptionsClick(); },
                [&] {
                    InOptions<QComboBox>("ComboBoxDesktopMethodOfCalculation")
                        ->setCurrentIndex(IGTIsothermalFlowEquation);
                    InOptions<QPushButton>("ButtonCancel")->click();
                });
    EXPECT_FALSE(Calc(kind).UpdatedSinceLoad);
    // The calculation keeps the general equation it had before the window opened, and the
    // selection flash timer's interval is expected to be 0.
    EXPECT_EQ(Calc(kind).GasMethodOfCalculation, GeneralIsothermalFlowEquation);
    EXPECT_EQ(form->TimerSelectionFlash().Interval(), 0);
}

} // namespace
