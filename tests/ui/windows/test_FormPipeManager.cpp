// The pipe manager window: choosing a material and a size, what Cancel leaves, validation,
// finding the calculation's material, units, an empty database, reaching the controls.
#include "qmkPipeManagerTestFixture.h"
#include "support/qmkAccessibleTree.h"

#include <QAccessible>
#include <QSet>

#include <cmath>
#include <filesystem>

#include "foundation/qmkUnits.h"
#include "model/qmkClassPipeNominalSizeSet.h"

namespace fs = std::filesystem;
using qmk::test::PipeManagerFixture;

namespace {

// Column indices of the sizes grid that Cell and FindRow read: 1 holds the schedule, 3 the nominal
// size text and 4 the internal diameter in the grid's unit.
constexpr int ColumnSchedule = 1;
constexpr int ColumnNominalSize = 3;
constexpr int ColumnInternalDiameter = 4;

// Snapshot of a TPipe's fields. The tests compare a pipe against it to show that Cancel paths and
// other untouched paths leave the pipe as it was.
struct PipeIdentity {
    std::string Material, Schedule, MetricText, PipeDataFilename;
    double Roughness_m, InnerDiameter_m, OuterDiameter_m, WallThickness_m, Length_m;
    int Nominal;
    explicit PipeIdentity(const TPipe& p)
        : Material(p.Material), Schedule(p.ScheduleClass),
          MetricText(p.NominalDiameterMetricString), PipeDataFilename(p.PipeDataFilename),
          Roughness_m(p.InnerRoughness_m), InnerDiameter_m(p.InnerDiameter_m),
          OuterDiameter_m(p.OuterDiameter_m), WallThickness_m(p.WallThickness_m),
          Length_m(p.Length_m), Nominal(p.NominalDiameterMetric) {}
    // The defaulted comparison checks each member with ==, so the doubles must match exactly and a
    // change in the last bit still counts as a change.
    bool operator==(const PipeIdentity&) const = default;
};

} // namespace

// A transfer from the list changes the pipe's schedule, nominal size, inner diameter and data
// file. Material holds the name alone, without the schedule that the combo box text appends.
TEST_F(PipeManagerFixture, SizeTransferredFromTheListIsHandedBackWithItsMaterialOnly) {
    const PipeIdentity before(calculation->Pipe);
    double chosenInnerDiameter = 0;
    Open(ScreenPipeDiameterData, [&](TFormPipeManager& f) {
        EXPECT_EQ(f.CurrentScreen(), ScreenPipeDiameterData);
        EXPECT_EQ(f.windowTitle(), "Quenmark - Pipe Diameter");
        // Choosing a material refills the grid from that material's sizes, so even row 0 already
        // shows the new schedule.
        Choose("ComboBoxPipeMaterial", "Carbon Steel Sch 80");
        EXPECT_EQ(Cell(0, ColumnSchedule), "Sch 80");
        // Choosing in the list does not change the editor: only a transfer does.
        EXPECT_EQ(Control<QLineEdit>("EditPipeSchedule")->text(), "Sch 40");
        // FindRow gives -1 when no row holds the text, so the assertion stops the test before row
        // + 1 can index the set.
        const int row = FindRow(ColumnNominalSize, "50 mm");
        ASSERT_GE(row, 0);
        // The diameter set counts from 1 while grid rows count from 0, so grid row r is record r +
        // 1.
        chosenInnerDiameter = f.PipeDiameterSet().GetPipeDiameterData(row + 1).InnerDiameter_m;
        DoubleClickRow(row);
        EXPECT_EQ(Control<QLineEdit>("EditPipeSchedule")->text(), "Sch 80");
        EXPECT_EQ(Control<QComboBox>("ComboBoxNominalSize")->currentText(), "50 mm");
        // The editor shows millimetres with six decimals; for example, 0.0525 m gives 52.500000.
        EXPECT_EQ(Control<QLineEdit>("EditPipeInternalDiameter")->text(),
                  QString::fromStdString(FormatFixedDecimals(6, chosenInnerDiameter * 1000)));
        Click("ButtonPropertiesSave");
        EXPECT_FALSE(f.isVisible());
    });
    // These flags are read after the window has closed, so they show what the form hands back to
    // its caller.
    EXPECT_TRUE(form->gSaved);
    EXPECT_TRUE(form->gMaterialChosen);
    EXPECT_TRUE(form->gPipeChosen);
    const TPipe& pipe = calculation->Pipe;
    EXPECT_EQ(pipe.Material, "Carbon Steel");
    EXPECT_EQ(pipe.ScheduleClass, "Sch 80");
    EXPECT_EQ(pipe.NominalDiameterMetric, 50);
    EXPECT_EQ(pipe.NominalDiameterMetricString, "50 mm");
    EXPECT_EQ(pipe.PipeDataFilename, "Steel_Ansi_Sch80.qmpi");
    EXPECT_NEAR(pipe.InnerDiameter_m, chosenInnerDiameter, 1e-9);
    // Nothing else of the pipe changes.
    EXPECT_EQ(pipe.OuterDiameter_m, before.OuterDiameter_m);
    EXPECT_EQ(pipe.WallThickness_m, before.WallThickness_m);
    // The length is not part of a size, so it is expected to stay at 123 m.
    EXPECT_EQ(pipe.Length_m, 123.0);
}

