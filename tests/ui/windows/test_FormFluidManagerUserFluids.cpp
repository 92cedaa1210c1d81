// User fluids through the fluid manager: added, varied and deleted, written to the fluid files
// at once and found there after a reload; a standard fluid deleted from its file; the gas data
// calculator's gas handed to the panel or to the database.
#include "qmkFluidManagerTestFixture.h"

#include "foundation/qmkUtils.h"
#include "model/qmkFluidDatabase.h"
#include "support/qmkTestSupport.h"

#include <cerrno>
#include <filesystem>

#include "platform/qmkSafeFile.h"

namespace qmk::test {
namespace {

namespace fs = std::filesystem;

// Adds helpers that find a fluid type's user file, look for text in a file, and fill in the liquid
// fields of the fluid properties panel.
class FormFluidManagerUserFluids : public FluidManagerFixture {
protected:
    // The true argument picks the user file; the standard-fluid test asks for the standard file
    // with false.
    static std::string UserFile(TFluidType type) { return GetFluidDataFilename(type, true); }
    // Gives false when the file does not exist, so a check that some text is absent also passes
    // when no file was written at all.
    static bool FileHolds(const std::string& file, const std::string& text) {
        return fs::exists(file) && ReadFileText(file).find(text) != std::string::npos;
    }
    // Only the name and density vary. Every fluid typed here has formula C12H26, 30 °C, 0 bar g,
    // viscosity 30 and vapour pressure 0.1.
    static void TypeFluid(QWidget* w, const char* name, const char* density) {
        Type(w, "EditFluidPropertiesName", QString::fromLatin1(name));
        Type(w, "EditFluidPropertiesFormula", "C12H26");
        Type(w, "EditFluidPropertiesTemperature", "30");
        Type(w, "EditFluidPropertiesPressure", "0");
        Type(w, "EditFluidPropertiesDensity", QString::fromLatin1(density));
        Type(w, "EditFluidPropertiesViscosity", "30");
        Type(w, "EditFluidPropertiesVapourPressure", "0.1");
    }
};

TEST_F(FormFluidManagerUserFluids, AddedVariedAndDeletedUserLiquidsAreInTheUserFile) {
    TCalculation& c = Calc(CalculationFindPressure);
    // Holds the calculation's fluid as it was before the manager opens, so the cancel at the end
    // can be checked against it.
    TFluid before;
    before.CopyFluid(c.Fluid);
    // The run starts with no user liquid file, so every line found in it later was written by this
    // test.
    ASSERT_FALSE(fs::exists(UserFile(FluidTypeLiquid)));
    OpenOn(c, FluidTypeLiquid, [&](QWidget* w) {
        // Add, with the panel cleared first; an empty panel is refused.
        Dialogs().Answer(mrYes, "Clear fluid properties?");
        // Each dialog answer is scripted before the click that raises its message. Yes here
        // empties the panel, so the next save meets no name.
        Click(w, "ButtonAddToFluidData");
        // In add mode the grid is disabled and the use button becomes the save button.
        EXPECT_TRUE(Manager().IsAddFluidMode());
        EXPECT_FALSE(Child<QTableView>(w, "StringGridFluidDatabase")->isEnabled());
        EXPECT_EQ(Child<QPushButton>(w, "ButtonFluidPropertiesUseFluid")->text(),
                  QStringLiteral("Save Fluid"));
        // With the panel empty, the save stops at the name check and the add mode stays on.
        Dialogs().Answer(mrOk, "Please enter a valid fluid name.");
        Click(w, "ButtonFluidPropertiesUseFluid");
        EXPECT_TRUE(Manager().IsAddFluidMode());
        TypeFluid(w, "Test Oil", "870");
        Dialogs().Answer(mrYes, "Add New Fluid.");
        Click(w, "ButtonFluidPropertiesUseFluid");
        EXPECT_FALSE(Manager().IsAddFluidMode());
        // A saved fluid becomes the grid's current row.
        const int added = GridRow(w, "Test Oil");
        EXPECT_EQ(Child<QTableView>(w, "StringGridFluidDatabase")->currentIndex().row(), added);
        // It is also written to the file at once. Its line starts with the name, then the formula,
        // then 30 °C stored as 303.150 K (30 + 273.15).
        EXPECT_TRUE(FileHolds(UserFile(FluidTypeLiquid), "Test Oil~|~C12H26~|~303.150"));

        // A variant: the panel kept (No), then the original deleted.
        Dialogs().Answer(mrNo, "Clear fluid properties?");
        // Answering No keeps Test Oil's values in the panel, so the variant differs only in its
        // name and density.
        Click(w, "ButtonAddToFluidData");
        Type(w, "EditFluidPropertiesName", "Test Oil B");
        Type(w, "EditFluidPropertiesDensity", "880");
        Dialogs().Answer(mrYes, "Add New Fluid.");
        Click(w, "ButtonFluidPropertiesUseFluid");
        // Selects the original and deletes it. The Cancel that follows must not undo either file
        // change.
        UseRow(w, GridRow(w, "Test Oil"));
        Dialogs().Answer(mrYes, "The selected fluid data will be permanently deleted.\r\rContinue "
                                "with removal?");
        Click(w, "ButtonFluidDatabaseRemoveFluid");
        Click(w, "ButtonCancel");
    });
    // Cancelled: the calculation keeps its fluid, the files keep the changes.
    EXPECT_FALSE(Manager().gFluidSaved);
    EXPECT_TRUE(c.Fluid.IsEqual(before));
    // The "~|~" after the name keeps this check from matching the line of "Test Oil B".
    EXPECT_FALSE(FileHolds(UserFile(FluidTypeLiquid), "Test Oil~|~"));
    EXPECT_TRUE(
        FileHolds(UserFile(FluidTypeLiquid), "Test Oil B~|~C12H26~|~303.150~|~0.000~|~880.000"));

    // After a reload the user liquid is there, marked as the user's.
    Manager().LoadFluids();
    const TFluidDataSet& liquids = FluidDatabase().GetFluidDataSet(FluidTypeLiquid);
    const int id = liquids.FindEntryNameId("Test Oil B");
    ASSERT_GT(id, 0);
    EXPECT_TRUE(liquids.GetFluidDataRec(id).Is_UserFluidData);
    EXPECT_DOUBLE_EQ(liquids.GetFluidDataRec(id).Fluid.density_kgs_m3, 880.0);
    // FindEntryNameId gives -1 for a name that is not in the set.
    EXPECT_EQ(liquids.FindEntryNameId("Test Oil"), -1);
}

TEST_F(FormFluidManagerUserFluids, AnAddThatCannotBeHeldOrWrittenSaysSo) {
    // The adds in this test target a local calculation, not the panel calculation from Calc.
    TCalculation scratch(CalculationFindPressure);
    // Answers No to clearing, so the panel keeps the last fluid's values and only the name
    // changes. Yes confirms the add, and OK closes the failure message.
    const auto addVariant = [&](QWidget* w, const char* name, const char* message) {
        Dialogs().Answer(mrNo, "Clear fluid properties?");
        Click(w, "ButtonAddToFluidData");
        Type(w, "EditFluidPropertiesName", QString::fromLatin1(name));
        Dialogs().Answer(mrYes, "Add New Fluid.");
        Dialogs().Answer(mrOk, message);
        Click(w, "ButtonFluidPropertiesUseFluid");
    };
    // A full disk: the message names the reason; the fluid stays in the list, no file appears.
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        // While full is in scope, the file write step fails with ENOSPC. That lasts until this
        // lambda returns.
        const qmk::platform::ScopedSafeFileFault full(qmk::platform::SafeFileStep::Write, ENOSPC);
        addVariant(w, "On a full disk", "disk is full");
        // The fluid stays in the list even though its file write failed.
        EXPECT_GE(GridRow(w, "On a full disk"), 0);
        Click(w, "ButtonCancel");
    });
    EXPECT_FALSE(fs::exists(UserFile(FluidTypeLiquid)));
    // A full set refuses the add with its message and writes nothing.
    TFluidDataSet& liquids = FluidDatabase().GetFluidDataSet(FluidTypeLiquid);
    // Fills the liquid set to its limit with copies of the record with id 1, so the next add has
    // no room.
    TFluidDataRec filler = liquids.GetFluidDataRec(1);
    while (liquids.FluidCount() < liquids.MaxFluidCount()) {
        liquids.AddFluidDataRec(filler);
    }
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        addVariant(w, "One too many", "May have reached Max number of Fluids allowed");
        Click(w, "ButtonCancel");
    });
    // The count stays at the limit, 2000, so the refused add did not add a record.
    EXPECT_EQ(liquids.FluidCount(), 2000);
    EXPECT_EQ(liquids.FindEntryNameId("One too many"), -1);
    EXPECT_FALSE(fs::exists(UserFile(FluidTypeLiquid)));
}

