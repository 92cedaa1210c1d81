// The main window with four calculations, shown once so that its panels are set up.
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
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            calculations[kind] =
                std::make_unique<TCalculation>(static_cast<TEnumCalculations>(kind));
            Calculations[kind] = calculations[kind].get();
        }
        form = std::make_unique<TFormMain>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form.reset();
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            Calculations[kind] = nullptr;
        }
        UiTestFixture::TearDown();
    }

    template <class T = QWidget> T* Control(TEnumCalculations kind, const char* pattern) const {
        return form->PanelControl<T>(kind, QString::fromLatin1(pattern));
    }
    TCalculation& Calc(TEnumCalculations kind) { return *calculations[kind]; }

    std::array<std::unique_ptr<TCalculation>, TEnumCalculationsCount> calculations;
    std::unique_ptr<TFormMain> form;
};

inline constexpr std::array<TEnumCalculations, TEnumCalculationsCount> AllKinds = {
    CalculationFindPressure, CalculationFindFlow, CalculationFindDiameter, CalculationFindLength};

} // namespace qmk::test