// Typed values are read in the unit chosen beside each edit and stored in metres. For example,
// 0.008 in becomes 0.0002032 m and 2.5 in becomes 0.0635 m.
TEST_F(PipeManagerFixture, SaveTakesTheEditorsTypedValuesInTheirUnits) {
    Open(ScreenPipeDiameterData, [&](TFormPipeManager&) {
        Choose("ComboBoxPipeInternalRoughnessUnit", "inch");
        Type("EditPipeInternalRoughness", "0.008");
        Choose("ComboBoxPipeInternalDiameterUnit", "inch");
        Type("EditPipeInternalDiameter", "2.5");
        Click("ButtonPropertiesSave");
    });
    ASSERT_TRUE(form->gSaved);
    EXPECT_NEAR(calculation->Pipe.InnerRoughness_m, 0.008 * 0.0254, 1e-12);
    EXPECT_NEAR(calculation->Pipe.InnerDiameter_m, 2.5 * 0.0254, 1e-12);
}

// Each screen is closed without saving in three ways: its own Cancel button, the Escape key and
// the window's close box.
TEST_F(PipeManagerFixture, CancelEscapeAndTheCloseBoxChangeNothing) {
    struct Case {
        TPipeManagerScreen Screen;
        const char* How; // a button, "Escape" or "close box"
    };
    const Case cases[] = {
        {ScreenPipeDiameterData, "ButtonPropertiesCancel"},
        {ScreenPipeDiameterData, "Escape"},
        {ScreenPipeDiameterData, "close box"},
        {ScreenMaterialDatabase, "ButtonMaterialDatabaseCancel"},
        {ScreenMaterialDatabase, "Escape"},
        {ScreenMaterialDatabase, "close box"},
    };
    // The snapshot is taken once before the loop, so a change leaked by any case also fails every
    // later case.
    const PipeIdentity before(calculation->Pipe);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.How) + " on screen " + std::to_string(int(c.Screen)));
        Open(c.Screen, [&](TFormPipeManager& f) {
            // Before closing, something is first chosen: on the diameters screen a size is
            // transferred, and on the materials screen another material is picked. This way Cancel
            // has something to throw away.
            if (c.Screen == ScreenPipeDiameterData) {
                DoubleClickRow(0);
                EXPECT_TRUE(f.gPipeChosen);
            } else {
                Choose("ComboBoxMaterialDatabase", "PVC Sch 80");
            }
            if (std::string(c.How) == "Escape") {
                QTest::keyClick(&f, Qt::Key_Escape);
            } else if (std::string(c.How) == "close box") {
                f.close();
            } else {
                Click(c.How);
            }
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_FALSE(form->gSaved);
        // For the close box only gSaved and the pipe are checked; the chosen flags are not
        // asserted on that path.
        if (std::string(c.How) != "close box") {
            EXPECT_FALSE(form->gPipeChosen);
            EXPECT_FALSE(form->gMaterialChosen);
        }
        EXPECT_TRUE(PipeIdentity(calculation->Pipe) == before);
    }
}

