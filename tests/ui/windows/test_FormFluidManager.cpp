// The fluid manager through the real windows: chosen from a panel's buttons, the fluid reaches
// the panel and a calculated result; the start-pressure choice; Cancel and refused saves change
// nothing; the grid's texts, units and order.
#include "qmkFluidManagerTestFixture.h"

#include "model/qmkFluidDatabase.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolTip>

#include <cmath>
#include <sstream>

namespace qmk::test {
namespace {

class FormFluidManager : public FluidManagerFixture {
protected:
    // Chooses the row in the window and saves it.
    void Choose(TEnumCalculations kind, bool gas, const QString& name, const QString& temperature) {
        OpenFromPanel(kind, gas, [&](QWidget* w) {
            UseRow(w, GridRow(w, name, temperature));
            EXPECT_EQ(Text(w, "EditFluidPropertiesName"), name);
            Click(w, "ButtonFluidPropertiesUseFluid");
        });
    }
    QString PanelText(TEnumCalculations kind, TEnumAttributes attribute) {
        QLineEdit* edit = Main().InputEdit(kind, attribute);
        return edit != nullptr ? edit->text() : QString();
    }
    QString ResultText(TEnumCalculations kind, const char* pattern) {
        auto* label = Main().PanelControl<QLabel>(kind, QString::fromLatin1(pattern));
        return label != nullptr ? label->text() : QString();
    }
    void TypeOnPanel(TEnumCalculations kind, TEnumAttributes attribute, const QString& text) {
        TypeInto(Main().InputEdit(kind, attribute), text);
    }
};

TEST_F(FormFluidManager, WaterThenAGasChosenFromThePanelReachThePanelAndTheResults) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    Choose(kind, false, "Methanol", {});
    EXPECT_EQ(c.Fluid.name, "Methanol");
    EXPECT_TRUE(Manager().gFluidSaved);

    Choose(kind, false, "Water", "20.000000");
    EXPECT_EQ(c.Fluid.name, "Water");
    EXPECT_DOUBLE_EQ(c.Fluid.degrees_K, 293.15);
    EXPECT_TRUE(ResultText(kind, "Label%1FluidValue").startsWith(QStringLiteral("Water")));
    EXPECT_NEAR(ResultText(kind, "Label%1DensityValue").toDouble(), 998.207, 1e-6);
    EXPECT_NEAR(ResultText(kind, "Label%1ViscosityValue").toDouble(), 1.002, 1e-6);

    // Liquid to gas: the flow units change with their messages.
    Dialogs().AnswerUnscriptedWithDefaultButton(true);
    Choose(kind, true, "Methane", "20.000000");
    EXPECT_EQ(c.Fluid.name, "Methane");
    EXPECT_TRUE(c.Fluid.FluidIsGas);
    EXPECT_TRUE(Manager().gUseFluidUpdateStartPressure);
    EXPECT_EQ(c.Pressure_bar_g, c.Fluid.pressure_bar_g);
    EXPECT_TRUE(ResultText(kind, "Label%1FluidValue").startsWith(QStringLiteral("Methane")));
    const double methaneCentipoise = FluidDatabase()
                                         .GetFluidDataSet(FluidTypeGas)
                                         .GetFluidDataRec(Manager().SelectedRow(FluidTypeGas) + 1)
                                         .Fluid.centipoise;
    EXPECT_EQ(c.Fluid.centipoise, methaneCentipoise);
    EXPECT_NEAR(ResultText(kind, "Label%1ViscosityValue").toDouble(), methaneCentipoise, 1e-9);

