// The gas options window through its controls: what OK hands back, what it refuses, Cancel, the
// trial solve of results mode, the atmospheric pressure's unit and range, and the help document.
#include "support/qmkAccessibleTree.h"
#include "support/qmkUiTestFixture.h"
#include "ui/main/qmkPopulateTestPipe.h"
#include "ui/windows/qmkFormOptions.h"
#include "ui/windows/qmkWindowTestChecks.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkUtils.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

class FormOptionsWindow : public qmk::test::UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        window = std::make_unique<TFormOptions>();
        calc = MakeGas(CalculationFindPressure);
    }
    void TearDown() override {
        window.reset();
        TFormOptions::SetShellOpenFileHook(nullptr);
        UiTestFixture::TearDown();
    }

    // A gas line of 250 m of 4 inch pipe at 7 bar g that every equation can solve.
    static std::unique_ptr<TCalculation> MakeGas(TEnumCalculations Kind) {
        auto c = std::make_unique<TCalculation>(Kind);
        c->Fluid.SetToAir();
        qmk::test::SetSamplePipe(*c, 1);
        c->Pressure_bar_g = 7;
        c->PressureLoss_bar_a = 0.2;
        c->PressureLossUnit = unt_Bar_A;
        c->FlowRateType = MassFlow;
        bool zOk = false;
        bool densityOk = false;
        std::string message;
        c->SetCompressibilityAndDensityAtStartOfPipeAsNeeded(message, zOk, densityOk);
        c->SetAllFlowRateValues(0.2, unt_kg_sec, MassFlow);
        return c;
    }

    template <class T> T* Find(const char* name) const {
        T* control = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QComboBox* Method() const { return Find<QComboBox>("ComboBoxDesktopMethodOfCalculation"); }
    QComboBox* ZModel() const {
        return Find<QComboBox>("ComboBoxDesktopMethodOfCalculationZCompressibilityModel");
    }
    QComboBox* Conditions() const {
        return Find<QComboBox>("ComboBoxDesktopGasFlowTemperaturePressureModel");
    }
    QComboBox* AtmosphereUnit() const {
        return Find<QComboBox>("ComboBoxDesktopAtmosphericPressureUnits");
    }
    QLineEdit* Efficiency() const {
        return Find<QLineEdit>("EditDesktopMethodOfCalculationPipelineEfficiency");
    }
    QLineEdit* Z() const {
        return Find<QLineEdit>("EditDesktopMethodOfCalculationZCompressibilityFactor");
    }
    QLineEdit* Atmosphere() const { return Find<QLineEdit>("EditDesktopAtmosphericPressure"); }
    void Ok() const { QTest::mouseClick(Find<QPushButton>("ButtonOk"), Qt::LeftButton); }
    void Cancel() const { QTest::mouseClick(Find<QPushButton>("ButtonCancel"), Qt::LeftButton); }
    // Picks an item as the user does: through the open list (the keyboard on the box).
    static void Choose(QComboBox* box, int index) { box->setCurrentIndex(index); }
    // A text as pasted: the key filter's digit limits (the settings' decimals) do not apply.
    static void Type(QLineEdit* edit, const QString& text) { edit->setText(text); }

    // Opens the window on the calculation; Act works in it while it is shown and leaves it
    // open or closed. A window still open afterwards is cancelled.
    void Open(std::function<void()> Act) {
        ExpectModalWindow("Options", [this, Act](QWidget*) {
            Act();
            if (window->isVisible()) {
                Cancel();
            }
        });
        window->OpenForm(*calc);
    }

    std::unique_ptr<TFormOptions> window;
    std::unique_ptr<TCalculation> calc;
};

struct EfficiencyCase {
    const char* Name;
    TMethodOfCalculationCompressible Method;
    const char* Text;
    const char* Refusal; // empty: accepted
    double Stored;
};

