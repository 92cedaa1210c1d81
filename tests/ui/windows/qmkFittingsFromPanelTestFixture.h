// The fitting manager and the symbol selector made as the program makes them, over the main
// window's panels, and opened from a panel's Fittings button as the user opens them.
#pragma once

#include <QApplication>

#include <functional>
#include <memory>

#include "qmkFittingManagerTestFixture.h"
#include "qmkPanelsTestFixture.h"

namespace qmk::test {

class FittingsFromPanelFixture : public PanelsFixture {
protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        selector = std::make_unique<TFormFittingSymbolSelector>(form.get());
        FormFittingSymbolSelector = selector.get();
        manager = std::make_unique<TFormFittingManager>(form.get());
        FormFittingManager = manager.get();
    }
    void TearDown() override {
        FormFittingManager = nullptr;
        FormFittingSymbolSelector = nullptr;
        manager.reset();
        selector.reset();
        PanelsFixture::TearDown();
    }

    // Presses the panel's Fittings button; Body acts in the fitting manager.
    void OpenFittings(TEnumCalculations Kind, const std::function<void()>& Body) {
        bool opened = false;
        ExpectModalWindow(QStringLiteral("Quenmark - Fittings"), [&](QWidget*) {
            opened = true;
            Body();
        });
        QPushButton* button = form->CalculationPanel(Kind).PipeFittingsButton;
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(opened);
    }
    template <class T = QWidget> T* InManager(const char* Name) const {
        T* control = manager->findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }
    // The first row of the fitting database whose description starts with Text, or -1.
    int DatabaseRow(const QString& Text) const {
        QTableView* grid = InManager<QTableView>("StringGridFittingDatabase");
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (FittingManagerFixture::Cell(grid, row, 4).startsWith(Text)) {
                return row;
            }
        }
        ADD_FAILURE() << Text.toStdString();
        return -1;
    }
    // Types Text into a panel's edit as the user does: entering it, typing, leaving it.
    void Type(TEnumCalculations Kind, TEnumAttributes Attribute, const QString& Text) {
        TypeIntoEdit(form->InputEdit(Kind, Attribute), Text);
    }

    std::unique_ptr<TFormFittingSymbolSelector> selector;
    std::unique_ptr<TFormFittingManager> manager;
};

} // namespace qmk::test