    // Calculated: the results show the gas.
    TypeOnPanel(kind, AttributeInternalRoughness, "0.05");
    TypeOnPanel(kind, AttributeLength, "100");
    TypeOnPanel(kind, AttributeElevationChange, "0");
    TypeOnPanel(kind, AttributePressure, "5");
    TypeOnPanel(kind, AttributeFlow, "50");
    Dialogs().Clear();
    QTest::mouseClick(Main().CalculationPanel(kind).CalculateButton, Qt::LeftButton);
    ASSERT_TRUE(c.IsResultsMode);
    EXPECT_TRUE(ResultText(kind, "Label%1ResultsFluidValue").startsWith(QStringLiteral("Methane")));
    EXPECT_NEAR(ResultText(kind, "Label%1ResultsFluidViscosityValue").toDouble(), methaneCentipoise,
                1e-6);
    EXPECT_NEAR(ResultText(kind, "Label%1ResultsFluidDensityValue").toDouble(),
                c.Fluid.density_kgs_m3, 1e-6);
    // At the start of the pipe, 5 bar g, the gas is denser than where it was defined.
    EXPECT_NEAR(ResultText(kind, "Label%1ResultsCompressedDensityValue").toDouble(),
                c.EntryDensity_kgs_m3, 1e-3);
    EXPECT_GT(c.EntryDensity_kgs_m3, 5 * c.Fluid.density_kgs_m3);
}

TEST_F(FormFluidManager, TheFluidsNameOpensTheDatabaseOfItsType) {
    const TEnumCalculations kind = CalculationFindFlow;
    Main().GoToCalculation(kind, true);
    for (const bool gas : {false, true}) {
        Calc(kind).Fluid.FluidIsGas = gas;
        ExpectModalWindow(QStringLiteral("Fluids"), [&](QWidget* w) {
            EXPECT_EQ(Manager().CurrentFluidType(), gas ? FluidTypeGas : FluidTypeLiquid);
            EXPECT_EQ(Child<QPushButton>(w, "ButtonCalculateGasData")->isVisible(), gas);
            Click(w, "ButtonCancel");
        });
        QTest::mouseClick(Main().CalculationPanel(kind).FluidEdit, Qt::LeftButton);
        EXPECT_FALSE(Manager().gFluidSaved);
    }
}

TEST_F(FormFluidManager, AGasAtAnotherPressureKeepsTheStartPressureAndSaysSo) {
    const TEnumCalculations kind = CalculationFindPressure;
    Dialogs().AnswerUnscriptedWithDefaultButton(true);
    Choose(kind, true, "Methane", "20.000000");
    Dialogs().AnswerUnscriptedWithDefaultButton(false);
    TypeOnPanel(kind, AttributePressure, "5");
    TCalculation& c = Calc(kind);
    ASSERT_EQ(c.Pressure_bar_g, 5.0);

    Dialogs().Answer(mrOk, "Properties of the selected fluid are defined at 0 bar g.\r\rThe "
                           "calculation start pressure is set to 5 bar g.");
    Choose(kind, true, "Nitrogen", "20.000000");
    EXPECT_FALSE(Manager().gUseFluidUpdateStartPressure);
    EXPECT_EQ(c.Fluid.name, "Nitrogen");
    EXPECT_EQ(c.Pressure_bar_g, 5.0);
    EXPECT_EQ(PanelText(kind, AttributePressure).toDouble(), 5.0);

    // A gas defined at the start pressure, or a liquid, keeps the choice on.
    OpenFromPanel(kind, true, [&](QWidget* w) {
        UseRow(w, GridRow(w, "Methane", "20.000000"));
        Type(w, "EditFluidPropertiesPressure", "5");
        Click(w, "ButtonFluidPropertiesUseFluid");
    });
    EXPECT_TRUE(Manager().gUseFluidUpdateStartPressure);
    EXPECT_EQ(c.Fluid.pressure_bar_g, 5.0);
}

TEST_F(FormFluidManager, CancelAndARefusedSaveChangeNothing) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    TFluid before;
    before.CopyFluid(c.Fluid);
    c.UpdatedSinceLoad = false;
    for (const char* close : {"cancel", "escape"}) {
        SCOPED_TRACE(close);
        Dialogs().Answer(mrOk, "Please enter a valid density.");
        OpenFromPanel(kind, false, [&](QWidget* w) {
            UseRow(w, GridRow(w, "Methanol"));
            Type(w, "EditFluidPropertiesDensity", "0");
            Click(w, "ButtonFluidPropertiesUseFluid");
            EXPECT_TRUE(w->isVisible()); // the window stays open
            if (std::string(close) == "cancel") {
                Click(w, "ButtonCancel");
            } else {
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        EXPECT_FALSE(Manager().gFluidSaved);
        EXPECT_TRUE(c.Fluid.IsEqual(before));
        EXPECT_FALSE(c.UpdatedSinceLoad);
    }
}

TEST_F(FormFluidManager, EveryFieldIsValidatedInOrder) {
    struct Case {
        const char* edit;
        const char* text;
        const char* message; // nullptr: accepted
    };
    const Case cases[] = {
        {"EditFluidPropertiesName", "  ", "Please enter a valid fluid name."},
        {"EditFluidPropertiesTemperature", "", "Please enter a valid temperature."},
        {"EditFluidPropertiesTemperature", "-5", nullptr},
        {"EditFluidPropertiesTemperature", "0", nullptr},
        {"EditFluidPropertiesPressure", "", "Please enter a valid pressure."},
        {"EditFluidPropertiesPressure", "0", nullptr},
        {"EditFluidPropertiesDensity", "0", "Please enter a valid density."},
        {"EditFluidPropertiesViscosity", "0", "Please enter a valid viscosity."},
        {"EditFluidPropertiesVapourPressure", "", "Please enter a valid vapour pressure."},
        {"EditFluidPropertiesVapourPressure", "0", nullptr},
    };
    TCalculation scratch(CalculationFindPressure);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edit << " '" << c.text << "'");
        if (c.message != nullptr) {
            Dialogs().Answer(mrOk, c.message);
        }
        OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
            UseRow(w, GridRow(w, "Water", "20.000000"));
            Type(w, c.edit, QString::fromLatin1(c.text));
            Click(w, "ButtonFluidPropertiesUseFluid");
            if (c.message != nullptr) {
                Click(w, "ButtonCancel");
            }
        });
        EXPECT_EQ(Manager().gFluidSaved, c.message == nullptr);
        EXPECT_EQ(Dialogs().PendingAnswers(), 0u);
    }
    // A minus sign cannot be typed into the pressure.
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        Type(w, "EditFluidPropertiesPressure", "-3");
        EXPECT_EQ(Text(w, "EditFluidPropertiesPressure"), QStringLiteral("3"));
        Click(w, "ButtonCancel");
    });
    // The state turned to gas saves a gas with its ratio; its vapour pressure stays.
    const double vapour = scratch.Fluid.vapourPressure_bar_a;
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        auto* state = Child<QComboBox>(w, "ComboBoxStringGridFluidPropertiesFluidState");
        state->setCurrentIndex(1);
        EXPECT_TRUE(Child<QLineEdit>(w, "EditFluidPropertiesSpecificHeatRatio")->isVisible());
        Type(w, "EditFluidPropertiesSpecificHeatRatio", "1.3");
        Click(w, "ButtonFluidPropertiesUseFluid");
    });
    EXPECT_TRUE(scratch.Fluid.FluidIsGas);
    EXPECT_EQ(scratch.Fluid.specificHeatRatio, 1.3);
    EXPECT_EQ(scratch.Fluid.vapourPressure_bar_a, vapour);
}

