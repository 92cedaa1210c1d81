// The main window with four calculations, its panels set up (not filled) and shown.
#pragma once

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "support/qmkUiTestFixture.h"
#include "ui/main/qmkFormMain.h"

#include <QTest>

#include <array>
#include <memory>

namespace qmk::test {

class PanelsFixture : public UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        // The window creates the four calculations. Its one-time set-up runs before the show,
        // so that the panels are as set up, not yet filled from their calculations.
        form = std::make_unique<TFormMain>();
        form->InitialiseMainFormAsNeeded();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->GoToCalculation(Settings->ActiveCalculation, true);
    }
    void TearDown() override {
        form.reset();
        UiTestFixture::TearDown();
    }

    template <class T = QWidget> T* Control(TEnumCalculations kind, const char* pattern) const {
        return form->PanelControl<T>(kind, QString::fromLatin1(pattern));
    }
    TCalculation& Calc(TEnumCalculations kind) { return *Calculations[kind]; }

    std::unique_ptr<TFormMain> form;
};

inline constexpr std::array<TEnumCalculations, TEnumCalculationsCount> AllKinds = {
    CalculationFindPressure, CalculationFindFlow, CalculationFindDiameter, CalculationFindLength};

} // namespace qmk::test
