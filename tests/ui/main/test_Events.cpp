// The keyboard of the main window: the Tab chain of the active panel in edit and results mode,
// click focus of the other panels, the hidden tab-stop edits of the expandable rows, and the
// clicks on row headers and captions that stand for a click on the row's arrow.
#include "qmkPanelsTestFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsColorizeEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>

#include <vector>

using qmk::test::AllKinds;
using qmk::test::PanelsFixture;

namespace {

constexpr QRgb DodgerBlue = 0xFF1E90FF;

// The input chain of each panel, row by row, by control name (%1: the panel word).
QStringList InputChain(TEnumCalculations kind) {
    const QStringList roughness = {"Edit%1InternalRoughness", "ComboBox%1InternalRoughnessUnits",
                                   "Button%1Material"};
    const QStringList diameter = {"Edit%1InternalDiameter", "ComboBox%1InternalDiameterUnits",
                                  "Button%1InternalDiameter"};
    const QStringList length = {"Edit%1Length", "ComboBox%1LengthUnits"};
    const QStringList fittings = {"Button%1PipeFittings"};
    const QStringList elevation = {"Edit%1ElevationChange", "ComboBox%1ElevationChangeUnits",
                                   "ComboBox%1ElevationChange"};
    const auto fluid = [](const char* gasButton) {
        return QStringList{"Button%1LiquidDatabase", gasButton, "Edit%1PressureValue",
                           "ComboBox%1PressureUnits", "Button%1Options"};
    };
    const QStringList flow = {"Edit%1FlowValue", "ComboBox%1FlowUnits", "ComboBox%1FlowRateType"};
    const QStringList flowTabStop = {"Edit%1FlowExpanderTabStop"};
    const QStringList calculator = {"Edit%1FlowCalculatorVelocityValue",
                                    "ComboBox%1FlowCalculatorVelocityUnits",
                                    "Button%1FlowCalculatorCancel", "Button%1FlowCalculatorOK"};
    const QStringList pressureLoss = {"Edit%1PressureLossValue", "ComboBox%1PressureLossUnits"};
    switch (kind) {
    case CalculationFindPressure:
        return roughness + diameter + length + fittings + elevation +
               fluid("Button%1GasDatabases") + flowTabStop + flow + calculator +
               QStringList{"ButtonCalculatePressureDrop"};
    case CalculationFindFlow:
        return roughness + diameter + length + fittings + elevation +
               fluid("Button%1GasesDatabase") + pressureLoss + QStringList{"ButtonCalculate%1"};
    case CalculationFindDiameter:
        return roughness + length + fittings + elevation + fluid("Button%1GasDatabase") + flow +
               pressureLoss + QStringList{"ButtonCalculate%1"};
    default:
        return roughness + diameter + elevation + fluid("Button%1GasDatabase") + flowTabStop +
               flow + calculator + pressureLoss + fittings + QStringList{"ButtonCalculate%1"};
    }
}

// The tab stops of the result rows in their order (rows 0 to 8), and the answer's unit boxes.
const char* const ResultTabStops[ResultsRowCount] = {
    "Edit%1ResultsMethodOfCalculationExpanderTabStop",
    "Edit%1ResultsMaterialExpanderTabStop",
    "Edit%1ResultsFluidExpanderTabStop",
    "Edit%1ResultsDefinedFluidPressureExpanderTabStop",
    "Edit%1ResultsFlowExpanderTabStop",
    "Edit%1ResultsFluidVelocityExpanderTabStop",
    "Edit%1ResultsFluidPressureExpanderTabStop",
    "Edit%1ResultsExitFlowExpanderTabStop",
    "Edit%1ResultsFittingLossExpanderTabStop"};
const QStringList ResultUnitBoxes[TEnumCalculationsCount] = {
    {"ComboBox%1ResultsTotalPressureDropUnits"},
    {"ComboBox%1ResultsFlowEntryCompressedUnits", "ComboBox%1ResultsFlowExitCompressedUnits",
     "ComboBox%1ResultsVolumeFlowUnits", "ComboBox%1ResultsMassFlowUnits",
     "ComboBox%1ResultsStandardFlowUnits"},
    {"ComboBox%1ResultsDiameterUnits"},
    {"ComboBox%1ResultsLengthUnits"},
};

// Records the keys that reach the window itself.
class KeyRecorder : public QObject {
public:
    std::vector<int> Keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            Keys.push_back(static_cast<QKeyEvent*>(event)->key());
        }
        return false;
    }
};

