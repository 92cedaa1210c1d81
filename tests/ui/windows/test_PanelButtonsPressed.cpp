// A panel's buttons act on their own panel however they are pressed: through the accessibility
// interface (a screen reader's Press), while another panel is the active one, each opens its
// window on its own panel's calculation, in its own panel's colours.
#include "qmkFluidManagerTestFixture.h"

#include "support/qmkAccessibleTree.h"
#include "ui/main/qmkCalculationPanel.h"

#include <QAccessibleActionInterface>
#include <QToolButton>

#include <functional>

namespace qmk::test {
namespace {

using PanelButtonsPressed = FluidManagerFixture;

// Presses Button as a screen reader does, through the interface the panel's tree gives it.
void PressThroughAccessibility(QWidget* Panel, QAbstractButton* Button) {
    const TAccessibleTree tree(Panel);
    QAccessibleInterface* item = nullptr;
    for (const TAccessibleNode& node : tree.Nodes()) {
        if (node.Item->object() == Button) {
            item = node.Item;
        }
    }
    ASSERT_NE(item, nullptr) << Button->objectName().toStdString() << " is not in the tree";
    ASSERT_NE(item->actionInterface(), nullptr);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

TEST_F(PanelButtonsPressed, EachActsOnItsOwnPanelWhileAnotherIsActive) {
    struct Case {
        std::function<QAbstractButton*(const TCalculationPanel&)> Button;
        const char* Title; // of the window it opens
    };
    const Case cases[] = {
        {[](const TCalculationPanel& p) { return p.MaterialButton; }, "Pipe Material"},
        {[](const TCalculationPanel& p) { return p.InternalDiameterButton; }, "Pipe Diameter"},
        {[](const TCalculationPanel& p) { return p.PipeFittingsButton; }, "Fittings"},
        {[](const TCalculationPanel& p) { return p.LiquidDatabaseButton; }, "Fluids"},
        {[](const TCalculationPanel& p) { return p.GasDatabaseButton; }, "Fluids"},
        {[](const TCalculationPanel& p) { return p.OptionsButton; }, "Find Length Options"},
        {[](const TCalculationPanel& p) { return p.UnitsButton; }, "Settings"},
    };
    const TEnumCalculations own = CalculationFindLength;
    TCalculation& gas = Calc(own); // its options button shows for a gas
    gas.Fluid.SetToAir();
    gas.SetAllUnitsForUnitsSystem();
    gas.ResultsPressureLossUnit = gas.PressureLossUnit;
    Main().PopulateFormAllCalculations();
    Main().resize(1640, 780); // the four panels side by side
    QApplication::processEvents();
    for (const Case& c : cases) {
        QAbstractButton* pressed = c.Button(Main().CalculationPanel(own));
        ASSERT_NE(pressed, nullptr) << c.Title;
        SCOPED_TRACE(pressed->objectName().toStdString());
        Main().GoToCalculation(CalculationFindPressure, true);
        ASSERT_EQ(Main().GetActiveCalculation(), CalculationFindPressure);
        bool opened = false;
        ExpectModalWindow(QString::fromLatin1(c.Title), [&](QWidget*) {
            // Every window opens on the active calculation, in its colours.
            opened = true;
            EXPECT_EQ(int(Main().GetActiveCalculation()), int(own));
        });
        PressThroughAccessibility(Main().CalculationPanel(own).Calculation, pressed);
        // The press clicks the button a moment later, as its animation ends.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }));
    }
}

} // namespace
} // namespace qmk::test
