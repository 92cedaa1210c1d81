// The gas calculation options of one calculation: the isothermal flow equation with its pipeline
// efficiency or drag factor, the compressibility model with its Z value, the standard volume
// conditions and the atmospheric pressure.
//
// The window never edits the calculation it is given while it is open: it works on a working
// copy and, when OK passes every check, clears the given calculation and copies the working copy
// into it. In results mode it first proves, by a trial solve of a second copy, that the
// calculation can still be solved with the new options. The caller reads gSaved and the three
// change flags after OpenForm returns.
//
// Sources: qmkFormOptions.cpp (building, showing, the controls' changes), qmkFormOptionsOk.cpp
// (checks, OK, the trial solve, the help document).
#pragma once

#include "foundation/qmkConstants.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkUnits.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCalculation;
class TRectangle;

class TFormOptions : public QDialog {
    Q_OBJECT

public:
    explicit TFormOptions(QWidget* parent = nullptr);
    ~TFormOptions() override;

    // Shows the window modally for TheCalculation; returns when it has closed.
    void OpenForm(TCalculation& TheCalculation);
    void SetCalculation(TCalculation& TheCalculation);

    // Set by OpenForm to false; true when OK overwrote the calculation, and which options changed.
    bool gSaved = false;
    bool gZCompressibilityFactorChanged = false;
    bool gAtmosphericPressureChanged = false;
    bool gMethodOfCalculationChanged = false;

    // The working copy of the last show (null before the first).
    const TCalculation* WorkingCalculation() const { return workingCalculation_.get(); }

    // What opens the help document with the desktop: ShellOpenFile unless replaced (tests record
    // instead); an empty hook restores ShellOpenFile.
    using TShellOpenFileHook = std::function<bool(const std::string& FileName)>;
    static void SetShellOpenFileHook(TShellOpenFileHook Hook);
    // The help document's full path.
    static std::string HelpDocumentPath();

    // Event handlers.
    void ButtonOkClick();
    void ButtonCancelClick();
    void ButtonDesktopAtmosphericPressureSetToDefaultClick();
    void ComboBoxDesktopMethodOfCalculationChange();
    void ComboBoxDesktopMethodOfCalculationZCompressibilityModelChange();
    void ComboBoxDesktopGasFlowTemperaturePressureModelChange();
    void ComboBoxDesktopAtmosphericPressureUnitsChange();
    void SpeedButtonDesktopMethodOfCalculationClick();

    // The in-window message shown during the trial solve.
    void ShowPopupMessage(const std::string& Text, bool Show);
    void ShowVerifyingPopup();
    void HidePopup();

    static constexpr double DefaultAtmosphericPressure_bar_a = 1.01325;
    // The bounds of the physical limits (foundation/qmkInputValidation.h) that this window names.
    static constexpr double MinimumAtmosphericPressure_bar_a =
        PhysicalLimitRange(LimitAtmosphericPressure_bar_a).Low;
    static constexpr double MaximumAtmosphericPressure_bar_a =
        PhysicalLimitRange(LimitAtmosphericPressure_bar_a).High;
    static constexpr double MaximumPipelineEfficiency =
        PhysicalLimitRange(LimitPipelineEfficiency).High;
    static constexpr double MaximumZCompressibilityFactor =
        PhysicalLimitRange(LimitZCompressibilityFactor).High;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The atmosphere to convert between the absolute units with: the working calculation's, or
    // the standard one where that is no number (from a file). The units are absolute, so its
    // value does not count, but one that is no number would fail the conversion.
    double ConversionAtmosphere_bar_a() const;
    void InitialiseForm();
    void BuildHeader(QWidget* Parent);
    QWidget* BuildMethodSection(QWidget* Parent);
    QWidget* BuildAtmosphereSection(QWidget* Parent);
    QWidget* BuildStandardConditionsSection(QWidget* Parent);
    void SetTabOrder();
    void FormShow();
    void PopulateForm();
    void InitialiseFormForCalculation();
    void SetComboBoxChangeEvents(bool Attach);
    void ShowEfficiencyRow(int Method);
    void ShowZDisplay(int Model);
    void SetAtmosphericPressureUnit(TUnit Unit);
    TUnit GetComboBoxAtmosphericPressureUnit() const;
    void FillAtmosphericPressureEdit();
    bool IsOptionsFormValid();
    // The edit's number read from the selected unit into bar a; NaN when the text is no number.
    double AtmosphericPressureFromEdit() const;
    void UpdateCalculationFromForm(TCalculation& Target) const;
    void AcceptOptions();
    void TakeFocus();

    TCalculation* TheCalculation = nullptr;
    std::unique_ptr<TCalculation> workingCalculation_;
    int methodIndex_ = 0;
    int zModelIndex_ = 0;
    int standardConditionsIndex_ = 0;
    int atmosphericUnitIndex_ = 0;
    bool handlersAttached_ = false;
    // The texts the edits were filled with: an edit the user left as filled keeps the stored
    // value to its last digit, not the rounded one it shows.
    QString shownEfficiencyText_;
    QString shownZText_;
    QString shownAtmosphereText_;
    TUnit shownAtmosphereUnit_ = unt_Bar_A;

    TRectangle* background_ = nullptr;
    TRectangle* header_ = nullptr;
    QLabel* headerText_ = nullptr;
    QLabel* headerImage30_ = nullptr;
    QLabel* headerImage60_ = nullptr;
    QComboBox* comboMethod_ = nullptr;
    QWidget* layoutEfficiency_ = nullptr;
    QLabel* labelEfficiency_ = nullptr;
    QLineEdit* editEfficiency_ = nullptr;
    QComboBox* comboZModel_ = nullptr;
    QWidget* layoutZ_ = nullptr;
    QLineEdit* editZ_ = nullptr;
    QLabel* labelZCalculated_ = nullptr;
    QToolButton* buttonHelp_ = nullptr;
    QWidget* layoutAtmosphere_ = nullptr;
    QLabel* titleAtmosphere_ = nullptr;
    QLabel* subtitleAtmosphere_ = nullptr;
    QLineEdit* editAtmosphere_ = nullptr;
    QComboBox* comboAtmosphereUnit_ = nullptr;
    QPushButton* buttonReset_ = nullptr;
    QComboBox* comboStandardConditions_ = nullptr;
    QPushButton* buttonOk_ = nullptr;
    QPushButton* buttonCancel_ = nullptr;
    QPushButton* buttonToTakeFocus_ = nullptr;
    TRectangle* popup_ = nullptr;
    QLabel* popupText_ = nullptr;
    QLabel* popupImage30_ = nullptr;
    QLabel* popupImage60_ = nullptr;
};

// The program's options window (created once at start).
extern TFormOptions* FormOptions;
