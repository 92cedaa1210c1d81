// Small helpers shared by the sources that fill the panels from their calculations and
// highlight their fields: the calculation of a kind, writing a label or an edit, font colours,
// the guard that shows a member's failure, and a scope guard.
#pragma once

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "platform/qmkDialogs.h"
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkPanelLook.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <exception>
#include <string>
#include <utility>

namespace qmk::ui::populate {

using namespace qmk::ui::look;

inline bool IsKind(TEnumCalculations Kind) {
    return static_cast<unsigned>(Kind) < static_cast<unsigned>(TEnumCalculationsCount);
}

inline TCalculation* CalculationOf(TEnumCalculations Kind) {
    return IsKind(Kind) ? Calculations[Kind] : nullptr;
}

inline QLabel* Label(const TFormMain& Form, TEnumCalculations Kind, TPanelControlId Pattern) {
    return Form.PanelControl<QLabel>(Kind, Pattern);
}

inline void SetText(QLabel* Target, const std::string& Text) {
    if (Target != nullptr) {
        Target->setText(QString::fromStdString(Text));
    }
}

inline void SetText(const TFormMain& Form, TEnumCalculations Kind, TPanelControlId Pattern,
                    const std::string& Text) {
    SetText(Label(Form, Kind, Pattern), Text);
}

inline void ShowError(const std::string& Text) {
    MessageDlg(Translate(Text), mtError, {mbOK}, mbOK, IgnoreDialogResult);
}

// Runs Body; any failure shows Message as an error and is dropped, so that what Body wrote
// before it stays.
template <class TBody> void Guarded(const char* Message, TBody&& Body) {
    try {
        std::forward<TBody>(Body)();
    } catch (const std::exception&) {
        ShowError(Message);
    }
}

// Runs Body for a member that shows values of Calculation. A failure is told as Guarded tells it,
// unless the calculation holds a value outside its physical limits (from a file), its unknown
// included: what cannot be shown of such a value is left out without a word, since Calculate
// names the value and its limit (and the solve sets the unknown), and a member's name means
// nothing to the user.
template <class TBody>
void Guarded(const TCalculation& Calculation, const char* Message, TBody&& Body) {
    try {
        std::forward<TBody>(Body)();
    } catch (const std::exception&) {
        bool physical = true;
        std::string ignored;
        Calculation.CheckPhysicalLimits(physical, ignored, TCalculation::PhysicalLimitsOfAllShown);
        if (physical) {
            ShowError(Message);
        }
    }
}

// Runs its action when the scope ends, however it ends.
template <class TAction> class TScopeExit {
public:
    explicit TScopeExit(TAction Action) : action_(std::move(Action)) {}
    ~TScopeExit() { action_(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    TAction action_;
};

} // namespace qmk::ui::populate
