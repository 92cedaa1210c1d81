// The measure the texts-fit tests rely on: a control that has the room its text needs is not
// reported, and one made too narrow for it, or one its parent shows only in part, is reported by
// its name.
#include "qmkClippedTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(ClippedTexts, AControlWithoutTheRoomItsTextNeedsIsReported) {
    struct Case {
        const char* Name;
        std::function<QWidget*(QWidget*)> Make; // the control, with its text, in the parent
    };
    const Case cases[] = {
        {"label",
         [](QWidget* p) {
             return new QLabel(QStringLiteral("Flowing temperature of the gas"), p);
         }},
        {"button",
         [](QWidget* p) {
             return new QPushButton(QStringLiteral("Calculate the pressure loss"), p);
         }},
        {"check box",
         [](QWidget* p) {
             return new QCheckBox(QStringLiteral("Show the results in imperial units"), p);
         }},
        {"radio button",
         [](QWidget* p) {
             return new QRadioButton(QStringLiteral("Show the results in imperial units"), p);
         }},
        // Each item counts, not only the one shown.
        {"combo box",
         [](QWidget* p) {
             auto* box = new QComboBox(p);
             box->addItems({QStringLiteral("m"), QStringLiteral("Standard cubic metres per hour")});
             return box;
         }},
        {"edit",
         [](QWidget* p) { return new QLineEdit(QStringLiteral("1234567.89123456789"), p); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        QWidget window;
        window.resize(800, 200);
        QWidget* control = test.Make(&window);
        control->setObjectName(QStringLiteral("Control"));
        const int height = control->sizeHint().height();
        control->setGeometry(10, 10, 600, height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(qmk::test::ClippedTexts(&window), std::vector<std::string>{});

        const auto expectReported = [&window] {
            QApplication::processEvents();
            const std::vector<std::string> faults = qmk::test::ClippedTexts(&window);
            ASSERT_EQ(faults.size(), 1u) << testing::PrintToString(faults);
            EXPECT_EQ(faults.front().rfind("Control: ", 0), 0u) << faults.front();
        };
        // Too narrow.
        control->resize(30, height);
        expectReported();
        // Wide enough, in a parent that shows only its first 30 pixels.
        auto* part = new QWidget(&window);
        part->setGeometry(10, 100, 30, 50);
        control->setParent(part);
        control->setGeometry(0, 0, 600, height);
        part->show();
        control->show();
        expectReported();
    }
}

} // namespace