TEST_F(FormFluidManager, GridAndPanelShowValuesInTheirUnits) {
    TCalculation scratch(CalculationFindLength);
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        const int water = GridRow(w, "Water", "20.000000");
        EXPECT_EQ(Cell(w, water, 3), QStringLiteral("0.000000"));
        EXPECT_EQ(Cell(w, water, 7), QStringLiteral("Liquid"));
        // The grid's units convert its texts; the panel keeps its own.
        auto* temperature = Child<QComboBox>(w, "ComboBoxFluidDatabaseTemperatureUnits");
        temperature->setCurrentIndex(2); // K
        EXPECT_EQ(Cell(w, water, 2), QStringLiteral("293.150000"));
        // The units system converts the panel's texts.
        UseRow(w, water);
        Click(w, "SpeedButtonUnitsSystemImperial");
        EXPECT_EQ(Text(w, "EditFluidPropertiesTemperature"), QStringLiteral("68.000000"));
        EXPECT_EQ(Text(w, "EditFluidPropertiesPressure"), QStringLiteral("0.000000"));
        Click(w, "SpeedButtonUnitsSystemMetric");
        EXPECT_EQ(Text(w, "EditFluidPropertiesTemperature"), QStringLiteral("20.000000"));
        Click(w, "ButtonCancel");
    });
    // A vapour pressure of 0.0005 bar a shows; 0.000005 bar a is "N/A" in the grid and 0 in the
    // panel.
    TFluidDataSet& liquids = FluidDatabase().GetFluidDataSet(FluidTypeLiquid);
    for (const auto& [vapour, grid, panel] :
         {std::tuple{0.0005, "0.000500", "0.000500"}, std::tuple{0.000005, "N/A", "0.000000"}}) {
        liquids.GetFluidDataRec(1).Fluid.vapourPressure_bar_a = vapour;
        OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
            EXPECT_EQ(Cell(w, 0, 6), QLatin1String(grid));
            UseRow(w, 0);
            EXPECT_EQ(Text(w, "EditFluidPropertiesVapourPressure"), QLatin1String(panel));
            Click(w, "ButtonCancel");
        });
    }
}

