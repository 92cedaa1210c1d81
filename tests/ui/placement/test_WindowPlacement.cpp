// Where the windows open: every window the program places itself lies inside the available area
// of the screen the main window is on, whatever the layout and wherever the main window stands.
// The screens are a laptop's 1366x768 and, to its right, a desktop's 1920x1080; this program's
// own main() gives them to the offscreen platform.
#include "platform/qt/qmkQtFonts.h"
#include "platform/qt/qmkQtStyle.h"
#include "support/qmkTestSupport.h"
#include "support/qmkUiTestFixture.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkProgramWindows.h"
#include "ui/windows/qmkFormFittingSymbolSelector.h"
#include "ui/windows/qmkFormGasDataCalculator.h"
#include "ui/windows/qmkFormSplashScreen.h"
#include "ui/windows/qmkFormTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

const QRect Laptop(0, 0, 1366, 768);
const QRect Desktop(1366, 0, 1920, 1080);

std::string Text(const QRect& r) {
    std::ostringstream s;
    s << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
    return s.str();
}

class WindowPlacement : public qmk::test::UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        AfterLaunchMessages.clear();
        windows = std::make_unique<TProgramWindows>();
        Main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    }
    void TearDown() override {
        windows.reset();
        UiTestFixture::TearDown();
    }
    TFormMain& Main() const { return windows->FormMain(); }

    // The main window in the layout on the screen, against its left or right edge.
    void PlaceMainWindow(const QRect& Screen, bool Tabs, bool RightEdge) {
        Main().move(Screen.topLeft());
        QApplication::processEvents();
        ASSERT_EQ(Main().screen()->geometry(), Screen);
        if (Tabs) {
            Main().ShowTabsArrangement();
        } else {
            Main().ShowColumnsArrangement();
        }
        QApplication::processEvents();
        const QRect frame = Main().frameGeometry();
        Main().move(RightEdge ? Screen.right() + 1 - frame.width() : Screen.left(), Screen.top());
        QApplication::processEvents();
        ASSERT_EQ(Main().screen()->geometry(), Screen);
    }

    // Window lies inside the available area of the main window's screen.
    void ExpectInside(const QWidget* Window) const {
        const QRect area = Main().screen()->availableGeometry();
        const QRect frame = Window->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << Window->objectName().toStdString() << " " << Text(frame) << " on the screen "
            << Text(area) << ", the main window " << Text(Main().frameGeometry());
    }
    // Opens a modal window with Open; it must lie inside the screen while it shows.
    void ExpectOnScreen(const QString& Title, const std::function<void()>& Open) {
        bool shown = false;
        ExpectModalWindow(Title, [&](QWidget* window) {
            shown = true;
            ExpectInside(window);
        });
        Open();
        EXPECT_TRUE(shown) << Title.toStdString();
    }

    std::unique_ptr<TProgramWindows> windows;
};

TEST_F(WindowPlacement, EveryWindowOpensInsideTheMainWindowsScreen) {
    struct Case {
        const char* Title;
        std::function<void(TFormMain&)> Open;
    };
    const Case cases[] = {
        {"Pipe Material", [](TFormMain& m) { m.ButtonMaterialClick(); }},
        {"Pipe Diameter", [](TFormMain& m) { m.ButtonInternalDiameterClick(); }},
        {"Fittings", [](TFormMain& m) { m.ButtonPipeFittingsClick(); }},
        {"Fluids", [](TFormMain& m) { m.ButtonLiquidDatabaseClick(); }},
        {"Options", [](TFormMain& m) { m.ButtonOptionsClick(); }},
        {"Settings", [](TFormMain& m) { m.MenuItemToolsSettingsClick(); }},
        {"Gas Data Calculator",
         [](TFormMain&) {
             bool current = false;
             bool database = false;
             FormGasDataCalculator->OpenForm(current, database, 0xFFFAEBD7, UnitsSystemMetric);
         }},
        {"Choose Symbol",
         [](TFormMain&) { FormFittingSymbolSelector->OpenForm(CalculationFindPressure, 0); }},
        {"Testing", [](TFormMain&) { FormTesting->OpenForm(); }},
    };
    for (const QRect& screen : {Laptop, Desktop}) {
        for (const bool tabs : {false, true}) {
            for (const bool rightEdge : {false, true}) {
                SCOPED_TRACE(Text(screen) + (tabs ? ", tabs" : ", columns") +
                             (rightEdge ? ", at the right edge" : ", at the left edge"));
                PlaceMainWindow(screen, tabs, rightEdge);
                Main().GoToCalculation(CalculationFindPressure, true);
                for (const Case& c : cases) {
                    ExpectOnScreen(QString::fromLatin1(c.Title), [&] { c.Open(Main()); });
                }
                // Help > About: the splash window, not modal.
                Main().ShowSplashScreenAsNeeded();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(FormSplashScreen));
                ExpectInside(FormSplashScreen);
                FormSplashScreen->close();
                EXPECT_TRUE(QTest::qWaitFor([] { return !FormSplashScreen->isVisible(); }));
            }
        }
    }
}

} // namespace

// The offscreen platform with the two screens, described in a file that lives while the tests
// run.
int main(int argc, char** argv) {
    const qmk::test::TemporaryHome home;
    const std::filesystem::path screens =
        std::filesystem::temp_directory_path() /
        ("qmk-placement-screens-" + std::to_string(getpid()) + ".json");
    const auto screen = [](const char* Name, const QRect& r) {
        std::ostringstream s;
        s << R"({"name": ")" << Name << R"(", "x": )" << r.x() << R"(, "y": )" << r.y()
          << R"(, "width": )" << r.width() << R"(, "height": )" << r.height()
          << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})";
        return s.str();
    };
    std::ofstream(screens) << R"({"screens": [)" << screen("laptop", Laptop) << ", "
                           << screen("desktop", Desktop) << "]}";
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.string()).c_str());
    int result = 1;
    {
        QApplication app(argc, argv);
        qmk::platform::UseProgramStyle();
        qmk::platform::UseProportionalSansSerifFont();
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::filesystem::remove(screens);
    return result;
}
