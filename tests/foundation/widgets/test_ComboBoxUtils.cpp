#include "foundation/widgets/qmkComboBoxUtils.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "platform/qmkScriptedDialogs.h"

using qmk::platform::ScopedDialogService;
using qmk::platform::ScriptedDialogService;

namespace {

// The top left corner of the window, where most tests place the box.
constexpr struct {
    TPositionX X{0};
    TPositionY Y{0};
} Origin;

// A box is placed at (X, Y), each named: (Y, X) or two plain numbers do not compile.
template <typename First, typename Second>
concept PlacesBoxAt = requires(QComboBox* box, First first, Second second) {
    PopulateUnitComboBox(box, UnitOfLength, false, first, second);
    RestyleComboBox(box, false, first, second);
};
static_assert(PlacesBoxAt<TPositionX, TPositionY>);
static_assert(!PlacesBoxAt<TPositionY, TPositionX>);
static_assert(!PlacesBoxAt<int, int>);

// A shown window with one unit box; every dialog is recorded and answered with OK.
class ComboBoxUtils : public ::testing::Test {
protected:
    void SetUp() override {
        dialogs_.AnswerUnscriptedWithDefaultButton(true);
        box_ = new QComboBox(&window_);
        box_->setObjectName("ComboBoxFindPressurePressureUnits");
        window_.show();
    }
    void TearDown() override { Settings->EnableComboBoxMouseWheel = false; }

    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < box_->count(); ++i) {
            items << box_->itemText(i);
        }
        return items;
    }

    // One notch of the wheel over the middle of the box.
    bool TurnWheel(QComboBox* box, int delta = -120) {
        const QPointF centre(box->width() / 2.0, box->height() / 2.0);
        QWheelEvent wheel(centre, box->mapToGlobal(centre), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        return wheel.isAccepted();
    }

    ScriptedDialogService dialogs_;
    ScopedDialogService installed_{dialogs_};
    QWidget window_;
    QComboBox* box_ = nullptr;
};

} // namespace

