// The lists that open themselves when the user enters them (the pipe size editor's nominal size,
// the fluid property editor's state): they open on entry, and once closed by a pick or Escape
// they stay closed, the pick reaching the field; the list's border is DodgerBlue while it is open.
// The real popups are opened and closed.
#include "qmkFluidManagerTestFixture.h"
#include "qmkPipeManagerTestFixture.h"
#include "support/qmkRenderedColour.h"

#include <QAbstractItemView>
#include <QApplication>

namespace qmk::test {
namespace {

bool PopupShown(const QComboBox* Box) {
    return Box->view() != nullptr && Box->view()->isVisible();
}

// The box's border drawn in the colour of an open list.
bool BorderShowsOpen(QComboBox* Box) {
    return CountRenderedPixels(Box, 0xFF1E90FF) > 0;
}

// Longer than the moment a list waits before it opens itself.
void WaitPastSelfOpening() {
    QTest::qWait(250);
}

// The list entered as Tab enters it opens itself; a mouse pick of MouseItem, a Return pick after
// Key in the list opened again from the keyboard, and Escape each close it for good. Reached
// checks that the item picked reached the field.
void CheckListOpensOnEntryOnly(QComboBox* Box, int MouseItem, Qt::Key Key, int KeyItem,
                               const std::function<void(int)>& Reached) {
    ASSERT_NE(Box, nullptr);
    // The user tabs into the list of the window in front.
    QWidget* window = Box->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    Box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([Box] { return PopupShown(Box); }));
    EXPECT_TRUE(BorderShowsOpen(Box)) << "opened on entry";

    // A mouse pick (a popup takes no release until a double-click's time after it opened).
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QAbstractItemView* view = Box->view();
    const QRect item = view->visualRect(view->model()->index(MouseItem, 0));
    ASSERT_TRUE(item.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_FALSE(PopupShown(Box));
    EXPECT_EQ(Box->currentIndex(), MouseItem);
    Reached(MouseItem);
    WaitPastSelfOpening();
    EXPECT_FALSE(PopupShown(Box)) << "opened again after a mouse pick";
    EXPECT_FALSE(BorderShowsOpen(Box)) << "after a mouse pick";

    // Opened from the keyboard, a Return pick.
    QTest::keyClick(Box, Qt::Key_F4);
    ASSERT_TRUE(PopupShown(Box));
    EXPECT_TRUE(BorderShowsOpen(Box)) << "opened from the keyboard";
    QTest::keyClick(Box->view(), Key);
    QTest::keyClick(Box->view(), Qt::Key_Return);
    EXPECT_FALSE(PopupShown(Box));
    EXPECT_EQ(Box->currentIndex(), KeyItem);
    Reached(KeyItem);
    WaitPastSelfOpening();
    EXPECT_FALSE(PopupShown(Box)) << "opened again after a Return pick";

    // Escape.
    QTest::keyClick(Box, Qt::Key_F4);
    ASSERT_TRUE(PopupShown(Box));
    QTest::keyClick(Box->view(), Qt::Key_Escape);
    EXPECT_FALSE(PopupShown(Box));
    WaitPastSelfOpening();
    EXPECT_FALSE(PopupShown(Box)) << "opened again after Escape";
    EXPECT_FALSE(BorderShowsOpen(Box)) << "after Escape";
    EXPECT_EQ(Box->currentIndex(), KeyItem);
}

using ListsOpenOnEntryPipeSize = PipeManagerFixture;

TEST_F(ListsOpenOnEntryPipeSize, NominalSizeListStaysClosedAfterAPickThatReachesTheSize) {
    QString picked;
    Open(ScreenPipeDiameterData, [&](TFormPipeManager& f) {
        auto* box = Control<QComboBox>("ComboBoxNominalSize");
        const int current = box->currentIndex();
        ASSERT_GE(current, 2);
        CheckListOpensOnEntryOnly(box, current - 1, Qt::Key_Up, current - 2, [&](int item) {
            EXPECT_EQ(QString::fromStdString(f.WorkingPipe().NominalDiameterMetricString),
                      box->itemText(item));
        });
        picked = box->currentText();
        Click("ButtonPropertiesSave");
    });
    ASSERT_TRUE(form->gSaved);
    EXPECT_EQ(QString::fromStdString(calculation->Pipe.NominalDiameterMetricString), picked);
}

using ListsOpenOnEntryFluidState = FluidManagerFixture;

TEST_F(ListsOpenOnEntryFluidState, StateListOfANewFluidStaysClosedAfterAPickThatReachesTheState) {
    TCalculation scratch(CalculationFindPressure);
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        Dialogs().Answer(mrNo, "Clear fluid properties?");
        Click(w, "ButtonAddToFluidData");
        ASSERT_TRUE(Manager().IsAddFluidMode());
        auto* state = Child<QComboBox>(w, "ComboBoxStringGridFluidPropertiesFluidState");
        ASSERT_EQ(state->currentIndex(), 0); // a liquid
        // Gas with the mouse, back to liquid with the keys: the panel shows the state's column.
        CheckListOpensOnEntryOnly(state, 1, Qt::Key_Up, 0, [&](int item) {
            EXPECT_EQ(Child<QLineEdit>(w, "EditFluidPropertiesSpecificHeatRatio")->isVisible(),
                      item == 1);
            EXPECT_EQ(Child<QLineEdit>(w, "EditFluidPropertiesVapourPressure")->isVisible(),
                      item == 0);
        });
        Click(w, "ButtonCancel");
        EXPECT_FALSE(Manager().IsAddFluidMode());
        Click(w, "ButtonCancel");
    });
}

} // namespace
} // namespace qmk::test