TEST_F(FormFluidManager, TheViscosityUnitConvertsWithTheDensityAndWaitsForItsMessage) {
    TCalculation scratch(CalculationFindPressure);
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        Type(w, "EditFluidPropertiesDensity", "1000");
        Type(w, "EditFluidPropertiesViscosity", "1");
        auto* unit = Child<QComboBox>(w, "ComboBoxFluidPropertiesViscosityUnits");
        unit->setCurrentIndex(1); // centistokes
        EXPECT_EQ(Text(w, "EditFluidPropertiesViscosity"), QStringLiteral("1.000000"));
        unit->setCurrentIndex(0); // before the message is closed: snaps back
        EXPECT_EQ(unit->currentIndex(), 1);
        Dialogs().Answer(mrOk,
                         "The centistokes value will be calculated using the current density.");
        // The message comes from the window's timer: wait for it, however busy the machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Dialogs().PendingAnswers() == 0u; }, 5000));
        EXPECT_EQ(Dialogs().PendingAnswers(), 0u);
        // Without a density the viscosity is emptied.
        Type(w, "EditFluidPropertiesDensity", "");
        unit->setCurrentIndex(0);
        EXPECT_TRUE(Text(w, "EditFluidPropertiesViscosity").isEmpty());
        Dialogs().Answer(mrOk, "A valid density is required to calculate the centipoise value.");
        EXPECT_TRUE(QTest::qWaitFor([&] { return Dialogs().PendingAnswers() == 0u; }, 5000));
        Click(w, "ButtonCancel");
    });
}

