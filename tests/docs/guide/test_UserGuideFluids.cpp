// What the user guide says about the fluid manager's Add Fluid and Delete Fluid, found in the
// built guide and shown by the real windows: a fluid of one's own is added, a standard fluid is
// deleted for good, and the settings window's restore brings back pipe materials, not fluids.
#include "qmkUserGuideText.h"
#include "ui/windows/qmkFluidManagerTestFixture.h"

#include "model/qmkFluidDatabase.h"
#include "ui/windows/qmkFormSettings.h"

#include <QPushButton>

namespace qmk::test {
namespace {

using UserGuideFluids = FluidManagerFixture;

TEST_F(UserGuideFluids, DeleteFluidRemovesAStandardFluidForGoodAndNothingRestoresIt) {
    EXPECT_GUIDE_SAYS("Add Fluid lets you enter a fluid of your own in the property panel, and "
                      "Save then adds it to the database. Delete Fluid removes the selected fluid "
                      "from the database for good, a standard fluid as well as one of your own: "
                      "the settings window restores deleted pipe materials, not fluids.");
    EXPECT_GUIDE_DOES_NOT_SAY("add your own fluids to the database and remove them");

    const TFluidDataSet& liquids = FluidDatabase().GetFluidDataSet(FluidTypeLiquid);
    const int methanol = liquids.FindEntryNameId("Methanol");
    ASSERT_GT(methanol, 0);
    ASSERT_FALSE(liquids.GetFluidDataRec(methanol).Is_UserFluidData);
    TCalculation scratch(CalculationFindPressure);
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        // A fluid of one's own: entered in the property panel, added by Save.
        Dialogs().Answer(mrYes, "Clear fluid properties?");
        Click(w, "ButtonAddToFluidData");
        Type(w, "EditFluidPropertiesName", "Guide Oil");
        Type(w, "EditFluidPropertiesFormula", "C12H26");
        Type(w, "EditFluidPropertiesTemperature", "30");
        Type(w, "EditFluidPropertiesPressure", "0");
        Type(w, "EditFluidPropertiesDensity", "870");
        Type(w, "EditFluidPropertiesViscosity", "30");
        Type(w, "EditFluidPropertiesVapourPressure", "0.1");
        Dialogs().Answer(mrYes, "Add New Fluid.");
        Click(w, "ButtonFluidPropertiesUseFluid");
        EXPECT_GE(GridRow(w, "Guide Oil"), 0);
        // A standard fluid deleted.
        UseRow(w, GridRow(w, "Methanol"));
        Dialogs().Answer(mrYes, "The selected fluid data will be permanently deleted.");
        Click(w, "ButtonFluidDatabaseRemoveFluid");
        Click(w, "ButtonCancel");
    });

    // The settings window offers to restore pipe materials only; restoring them leaves the
    // fluid deleted.
    TFormSettings settings;
    auto* fluids =
        settings.findChild<QPushButton*>(QStringLiteral("ButtonDesktopRestoreStandardFluids"));
    auto* materials =
        settings.findChild<QPushButton*>(QStringLiteral("ButtonDesktopRestoreStandardMaterials"));
    ASSERT_NE(fluids, nullptr);
    ASSERT_NE(materials, nullptr);
    EXPECT_TRUE(fluids->isHidden());
    EXPECT_FALSE(materials->isHidden());
    Dialogs().Answer(mrYes, "Restore Standard Materials?");
    Dialogs().Answer(mrOk, "Standard materials successfully restored.");
    materials->click();

    // Gone for good: not in the standard file read again, while the added fluid is kept.
    Manager().LoadFluids();
    EXPECT_EQ(liquids.FindEntryNameId("Methanol"), -1);
    const int added = liquids.FindEntryNameId("Guide Oil");
    ASSERT_GT(added, 0);
    EXPECT_TRUE(liquids.GetFluidDataRec(added).Is_UserFluidData);
    EXPECT_GT(liquids.FindEntryNameId("Water"), 0);
}

} // namespace
} // namespace qmk::test