// Each case spoils one input of an otherwise valid pipe. Save must then show that case's message
// and keep the window on the diameters screen.
TEST_F(PipeManagerFixture, InvalidEntriesAreRefusedAndTheWindowStaysOpen) {
    struct Case {
        const char* Name;
        std::function<void(PipeManagerFixture&)> Spoil;
        const char* Message;
    };
    const Case cases[] = {
        {"no nominal size",
         [](PipeManagerFixture& t) {
             // Index -1 leaves the combo box with no selection at all, which is how a missing
             // nominal size is simulated.
             t.Control<QComboBox>("ComboBoxNominalSize")->setCurrentIndex(-1);
         },
         "The pipe nominal size is invalid."},
        {"diameter 0", [](PipeManagerFixture& t) { t.Type("EditPipeInternalDiameter", "0"); },
         "Please enter a valid internal diameter."},
        {"roughness 0", [](PipeManagerFixture& t) { t.Type("EditPipeInternalRoughness", "0"); },
         "Please enter a valid internal roughness."},
        {"no name", [](PipeManagerFixture& t) { t.Control<QLineEdit>("EditPipeName")->clear(); },
         "Please enter a valid material name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The answer is scripted before Open because the message box appears inside the Save
        // click, while the window is open.
        Dialogs().Answer(mrOk, c.Message);
        Open(ScreenPipeDiameterData, [&](TFormPipeManager& f) {
            c.Spoil(*this);
            Click("ButtonPropertiesSave");
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.CurrentScreen(), ScreenPipeDiameterData);
        });
        EXPECT_FALSE(form->gSaved);
    }
}

// The calculation's material is matched to a database entry despite differences in letter case and
// punctuation. When no entry matches, the edit screen opens prefilled with the calculation's
// values instead.
TEST_F(PipeManagerFixture, CalculationsMaterialIsFoundWhateverItsSpellingOrEditedWhenMissing) {
    calculation->Pipe.Material = "CARBON-steel";
    calculation->Pipe.ScheduleClass = "sch.40";
    Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
        EXPECT_EQ(f.CurrentScreen(), ScreenMaterialDatabase);
        EXPECT_EQ(f.windowTitle(), "Quenmark - Pipe Material");
        // The materials screen opens at this fixed size of 790 by 189.
        EXPECT_EQ(f.size(), QSize(790, 189));
        EXPECT_EQ(Control<QComboBox>("ComboBoxMaterialDatabase")->currentText(),
                  "Carbon Steel Sch 40");
        // Enter is Save on the materials screen.
        QTest::keyClick(&f, Qt::Key_Return);
    });
    // The material handed back is the one shown in the edits: the calculation's own spelling.
    EXPECT_TRUE(form->gSaved);
    // The saved pipe keeps the calculation's own spelling of the material, while the data file
    // name comes from the matched database entry.
    EXPECT_EQ(calculation->Pipe.Material, "CARBON-steel");
    EXPECT_EQ(calculation->Pipe.PipeDataFilename, "Steel_Ansi_Sch40.qmpi");

    // Neither this name nor this schedule exists in the database, so the window opens on the edit
    // screen rather than on the list.
    calculation->Pipe.Material = "Unobtainium";
    calculation->Pipe.ScheduleClass = "X 9";
    calculation->Pipe.InnerRoughness_m = 0.0001;
    Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
        EXPECT_EQ(f.CurrentScreen(), ScreenEditMaterial);
        EXPECT_EQ(Control<QLabel>("LabelMaterialDatabaseTitle")->text(), "Edit Pipe Material");
        EXPECT_EQ(Control<QLineEdit>("EditMaterialName")->text(), "Unobtainium");
        EXPECT_EQ(Control<QLineEdit>("EditMaterialSchedule")->text(), "X 9");
        // A roughness of 0.0001 m is shown as 0.100000 in millimetres with six decimals.
        EXPECT_EQ(Control<QLineEdit>("EditMaterialInternalRoughness")->text(), "0.100000");
    });
}

