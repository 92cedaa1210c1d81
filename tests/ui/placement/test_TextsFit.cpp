// Every value, unit and caption shows whole: the main window in columns and in tabs at the sizes
// the program gives it on the 1366x768 laptop and at its design size on the 1920x1080 desktop,
// each panel solved for the densest liquid of the standard database and for the default gas, in
// metric and in imperial units, with every result row opened; and each secondary window as it
// opens there, on every page. Each text is measured with its font against the room its control
// gives it (qmkClippedTexts).
#include "qmkClippedTexts.h"
#include "qmkPlacementScreens.h"
#include "qmkSecondaryWindowOpeners.h"

#include "support/qmkUiTestFixture.h"
#include "ui/main/qmkCalculateTestGas.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "model/qmkFluidDatabase.h"
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkProgramWindows.h"
#include "ui/windows/qmkFormSplashScreen.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qmk::test::Desktop;
using qmk::test::Laptop;

constexpr std::array<TEnumCalculations, TEnumCalculationsCount> AllKinds = {
    CalculationFindPressure, CalculationFindFlow, CalculationFindDiameter, CalculationFindLength};

class TextsFit : public qmk::test::UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        AfterLaunchMessages.clear();
        // The messages on the way (a gas's options at its first calculation) are not looked at.
        Dialogs().AnswerUnscriptedWithDefaultButton(true);
        windows = std::make_unique<TProgramWindows>();
        Main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    }
    void TearDown() override {
        windows.reset();
        UiTestFixture::TearDown();
    }
    TFormMain& Main() const { return windows->FormMain(); }

    static void Settle() {
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
            QTest::qWait(1);
        }
    }

    // The main window on Screen in a layout: at the sizes the program gives it there, or at
    // its design size (four columns of 410 by 670, or one tab).
    void Show(const QRect& Screen, bool Tabs, bool DesignSize) {
        Main().move(Screen.topLeft() + QPoint(20, 40));
        Settle();
        ASSERT_EQ(Main().screen()->geometry(), Screen);
        if (Tabs) {
            Main().ShowTabsArrangement();
        } else {
            Main().ShowColumnsArrangement();
            if (DesignSize) {
                Main().SetClientSize(4 * 410, 670);
            }
        }
        Settle();
    }

    // Enters the edit, types the text as the user would and leaves it.
    void Type(TEnumCalculations Kind, TEnumAttributes Attribute, const QString& Text) {
        QLineEdit* edit = Main().InputEdit(Kind, Attribute);
        if (edit != nullptr && edit->isVisible()) {
            qmk::test::TypeIntoEdit(edit, Text);
        }
    }

    // The liquid of the standard database with the largest density: its density has the most
    // digits a liquid shows.
    static TFluid DensestLiquid() {
        const TFluidDataSet& liquids = FluidDatabase().GetFluidDataSet(FluidTypeLiquid);
        TFluid densest;
        FluidDatabase().GetDefaultFluid(densest, FluidTypeLiquid);
        for (int id = 1; id <= liquids.FluidCount(); ++id) {
            const TFluid& fluid = liquids.GetFluidDataRec(id).Fluid;
            if (fluid.density_kgs_m3 > densest.density_kgs_m3) {
                densest = fluid;
            }
        }
        return densest;
    }

    // Every panel solved for the fluid, its result rows opened.
    void SolveEveryPanel(bool Gas) {
        const TFluid liquid = DensestLiquid();
        for (const TEnumCalculations kind : AllKinds) {
            Main().GoToCalculation(kind, true);
            TCalculation& calculation = *Calculations[kind];
            if (Gas) {
                qmk::test::MakeDefaultGas(Main(), calculation, kind);
            } else {
                calculation.Fluid.CopyFluid(liquid);
                Main().CopyFluidConditionsToCalculation(kind, calculation.Fluid, true, true);
                Main().PopulateFormCalculationInputs(kind, true);
            }
            Type(kind, AttributeInternalRoughness, "0.05");
            Type(kind, AttributeLength, "100");
            Type(kind, AttributeElevationChange, "0");
            Type(kind, AttributeFlow, Gas ? "100" : "0.01");
            Type(kind, AttributePressureLoss, Gas ? "0.2" : "0.1");
            if (Gas) {
                Type(kind, AttributePressure, "10");
            }
            QTest::mouseClick(Main().CalculationPanel(kind).CalculateButton, Qt::LeftButton);
            Settle();
            ASSERT_FALSE(Main().IsResultsHidden(kind)) << "kind " << kind;
            for (int row = 0; row < ResultsRowCount; ++row) {
                QAbstractButton* expander = Main().CalculationPanel(kind).Expanders[row];
                if (expander != nullptr && expander->isVisible() && expander->isEnabled() &&
                    !Main().IsResultsRowExpanded(kind, row)) {
                    QTest::mouseClick(expander, Qt::LeftButton);
                    Settle();
                }
            }
        }
    }

    // The cut texts of the main window with each panel shown (full width in columns).
    std::string CutTextsOfEachPanel(const std::string& Where) {
        std::string faults;
        for (const TEnumCalculations kind : AllKinds) {
            Main().GoToCalculation(kind, true);
            Settle();
            for (const std::string& line : qmk::test::ClippedTexts(&Main())) {
                if (faults.find(line) == std::string::npos) {
                    faults += Where + ", panel " + std::to_string(kind) + ": " + line + "\n";
                }
            }
        }
        return faults;
    }

    std::unique_ptr<TProgramWindows> windows;
};