class Keyboard : public PanelsFixture {
protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWidget* Named(TEnumCalculations kind, const QString& pattern) const {
        QWidget* control = form->PanelControl(kind, pattern);
        EXPECT_NE(control, nullptr) << pattern.toStdString();
        return control;
    }
    QAbstractButton* Button(TEnumCalculations kind, const QString& pattern) const {
        auto* button = form->PanelControl<QAbstractButton>(kind, pattern);
        EXPECT_NE(button, nullptr) << pattern.toStdString();
        return button;
    }
    // Shows the control and every container up to its panel.
    void Reveal(QWidget* control) const {
        for (QWidget* widget = control; widget != nullptr && widget != form.get();
             widget = widget->parentWidget()) {
            widget->show();
        }
    }
    // The panel active and in results mode for a liquid or a gas.
    void ShowResults(TEnumCalculations kind, bool gas) {
        Calc(kind).Fluid.FluidIsGas = gas;
        form->GoToCalculation(kind, true);
        form->ShowHideResults(kind, true, false);
        ASSERT_TRUE(Calc(kind).IsResultsMode);
    }
    static QString FocusName() {
        return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName()
                                                      : QString("(none)");
    }
    void Focus(QWidget* control) {
        control->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Tab (or Shift+Tab) as many times as the chain is long, from its first control: the focus
    // passes every control in order and comes back to the first.
    void ExpectTabCycle(TEnumCalculations kind, const QStringList& patterns, bool backwards) {
        QStringList expected;
        for (const QString& pattern : patterns) {
            QWidget* control = Named(kind, pattern);
            ASSERT_NE(control, nullptr);
            // The buttons of the windows still to come are disabled, and Tab passes over them.
            if (!control->isEnabled()) {
                continue;
            }
            Reveal(control);
            expected << control->objectName();
        }
        ASSERT_FALSE(expected.isEmpty());
        Focus(form->findChild<QWidget*>(expected.first()));
        ASSERT_EQ(FocusName(), expected.first());
        QStringList visited;
        for (qsizetype step = 0; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            visited << FocusName();
        }
        QStringList order = expected.mid(1);
        if (backwards) {
            std::reverse(order.begin(), order.end());
        }
        order << expected.first();
        EXPECT_EQ(visited.join(' ').toStdString(), order.join(' ').toStdString());
    }
    QStringList ResultsChain(TEnumCalculations kind, std::initializer_list<int> rows) const {
        QStringList chain;
        for (const int row : rows) {
            chain << ResultTabStops[row];
        }
        return chain << ResultUnitBoxes[kind] << "Button%1ResultsClose";
    }
};

} // namespace

TEST_F(Keyboard, TabAndShiftTabRunThroughTheInputsOfEachPanelAndBack) {
    for (const TEnumCalculations kind : AllKinds) {
        SCOPED_TRACE(kind);
        form->GoToCalculation(kind, true);
        ExpectTabCycle(kind, InputChain(kind), false);
        ExpectTabCycle(kind, InputChain(kind), true);
    }
}

