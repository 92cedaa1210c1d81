#include "foundation/widgets/qmkWidgetUtils.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Receives the addresses that the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

TEST(WidgetUtils, RowHeightReachesNestedVisibleContainers) {
    QWidget panel; // the row's window, not shown yet
    QWidget& row = *new QWidget(&panel);
    auto* centred = new QWidget(&row);
    auto* inner = new QWidget(centred);
    auto* hidden = new QWidget(&row);
    auto* behindHidden = new QWidget(hidden);
    auto* label = new QLabel("Length", centred);
    hidden->hide();

    SetRowLayoutHeight(&row, 0, -1);
    EXPECT_EQ(row.maximumHeight(), 28);
    EXPECT_EQ(row.minimumHeight(), 28);
    EXPECT_EQ(row.contentsMargins().top(), 2);
    EXPECT_EQ(centred->maximumHeight(), 28);
    EXPECT_EQ(inner->maximumHeight(), 28);
    EXPECT_EQ(hidden->maximumHeight(), 28); // a hidden container gets it, its children do not
    EXPECT_EQ(behindHidden->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(label->maximumHeight(), QWIDGETSIZE_MAX);

    SetRowLayoutHeight(&row, 6, 0);
    EXPECT_EQ(row.maximumHeight(), 34);
    EXPECT_EQ(row.contentsMargins().top(), 0);
    SetRowLayoutHeight(nullptr, 0, 0); // ignored
}

TEST(WidgetUtils, RowFontSizes) {
    QLabel title, caption, value, unit, fifth;
    SetRowFontSizesWithCaption(&title, &caption, &value, nullptr);
    EXPECT_EQ(title.font().pixelSize(), 14);
    EXPECT_EQ(caption.font().pixelSize(), 10);
    EXPECT_EQ(value.font().pixelSize(), 14);
    SetCompactRowFontSizes(&unit, &title, &caption, &value, &fifth);
    EXPECT_EQ(unit.font().pixelSize(), 14);
    EXPECT_EQ(caption.font().pixelSize(), 13);
    EXPECT_EQ(fifth.font().pixelSize(), 13);
}

TEST(WidgetUtils, TabStopsOffAndBackOn) {
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* button = new QPushButton("OK", &form);
    DisableFormTabStops(&form);
    EXPECT_FALSE(edit->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(edit->focusPolicy() & Qt::ClickFocus); // still reachable by a click
    EXPECT_FALSE(button->focusPolicy() & Qt::TabFocus);
    SetWidgetTabStop(edit, true);
    EXPECT_EQ(edit->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    QWidget single;
    auto* only = new QLineEdit(&single);
    DisableFormTabStops(&single); // fewer than two controls: left alone
    EXPECT_TRUE(only->focusPolicy() & Qt::TabFocus);
}

TEST(WidgetUtils, MouseDownHandlerRunsOncePerPress) {
    QWidget window;
    auto* column = new QWidget(&window);
    auto* layout = new QHBoxLayout(column);
    auto* label = new QLabel("Length", column);
    auto* button = new QPushButton("Calculate", column);
    layout->addWidget(label);
    layout->addWidget(button);
    window.resize(400, 100);
    column->resize(400, 100);
    window.show();

    QList<QWidget*> senders;
    SetOnMouseDownRecursively(column, [&](QWidget* sender) { senders << sender; });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(senders.size(), 1);
    EXPECT_EQ(senders[0], button);
    // A press on a label reaches its container, once.
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(senders.size(), 2);
    EXPECT_EQ(senders[1], column);

    // A handler of one control only.
    int buttonPresses = 0;
    SetOnMouseDownHandler(button, [&](QWidget*) { ++buttonPresses; });
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(buttonPresses, 1);
    EXPECT_EQ(senders.size(), 4);
}

TEST(WidgetUtils, CentreOnTheMainWindow) {
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    QWidget form;
    form.resize(201, 100);
    CentreFormOnMainForm(&main, &form);
    const QRect mainFrame = main.frameGeometry();
    const QPoint expected(qRound(mainFrame.x() + mainFrame.width() / 2.0) -
                              qRound(form.frameGeometry().width() / 2.0),
                          qRound(mainFrame.y() + mainFrame.height() / 2.0) -
                              qRound(form.frameGeometry().height() / 2.0));
    EXPECT_EQ(form.pos(), expected);
    CentreFormOnMainForm(nullptr, &form); // ignored
}

// A window larger than the screen, or past its edge, is moved and shrunk into its available
// area, as far as its contents allow.
TEST(WidgetUtils, KeptOnTheScreenShrunkWhereLarger) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    QWidget form;
    form.setMinimumSize(area.width() / 2, area.height() + 50);
    form.resize(area.width() + 100, area.height() + 100);
    form.move(area.left() - 30, area.bottom() - 10);
    KeepFormOnScreen(&form, screen);
    EXPECT_TRUE(area.contains(form.frameGeometry()));
    EXPECT_EQ(form.size(), area.size());
    EXPECT_EQ(form.minimumWidth(), area.width() / 2); // kept where it fits

    QWidget small;
    small.resize(100, 80);
    small.move(area.right() - 20, area.top() + 40);
    KeepFormOnScreen(&small, screen);
    EXPECT_EQ(small.frameGeometry(), QRect(area.right() + 1 - 100, area.top() + 40, 100, 80));
}

// Until a window is framed, the place its frame was asked to go is where the placement takes
// its frame to stand: a window not made yet, one made but not framed (not on the screen yet) and
// one framed, each asked for a frame 10 pixels inside the screen's bottom-right corner (less than
// the title bar's height), stay there once framed; their client areas under the frame's place,
// taken for the frame's, would be moved in by the title bar's height.
TEST(WidgetUtils, AFrameAskedForStaysWhereAskedUntilTheWindowIsFramed) {
    const QMargins windowManagerFrame(4, 24, 4, 4);
    SimulateWindowFrame(windowManagerFrame);
    const std::shared_ptr<void> simulated(nullptr,
                                          [](void*) { SimulateWindowFrame(std::nullopt); });
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    QWidget decorated; // a window of the program on the screen
    decorated.resize(100, 100);
    decorated.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&decorated));

    struct Case {
        const char* State;
        bool Made;
        bool Framed;
    };
    const Case cases[] = {
        {"not made yet", false, false},
        {"made, not framed", true, false},
        {"framed", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.State);
        QWidget window;
        window.resize(200, 100);
        if (c.Made) {
            window.winId();
        }
        if (c.Framed) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        const QSize outer = window.size().grownBy(windowManagerFrame);
        const QPoint asked = area.bottomRight() - QPoint(outer.width(), outer.height()) -
                             QPoint(10, 10) + QPoint(1, 1);
        MoveFrameTo(&window, asked);
        KeepFormOnScreen(&window, screen, &decorated);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(WindowFrameRect(&window), QRect(asked, outer));
        EXPECT_EQ(window.geometry().topLeft(),
                  asked + QPoint(windowManagerFrame.left(), windowManagerFrame.top()));
    }
}

