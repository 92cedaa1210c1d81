// The gas data calculator: a small modal window, opened by the fluid manager, that derives a
// gas's density (ideal and real), Z, viscosity and specific heat ratio at a temperature and
// pressure from the gas data file of the chosen gas (model/qmkGasDataFile). It hands the gas back
// in gGasDataCalcFluid with one of two requests: use it as the current fluid, or add it to the
// fluid database. Every change of an input clears the results, so the save buttons are enabled
// only while the results on screen are those of the inputs.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "foundation/qmkConstants.h"
#include "foundation/qmkUiTables.h"
#include "model/qmkClassFluid.h"
#include "model/qmkGasDataFile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBoxLabel;
class TQmkTimer;
class TRectangle;

class TFormGasDataCalculator : public QDialog {
    Q_OBJECT

public:
    // Which result boxes the next flash affects.
    enum TResultsFlashTarget { FlashAllResults, FlashDensity, FlashDensities, FlashViscosity };
    // The result boxes.
    enum TResultBox {
        BoxDensity,
        BoxZ,
        BoxRealDensity,
        BoxViscosity,
        BoxSpecificHeatRatio,
        ResultBoxCount
    };

    // Creates the window and builds the gas list from the FluidTables folder.
    explicit TFormGasDataCalculator(QWidget* parent = nullptr);
    ~TFormGasDataCalculator() override;

    // Opens the window modally; after it has closed, at most one of the two requests is true.
    void OpenForm(bool& SaveToCurrentFluid, bool& SaveToFluidDatabase, TAlphaColor BackgroundColor,
                  TUnitsSystem TheUnitsSystem);

    // The gas list: the files "*" + Extension of the FluidTables folder, by name. A file whose
    // header names no gas (an empty file among them) is left out, and a warning after launch
    // names it.
    void LoadGasDataFileList(const std::string& Extension);

    TUnitsSystem gUnitsSystem = UnitsSystemMetric;
    // The gas of the last successful calculation.
    TFluid gGasDataCalcFluid;

    // For the tests.
    const TGasDataTable& GasDataTable() const { return table_; }
    const std::vector<std::string>& GasFileNames() const { return fileNames_; }
    const std::vector<std::string>& GasFormulas() const { return formulas_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void ConnectHandlers();
    void ProcessCalculateGasData();
    void CalculateGasDataAndPopulateFields();
    void ClearResults(bool UntickRealDensity);
    void SetResultsEnabled(bool Enabled);
    void SetResultText(TResultBox Box, const QString& Text);
    void Flash();
    void TimerResultsFlashTimer();
    void ShowGaugePressureNote();
    void ShowPressureMessage(double P);
    bool BothEditsHoldNumbers() const;
    TUnit GetTemperatureUnit() const;
    TUnit GetPressureUnit() const;
    TUnit GetDensityUnit() const;
    TUnitViscosity GetViscosityUnit() const;
    void UnitBoxChange(QComboBox* Box, int& RememberedIndex);

    TGasDataTable table_;
    std::vector<std::string> formulas_;
    std::vector<std::string> fileNames_;
    TAlphaColor gBackgroundColor = 0xFFFAEBD7;
    int gGasNameIndex = 0;
    int gTemperatureUnitIndex = -1;
    int gPressureUnitIndex = -1;
    int gDensityUnitIndex = -1;
    int gViscosityUnitIndex = 0;
    TResultsFlashTarget gFlashTarget = FlashAllResults;
    bool gSaveToCurrentFluid = false;
    bool gSaveToFluidDatabase = false;

    TRectangle* background_ = nullptr;
    QComboBox* comboGasName_ = nullptr;
    QLineEdit* editTemperature_ = nullptr;
    QLineEdit* editPressure_ = nullptr;
    QComboBox* comboTemperatureUnits_ = nullptr;
    QComboBox* comboPressureUnits_ = nullptr;
    QComboBox* comboDensityUnits_ = nullptr;
    QComboBox* comboViscosityUnits_ = nullptr;
    std::array<TBoxLabel*, ResultBoxCount> boxes_{};
    std::array<QLabel*, ResultBoxCount> titles_{};
    QLabel* labelZ_ = nullptr;
    QLabel* labelRealDensityUnit_ = nullptr;
    QLabel* labelGaugeNote_ = nullptr;
    QCheckBox* checkUseRealDensity_ = nullptr;
    QPushButton* buttonHelp_ = nullptr;
    QPushButton* buttonCalculate_ = nullptr;
    QPushButton* buttonSaveAsCurrentFluid_ = nullptr;
    QPushButton* buttonSaveToFluidDatabase_ = nullptr;
    QPushButton* buttonCancel_ = nullptr;
    QPushButton* buttonToTakeFocus_ = nullptr;
    TQmkTimer* timerResultsFlash_ = nullptr;
};

// The program's gas data calculator, created with the other windows at start-up.
extern TFormGasDataCalculator* FormGasDataCalculator;
