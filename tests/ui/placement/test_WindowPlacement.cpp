// Where the windows open: every window the program places itself lies inside the available area
// of the screen the main window is on, whatever the layout and wherever the main window stands,
// its frame with the title bar included; a window larger than its screen is shrunk into it, its
// controls whole. The screens are qmkPlacementScreens.h's: a laptop's, a desktop's and two small
// ones; this program's own main() gives them to the offscreen platform. The offscreen platform
// draws no title bar: a window manager's frame is simulated, which a window gets once it is on
// the screen, as a window manager frames a window when it maps it.
#include "qmkClippedTexts.h"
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
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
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

std::string Text(const QSize& s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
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
    // Window's frame is centred on the main window's, moved in only as far as the screen needs.
    void ExpectCentred(const QWidget* Window) const {
        const QRect area = Main().screen()->availableGeometry();
        const QRect main = WindowFrameRect(&Main());
        const QRect frame = WindowFrameRect(Window);
        const QPoint centred(qRound(main.x() + main.width() / 2.0) - qRound(frame.width() / 2.0),
                             qRound(main.y() + main.height() / 2.0) - qRound(frame.height() / 2.0));
        const QPoint expected(
            std::clamp(centred.x(), area.left(), area.right() + 1 - frame.width()),
            std::clamp(centred.y(), area.top(), area.bottom() + 1 - frame.height()));
        EXPECT_EQ(frame.topLeft(), expected) << Window->objectName().toStdString() << " "
                                             << Text(frame) << ", the main window " << Text(main);
    }
    // The controls of Window that are cut or reach past the main window's screen, in each state
    // the window shows: each page of its tab controls, and the fitting manager creating a fitting.
    std::string CutControlsInEveryState(QWidget* Window) const {
        const QRect area = Main().screen()->availableGeometry();
        std::string faults;
        const auto look = [&](const QString& State) {
            QApplication::processEvents();
            for (const std::string& line : qmk::test::CutControls(Window, area)) {
                faults += (Window->windowTitle() + State).toStdString() + ": " + line + "\n";
            }
        };
        look({});
        for (QTabWidget* tabs : Window->findChildren<QTabWidget*>()) {
            const int shown = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                look(QStringLiteral(", page ") + tabs->tabText(page));
            }
            tabs->setCurrentIndex(shown);
        }
        auto* create = Window->findChild<QPushButton*>(QStringLiteral("ButtonCreateFitting"));
        if (create != nullptr && create->isVisible()) {
            QTest::mouseClick(create, Qt::LeftButton);
            look(QStringLiteral(", creating a fitting"));
            auto* cancel = Window->findChild<QPushButton*>(QStringLiteral("ButtonCancelFitting"));
            if (cancel != nullptr) {
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        }
        return faults;
    }
    // Opens a modal window with Open; once on the screen (framed) it must lie inside the screen,
    // centred on the main window, its controls whole. Returns the size it showed with.
    QSize ExpectOnScreen(const QString& Title, const std::function<void()>& Open) {
        bool shown = false;
        QSize size;
        ExpectModalWindow(Title, [&](QWidget* window) {
            shown = true;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            size = window->size();
            ExpectInside(window);
            ExpectCentred(window);
            EXPECT_EQ(CutControlsInEveryState(window), "");
        });
        Open();
        EXPECT_TRUE(shown) << Title.toStdString();
        return size;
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
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ExpectInside(&form);
    }
}

// Every window opens inside the main window's screen, its controls whole, on screens down to
// 1024x600 in both layouts; back on the laptop after the small screen shrank it, each opens with
// the size it had there before.
TEST_F(WindowPlacement, EveryWindowOpensInsideTheMainWindowsScreen) {
    const SimulatedWindowFrame frame;
    std::map<std::size_t, QSize> laptopSizes; // by opener
    const QRect screens[] = {Laptop, Desktop, Small, Laptop};
    for (std::size_t s = 0; s < std::size(screens); ++s) {
        const QRect& screen = screens[s];
        for (const bool tabs : {false, true}) {
            for (const bool rightEdge : {false, true}) {
                SCOPED_TRACE(Text(screen) + (tabs ? ", tabs" : ", columns") +
                             (rightEdge ? ", at the right edge" : ", at the left edge"));
                PlaceMainWindow(screen, tabs, rightEdge);
                Main().GoToCalculation(CalculationFindPressure, true);
                for (std::size_t o = 0; o < std::size(qmk::test::SecondaryWindowOpeners); ++o) {
                    const qmk::test::SecondaryWindowOpener& opener =
                        qmk::test::SecondaryWindowOpeners[o];
                    const QSize size = ExpectOnScreen(QString::fromLatin1(opener.Title),
                                                      [&] { opener.Open(Main()); });
                    if (s == 0) {
                        laptopSizes.emplace(o, size);
                    } else if (screen == Laptop) {
                        EXPECT_EQ(Text(size), Text(laptopSizes[o])) << opener.Title;
                    }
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