TEST_F(Keyboard, TabPassesOverTheClosedFlowRateCalculator) {
    form->GoToCalculation(CalculationFindPressure, true);
    QStringList chain = InputChain(CalculationFindPressure);
    chain.removeIf([](const QString& name) { return name.contains("FlowCalculator"); });
    ExpectTabCycle(CalculationFindPressure, chain, false);
    Named(CalculationFindPressure, "Layout%1FlowCalculator")->hide();
    Focus(Named(CalculationFindPressure, "ComboBox%1FlowRateType"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusName(), "ButtonCalculatePressureDrop");
}

TEST_F(Keyboard, TabRunsThroughTheResultRowsThatTakePart) {
    struct Case {
        TEnumCalculations Kind;
        bool Gas;
        std::initializer_list<int> Rows;
    };
    const Case cases[] = {
        {CalculationFindPressure, true, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {CalculationFindPressure, false, {0, 1, 2, 4, 8}},
        {CalculationFindFlow, true, {0, 1, 2, 3, 5, 6, 8}},
        {CalculationFindFlow, false, {0, 1, 2, 8}},
        {CalculationFindDiameter, true, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {CalculationFindLength, false, {0, 1, 2, 4, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Kind << (c.Gas ? " gas" : " liquid"));
        ShowResults(c.Kind, c.Gas);
        ExpectTabCycle(c.Kind, ResultsChain(c.Kind, c.Rows), false);
        ExpectTabCycle(c.Kind, ResultsChain(c.Kind, c.Rows), true);
        form->ShowHideResults(c.Kind, false, false);
    }
}

TEST_F(Keyboard, AResultRowWithItsArrowHiddenIsLeftOut) {
    Named(CalculationFindDiameter, "SpeedButton%1ResultsFittingsExpander")->hide();
    ShowResults(CalculationFindDiameter, false);
    ExpectTabCycle(CalculationFindDiameter, ResultsChain(CalculationFindDiameter, {0, 1, 2, 4}),
                   false);
}

TEST_F(Keyboard, TheChainFollowsTheModeAndTheActivePanel) {
    form->GoToCalculation(CalculationFindFlow, true);
    auto* roughness = Named(CalculationFindFlow, "Edit%1InternalRoughness");
    EXPECT_TRUE(roughness->focusPolicy() & Qt::TabFocus);
    // Results shown: the inputs leave the chain at once, and come back when they are closed.
    ShowResults(CalculationFindFlow, false);
    EXPECT_FALSE(roughness->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(roughness->focusPolicy() & Qt::ClickFocus);
    auto* close = Named(CalculationFindFlow, "Button%1ResultsClose");
    EXPECT_TRUE(close->focusPolicy() & Qt::TabFocus);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(roughness->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(close->focusPolicy() & Qt::TabFocus);
    // Another panel selected: every control of this one is click-only.
    form->GoToCalculation(CalculationFindPressure, true);
    for (QWidget* control :
         form->CalculationPanel(CalculationFindFlow).Calculation->findChildren<QWidget*>()) {
        EXPECT_FALSE(control->focusPolicy() & Qt::TabFocus) << control->objectName().toStdString();
    }
}

TEST_F(Keyboard, AClickOnAnotherPanelsFieldTakesTheFocusThereAndItsChain) {
    form->resize(1640, 780);
    QApplication::processEvents();
    form->GoToCalculation(CalculationFindPressure, true);
    auto* length = Named(CalculationFindDiameter, "Edit%1Length");
    ASSERT_TRUE(length->isVisible());
    EXPECT_FALSE(length->focusPolicy() & Qt::TabFocus);
    QTest::mouseClick(length, Qt::LeftButton);
    EXPECT_EQ(FocusName(), "EditFindDiameterLength");
    EXPECT_EQ(form->GetActiveCalculation(), CalculationFindDiameter);
    QTest::keyClick(length, Qt::Key_Tab);
    EXPECT_EQ(FocusName(), "ComboBoxFindDiameterLengthUnits");
}

TEST_F(Keyboard, EnterAndTheArrowsOnARowsTabStopClickItsArrowOtherKeysGoOn) {
    ShowResults(CalculationFindPressure, true);
    KeyRecorder window;
    form->installEventFilter(&window);
    struct Case {
        const char* TabStop;
        const char* Target;
    };
    const Case cases[] = {
        {"Edit%1ResultsMaterialExpanderTabStop", "SpeedButton%1ResultsMaterialExpander"},
        {"Edit%1ResultsFlowExpanderTabStop", "SpeedButton%1ResultsFlow1Expander"},
        {"Edit%1ResultsFluidPressureExpanderTabStop", "SpeedButton%1ResultsExitPressureExpander"},
        {"Edit%1ResultsExitFlowExpanderTabStop", "SpeedButton%1ResultsFlowExpander"},
        {"Edit%1ResultsFittingLossExpanderTabStop", "SpeedButton%1ResultsFittingsExpander"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TabStop);
        auto* tabStop = Named(CalculationFindPressure, c.TabStop);
        QSignalSpy clicks(Button(CalculationFindPressure, c.Target), &QAbstractButton::clicked);
        Focus(tabStop);
        for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Left, Qt::Key_Up,
                              Qt::Key_Right, Qt::Key_Down}) {
            QTest::keyClick(tabStop, static_cast<Qt::Key>(key));
        }
        EXPECT_EQ(clicks.count(), 6);
        window.Keys.clear();
        QTest::keyClick(tabStop, Qt::Key_A);
        QTest::keyClick(tabStop, Qt::Key_Escape);
        EXPECT_EQ(clicks.count(), 6);
        EXPECT_EQ(window.Keys, (std::vector<int>{Qt::Key_A, Qt::Key_Escape}));
    }
    form->removeEventFilter(&window);
}

TEST_F(Keyboard, TheInputFlowTabStopClicksTheCalculatorArrow) {
    for (const TEnumCalculations kind : {CalculationFindPressure, CalculationFindLength}) {
        form->GoToCalculation(kind, true);
        QSignalSpy clicks(Button(kind, "SpeedButton%1FlowExpander"), &QAbstractButton::clicked);
        auto* tabStop = Named(kind, "Edit%1FlowExpanderTabStop");
        Focus(tabStop);
        QTest::keyClick(tabStop, Qt::Key_Down);
        QTest::keyClick(tabStop, Qt::Key_Return);
        EXPECT_EQ(clicks.count(), 2);
    }
}

TEST_F(Keyboard, TheCloseResultsTabStopClosesOnEnterOnlyAndLightsTheButton) {
    ShowResults(CalculationFindLength, false);
    auto* tabStop = Named(CalculationFindLength, "Edit%1ResultsToolbarCloseResultsTabStop");
    QAbstractButton* close =
        Button(CalculationFindLength, "SpeedButton%1ResultsToolbarCloseResults");
    QSignalSpy clicks(close, &QAbstractButton::clicked);
    Focus(tabStop);
    ASSERT_EQ(FocusName(), tabStop->objectName()) << tabStop->isVisible() << tabStop->isHidden();
    auto* effect = qobject_cast<QGraphicsColorizeEffect*>(close->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->color().rgba(), DodgerBlue);
    QTest::keyClick(tabStop, Qt::Key_Down);
    EXPECT_EQ(clicks.count(), 0);
    QTest::keyClick(tabStop, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    Focus(Named(CalculationFindLength, "Button%1ResultsClose"));
    EXPECT_EQ(close->graphicsEffect(), nullptr);
}

TEST_F(Keyboard, ARowTitleIsBlueWhileItsTabStopHasTheFocusThenGetsItsColourBack) {
    ShowResults(CalculationFindFlow, true);
    auto* title = form->PanelControl<QLabel>(CalculationFindFlow, "Label%1ResultsMaterialTitle");
    ASSERT_NE(title, nullptr);
    const auto colour = [title] { return title->palette().color(QPalette::WindowText).rgba(); };
    QPalette red = title->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
    title->setPalette(red);

    Focus(Named(CalculationFindFlow, "Edit%1ResultsMaterialExpanderTabStop"));
    EXPECT_EQ(colour(), DodgerBlue);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusName(), "EditFindFlowResultsFluidExpanderTabStop");
    EXPECT_EQ(colour(), 0xFFFF0000u);
    auto* fluidTitle = form->PanelControl<QLabel>(CalculationFindFlow, "Label%1ResultsFluidTitle");
    EXPECT_EQ(fluidTitle->palette().color(QPalette::WindowText).rgba(), DodgerBlue);
}

TEST_F(Keyboard, AClickOnARowHeaderOrCaptionIsAClickOnItsArrow) {
    struct Case {
        TEnumCalculations Kind;
        const char* Clicked;
        const char* Arrow;
    };
    const Case cases[] = {
        {CalculationFindPressure, "Layout%1ResultsMethodOfCalculation",
         "SpeedButton%1ResultsMethodOfCalculationExpander"},
        {CalculationFindPressure, "Layout%1ResultsMaterialName",
         "SpeedButton%1ResultsMaterialExpander"},
        {CalculationFindPressure, "Layout%1ResultsFluidName", "SpeedButton%1ResultsFluidExpander"},
        {CalculationFindPressure, "Layout%1ResultsPressureValue",
         "SpeedButton%1ResultsDefinedFluidPressureExpander"},
        {CalculationFindPressure, "Layout%1ResultsFlow1", "SpeedButton%1ResultsFlow1Expander"},
        {CalculationFindPressure, "Layout%1ResultsFluidVelocitySummary",
         "SpeedButton%1ResultsFluidVelocityExpander"},
        {CalculationFindPressure, "Layout%1ResultsPressureSummary",
         "SpeedButton%1ResultsExitPressureExpander"},
        {CalculationFindPressure, "Layout%1ResultExitFlowExpander",
         "SpeedButton%1ResultsFlowExpander"},
        {CalculationFindPressure, "Layout%1ResultsFittingLossTotal",
         "SpeedButton%1ResultsFittingsExpander"},
        {CalculationFindFlow, "Layout%1ResultsMaterialName",
         "SpeedButton%1ResultsMaterialExpander"},
        {CalculationFindDiameter, "Label%1ResultsFittingsQty",
         "SpeedButton%1ResultsFittingsExpander"},
        {CalculationFindLength, "Layout%1ResultsFlow1", "SpeedButton%1ResultsFlow1Expander"},
        {CalculationFindPressure, "Label%1Flow", "SpeedButton%1FlowExpander"},
        {CalculationFindPressure, "Label%1FlowRateType", "SpeedButton%1FlowExpander"},
        {CalculationFindLength, "Label%1Flow", "SpeedButton%1FlowExpander"},
        {CalculationFindLength, "Label%1FlowRateType", "SpeedButton%1FlowExpander"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Kind << " " << c.Clicked);
        Calc(c.Kind).IsResultsMode = QString(c.Clicked).contains("Result");
        QWidget* clicked = Named(c.Kind, c.Clicked);
        Reveal(clicked);
        clicked->setMinimumSize(10, 10);
        QApplication::processEvents();
        QSignalSpy clicks(Button(c.Kind, c.Arrow), &QAbstractButton::clicked);
        QTest::mouseClick(clicked, Qt::LeftButton);
        EXPECT_EQ(clicks.count(), 1);
    }
}

TEST_F(Keyboard, EnterAndTheArrowsOnARowsTabStopOpenAndCloseTheRow) {
    ShowResults(CalculationFindPressure, true);
    auto* tabStop = Named(CalculationFindPressure, "Edit%1ResultsMaterialExpanderTabStop");
    Focus(tabStop);
    ASSERT_FALSE(form->IsResultsRowExpanded(CalculationFindPressure, ResultsRowMaterial));
    QTest::keyClick(tabStop, Qt::Key_Return);
    EXPECT_TRUE(form->IsResultsRowExpanded(CalculationFindPressure, ResultsRowMaterial));
    QTest::keyClick(tabStop, Qt::Key_Left);
    EXPECT_FALSE(form->IsResultsRowExpanded(CalculationFindPressure, ResultsRowMaterial));
    QTest::keyClick(tabStop, Qt::Key_Space);
    EXPECT_FALSE(form->IsResultsRowExpanded(CalculationFindPressure, ResultsRowMaterial));
    EXPECT_EQ(FocusName(), tabStop->objectName());
}

TEST_F(Keyboard, EnterOnTheCloseResultsTabStopClosesTheResults) {
    ShowResults(CalculationFindDiameter, false);
    Focus(Named(CalculationFindDiameter, "Edit%1ResultsToolbarCloseResultsTabStop"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_FALSE(Calc(CalculationFindDiameter).IsResultsMode);
    EXPECT_TRUE(Named(CalculationFindDiameter, "Edit%1Length")->focusPolicy() & Qt::TabFocus);
}

TEST_F(Keyboard, AClickOnTheMaterialNameTogglesItsRowAsTheArrowDoes) {
    ShowResults(CalculationFindPressure, false);
    QWidget* name = Named(CalculationFindPressure, "Layout%1ResultsMaterialName");
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_TRUE(form->IsResultsRowExpanded(CalculationFindPressure, ResultsRowMaterial));
    QTest::mouseClick(Button(CalculationFindPressure, "SpeedButton%1ResultsMaterialExpander"),
                      Qt::LeftButton);
    EXPECT_FALSE(form->IsResultsRowExpanded(CalculationFindPressure, ResultsRowMaterial));
}

TEST_F(Keyboard, BothCloseButtonsOfTheResultsCloseThem) {
    for (const TEnumCalculations kind : AllKinds) {
        for (const char* button :
             {"SpeedButton%1ResultsToolbarCloseResults", "Button%1ResultsClose"}) {
            SCOPED_TRACE(testing::Message() << kind << " " << button);
            ShowResults(kind, false);
            Button(kind, button)->click();
            EXPECT_FALSE(Calc(kind).IsResultsMode);
            EXPECT_TRUE(Named(kind, "Button%1Material")->focusPolicy() & Qt::TabFocus);
        }
    }
}

TEST_F(Keyboard, EscapeOnAResultRowReachesTheWindowAndClosesTheResults) {
    ShowResults(CalculationFindLength, true);
    Focus(Named(CalculationFindLength, "Edit%1ResultsFluidVelocityExpanderTabStop"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(Calc(CalculationFindLength).IsResultsMode);
    EXPECT_TRUE(Named(CalculationFindLength, "Edit%1PressureLossValue")->focusPolicy() &
                Qt::TabFocus);
}

TEST_F(Keyboard, ButtonsOfTheSecondaryWindowsAreEnabled) {
    // Every window the panels open exists: its buttons are enabled, also after the flow-rate
    // calculator, which disables the inputs while it is open, was opened and closed.
    form->GoToCalculation(CalculationFindPressure, true);
    form->ToggleFlowCalculator(CalculationFindPressure, false);
    form->ToggleFlowCalculator(CalculationFindPressure, true);
    EXPECT_TRUE(Named(CalculationFindPressure, "Edit%1Length")->isEnabled());
    for (const TEnumCalculations kind : AllKinds) {
        SCOPED_TRACE(kind);
        for (const char* pattern :
             {"Button%1Material", "Button%1PipeFittings", "Button%1LiquidDatabase",
              "Button%1Options", "SpeedButton%1Units", "SpeedButton%1ResultsOptions",
              "SpeedButton%1ResultsToolbarDecimals", "Button%1ResultsClose"}) {
            QWidget* button = Named(kind, pattern);
            ASSERT_NE(button, nullptr) << pattern;
            EXPECT_TRUE(button->isEnabled()) << pattern;
        }
    }
}
