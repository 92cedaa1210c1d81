// Highlights as they are drawn: each highlight and flash that the managers, the fluid databases
// and the options hand back shows DodgerBlue in pixels on every panel that has the field, then
// the panel's own look again; an inactive panel's captions, and those of a panel whose flow-rate
// calculator is open, are drawn grey.
#include "qmkCalculateTestFixture.h"

#include "foundation/widgets/qmkTimer.h"
#include "support/qmkRenderedColour.h"
#include "ui/main/qmkPanelBuilder.h"

#include <QLabel>

#include <functional>
#include <vector>

namespace qmk::test {
namespace {

using namespace qmk::ui::panels;

constexpr QRgb DodgerBlue = 0xFF1E90FF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Grey = 0xFF808080;

struct THighlightCase {
    const char* Name;
    unsigned Kinds;
    std::function<void(TFormMain&, TEnumCalculations)> HighlightOn;
    std::vector<const char*> Drawn; // the controls drawn in the highlight colour
};

const std::vector<THighlightCase>& HighlightCases() {
    static const std::vector<THighlightCase> cases = {
        {"roughness, material and size",
         PFDL,
         [](TFormMain& form, TEnumCalculations) { form.HighlightInputInternalRoughness(true); },
         {"Label%1InternalRoughness", "Label%1HeaderSelectedMaterial", "Label%1HeaderSelectedPipe",
          "Rectangle%1InternalRoughnessHighlight"}},
        {"internal diameter",
         P | F | L,
         [](TFormMain& form, TEnumCalculations) { form.HighlightInputInternalDiameter(true); },
         {"Label%1InternalDiameter", "Rectangle%1InternalDiameterHighlight"}},
        {"fluid",
         PFDL,
         [](TFormMain& form, TEnumCalculations) { form.HighlightInputFluid(); },
         {"Label%1FluidHeader", "Rectangle%1FluidValueHighlight"}},
        {"fittings",
         PFDL,
         [](TFormMain& form, TEnumCalculations) {
             form.ManagerHandBack().PipeOnMainFormModified = true;
             form.FlashPipeFittingsLabelAsNeeded();
         },
         {"Label%1PipeFittings"}},
        {"density",
         PFDL,
         [](TFormMain& form, TEnumCalculations) { form.FlashInputDensity(); },
         {"Rectangle%1DensityHighlight"}},
        {"Z",
         PFDL,
         [](TFormMain& form, TEnumCalculations) { form.FlashInputZCompressibility(); },
         {"RectangleDesktop%1ZCompressibilityHighlight"}},
        {"equation",
         PFDL,
         [](TFormMain& form, TEnumCalculations) { form.FlashInputEquation(); },
         {"RectangleDesktop%1EquationHighlight"}},
        {"flow value",
         P | D | L,
         [](TFormMain& form, TEnumCalculations) { form.FlashInputFlowValue(); },
         {"Rectangle%1FlowValueHighlight"}},
    };
    return cases;
}

class HighlightsRendered : public CalculateFixture {
protected:
    void SetUp() override {
        CalculateFixture::SetUp();
        form->resize(1640, 900); // four full columns
        for (const TEnumCalculations kind : AllKinds) {
            MakeGas(kind); // the gas rows (Z, equation) are shown
            form->PopulateFormCalculationInputs(kind, true);
        }
    }
};

TEST_F(HighlightsRendered, EachHighlightShowsOnEveryPanelWithTheFieldThenThePanelsLook) {
    for (const THighlightCase& highlight : HighlightCases()) {
        for (const TEnumCalculations kind : AllKinds) {
            if ((highlight.Kinds & KindBit(kind)) == 0) {
                continue;
            }
            SCOPED_TRACE(testing::Message()
                         << highlight.Name << " on kind " << static_cast<int>(kind));
            form->GoToCalculation(kind, true);
            highlight.HighlightOn(*form, kind);
            // The flash is running; the test ends it itself below, so a slow first drawing on a
            // busy machine cannot outlast it before the pixels are read.
            ASSERT_GT(form->TimerSelectionFlash().Interval(), 0);
            form->TimerSelectionFlash().SetInterval(0);
            for (const char* name : highlight.Drawn) {
                QWidget* control = Control(kind, name);
                ASSERT_NE(control, nullptr) << name;
                EXPECT_GT(CountRenderedPixels(control, DodgerBlue), 0) << name;
            }
            form->TimerSelectionFlashTimer();
            for (const char* name : highlight.Drawn) {
                QWidget* control = Control(kind, name);
                if (control->isVisible()) {
                    EXPECT_EQ(CountRenderedPixels(control, DodgerBlue), 0) << name;
                }
                if (qobject_cast<QLabel*>(control) != nullptr &&
                    std::string_view(name) != "Label%1HeaderSelectedPipe") {
                    EXPECT_GT(CountRenderedPixels(control, Black), 0) << name;
                }
            }
        }
    }
}

TEST_F(HighlightsRendered, AnInactivePanelsCaptionsAreDrawnGrey) {
    const char* const captions[] = {"Label%1InternalRoughness", "Label%1ElevationChange",
                                    "Label%1FluidHeader", "Label%1PipeFittings"};
    for (const TEnumCalculations active : AllKinds) {
        form->GoToCalculation(active, true);
        for (const TEnumCalculations kind : AllKinds) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " with "
                                            << static_cast<int>(active) << " active");
            for (const char* name : captions) {
                QWidget* caption = Control(kind, name);
                ASSERT_NE(caption, nullptr) << name;
                const QRgb look = kind == active ? Black : Grey;
                EXPECT_GT(CountRenderedPixels(caption, look), 0) << name;
                // The other colour at most where antialiasing happens to meet it.
                EXPECT_LE(CountRenderedPixels(caption, kind == active ? Grey : Black), 2) << name;
            }
        }
    }
}