// The Imperial button switches every unit box to inches and converts both the editor and the grid
// from the same stored metres.
TEST_F(PipeManagerFixture, ImperialShowsInchesInTheEditorAndTheList) {
    const double inner = calculation->Pipe.InnerDiameter_m;
    Open(ScreenPipeDiameterData, [&](TFormPipeManager& f) {
        EXPECT_EQ(Control<QLineEdit>("EditPipeInternalDiameter")->text(),
                  QString::fromStdString(FormatFixedDecimals(6, inner * 1000)));
        Click("ButtonImperial");
        EXPECT_EQ(f.gUnitsSystem, UnitsSystemImperial);
        EXPECT_EQ(Control<QLineEdit>("EditPipeInternalDiameter")->text(),
                  QString::fromStdString(FormatFixedDecimals(6, inner / 0.0254)));
        // The nominal size stays the same but is now shown in inch notation.
        EXPECT_EQ(Control<QComboBox>("ComboBoxNominalSize")->currentText(), "1\"");
        const int row = FindRow(ColumnNominalSize, "1\"");
        ASSERT_GE(row, 0);
        // The grid row of that nominal size shows the same diameter as the editor, so both are
        // converted from one value; for example, 0.0254 m gives 1.000000.
        EXPECT_EQ(Cell(row, ColumnInternalDiameter),
                  QString::fromStdString(FormatFixedDecimals(6, inner / 0.0254)));
        for (const char* box :
             {"ComboBoxPipeInternalRoughnessUnit", "ComboBoxPipeNominalSizeUnit",
              "ComboBoxPipeInternalDiameterUnit", "ComboBoxGridInternalRoughnessUnit",
              "ComboBoxGridNominalSizeUnit", "ComboBoxGridInternalDiameterUnit"}) {
            EXPECT_EQ(Control<QComboBox>(box)->currentText(), "inch") << box;
        }
        // A unit change of the list alone refills only the list.
        Choose("ComboBoxGridInternalDiameterUnit", "mm");
        EXPECT_EQ(Cell(row, ColumnInternalDiameter),
                  QString::fromStdString(FormatFixedDecimals(6, inner * 1000)));
        EXPECT_EQ(Control<QLineEdit>("EditPipeInternalDiameter")->text(),
                  QString::fromStdString(FormatFixedDecimals(6, inner / 0.0254)));
    });
}

// With every table file removed, loading finds no materials. The default pipe then has its fields
// cleared and a length of 10 m, replacing the 99 m and the name set beforehand.
TEST_F(PipeManagerFixture, EmptyPipeTablesFolderLeavesANoteAndACleared10mDefaultPipe) {
    Dialogs().AnswerUnscriptedWithDefaultButton(true); // the loader's own warnings
    for (const auto& entry : fs::directory_iterator(PipeTables())) {
        fs::remove(entry.path());
    }
    // The reload is needed because the database otherwise still holds the materials it loaded
    // before the files were removed.
    form->LoadAllMaterials();
    TPipe pipe;
    pipe.Material = "kept?";
    pipe.Length_m = 99;
    form->GetDefaultPipe(pipe);
    EXPECT_TRUE(pipe.Material.empty());
    EXPECT_EQ(pipe.InnerDiameter_m, 0.0);
    EXPECT_EQ(pipe.Length_m, 10.0);
    Open(ScreenPipeDiameterData, [&](TFormPipeManager&) {
        QLabel* note = Control<QLabel>("LabelPipeDiameterDataNote");
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(note->text().startsWith("No materials available."));
        // With no material there is nothing to add a size to or transfer, so both buttons are
        // disabled.
        EXPECT_FALSE(Control<QPushButton>("ButtonAddSize")->isEnabled());
        EXPECT_FALSE(Control<QPushButton>("ButtonTransferPipe")->isEnabled());
    });
}

TEST_F(PipeManagerFixture, EveryShownControlHasAUniqueAccessibleName) {
    // Each screen as a screen reader meets it: every control named once, unit boxes labelled by
    // their row's caption.
    const auto check = [](TFormPipeManager& f, std::initializer_list<const char*> controls) {
        const qmk::test::TAccessibleTree tree(&f);
        // Faults must join to an empty string. On failure, the tree's reading is printed so the
        // missing or duplicate names can be seen.
        EXPECT_EQ(tree.Faults().join('\n').toStdString(), "") << tree.Reading().toStdString();
        for (const char* name : controls) {
            EXPECT_NE(tree.Control(QString::fromLatin1(name)), nullptr)
                << name << "\n"
                << tree.Reading().toStdString();
        }
    };
    Open(ScreenPipeDiameterData, [&](TFormPipeManager& f) {
        check(f, {"Pipe Material", "Internal Diameter unit", "Nominal Size"});
        // Add Size asks whether to clear the pipe properties; answering Yes lets the add-size
        // screen open.
        Dialogs().Answer(mrYes, "Clear pipe properties?");
        Click("ButtonAddSize");
        ASSERT_EQ(f.CurrentScreen(), ScreenAddNewPipeSize);
        check(f, {"Nominal Size", "Internal Diameter", "Internal Diameter unit"});
    });
    Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
        check(f, {"Material Internal Roughness unit"});
        Click("ButtonMaterialNew");
        ASSERT_EQ(f.CurrentScreen(), ScreenAddNewMaterial);
        check(f, {"Material Internal Roughness unit"});
    });
}