TEST(WidgetUtils, GridHeaderAndUserMarker) {
    QTableWidget grid(3, 2);
    StyleStringGrid(&grid, 60, true);
    EXPECT_EQ(grid.horizontalHeader()->height(), 60);
    EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    StyleStringGrid(&grid, 22, false);
    EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    QImage image(100, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawStringGridColumnHeader(painter, "Name", QRect(0, 0, 50, 40), Qt::black, QPoint(2, 2));
    DrawUserCellMarker(painter, QRect(50, 0, 50, 40), 10);
    painter.end();
    EXPECT_EQ(image.pixel(1, 39), GridColumnHeaderColour);
    EXPECT_EQ(image.pixel(98, 1), UserCellMarkerColour);
    bool hasBlack = false; // the word "USER"
    for (int x = 50; x < 100 && !hasBlack; ++x) {
        for (int y = 0; y < 40 && !hasBlack; ++y) {
            hasBlack = qGray(image.pixel(x, y)) < 64;
        }
    }
    EXPECT_TRUE(hasBlack);
}

TEST(WidgetUtils, ShellOpensAddressesAndFiles) {
    EXPECT_EQ(ShellOpenFileUrl("https://example.org/help"), QUrl("https://example.org/help"));
    EXPECT_EQ(ShellOpenFileUrl("Guide.pdf", "/opt/quenmark/Documentation"),
              QUrl::fromLocalFile("/opt/quenmark/Documentation/Guide.pdf"));
    EXPECT_EQ(ShellOpenFileUrl("/data/Report 1.pdf", "/elsewhere"),
              QUrl::fromLocalFile("/data/Report 1.pdf"));
    EXPECT_TRUE(ShellOpenFileUrl("").isEmpty());
    EXPECT_FALSE(ShellOpenFile(""));

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    EXPECT_TRUE(ShellOpenFile("https://example.org/manual.pdf"));
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl("https://example.org/manual.pdf"));
}

#include "test_WidgetUtils.moc"
