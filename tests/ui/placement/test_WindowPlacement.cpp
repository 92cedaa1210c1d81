// Where the windows open: every window the program places itself lies inside the available area
// of the screen the main window is on, whatever the layout and wherever the main window stands,
// its frame with the title bar included; a window larger than its screen is shrunk into it.
// The screens are qmkPlacementScreens.h's: a laptop's, a desktop's and two small ones; this
// program's own main() gives them to the offscreen platform. The offscreen platform draws no
// title bar: a window manager's frame is simulated.
#include "qmkPlacementScreens.h"
#include "qmkSecondaryWindowOpeners.h"

#include "platform/qt/qmkQtFonts.h"
#include "platform/qt/qmkQtStyle.h"
#include "support/qmkTestSupport.h"
#include "support/qmkUiTestFixture.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkProgramWindows.h"
#include "ui/windows/qmkFormSplashScreen.h"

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

using qmk::test::Desktop;
using qmk::test::Laptop;
using qmk::test::Small;
using qmk::test::Upright;

// A window manager's frame around a window: the title bar on top. (Its borders are wider than
// the 2 pixels the offscreen platform keeps a window from the desktop's edge by.)
const QMargins WindowManagerFrame(4, 24, 4, 4);

// While it lives every framed window is taken to have the window manager's frame.
class SimulatedWindowFrame {
public:
    SimulatedWindowFrame() { SimulateWindowFrame(WindowManagerFrame); }
    ~SimulatedWindowFrame() { SimulateWindowFrame(std::nullopt); }
    SimulatedWindowFrame(const SimulatedWindowFrame&) = delete;
    SimulatedWindowFrame& operator=(const SimulatedWindowFrame&) = delete;
};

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
        Start();
    }
    void TearDown() override {
        windows.reset();
        UiTestFixture::TearDown();
    }
    TFormMain& Main() const { return windows->FormMain(); }

    // The program started (again) with the stored layout, its main window shown on the laptop.
    void Start() {
        windows.reset();
        windows = std::make_unique<TProgramWindows>();
        Main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
        QApplication::processEvents();
    }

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
        const QRect frame = WindowFrameRect(&Main());
        MoveFrameTo(&Main(), QPoint(RightEdge ? Screen.right() + 1 - frame.width() : Screen.left(),
                                    Screen.top()));
        QApplication::processEvents();
        ASSERT_EQ(Main().screen()->geometry(), Screen);
    }

    // Window's frame lies inside the available area of the main window's screen.
    void ExpectInside(const QWidget* Window) const {
        const QRect area = Main().screen()->availableGeometry();
        const QRect frame = WindowFrameRect(Window);
        EXPECT_TRUE(area.contains(frame))
            << Window->objectName().toStdString() << " " << Text(frame) << " on the screen "
            << Text(area) << ", the main window " << Text(WindowFrameRect(&Main()));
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

// The main window's frame, title bar included, lies inside the screen at the start in either
// layout and after each layout command; started in tabs its frame's top-left corner is where the
// window asks for it: centred, at the top of the laptop's screen (its client area under the
// title bar, not at the top with the title bar above the screen).
TEST_F(WindowPlacement, TheMainWindowsTitleBarStartsOnTheScreen) {
    const SimulatedWindowFrame frame;
    for (const bool tabs : {true, false}) {
        SCOPED_TRACE(tabs ? "started in tabs" : "started in columns");
        // As the last run left it: the start reads the configuration.
        Settings->LayoutArrangement = tabs ? LayoutTabArrangement : LayoutColumnArrangement;
        Settings->SaveConfig();
        Start();
        ASSERT_EQ(Main().screen()->geometry(), Laptop);
        ExpectInside(&Main());
        if (tabs) {
            EXPECT_EQ(WindowFrameRect(&Main()).topLeft(), QPoint((1366 - 410) / 2, 0));
            EXPECT_EQ(Main().geometry().topLeft(), QPoint((1366 - 410) / 2 + 4, 24));
        }
        for (int command = 0; command < 4; ++command) {
            const bool toTabs = (command % 2 == 0) != tabs;
            SCOPED_TRACE(toTabs ? "View > Tabs" : "View > Columns");
            if (toTabs) {
                Main().ShowTabsArrangement();
            } else {
                Main().ShowColumnsArrangement();
            }
            QApplication::processEvents();
            ExpectInside(&Main());
        }
    }
}

// A window taller than its screen, or only wider, is shrunk into it, the other way kept: the
// main window in tabs (715 pixels high and 410 wide, and its frame) on a screen 600 high and on
// one 400 wide, and a window placed by the secondary windows' helper.
TEST_F(WindowPlacement, AWindowLargerThanItsScreenIsShrunkIntoIt) {
    const SimulatedWindowFrame frame;
    const int frameWidth = WindowManagerFrame.left() + WindowManagerFrame.right();
    const int frameHeight = WindowManagerFrame.top() + WindowManagerFrame.bottom();
    Main().ShowTabsArrangement();
    QApplication::processEvents();
    const QSize tabs = Main().size();
    ASSERT_GT(tabs.height() + frameHeight, Small.height());
    ASSERT_GT(tabs.width() + frameWidth, Upright.width());
    ASSERT_LE(tabs.height() + frameHeight, Upright.height());

    struct Case {
        QRect Screen;
        QSize Form;     // a secondary window's size
        QSize Expected; // its size once placed
    };
    const Case cases[] = {
        {Small, {300, 700}, {300, Small.height() - frameHeight}},
        {Upright, {600, 300}, {Upright.width() - frameWidth, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.Screen));
        Main().move(c.Screen.topLeft() + QPoint(10, 30));
        QApplication::processEvents();
        ASSERT_EQ(Main().screen()->geometry(), c.Screen);
        Main().ShowColumnsArrangement();
        QApplication::processEvents();
        ExpectInside(&Main());
        Main().ShowTabsArrangement();
        QApplication::processEvents();
        ExpectInside(&Main());
        const QSize expected = tabs.boundedTo(c.Screen.size().shrunkBy(WindowManagerFrame));
        EXPECT_EQ(Main().size(), expected);

        QWidget form(&Main(), Qt::Dialog);
        form.resize(c.Form);
        CentreFormOnMainForm(&Main(), &form);
        EXPECT_EQ(form.size(), c.Expected);
        ExpectInside(&form);
    }
}

TEST_F(WindowPlacement, EveryWindowOpensInsideTheMainWindowsScreen) {
    const SimulatedWindowFrame frame;
    for (const QRect& screen : {Laptop, Desktop, Small}) {
        for (const bool tabs : {false, true}) {
            for (const bool rightEdge : {false, true}) {
                SCOPED_TRACE(Text(screen) + (tabs ? ", tabs" : ", columns") +
                             (rightEdge ? ", at the right edge" : ", at the left edge"));
                PlaceMainWindow(screen, tabs, rightEdge);
                Main().GoToCalculation(CalculationFindPressure, true);
                for (const qmk::test::SecondaryWindowOpener& opener :
                     qmk::test::SecondaryWindowOpeners) {
                    ExpectOnScreen(QString::fromLatin1(opener.Title), [&] { opener.Open(Main()); });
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
                           << screen("desktop", Desktop) << ", " << screen("small", Small) << ", "
                           << screen("upright", Upright) << "]}";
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