// A value shown rounded in the window's units is not a value the user entered: opening and
// saving, or only passing through the edits and the units, hands back every stored value as it
// was, to the bit.
TEST_F(PipeManagerFixture, SavingWithoutAnEditKeepsEveryStoredValueToTheBit) {
    // Each case fixes a units system, a unit for roughness and diameter, a screen and that
    // screen's Save button.
    struct Case {
        TUnitsSystem System;
        TUnit Unit;
        TPipeManagerScreen Screen;
        const char* Save;
    };
    const Case cases[] = {
        {UnitsSystemImperial, unt_inch, ScreenPipeDiameterData, "ButtonPropertiesSave"},
        {UnitsSystemMetric, unt_mm, ScreenPipeDiameterData, "ButtonPropertiesSave"},
        {UnitsSystemImperial, unt_inch, ScreenMaterialDatabase, "ButtonMaterialDatabaseSave"},
    };
    // The calculation is saved to this file, and its text is the measure of "unchanged", compared
    // byte for byte.
    const fs::path file = Environment().DataFolder() / "line.qmkp";
    const auto stored = [&] {
        calculation->SaveToFile(file.string());
        return qmk::test::ReadFileText(file);
    };
    const double diameter = calculation->Pipe.InnerDiameter_m;
    for (const Case& c : cases) {
        // 0.0457 mm is 0.001799 in shown; the diameter has more digits than either unit shows.
        calculation->Pipe.InnerRoughness_m = 0.0457e-3;
        // Six decimals of millimetres resolve 1e-9 m, so adding 1.234567e-9 m leaves digits that
        // the edit cannot show. A value read back from the edit would therefore differ.
        calculation->Pipe.InnerDiameter_m = diameter + 1.234567e-9;
        SCOPED_TRACE(std::string(c.Unit == unt_inch ? "inches" : "mm") + " on screen " +
                     std::to_string(int(c.Screen)));
        calculation->UnitsSystem = c.System;
        calculation->InternalRoughnessUnit = c.Unit;
        calculation->InternalDiameterUnit = c.Unit;
        // This is taken per case, after the stored values and units have been set, so each case is
        // compared against its own start.
        const std::string before = stored();
        // First pass: open the window and save at once, without touching any control.
        Open(c.Screen, [&](TFormPipeManager&) { Click(c.Save); });
        ASSERT_TRUE(form->gSaved);
        EXPECT_TRUE(stored() == before) << "opened and saved";
        // Through the edits and both units systems, typing nothing.
        Open(c.Screen, [&](TFormPipeManager&) {
            for (const char* edit : {"EditPipeInternalRoughness", "EditPipeInternalDiameter",
                                     "EditMaterialInternalRoughness"}) {
                // Focus is moved into each visible edit and then away, so any focus-out handling
                // runs without any typing. The material roughness edit is visible only on the
                // materials screen.
                if (Control<QLineEdit>(edit)->isVisible()) {
                    Control<QLineEdit>(edit)->setFocus();
                    Control<QPushButton>("ButtonToTakeFocus")->setFocus();
                }
            }
            if (c.Screen == ScreenPipeDiameterData) {
                // The units system is switched away and back, then both editor unit boxes are
                // moved to other units. Each displayed value is converted again, but nothing has
                // been typed.
                Click(c.System == UnitsSystemImperial ? "ButtonMetric" : "ButtonImperial");
                Click(c.System == UnitsSystemImperial ? "ButtonImperial" : "ButtonMetric");
                Choose("ComboBoxPipeInternalRoughnessUnit", c.Unit == unt_inch ? "mm" : "inch");
                Choose("ComboBoxPipeInternalDiameterUnit", "m");
            }
            Click(c.Save);
        });
        ASSERT_TRUE(form->gSaved);
        // After all these conversions, the saved text must still be byte for byte what it was
        // before.
        EXPECT_TRUE(stored() == before) << "through the edits and the units";
    }
}