// The cut texts of a window, on each page of its tab controls.
std::vector<std::string> CutTextsOnEveryPage(QWidget* Window) {
    std::vector<std::string> faults = qmk::test::ClippedTexts(Window);
    for (QTabWidget* tabs : Window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible()) {
            continue;
        }
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            if (page == shown) {
                continue;
            }
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            for (std::string& line : qmk::test::ClippedTexts(Window)) {
                faults.push_back(tabs->tabText(page).toStdString() + " page: " + line);
            }
        }
        tabs->setCurrentIndex(shown);
    }
    return faults;
}

// The fitting manager with a fitting of a long description on the pipe and the create strip
// open: the texts the window shows then besides the ones it opens with.
void FillTheFittingManager(QWidget* Window) {
    auto* database = Window->findChild<QTableView*>(QStringLiteral("StringGridFittingDatabase"));
    auto* add = Window->findChild<QPushButton*>(QStringLiteral("ButtonAddSelectedFittingToPipe"));
    auto* create = Window->findChild<QPushButton*>(QStringLiteral("ButtonCreateFitting"));
    ASSERT_TRUE(database != nullptr && add != nullptr && create != nullptr);
    int longest = 0;
    for (int row = 1; row < database->model()->rowCount(); ++row) {
        const auto text = [&](int Row) {
            return database->model()->index(Row, 4).data().toString().size();
        };
        if (text(row) > text(longest)) {
            longest = row;
        }
    }
    database->scrollTo(database->model()->index(longest, 4));
    QTest::mouseClick(database->viewport(), Qt::LeftButton, {},
                      database->visualRect(database->model()->index(longest, 4)).center());
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(create, Qt::LeftButton);
    QApplication::processEvents();
}

TEST_F(TextsFit, EveryTextOfTheMainWindowShowsWhole) {
    struct Case {
        const char* Name;
        QRect Screen;
        bool Tabs;
        bool DesignSize;
    };
    const Case cases[] = {
        {"columns at 1366x768", Laptop, false, false},
        {"tabs at 1366x768", Laptop, true, false},
        {"columns at the design size", Desktop, false, true},
        {"tabs at the design size", Desktop, true, true},
    };
    std::string faults;
    for (const TUnitsSystem system : {UnitsSystemMetric, UnitsSystemImperial}) {
        Main().SetUnitsSystemOfAllCalculations(system);
        for (const bool gas : {false, true}) {
            SolveEveryPanel(gas);
            for (const Case& c : cases) {
                Show(c.Screen, c.Tabs, c.DesignSize);
                faults +=
                    CutTextsOfEachPanel(std::string(c.Name) +
                                        (system == UnitsSystemMetric ? ", metric" : ", imperial") +
                                        (gas ? ", gas" : ", liquid"));
            }
        }
    }
    EXPECT_EQ(faults, "");
}

TEST_F(TextsFit, EveryTextOfEachSecondaryWindowShowsWhole) {
    std::string faults;
    for (const QRect& screen : {Laptop, Desktop}) {
        Show(screen, false, screen == Desktop);
        for (const bool gas : {false, true}) {
            TCalculation& calculation = *Calculations[CalculationFindPressure];
            if (gas) {
                qmk::test::MakeDefaultGas(Main(), calculation, CalculationFindPressure);
            } else {
                calculation.Fluid.CopyFluid(DensestLiquid());
                Main().CopyFluidConditionsToCalculation(CalculationFindPressure, calculation.Fluid,
                                                        true, true);
                Main().PopulateFormCalculationInputs(CalculationFindPressure, true);
            }
            Main().GoToCalculation(CalculationFindPressure, true);
            for (const qmk::test::SecondaryWindowOpener& opener :
                 qmk::test::SecondaryWindowOpeners) {
                bool shown = false;
                ExpectModalWindow(QString::fromLatin1(opener.Title), [&](QWidget* window) {
                    shown = true;
                    const std::string where = std::string(opener.Title) + (gas ? ", gas: " : ": ");
                    for (const std::string& line : CutTextsOnEveryPage(window)) {
                        faults += where + line + "\n";
                    }
                    if (std::string_view(opener.Title) == "Fittings") {
                        FillTheFittingManager(window);
                        for (const std::string& line : qmk::test::ClippedTexts(window)) {
                            faults += where + "filled: " + line + "\n";
                        }
                    }
                });
                opener.Open(Main());
                EXPECT_TRUE(shown) << opener.Title;
            }
        }
        Main().ShowSplashScreenAsNeeded();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FormSplashScreen));
        for (const std::string& line : qmk::test::ClippedTexts(FormSplashScreen)) {
            faults += "Splash: " + line + "\n";
        }
        FormSplashScreen->close();
    }
    EXPECT_EQ(faults, "");
}

} // namespace