const EfficiencyCase EfficiencyCases[] = {
    {"GeneralIgnoresTheEdit", GeneralIsothermalFlowEquation, "5", "", 1.0},
    {"CompleteIgnoresTheEdit", CompleteIsothermalFlowEquation, "", "", 1.0},
    {"ExactlyOne", WeymouthIsothermalFlowEquation, "1", "", 1.0},
    // A line that passes nothing: refused with the whole range.
    {"Zero", AGAIsothermalFlowEquation, "0",
     "Invalid Pipeline Efficiency.\r\rThe drag factor, 0, must be greater than 0 and less than "
     "or equal to 1.0.",
     0.92},
    {"ZeroEfficiency", WeymouthIsothermalFlowEquation, "0.00",
     "Invalid Pipeline Efficiency.\r\rThe pipeline efficiency, 0, must be greater than 0 and "
     "less than or equal to 1.0.",
     0.92},
    {"Smallest", AGAIsothermalFlowEquation, "0.01", "", 0.01},
    {"Below", IGTIsothermalFlowEquation, "0.85", "", 0.85},
    {"AboveOne", PanhandleAIsomthermalFlowEquation, "1.0001",
     "Invalid Pipeline Efficiency.\r\rPlease enter a value less than or equal to 1.0", 0.92},
    {"Empty", PanhandleBIsomthermalFlowEquation, "",
     "Please enter a valid pipeline efficiency / drag.", 0.92},
    {"SeparatorAlone", WeymouthIsothermalFlowEquation, ".",
     "Please enter a valid pipeline efficiency / drag.", 0.92},
};

TEST_F(FormOptionsWindow, EfficiencyIsCheckedAndStoredByTheEquation) {
    for (const EfficiencyCase& test : EfficiencyCases) {
        SCOPED_TRACE(test.Name);
        calc = MakeGas(CalculationFindPressure);
        if (*test.Refusal != '\0') {
            Dialogs().Answer(mrOk, test.Refusal);
        }
        Open([&] {
            Choose(Method(), test.Method);
            const bool rowShown = test.Method >= AGAIsothermalFlowEquation;
            EXPECT_EQ(Efficiency()->isVisible(), rowShown);
            if (rowShown) {
                EXPECT_EQ(Find<QLabel>("LabelDesktopMethodOfCalculationPipelineEfficiency")->text(),
                          test.Method == AGAIsothermalFlowEquation ? "Drag = " : "Efficiency = ");
            }
            Type(Efficiency(), QString::fromLatin1(test.Text));
            Ok();
            EXPECT_EQ(window->isVisible(), *test.Refusal != '\0');
        });
        EXPECT_EQ(window->gSaved, *test.Refusal == '\0');
        EXPECT_DOUBLE_EQ(calc->PipelineEfficiency, test.Stored);
        if (window->gSaved) {
            EXPECT_EQ(calc->GasMethodOfCalculation, test.Method);
            EXPECT_EQ(window->gMethodOfCalculationChanged,
                      test.Method != GeneralIsothermalFlowEquation);
        }
    }
}

struct ZCase {
    const char* Name;
    TZCompressibilityModel Before;
    TZCompressibilityModel Model;
    const char* Text; // nullptr: the edit as the model leaves it
    const char* Refusal;
    double Stored;
    bool ZChanged;
};

const ZCase ZCases[] = {
    // The ideal gas overwrites the edit with 1, whatever it held.
    {"IdealGasStoresOne", CustomZModel, IdealGasLawModel, nullptr, "", 1.0, true},
    {"CustomAtTheBound", IdealGasLawModel, CustomZModel, "1.9", "", 1.9, true},
    {"CustomAboveTheBound", IdealGasLawModel, CustomZModel, "1.91",
     "Invalid Z Compressibility Factor.\r\rPlease enter a value less than or equal to 1.9", 0.95,
     false},
    // Every gas equation divides by Z.
    {"CustomZero", IdealGasLawModel, CustomZModel, "0",
     "Invalid Z Compressibility Factor.\r\rThe Z compressibility factor, 0, must be greater "
     "than 0 and less than or equal to 1.9.",
     0.95, false},
    {"CustomEmpty", IdealGasLawModel, CustomZModel, "",
     "Please enter a valid Z Compressibility Factor.", 0.95, false},
    // The hidden edit's text is what CNGA stores; the switch alone counts as a change.
    {"ToCngaKeepsTheValue", CustomZModel, CNGAModel, nullptr, "", 0.95, true},
    {"FromCngaKeepsTheValue", CNGAModel, CustomZModel, nullptr, "", 0.95, true},
};