// A value shown rounded in the panel's units is not one the user entered: saving without an
// edit, after passing through the edits and both units systems, hands the fluid back to the bit,
// and the gas data calculator's gas reaches the calculation as it was calculated.
TEST_F(FormFluidManager, SavingWithoutAnEditHandsTheFluidBackToTheBit) {
    const auto bytes = [](const TFluid& fluid) {
        std::ostringstream stream;
        fluid.Save(stream);
        return stream.str();
    };
    TCalculation scratch(CalculationFindPressure);
    TFluid& f = scratch.Fluid;
    for (const char* system : {"SpeedButtonUnitsSystemImperial", "SpeedButtonUnitsSystemMetric"}) {
        f.degrees_K = 293.151234567;
        f.pressure_bar_g = 0.1234567891;
        f.density_kgs_m3 = 998.2071234567;
        f.centipoise = 1.00212345678;
        f.centistokes = 1.0041234567; // not quite centipoise / density: as a database gives it
        f.vapourPressure_bar_a = 0.0231234567;
        const std::string before = bytes(f);
        OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
            Click(w, system);
            for (const char* name :
                 {"EditFluidPropertiesTemperature", "EditFluidPropertiesPressure",
                  "EditFluidPropertiesDensity", "EditFluidPropertiesViscosity",
                  "EditFluidPropertiesVapourPressure"}) {
                auto* edit = Child<QLineEdit>(w, name);
                QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
                QApplication::sendEvent(edit, &in);
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(edit, &out);
            }
            auto* density = Child<QComboBox>(w, "ComboBoxFluidPropertiesDensityUnits");
            const int unit = density->currentIndex();
            density->setCurrentIndex(unit == 0 ? 1 : 0);
            density->setCurrentIndex(unit);
            Click(w, "ButtonFluidPropertiesUseFluid");
        });
        EXPECT_TRUE(Manager().gFluidSaved);
        EXPECT_TRUE(bytes(f) == before) << system;
    }

    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        WhenShown(FormGasDataCalculator, [&](QWidget* calculator) {
            auto* gas = Child<QComboBox>(calculator, "ComboBoxDesktopGasDataCalcGasName");
            gas->setCurrentIndex(gas->findText(QStringLiteral("Methane")));
            Type(calculator, "EditDesktopGasDataCalcTemperatureValue", "21.3");
            Type(calculator, "EditDesktopGasDataCalcPressureValue", "7.7");
            Click(calculator, "ButtonDesktopGasDataCalcCalculate");
            Click(calculator, "ButtonDesktopGasDataCalcSaveAsCurrentFluid");
        });
        Click(w, "SpeedButtonFluidTypeGases");
        Click(w, "ButtonCalculateGasData");
        Click(w, "ButtonFluidPropertiesUseFluid");
    });
    const TFluid& gas = FormGasDataCalculator->gGasDataCalcFluid;
    ASSERT_EQ(f.name, "Methane");
    EXPECT_TRUE(f.FluidIsGas);
    EXPECT_EQ(f.degrees_K, gas.degrees_K);
    EXPECT_EQ(f.pressure_bar_g, gas.pressure_bar_g);
    EXPECT_EQ(f.density_kgs_m3, gas.density_kgs_m3);
    EXPECT_EQ(f.centipoise, gas.centipoise);
    EXPECT_EQ(f.centistokes, gas.centistokes);
    EXPECT_EQ(f.specificHeatRatio, gas.specificHeatRatio);

    // A liquid turned into a gas takes the ratio its edit shows, as entered.
    TCalculation liquid(CalculationFindPressure);
    QString shown;
    OpenOn(liquid, FluidTypeLiquid, [&](QWidget* w) {
        Child<QComboBox>(w, "ComboBoxStringGridFluidPropertiesFluidState")->setCurrentIndex(1);
        shown = Text(w, "EditFluidPropertiesSpecificHeatRatio");
        Click(w, "ButtonFluidPropertiesUseFluid");
    });
    EXPECT_TRUE(liquid.Fluid.FluidIsGas);
    EXPECT_EQ(FormatFixedDecimals(6, liquid.Fluid.specificHeatRatio), shown.toStdString());
}

// A key the number edits drop says why beside the edit, as on the panels: "1e308" typed into
// the density leaves 1308 and the reason in view, and the gas data calculator's edits do the same.
TEST_F(FormFluidManager, ADroppedKeySaysWhyBesideTheEdit) {
    const QString onlyDigits =
        QStringLiteral("Only digits and the decimal separator can be typed here.");
    TCalculation scratch(CalculationFindPressure);
    OpenOn(scratch, FluidTypeGas, [&](QWidget* w) {
        auto* density = Child<QLineEdit>(w, "EditFluidPropertiesDensity");
        density->setFocus();
        density->selectAll();
        QToolTip::hideText();
        QTest::keyClicks(density, QStringLiteral("1e308"));
        EXPECT_EQ(density->text(), QStringLiteral("1308"));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), onlyDigits);

        WhenShown(FormGasDataCalculator, [&](QWidget* calculator) {
            auto* pressure = Child<QLineEdit>(calculator, "EditDesktopGasDataCalcPressureValue");
            pressure->setFocus();
            QToolTip::hideText();
            QTest::keyClicks(pressure, QStringLiteral("-"));
            EXPECT_TRUE(pressure->text().isEmpty());
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), QStringLiteral("This value cannot be negative."));
        });
        Click(w, "ButtonCalculateGasData");
        Click(w, "ButtonCancel");
    });
    EXPECT_TRUE(Dialogs().Texts().empty());
}