// A name or formula the fluid file could not give back is refused naming what it holds (a
// line break once became a blank in the file, so the name changed at the next start); a fluid
// already in the database under that name at that temperature and pressure is refused too.
TEST_F(FormFluidManagerUserFluids, NamesTheFileCannotKeepAndDuplicatesAreRefused) {
    // A low surrogate with no high surrogate before it cannot be written as valid text.
    const QString loneSurrogate = QStringLiteral("Oil ") + QChar(0xDC00);
    struct Case {
        const char* Field;
        QString Text;
        std::string Message;
    };
    // Each case pastes one bad value into a single field and expects the exact message that names
    // it.
    const Case cases[] = {
        {"EditFluidPropertiesName", QStringLiteral("Line\nbreak"),
         "The fluid name may not contain a line break (U+000A)."},
        {"EditFluidPropertiesName", QStringLiteral("Oil~|"),
         "The fluid name may not end with \"~|\"."},
        {"EditFluidPropertiesName", QStringLiteral("Oil~|~A"),
         "The fluid name may not contain the field separator \"~|~\"."},
        {"EditFluidPropertiesName", loneSurrogate,
         "The fluid name may not contain an unpaired surrogate (U+DC00)."},
        {"EditFluidPropertiesFormula", QStringLiteral("C\rH"),
         "The formula may not contain a line break (U+000D)."},
    };
    // Holds quotes, "|~", an accented letter and a non-Latin character. It has no "~|~" and does
    // not end with "~|", so it passes every check above.
    const QString odd = QStringLiteral("|~\"Kerosene\" \u00e9\u6c34~");
    TCalculation scratch(CalculationFindPressure);
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        Dialogs().Answer(mrYes, "Clear fluid properties?");
        Click(w, "ButtonAddToFluidData");
        // A valid fluid is typed first, so each case below breaks one field only.
        TypeFluid(w, "Kerosene", "800");
        for (const Case& test : cases) {
            SCOPED_TRACE(test.Message);
            Child<QLineEdit>(w, test.Field)->setText(test.Text); // pasted
            Dialogs().Answer(mrOk, test.Message);
            Click(w, "ButtonFluidPropertiesUseFluid");
            // Checks that the text of the last dialog matches the message exactly.
            EXPECT_EQ(Dialogs().Dialogs().back().Text, test.Message);
            // Puts the field back before the next case.
            Type(w, test.Field, "Kerosene");
        }
        // The last case left "Kerosene" in the formula field, so the formula is set back here.
        Type(w, "EditFluidPropertiesFormula", "C12H26");
        Child<QLineEdit>(w, "EditFluidPropertiesName")->setText(odd); // pasted
        Dialogs().Answer(mrYes, "Add New Fluid.");
        Click(w, "ButtonFluidPropertiesUseFluid");
        EXPECT_FALSE(Manager().IsAddFluidMode());
        // The same fluid again, its name in other letters, is refused and the add mode stays.
        Dialogs().Answer(mrNo, "Clear fluid properties?");
        Click(w, "ButtonAddToFluidData");
        // The same name in capitals at the same temperature and pressure counts as a duplicate, as
        // the refusal below shows.
        Child<QLineEdit>(w, "EditFluidPropertiesName")->setText(odd.toUpper());
        Dialogs().Answer(mrYes, "Add New Fluid.");
        Dialogs().Answer(mrOk, "\"" + odd.toUpper().toStdString() +
                                   "\" is already defined in the fluid database at this "
                                   "temperature and pressure.\r\rPlease use an alternative fluid "
                                   "name, temperature or pressure.");
        Click(w, "ButtonFluidPropertiesUseFluid");
        EXPECT_TRUE(Manager().IsAddFluidMode());
        // At another temperature it is a fluid of its own.
        Type(w, "EditFluidPropertiesTemperature", "40");
        Dialogs().Answer(mrYes, "Add New Fluid.");
        Click(w, "ButtonFluidPropertiesUseFluid");
        EXPECT_FALSE(Manager().IsAddFluidMode());
        Click(w, "ButtonCancel");
    });
    // Both names are found after the reload, and the loader reports no damaged file. So the odd
    // characters survived the write and the read.
    Manager().LoadFluids();
    const TFluidDataSet& liquids = FluidDatabase().GetFluidDataSet(FluidTypeLiquid);
    EXPECT_GE(liquids.FindEntryNameId(odd.toStdString()), 1);
    EXPECT_GE(liquids.FindEntryNameId(odd.toUpper().toStdString()), 1);
    EXPECT_TRUE(FluidDatabase().TakeDamagedFileMessages().empty());
}

