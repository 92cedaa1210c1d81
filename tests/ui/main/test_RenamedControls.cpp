// The main window's program code reaches its controls through the builder's members, never by
// their names: with every control of the window renamed, the commands that use the hidden focus
// button, the File menu, the Copy menu and the processing message work as before.
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkProgramWindows.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "support/qmkTestSupport.h"
#include "support/qmkUiTestFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

class RenamedControls : public qmk::test::UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        AfterLaunchMessages.clear();
        // As the program starts: the other windows are the main window's children.
        windows = std::make_unique<TProgramWindows>();
        form = &windows->FormMain();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        for (QObject* child : form->findChildren<QObject*>()) {
            if ((qobject_cast<QWidget*>(child) != nullptr ||
                 qobject_cast<QAction*>(child) != nullptr) &&
                !child->objectName().isEmpty()) {
                child->setObjectName(child->objectName() + QStringLiteral("Renamed"));
            }
        }
    }
    void TearDown() override {
        windows.reset();
        UiTestFixture::TearDown();
    }

    std::unique_ptr<TProgramWindows> windows;
    TFormMain* form = nullptr;
};

TEST_F(RenamedControls, TheProcessingMessageShowsItsText) {
    form->ShowProcessingMsg("Calculating Flow...", true, CalculationFindFlow);
    bool shown = false;
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        shown =
            shown || (label->isVisible() && label->text() == QStringLiteral("Calculating Flow..."));
    }
    EXPECT_TRUE(shown);
    form->ShowProcessingMsg("", false, CalculationFindFlow);
}

TEST_F(RenamedControls, TheFileMenuIsBuiltOnceAndOpensItsRecentFiles) {
    const int menus = static_cast<int>(form->menuBar()->actions().size());
    form->InitialiseMainMenu();
    EXPECT_EQ(form->menuBar()->actions().size(), menus);

    const qmk::test::TempDir folder;
    const std::string file = (folder / "line.qmkf").string();
    TCalculation line(CalculationFindFlow);
    line.Copy(*Calculations[CalculationFindFlow]);
    line.Pipe.Length_m = 321;
    line.SaveToFile(file);
    form->AddRecentFile(file);
    form->TimerRecreateOSMenuTimer();
    QAction* recent = nullptr;
    for (QAction* item : form->menuBar()->actions().value(0)->menu()->actions()) {
        if (item->isVisible() && item->text().endsWith(QStringLiteral("line.qmkf"))) {
            recent = item;
        }
    }
    ASSERT_NE(recent, nullptr);
    Calculations[CalculationFindFlow]->UpdatedSinceLoad = false;
    recent->trigger();
    EXPECT_EQ(Calculations[CalculationFindFlow]->CurrentFilenameFullPath, file);
    EXPECT_EQ(Calculations[CalculationFindFlow]->Pipe.Length_m, 321);
}

TEST_F(RenamedControls, TheCopyMenuLeavesOutItsSource) {
    form->ShowCopyToCalculationMenu(CalculationFindDiameter);
    const QList<QAction*> items = form->PopupMenuCopyCalculation()->actions();
    ASSERT_GE(items.size(), TEnumCalculationsCount);
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        EXPECT_EQ(items[kind]->isVisible(), kind != CalculationFindDiameter) << kind;
    }
    form->PopupMenuCopyCalculation()->hide();
}

// Before the options window opens, the edit being typed in gives up the focus (its value
// committed), and it does not have it back when the window has closed.
TEST_F(RenamedControls, TheHiddenButtonTakesTheFocusFromAnEdit) {
    const TEnumCalculations kind = CalculationFindPressure;
    form->GoToCalculation(kind, true);
    QLineEdit* length = form->InputEdit(kind, AttributeLength);
    length->setFocus();
    ASSERT_TRUE(length->hasFocus());
    length->selectAll();
    QTest::keyClicks(length, QStringLiteral("123"));
    ExpectModalWindow(QStringLiteral("Options"), [](QWidget* window) { window->close(); });
    form->ShowOptions();
    EXPECT_EQ(Calculations[kind]->Pipe.Length_m, 123);
    // The window's own focus child, which the focus returns to when the window is active.
    const QWidget* focus = form->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(focus, length);
    EXPECT_EQ(focus->window(), form);
    // The hidden button is no stop of the Tab chain: Tab goes round the panel's controls only.
    // The main window active again, as the desktop makes it when the modal window has gone (the
    // offscreen platform has no window manager that would, and its activation of the modal window
    // may still be queued when the window closes).
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    const std::vector<QWidget*> chain = form->TabOrderForCalculation(kind);
    for (std::size_t step = 0; step <= chain.size(); ++step) {
        QTest::keyClick(form, Qt::Key_Tab);
        EXPECT_NE(std::find(chain.begin(), chain.end(), form->focusWidget()), chain.end())
            << step << " " << form->focusWidget()->objectName().toStdString();
    }
}

} // namespace