TEST_F(FormFluidManager, TheNameHeaderTogglesTheOrderOfTheShownSetOnly) {
    TCalculation scratch(CalculationFindPressure);
    const std::string firstGas =
        FluidDatabase().GetFluidDataSet(FluidTypeGas).GetFluidDataRec(1).Fluid.name;
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        auto* grid = Child<QTableView>(w, "StringGridFluidDatabase");
        const QString first = Cell(w, 0, 0);
        const int count = grid->model()->rowCount();
        const QString last = Cell(w, count - 1, 0);
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(20, grid->horizontalHeader()->height() / 2));
        // The order turns on the window's 100 ms timer: wait for it, however busy the machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(w, 0, 0) == last; }, 5000));
        EXPECT_EQ(Cell(w, 0, 0), last);
        EXPECT_EQ(Manager().SelectedRow(FluidTypeLiquid), 0);
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(20, grid->horizontalHeader()->height() / 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(w, 0, 0) == first; }, 5000));
        EXPECT_EQ(Cell(w, 0, 0), first);
        Click(w, "ButtonCancel");
    });
    EXPECT_EQ(FluidDatabase().GetFluidDataSet(FluidTypeGas).GetFluidDataRec(1).Fluid.name,
              firstGas);
}

TEST_F(FormFluidManager, OpeningSelectsTheCalculationsFluidOrTheFirstRow) {
    TCalculation scratch(CalculationFindPressure);
    const TFluidDataSet& liquids = FluidDatabase().GetFluidDataSet(FluidTypeLiquid);
    const int last = liquids.FluidCount();
    scratch.Fluid.CopyFluid(liquids.GetFluidDataRec(last).Fluid);
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        auto* grid = Child<QTableView>(w, "StringGridFluidDatabase");
        EXPECT_EQ(grid->currentIndex().row(), last - 1);
        EXPECT_TRUE(grid->viewport()->rect().intersects(
            grid->visualRect(grid->model()->index(last - 1, 0))));
        Click(w, "ButtonCancel");
    });
    scratch.Fluid.name = "Nothing like it";
    OpenOn(scratch, FluidTypeLiquid, [&](QWidget* w) {
        EXPECT_EQ(Child<QTableView>(w, "StringGridFluidDatabase")->currentIndex().row(), 0);
        Click(w, "ButtonCancel");
    });
}

// At the first opening, from a calculation of the other type, the type's button shows that
// type's default fluid selected, not its first row: water at 20 °C among the liquids after a gas
// calculation, the default gas among the gases after a liquid one.
TEST_F(FormFluidManager, TheOtherTypeShowsItsDefaultFluidAtTheFirstOpening) {
    struct Case {
        TFluidType OpenedOn;
        const char* OtherTypeButton;
        TFluidType Other;
    };
    const Case cases[] = {
        {FluidTypeGas, "SpeedButtonFluidTypeLiquids", FluidTypeLiquid},
        {FluidTypeLiquid, "SpeedButtonFluidTypeGases", FluidTypeGas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.OtherTypeButton);
        windows.reset(); // a new start: the window's first opening
        windows = std::make_unique<TProgramWindows>();
        TCalculation scratch(CalculationFindPressure);
        const TFluidDataSet& opened = FluidDatabase().GetFluidDataSet(c.OpenedOn);
        scratch.Fluid.CopyFluid(opened.GetFluidDataRec(opened.FluidCount()).Fluid);
        TFluid standard;
        FluidDatabase().GetDefaultFluid(standard, c.Other);
        OpenOn(scratch, c.OpenedOn, [&](QWidget* w) {
            auto* grid = Child<QTableView>(w, "StringGridFluidDatabase");
            EXPECT_EQ(grid->currentIndex().row(), opened.FluidCount() - 1);
            Click(w, c.OtherTypeButton);
            const int row = grid->currentIndex().row();
            const int expected = c.Other == FluidTypeLiquid ? GridRow(w, "Water", "20.000000") : 0;
            EXPECT_EQ(row, expected);
            EXPECT_EQ(Cell(w, row, 0).toStdString(), standard.name);
            EXPECT_EQ(grid->selectionModel()->selectedRows().value(0).row(), row);
            EXPECT_TRUE(grid->viewport()->rect().intersects(
                grid->visualRect(grid->model()->index(row, 0))));
            Click(w, "ButtonCancel");
        });
    }
}

