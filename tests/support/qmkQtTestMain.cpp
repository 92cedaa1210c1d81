// main() of the test programs that drive widgets: one QApplication for the whole run, on the
// offscreen platform unless QT_QPA_PLATFORM names another (CTest sets offscreen too), in a
// temporary home.
#include "platform/qt/qmkQtFonts.h"
#include "platform/qt/qmkQtStyle.h"
#include "support/qmkTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    const qmk::test::TemporaryHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The windows' style and font, as the program has them.
    qmk::platform::UseProgramStyle();
    qmk::platform::UseProportionalSansSerifFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