TEST_F(FormFluidManagerUserFluids, AStandardFluidDeletedLeavesItsStandardFile) {
    // False picks the standard liquid file, not the user file.
    const std::string standard = GetFluidDataFilename(FluidTypeLiquid, false);
    ASSERT_TRUE(FileHolds(standard, "Methanol~|~"));
    TCalculation scratch(CalculationFindPressure);
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        UseRow(w, GridRow(w, "Methanol"));
        // Answering No leaves the standard file untouched.
        Dialogs().Answer(mrNo, "Continue with removal?");
        Click(w, "ButtonFluidDatabaseRemoveFluid");
        EXPECT_TRUE(FileHolds(standard, "Methanol~|~"));
        Dialogs().Answer(mrYes, "Continue with removal?");
        Click(w, "ButtonFluidDatabaseRemoveFluid");
        Click(w, "ButtonCancel");
    });
    // Yes removes only Methanol's line; Water's line stays in the same file.
    EXPECT_FALSE(FileHolds(standard, "Methanol~|~"));
    EXPECT_TRUE(FileHolds(standard, "Water~|~"));
    Manager().LoadFluids();
    EXPECT_EQ(FluidDatabase().GetFluidDataSet(FluidTypeLiquid).FindEntryNameId("Methanol"), -1);
}