TEST_F(ComboBoxUtils, PressureBoxFillsReadsAndSelects) {
    QSignalSpy changes(box_, &QComboBox::currentIndexChanged);
    PopulateUnitComboBox(box_, UnitOfPressure, true, TPositionX{10}, TPositionY{20}, 14);
    EXPECT_EQ(Items(), (QStringList{"bar g", "psi g", "kpa g", "bar a", "psi a", "kpa a"}));
    EXPECT_EQ(box_->currentIndex(), 0);
    EXPECT_EQ(box_->maxVisibleItems(), 6);
    EXPECT_EQ(box_->pos(), QPoint(10, 20));
    EXPECT_TRUE(box_->itemData(0, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(box_->itemData(5, Qt::FontRole).value<QFont>().pixelSize(), 14);
    EXPECT_TRUE(HasComboBoxWheelGuard(box_));

    SetComboBoxUnitValue(box_, UnitOfPressure, unt_kPa_A, true);
    EXPECT_EQ(box_->currentIndex(), 5);
    EXPECT_EQ(GetComboBoxUnitValue(box_, UnitOfPressure), unt_kPa_A);
    EXPECT_EQ(changes.count(), 0); // filling and the silent selection fire nothing
    EXPECT_FALSE(box_->signalsBlocked());

    // The handler is still attached: a selection that is not silent reaches it.
    SetComboBoxUnitValue(box_, UnitOfPressure, unt_Psi_G, false);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(dialogs_.Dialogs().empty());
}

TEST_F(ComboBoxUtils, LiquidAndGasListsAndViscosityNames) {
    PopulateUnitComboBox(box_, UnitOfPressureLoss, false, Origin.X, Origin.Y);
    EXPECT_EQ(box_->count(), 11);
    EXPECT_EQ(Items().mid(0, 2), (QStringList{"m fluid", "ft fluid"}));
    PopulateUnitComboBox(box_, UnitOfGasPressureLoss, false, Origin.X, Origin.Y);
    EXPECT_EQ(box_->count(), 9);
    EXPECT_EQ(box_->itemText(0), "bar");
    PopulateUnitComboBox(box_, UnitOfFlowGases, false, Origin.X, Origin.Y);
    EXPECT_EQ(box_->count(), 12);
    PopulateUnitComboBox(box_, UnitOfFlowAll, false, Origin.X, Origin.Y);
    EXPECT_EQ(box_->count(), 19);
    EXPECT_EQ(box_->itemText(18), "Brls/day");

    PopulateUnitComboBox(box_, UnitOfViscosity, false, Origin.X, Origin.Y, 0, false);
    EXPECT_EQ(Items(), (QStringList{"Centipoise", "Centistokes"}));
    SetComboBoxViscosityUnitValue(box_, unt_CENTISTOKES, true);
    EXPECT_EQ(GetComboBoxUnitValue(box_), unt_CENTISTOKES);
    PopulateUnitComboBox(box_, UnitOfViscosity, false, Origin.X, Origin.Y);
    EXPECT_EQ(Items(), (QStringList{"cP", "cSt"}));

    PopulateUnitComboBox(nullptr, UnitOfLength, false, Origin.X, Origin.Y); // ignored
}

TEST_F(ComboBoxUtils, FailuresShowTheirMessageAndGiveTheFirstUnitOfTheKind) {
    PopulateUnitComboBox(box_, UnitOfFlowAll, false, Origin.X, Origin.Y);
    SetComboBoxItemIndexSilently(box_, 10);
    // Read as a mass flow the index lies beyond the six mass units.
    EXPECT_EQ(GetComboBoxUnitValue(box_, UnitOfMassFlow), unt_kg_sec);
    ASSERT_EQ(dialogs_.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs_.Dialogs()[0].Type, mtError);
    EXPECT_EQ(dialogs_.Texts()[0], "GetComboBoxUnitValue - failed to determine unit value\r\r"
                                   "ComboBoxFindPressurePressureUnitsUnitOfMassFlow");

    EXPECT_EQ(GetComboBoxUnitValue(nullptr, UnitOfTemperature), unt_degrees_C);
    EXPECT_EQ(GetComboBoxUnitValue(nullptr), unt_CENTIPOISE);
    EXPECT_EQ(dialogs_.Texts()[2],
              "GetComboBoxUnitValue - failed to determine viscosity unit value\r\r");

    // A unit the list does not hold leaves the selection.
    SetComboBoxUnitValue(box_, UnitOfFlowGases, unt_gpm_UK, true);
    EXPECT_EQ(box_->currentIndex(), 10);
    EXPECT_EQ(dialogs_.Texts()[3], "SetComboBoxUnitValue - failed to set unit value.\r\r"
                                   "ComboBoxFindPressurePressureUnits\rUnitOfFlowGases\r"
                                   "unt_gpm_UK");
    // An item the box does not have (it holds another kind's list).
    PopulateUnitComboBox(box_, UnitOfDensity, false, Origin.X, Origin.Y);
    SetComboBoxUnitValue(box_, UnitOfTemperature, unt_degrees_K, true);
    EXPECT_EQ(box_->currentIndex(), 0);
    EXPECT_EQ(dialogs_.Dialogs().size(), 5u);
    EXPECT_FALSE(box_->signalsBlocked());
}

TEST_F(ComboBoxUtils, FixedLists) {
    QLabel label(&window_);
    QSignalSpy changes(box_, &QComboBox::currentIndexChanged);
    PopulateUnitsSystemComboBox(box_, UnitsSystemImperial);
    EXPECT_EQ(Items(), (QStringList{"Metric", "Imperial"}));
    EXPECT_EQ(box_->currentIndex(), 1);
    PopulateElevationChangeTypeComboBox(box_, &label, ElevationFall);
    EXPECT_EQ(Items(), (QStringList{"Rise", "Fall"}));
    EXPECT_EQ(label.text(), "Fall");
    PopulateFlowRateTypeComboBox(box_, false);
    EXPECT_EQ(Items(), (QStringList{"Volume Flow", "Mass Flow"}));
    PopulateFlowRateTypeComboBox(box_, true);
    EXPECT_EQ(Items(), (QStringList{"Compressed", "Mass Flow", "Gas Flow"}));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(HasComboBoxWheelGuard(box_));
}

TEST_F(ComboBoxUtils, WheelOverAClosedBoxChangesNothingUnlessAllowed) {
    PopulateUnitComboBox(box_, UnitOfLength, false, Origin.X, Origin.Y);
    QSignalSpy changes(box_, &QComboBox::currentIndexChanged);
    // Swallowed, and left unaccepted so that the panel behind the box can scroll.
    EXPECT_FALSE(TurnWheel(box_));
    EXPECT_EQ(box_->currentIndex(), 0);
    EXPECT_EQ(changes.count(), 0);

    Settings->EnableComboBoxMouseWheel = true;
    TurnWheel(box_);
    EXPECT_EQ(box_->currentIndex(), 1);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ComboBoxUtils, KeyboardChangesOfAClosedBoxStand) {
    PopulateUnitComboBox(box_, UnitOfLength, false, Origin.X, Origin.Y);
    box_->setFocus();
    QTest::keyClick(box_, Qt::Key_Down);
    EXPECT_EQ(box_->currentIndex(), 1);
    bool undone = true;
    UndoComboBoxWheelUnitChange(box_, UnitOfLength, unt_m, undone);
    EXPECT_FALSE(undone);
    EXPECT_EQ(box_->currentIndex(), 1);
}

TEST_F(ComboBoxUtils, UndoPutsBackAChangeOfAnUnguardedClosedBox) {
    // A box filled by other code, without the guard: the wheel turns it.
    auto* plain = new QComboBox(&window_);
    plain->addItems({"bar g", "psi g", "kpa g", "bar a", "psi a", "kpa a"});
    plain->show();
    QSignalSpy changes(plain, &QComboBox::currentIndexChanged);
    TurnWheel(plain);
    ASSERT_EQ(plain->currentIndex(), 1);
    EXPECT_FALSE(IsComboBoxChangeAllowed(plain));

    bool undone = false;
    UndoComboBoxWheelPressureUnitChange(plain, unt_m, undone); // not in the pressure list
    EXPECT_FALSE(undone);
    EXPECT_EQ(plain->currentIndex(), 1);
    UndoComboBoxWheelPressureUnitChange(plain, unt_Bar_A, undone);
    EXPECT_TRUE(undone);
    EXPECT_EQ(plain->currentIndex(), 3);
    UndoComboBoxWheelIdChange(plain, 5, undone);
    EXPECT_TRUE(undone);
    EXPECT_EQ(plain->currentIndex(), 4);
    UndoComboBoxWheelPressureLossUnitChange(plain, unt_kPa_A, true, undone);
    EXPECT_EQ(plain->currentIndex(), 2);
    EXPECT_EQ(changes.count(), 1); // only the wheel turn itself reached the handler

    // Allowed: the wheel setting on, or the list dropped down.
    Settings->EnableComboBoxMouseWheel = true;
    UndoComboBoxWheelChange(plain, 0, undone);
    EXPECT_FALSE(undone);
    Settings->EnableComboBoxMouseWheel = false;
    plain->showPopup();
    EXPECT_TRUE(IsComboBoxChangeAllowed(plain));
    UndoComboBoxWheelFlowTypeChange(plain, VolumeFlow, undone);
    EXPECT_FALSE(undone);
    plain->hidePopup();

    // The rise-or-fall box puts a change back only while the mouse is over it.
    UndoComboBoxWheelElevationChangeTypeChange(plain, ElevationRise, undone);
    EXPECT_FALSE(undone);
    EXPECT_EQ(plain->currentIndex(), 2);
    EXPECT_TRUE(IsComboBoxChangeAllowed(nullptr));
}
