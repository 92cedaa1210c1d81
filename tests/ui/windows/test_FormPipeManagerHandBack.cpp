// A size of another material saved from a panel's Diam. button: the panel shows the new
// material, its schedule, its roughness and the size's internal diameter, against figures
// worked out by hand from the material's pipe file.
#include "qmkPipeManagerTestFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "foundation/qmkGlobals.h"
#include "ui/main/qmkFormMain.h"

namespace qmk::test {
namespace {

class PipeSizeHandedBack : public PipeManagerFixture {
protected:
    void SetUp() override {
        PipeManagerFixture::SetUp();
        main = std::make_unique<TFormMain>();
        main->InitialiseMainFormAsNeeded();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        FormPipeManager = form.get();
    }
    void TearDown() override {
        FormPipeManager = nullptr;
        main.reset();
        PipeManagerFixture::TearDown();
    }
    std::string Shown(TEnumCalculations Kind, const char* Pattern) const {
        auto* widget = main->PanelControl<QWidget>(Kind, QString::fromLatin1(Pattern));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            return label->text().toStdString();
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            return edit->text().toStdString();
        }
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            return box->currentText().toStdString();
        }
        return "<none>";
    }

    std::unique_ptr<TFormMain> main;
};

TEST_F(PipeSizeHandedBack, ASizeOfAnotherMaterialBringsThatMaterialsNameAndRoughness) {
    // Each panel with a Diam. button, from the default pipe (carbon steel, Sch 40, 1").
    for (const TEnumCalculations kind :
         {CalculationFindPressure, CalculationFindFlow, CalculationFindLength}) {
        SCOPED_TRACE(kind);
        main->GoToCalculation(kind, true);
        PipeDatabase().GetDefaultPipe(Calculations[kind]->Pipe);
        main->PopulateFormAllCalculations();
        ASSERT_EQ(Shown(kind, "Label%1HeaderSelectedMaterial"), "Carbon Steel");
        ASSERT_EQ(Shown(kind, "Edit%1InternalRoughness"), "0.0457");
        Calculations[kind]->UpdatedSinceLoad = false;

        bool opened = false;
        ExpectModalWindow(QStringLiteral("Quenmark - Pipe"), [&](QWidget*) {
            opened = true;
            Choose("ComboBoxPipeMaterial", "Stainless Steel Sch 10S");
            const int row = FindRow(3, "50 mm");
            ASSERT_GE(row, 0);
            DoubleClickRow(row);
            Click("ButtonPropertiesSave");
        });
        QTest::mouseClick(main->PanelControl<QPushButton>(kind, "Button%1InternalDiameter"),
                          Qt::LeftButton);
        ASSERT_TRUE(opened);

        // The stainless steel Sch 10S file: roughness 0.000590551 in x 25.4 = 0.0150 mm;
        // NPS 2: 2.375 - 2 x 0.109 = 2.157 in x 25.4 = 54.7878 mm inside.
        EXPECT_EQ(Shown(kind, "Label%1HeaderSelectedMaterial"), "Stainless Steel");
        EXPECT_EQ(Shown(kind, "Label%1HeaderSelectedPipe"), "Sch 10S");
        EXPECT_EQ(Shown(kind, "Edit%1InternalRoughness"), "0.015");
        EXPECT_EQ(Shown(kind, "ComboBox%1InternalRoughnessUnits"), "mm");
        EXPECT_EQ(Shown(kind, "Edit%1InternalDiameter"), "54.7878");
        EXPECT_EQ(Shown(kind, "ComboBox%1InternalDiameterUnits"), "mm");
        EXPECT_TRUE(Calculations[kind]->UpdatedSinceLoad);
    }
}

} // namespace
} // namespace qmk::test