TEST_F(HighlightsRendered, AnOpenFlowRateCalculatorGreysItsPanelsCaptions) {
    for (const TEnumCalculations kind : {CalculationFindPressure, CalculationFindLength}) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind));
        form->GoToCalculation(kind, true);
        QWidget* caption = Control(kind, "Label%1InternalRoughness");
        form->ToggleFlowCalculator(kind, false);
        ASSERT_TRUE(form->IsFlowCalculatorVisible(kind));
        EXPECT_GT(CountRenderedPixels(caption, Grey), 0);
        EXPECT_LE(CountRenderedPixels(caption, Black), 2);
        form->ToggleFlowCalculator(kind, false);
        EXPECT_GT(CountRenderedPixels(caption, Black), 0);
    }
}

TEST_F(HighlightsRendered, ExpanderArrowsTakeThePanelsExpanderColour) {
    // Blue on the active panel, grey on the others: the input flow expander and the expanders
    // of the result rows.
    for (const TEnumCalculations active : {CalculationFindPressure, CalculationFindLength}) {
        form->GoToCalculation(active, true);
        for (const TEnumCalculations kind : AllKinds) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " with "
                                            << static_cast<int>(active) << " active");
            const TCalculationPanel& panel = form->CalculationPanel(kind);
            std::vector<QWidget*> expanders = {panel.Expanders[ResultsRowFluid],
                                               panel.Expanders[ResultsRowFittings]};
            if (panel.FlowExpander != nullptr) {
                expanders.push_back(panel.FlowExpander);
            }
            for (QWidget* expander : expanders) {
                ASSERT_NE(expander, nullptr);
                const bool activePanel = kind == active;
                EXPECT_GT(CountRenderedPixels(expander, activePanel ? DodgerBlue : Grey), 0)
                    << expander->objectName().toStdString();
                EXPECT_EQ(CountRenderedPixels(expander, activePanel ? Grey : DodgerBlue), 0)
                    << expander->objectName().toStdString();
            }
        }
    }
}

} // namespace
} // namespace qmk::test