TEST_F(FormOptionsWindow, ZModelsStoreTheirValueAndReportTheChange) {
    for (const ZCase& test : ZCases) {
        SCOPED_TRACE(test.Name);
        calc = MakeGas(CalculationFindPressure);
        calc->ZCompressibilityModel = test.Before;
        calc->ZCompressibilityFactor = 0.95;
        if (*test.Refusal != '\0') {
            Dialogs().Answer(mrOk, test.Refusal);
        }
        Open([&] {
            Choose(ZModel(), test.Model);
            EXPECT_EQ(Z()->isVisible(), test.Model != CNGAModel);
            EXPECT_EQ(Z()->isEnabled(), test.Model == CustomZModel);
            EXPECT_EQ(
                Find<QLabel>("LabelDesktopMethodOfCalculationZCompressibilityFactorCalculated")
                    ->isVisible(),
                test.Model == CNGAModel);
            if (test.Text != nullptr) {
                Type(Z(), QString::fromLatin1(test.Text));
            }
            Ok();
        });
        EXPECT_EQ(window->gSaved, *test.Refusal == '\0');
        EXPECT_DOUBLE_EQ(calc->ZCompressibilityFactor, test.Stored);
        EXPECT_EQ(window->gZCompressibilityFactorChanged, test.ZChanged);
        EXPECT_EQ(calc->ZCompressibilityModel, window->gSaved ? test.Model : test.Before);
    }
}

TEST_F(FormOptionsWindow, CancelAndEscapeHandNothingBack) {
    calc->AtmosphericPressure_bar_a = 0.9;
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        Open([&] {
            Choose(Method(), WeymouthIsothermalFlowEquation);
            Choose(ZModel(), CNGAModel);
            Choose(Conditions(), std_60degF_14pt696Psi);
            Type(Atmosphere(), "1.1");
            if (escape) {
                QTest::keyClick(window.get(), Qt::Key_Escape);
            } else {
                Cancel();
            }
            EXPECT_FALSE(window->isVisible());
        });
        EXPECT_FALSE(window->gSaved);
        EXPECT_FALSE(window->gMethodOfCalculationChanged ||
                     window->gZCompressibilityFactorChanged || window->gAtmosphericPressureChanged);
        EXPECT_EQ(calc->GasMethodOfCalculation, GeneralIsothermalFlowEquation);
        EXPECT_EQ(calc->ZCompressibilityModel, IdealGasLawModel);
        EXPECT_EQ(calc->GasFlowTemperaturePressureModel, std_15degC_101325Pa);
        EXPECT_DOUBLE_EQ(calc->AtmosphericPressure_bar_a, 0.9);
        // What the user left is shown anew from the calculation at the next opening.
        Open([&] {
            EXPECT_EQ(Method()->currentIndex(), GeneralIsothermalFlowEquation);
            EXPECT_EQ(Atmosphere()->text(), "0.9");
        });
    }
}

TEST_F(FormOptionsWindow, OkWithoutChangesKeepsEveryValueToItsLastDigit) {
    // The edits show 2, 4 and 6 decimals; what the user did not touch is not rounded.
    calc->GasMethodOfCalculation = WeymouthIsothermalFlowEquation;
    calc->PipelineEfficiency = 0.925;
    calc->ZCompressibilityModel = CustomZModel;
    calc->ZCompressibilityFactor = 0.95123;
    calc->AtmosphericPressure_bar_a = 1.0132501;
    Open([&] {
        EXPECT_EQ(Efficiency()->text(), "0.93");
        EXPECT_EQ(Z()->text(), "0.9512");
        Ok();
    });
    ASSERT_TRUE(window->gSaved);
    EXPECT_DOUBLE_EQ(calc->PipelineEfficiency, 0.925);
    EXPECT_DOUBLE_EQ(calc->ZCompressibilityFactor, 0.95123);
    EXPECT_DOUBLE_EQ(calc->AtmosphericPressure_bar_a, 1.0132501);
    EXPECT_FALSE(window->gZCompressibilityFactorChanged || window->gAtmosphericPressureChanged ||
                 window->gMethodOfCalculationChanged);
}

TEST_F(FormOptionsWindow, StandardConditionsAreStoredWithTheirTemperatureAndPressure) {
    Open([&] {
        EXPECT_EQ(Conditions()->currentText(), QString::fromUtf8("15°C, 101.325 kPa.a"));
        Choose(Conditions(), std_68degF_14pt696Psi);
        EXPECT_EQ(Conditions()->currentText(), QString::fromUtf8("68°F,  14.696 psi.a"));
        Ok();
    });
    ASSERT_TRUE(window->gSaved);
    EXPECT_EQ(calc->GasFlowTemperaturePressureModel, std_68degF_14pt696Psi);
    EXPECT_NEAR(calc->GasModel_Std_Temp_degrees_k, 293.15, 1e-9);
    EXPECT_NEAR(calc->GasModel_Std_Pressure_Pa_a, 101325, 1);
    EXPECT_FALSE(window->gAtmosphericPressureChanged);
}