TEST_F(FormFluidManagerUserFluids, DeletingTheLastRowSelectsTheNewLastRow) {
    TCalculation scratch(CalculationFindPressure);
    // Runs on the gas set.
    OpenOn(scratch, FluidTypeGas, [&](QWidget* w) {
        auto* grid = Child<QTableView>(w, "StringGridFluidDatabase");
        const int count = grid->model()->rowCount();
        // Selects the last row, so the removal takes away the row the selection is on.
        UseRow(w, count - 1);
        Dialogs().Answer(mrYes, "Continue with removal?");
        Click(w, "ButtonFluidDatabaseRemoveFluid");
        EXPECT_EQ(grid->model()->rowCount(), count - 1);
        // The selection moves to the new last row. With 10 rows, deleting row 9 leaves row 8
        // selected.
        EXPECT_EQ(Manager().SelectedRow(FluidTypeGas), count - 2);
        EXPECT_EQ(grid->currentIndex().row(), count - 2);
        Click(w, "ButtonCancel");
    });
}

TEST_F(FormFluidManagerUserFluids, TheGasDataCalculatorsGasGoesToThePanelOrTheDatabase) {
    TCalculation& c = Calc(CalculationFindPressure);
    ASSERT_NE(FormGasDataCalculator, nullptr);
    // Each calculation is methane at 20 °C and 10 bar g, so both hand-backs carry the same state.
    const auto calculate = [&](QWidget* calculator) {
        auto* gas = Child<QComboBox>(calculator, "ComboBoxDesktopGasDataCalcGasName");
        gas->setCurrentIndex(gas->findText(QStringLiteral("Methane")));
        Type(calculator, "EditDesktopGasDataCalcTemperatureValue", "20");
        Type(calculator, "EditDesktopGasDataCalcPressureValue", "10");
        Click(calculator, "ButtonDesktopGasDataCalcCalculate");
    };
    Dialogs().AnswerUnscriptedWithDefaultButton(true); // the liquid-to-gas unit messages
    OpenFromPanel(CalculationFindPressure, true, [&](QWidget* w) {
        // The handler is set before the click that shows the calculator.
        WhenShown(FormGasDataCalculator, [&](QWidget* calculator) {
            calculate(calculator);
            // Hands the gas to the fluid properties panel without adding it to the database.
            Click(calculator, "ButtonDesktopGasDataCalcSaveAsCurrentFluid");
        });
        Click(w, "ButtonCalculateGasData");
        EXPECT_EQ(Text(w, "EditFluidPropertiesName"), QStringLiteral("Methane"));
        EXPECT_EQ(Text(w, "EditFluidPropertiesTemperature"), QStringLiteral("20.000000"));
        EXPECT_EQ(Text(w, "EditFluidPropertiesPressure"), QStringLiteral("10.000000"));
        Click(w, "ButtonFluidPropertiesUseFluid");
    });
    EXPECT_EQ(c.Fluid.name, "Methane");
    EXPECT_EQ(c.Fluid.chemicalFormula, "CH4");
    EXPECT_DOUBLE_EQ(c.Fluid.pressure_bar_g, 10.0);
    // The calculation's density is the calculator's ideal density at 10 bar g.
    const double ideal = FormGasDataCalculator->gGasDataCalcFluid.density_kgs_m3;
    EXPECT_NEAR(c.Fluid.density_kgs_m3, ideal, 1e-6);
    EXPECT_GT(c.Fluid.density_kgs_m3, 7.0); // at 10 bar g, not the 0.67 of 0 bar g

    OpenFromPanel(CalculationFindPressure, true, [&](QWidget* w) {
        WhenShown(FormGasDataCalculator, [&](QWidget* calculator) {
            calculate(calculator);
            // This time the gas goes to the database instead of the panel.
            Click(calculator, "ButtonDesktopGasDataCalcSaveToFluidDatabase");
        });
        Click(w, "ButtonCalculateGasData");
        // The user gas at 10 bar g, selected.
        auto* grid = Child<QTableView>(w, "StringGridFluidDatabase");
        // After the save, the grid's current row is the new user gas.
        const int row = grid->currentIndex().row();
        EXPECT_EQ(Cell(w, row, 0), QStringLiteral("Methane"));
        EXPECT_EQ(Cell(w, row, 3), QStringLiteral("10.000000"));
        Click(w, "ButtonCancel");
    });
    // The user gas file holds 20 °C as 293.150 K, followed by 10.000 bar g.
    EXPECT_TRUE(FileHolds(UserFile(FluidTypeGas), "Methane~|~CH4~|~293.150~|~10.000~|~"));
}

} // namespace
} // namespace qmk::test