TEST_F(FormFluidManager, EveryControlIsFoundByItsCaption) {
    TCalculation scratch(CalculationFindPressure);
    for (const TFluidType type : {FluidTypeLiquid, FluidTypeGas}) {
        scratch.Fluid.FluidIsGas = type == FluidTypeGas;
        OpenOn(scratch, type, [&](QWidget* w) {
            const QMap<QString, QWidget*> controls = AccessibleControls(w);
            const std::pair<const char*, const char*> named[] = {
                {"Name", "EditFluidPropertiesName"},
                {"Temperature", "EditFluidPropertiesTemperature"},
                {"Temperature unit", "ComboBoxFluidPropertiesTemperatureUnits"},
                {"Database Temperature unit", "ComboBoxFluidDatabaseTemperatureUnits"},
                {"Viscosity unit", "ComboBoxFluidPropertiesViscosityUnits"},
                {"State", "ComboBoxStringGridFluidPropertiesFluidState"},
                {"Use Fluid", "ButtonFluidDatabaseTransferSelectedFluid"},
                {"Save", "ButtonFluidPropertiesUseFluid"},
            };
            for (const auto& [caption, name] : named) {
                ASSERT_TRUE(controls.contains(QLatin1String(caption))) << caption;
                EXPECT_EQ(controls.value(QLatin1String(caption))->objectName(),
                          QLatin1String(name));
            }
            const char* column6 = type == FluidTypeGas ? "Specific Heat Ratio" : "Vap. Press.";
            EXPECT_TRUE(controls.contains(QLatin1String(column6))) << column6;
            EXPECT_EQ(controls.contains(QStringLiteral("Calc Gas Data")), type == FluidTypeGas);
            Click(w, "ButtonCancel");
        });
    }
}

} // namespace
} // namespace qmk::test

namespace qmk::test {
namespace {

// Pictures of both windows at their own size and filling the two screens, for a person to look
// at: QMK_SCREENSHOT_DIR names the folder.
TEST_F(FormFluidManager, ScreenshotsOfTheFluidWindows) {
    const char* folder = std::getenv("QMK_SCREENSHOT_DIR");
    if (folder == nullptr) {
        GTEST_SKIP() << "QMK_SCREENSHOT_DIR not set";
    }
    const auto save = [&](QWidget* w, const QString& name) {
        EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png"));
    };
    TCalculation& c = Calc(CalculationFindFlow);
    for (const TFluidType type : {FluidTypeLiquid, FluidTypeGas}) {
        const QString word =
            type == FluidTypeGas ? QStringLiteral("gases") : QStringLiteral("liquids");
        OpenOn(c, type, [&](QWidget* w) {
            save(w, "fluids-" + word + "-own-size");
            for (const QSize screen : {QSize(1280, 780), QSize(1920, 1080)}) {
                w->resize(screen - QSize(10, 40));
                QTest::qWait(50);
                save(w, QStringLiteral("fluids-%1-%2x%3")
                            .arg(word)
                            .arg(screen.width())
                            .arg(screen.height()));
            }
            w->resize(1010, 680);
            if (type == FluidTypeGas) {
                Dialogs().Answer(mrYes, "Clear fluid properties?");
                Click(w, "ButtonAddToFluidData");
                save(w, "fluids-add-mode");
                Click(w, "ButtonCancel");
                WhenShown(FormGasDataCalculator, [&](QWidget* calculator) {
                    save(calculator, "gas-data-calculator-empty");
                    auto* gas = Child<QComboBox>(calculator, "ComboBoxDesktopGasDataCalcGasName");
                    gas->setCurrentIndex(
                        gas->findText(QStringLiteral("Natural Gas (AGA 8 Gulf Coast)")));
                    Type(calculator, "EditDesktopGasDataCalcTemperatureValue", "15");
                    Type(calculator, "EditDesktopGasDataCalcPressureValue", "70");
                    Click(calculator, "ButtonDesktopGasDataCalcCalculate");
                    save(calculator, "gas-data-calculator-results");
                    for (const QSize screen : {QSize(1280, 780), QSize(1920, 1080)}) {
                        calculator->resize(calculator->width(), screen.height() - 40);
                        QTest::qWait(50);
                        save(calculator, QStringLiteral("gas-data-calculator-%1x%2")
                                             .arg(screen.width())
                                             .arg(screen.height()));
                    }
                    Click(calculator, "ButtonDesktopGasDataCalcSaveAsCurrentFluid");
                });
                Click(w, "ButtonCalculateGasData");
                save(w, "fluids-gas-from-calculator");
            }
            Click(w, "ButtonCancel");
        });
    }
}

} // namespace
} // namespace qmk::test