struct AtmosphereCase {
    const char* Name;
    int UnitItem;
    double Value_bar_a;
    const char* Refusal;
};

const AtmosphereCase AtmosphereCases[] = {
    {"WithinTheToleranceBelow", 0, 0.3 - 5e-11, ""},
    {"TheTopBound", 0, 1.2, ""},
    {"BelowInBar", 0, 0.29,
     "The atmospheric pressure entered is less than the lowest atmospheric pressure on earth."
     "\r\rPlease enter a value in the range 0.3 bar.a to 1.2 bar.a."},
    {"AboveInPsi", 1, 1.3,
     "The atmospheric pressure entered is greater than the highest atmospheric pressure on "
     "earth.\r\rPlease enter a value in the range 4.351133 psi.a to 17.404529 psi.a."},
};

TEST_F(FormOptionsWindow, AtmosphericPressureOutsideTheEarthsRangeIsRefused) {
    for (const AtmosphereCase& test : AtmosphereCases) {
        SCOPED_TRACE(test.Name);
        calc = MakeGas(CalculationFindPressure);
        if (*test.Refusal != '\0') {
            Dialogs().Answer(mrOk, test.Refusal);
        }
        Open([&] {
            Choose(AtmosphereUnit(), test.UnitItem);
            const double shown =
                ConvertGaugeAbsolutePressure(unt_Bar_A, test.UnitItem == 0 ? unt_Bar_A : unt_Psi_A,
                                             test.Value_bar_a, test.Value_bar_a);
            Type(Atmosphere(), QString::number(shown, 'f', 12));
            Ok();
        });
        EXPECT_EQ(window->gSaved, *test.Refusal == '\0');
        EXPECT_EQ(window->gAtmosphericPressureChanged, window->gSaved);
        if (window->gSaved) {
            EXPECT_NEAR(calc->AtmosphericPressure_bar_a, test.Value_bar_a, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(calc->AtmosphericPressure_bar_a, StandardAtmosphere_bar_a);
        }
    }
}

TEST_F(FormOptionsWindow, AnotherAtmosphericUnitShowsTheSamePressure) {
    Open([&] {
        EXPECT_EQ(Atmosphere()->text(), "1.01325");
        Choose(AtmosphereUnit(), 1);
        EXPECT_EQ(AtmosphereUnit()->currentText(), "psi a");
        EXPECT_NEAR(Atmosphere()->text().toDouble(), 14.696, 0.001);
        Ok();
    });
    ASSERT_TRUE(window->gSaved);
    EXPECT_EQ(calc->AtmosphericPressureUnit, unt_Psi_A);
    EXPECT_NEAR(calc->AtmosphericPressure_bar_a, 1.01325, 1e-6);
}

TEST_F(FormOptionsWindow, ResetAsksAndPutsBackTheStandardAtmosphere) {
    calc->AtmosphericPressure_bar_a = 0.8;
    calc->AtmosphericPressureUnit = unt_kPa_A;
    const char* question = "Set atmospheric pressure to the default value: 1.013250 bar.a?";
    Dialogs().Answer(mrNo, question);
    Dialogs().Answer(mrYes, question);
    Open([&] {
        auto* reset = Find<QPushButton>("ButtonDesktopAtmosphericPressureSetToDefault");
        QTest::mouseClick(reset, Qt::LeftButton);
        EXPECT_EQ(Atmosphere()->text(), "80");
        QTest::mouseClick(reset, Qt::LeftButton);
        EXPECT_EQ(Atmosphere()->text(), "1.01325");
        EXPECT_EQ(AtmosphereUnit()->currentText(), "bar a");
        Ok();
    });
    EXPECT_TRUE(window->gAtmosphericPressureChanged);
    EXPECT_DOUBLE_EQ(calc->AtmosphericPressure_bar_a, 1.01325);
    EXPECT_EQ(calc->AtmosphericPressureUnit, unt_Bar_A);
}

TEST_F(FormOptionsWindow, ResultsModeProvesTheNewOptionsByATrialSolve) {
    calc = MakeGas(CalculationFindFlow);
    calc->IsResultsMode = true;
    // A rise of 160 m takes about 0.15 bar of the 0.2 bar allowed from air at 7 bar g: with a Z
    // of 0.5 the gas is twice as dense, the rise alone takes more than the loss allowed and no
    // flow meets it.
    calc->ElevationChange_m = 160;
    calc->ElevationChangeType = ElevationRise;
    Dialogs().Answer(mrOk,
                     "Cannot calculate the flow with the chosen options.\r\rPlease verify the "
                     "input values.");
    Open([&] {
        EXPECT_FALSE(Atmosphere()->isEnabled());
        EXPECT_TRUE(Find<QLabel>("LabelDesktopAtmosphericPressureSubtitle")->isVisible());
        Choose(ZModel(), CustomZModel);
        Type(Z(), "0.5");
        Ok();
        EXPECT_TRUE(window->isVisible());
        Type(Z(), "1");
        Ok();
        EXPECT_FALSE(window->isVisible());
    });
    EXPECT_TRUE(window->gSaved);
    EXPECT_EQ(calc->ZCompressibilityModel, CustomZModel);
    EXPECT_DOUBLE_EQ(calc->ZCompressibilityFactor, 1.0);
    EXPECT_FALSE(window->findChild<QWidget*>("LayoutDesktopPopup")->isVisible());
}

TEST_F(FormOptionsWindow, TheWindowTakesTheCalculationsColoursAndCaption) {
    calc = MakeGas(CalculationFindDiameter);
    Open([&] {
        EXPECT_EQ(window->windowTitle(), "Quenmark - Find Diameter Options");
        const QImage image = window->grab().toImage();
        // The panel's colour fills the window; the header takes the kind's header colour.
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() - 4), 0xFFF0FFF0u);
        EXPECT_EQ(image.pixel(image.width() / 2, 10), 0xFFDFFFDFu);
        EXPECT_TRUE(Find<QLabel>("ImageDesktopHeader60")->isVisible());
        EXPECT_FALSE(Find<QLabel>("ImageDesktopHeader30")->isVisible());
    });
}

TEST_F(FormOptionsWindow, HelpDocumentOpensOrSaysWhichFileFailed) {
    std::string opened;
    TFormOptions::SetShellOpenFileHook([&](const std::string& file) {
        opened = file;
        return true;
    });
    const std::string path = TFormOptions::HelpDocumentPath();
    auto* help = Find<QToolButton>("SpeedButtonDesktopMethodOfCalculation");
    Dialogs().Answer(mrOk, "Failed to open document:\r" + path);
    help->click();
    EXPECT_TRUE(opened.empty());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "%PDF-1.4\n";
    help->click();
    EXPECT_EQ(opened, path);
}

TEST_F(FormOptionsWindow, EveryControlShownIsReachableByItsCaption) {
    calc->GasMethodOfCalculation = AGAIsothermalFlowEquation;
    calc->ZCompressibilityModel = CustomZModel;
    Open([&] {
        const qmk::test::TAccessibleTree tree(window.get());
        EXPECT_EQ(tree.Faults().join('\n').toStdString(), "") << tree.Reading().toStdString();
        for (const char* caption :
             {"Method of Calculation", "Drag", "Compressibility", "Z Compressibility Factor",
              "Atmospheric Pressure", "Atmospheric Pressure unit", "Standard Volume Conditions @",
              "OK", "Cancel"}) {
            EXPECT_NE(tree.Control(QString::fromLatin1(caption)), nullptr) << caption;
        }
    });
}

TEST_F(FormOptionsWindow, Screenshots) {
    const char* folder = std::getenv("QMK_SCREENSHOT_DIR");
    if (folder == nullptr) {
        GTEST_SKIP() << "QMK_SCREENSHOT_DIR not set";
    }
    QDir().mkpath(QString::fromLatin1(folder));
    calc->ZCompressibilityModel = CustomZModel;
    calc->GasMethodOfCalculation = AGAIsothermalFlowEquation;
    Open([&] { window->grab().save(QString::fromLatin1(folder) + "/options-edit.png"); });
    calc = MakeGas(CalculationFindLength);
    calc->IsResultsMode = true;
    calc->ZCompressibilityModel = CNGAModel;
    Open([&] {
        window->ShowVerifyingPopup();
        window->grab().save(QString::fromLatin1(folder) + "/options-results.png");
        window->HidePopup();
    });
}

} // namespace
