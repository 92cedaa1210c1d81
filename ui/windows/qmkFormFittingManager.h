// The fitting manager: the modal window in which the user chooses the fittings of the pipe of
// one calculation (up to five kinds, each with a quantity from 1 to 50, at the entry or the exit
// of the pipe) from the fitting database, and creates and deletes user fittings.
//
// The window works on a copy of the pipe's fittings (the working set) and copies it into the
// calculation only when the user presses Save; it then reports through gFittingsSaved and
// gPipeOnMainFormModified. The database (standard fittings, then user fittings) is the store of
// model/qmkFittingDatabase, loaded when the window is created; user fittings are written back
// through it after every creation and deletion.
//
// Sources: qmkFormFittingManager.cpp (the window, opening, Save, Cancel, Clear, keys),
// qmkFormFittingManagerPipe.cpp (the fittings on the pipe), qmkFormFittingManagerDatabase.cpp
// (the database grid, the size lists and the user fittings), qmkFormFittingManagerGrids.cpp
// (the item models and the drawing of the grids).
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

#include "foundation/qmkConstants.h"
#include "model/qmkClassFitting.h"
#include "model/qmkClassFittingSet.h"
#include "ui/windows/qmkStoreAtCreation.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCalculation;
class TFittingDatabase;
class TComboBoxOutline;
class TFittingDatabaseModel;
class TFittingSymbolButton;
class TFittingsOnPipeModel;
class TQmkTimer;

class TFormFittingManager : public QDialog {
    Q_OBJECT

public:
    // The screens of the window (within the class: the pipe manager's screens share a name).
    enum TFittingManagerScreen : std::uint8_t {
        ScreenFormMain = 0,       // closes the window
        ScreenFittingManager = 1, // the fittings on the pipe and the database
    };

    static constexpr int MaxFittingsOnPipe = 5;
    static constexpr int MaxFittingQuantity = 50;

    // Loads the fitting database (the program's store), unless Store says it was loaded just
    // before, and builds the window.
    explicit TFormFittingManager(QWidget* Parent = nullptr,
                                 TStoreAtCreation Store = TStoreAtCreation::Load);
    ~TFormFittingManager() override;

    // Sets the window up on the calculation's fittings and shows it modally; returns when it
    // has closed. gFittingsSaved is true only when Save closed it: the pipe then holds a copy
    // of the working set and gPipeOnMainFormModified says whether it differs from before.
    // Otherwise the pipe is untouched and both flags are false.
    void OpenForm(TCalculation& TheCalculation, TFittingManagerScreen TheScreen);

    bool gPipeOnMainFormModified = false;
    bool gFittingsSaved = false;
    // The standard fittings alone (the store's), for the calculate command's size updates.
    TFittingSet& gStandardFittingSet;
    // Whether the load at creation raised nothing and found at least one fitting.
    bool IsFittingDataLoaded() const;

    // ---- The fittings on the pipe ----
    // Appends a copy of database fitting Id with quantity 1 (at the exit when an exit fitting
    // is there already), then selects its row. Ids outside the database add nothing; a full
    // working set is refused with its message.
    void AddDatabaseFittingToPipe(int Id);
    void PopulateFittingsOnPipeGrid();
    const TFittingSet& WorkingSet() const { return workingSet_; }
    int SelectedRow() const { return selectedRow_; }

    // ---- The database ----
    // The id in the hidden first column of a grid's row; 0 with "Failed to determine fitting
    // ID." for a missing grid, a row outside it or a cell that is no integer.
    int GetStringGridFittingID(const QTableView* Grid, int Row);
    int SelectedDatabaseRow() const { return selectedDatabaseRow_; }
    // The nominal size of each item of the four size boxes.
    const std::vector<int>& SizeList() const { return sizeList_; }
    bool IsCreateNewFittingPanelOpen() const;
    const TFitting& NewFittingTemplate() const { return newFitting_; }

    TQmkTimer& TimerFlashButton() const { return *timerFlashButton_; }
    TQmkTimer& TimerFindDiameterOnShowMessage() const { return *timerFindDiameterOnShowMessage_; }

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

public:
    void done(int Result) override;

private:
    // qmkFormFittingManager.cpp
    void InitialiseForm(TStoreAtCreation Store);
    void BuildPipePanel(QWidget* Panel);
    void BuildDatabasePanel(QWidget* Panel);
    void BuildCreateNewFittingPanel(QWidget* Strip);
    void FormShow();
    void ShowScreen(TFittingManagerScreen Screen);
    void InitialiseFormForCalculation();
    void SetTabOrder();
    void MoveFocusOffEdits();
    void ButtonSaveClick();
    void ButtonCancelClick();
    void ButtonClearClick();
    void CheckPipeOnMainFormModified();
    void TimerFindDiameterOnShowMessageTimer();
    void FlashButton(QWidget* Button);
    void ShowClearEditButtonsAsNeeded();

    // qmkFormFittingManagerPipe.cpp
    void InitialiseFittingsOnPipePanel();
    void AddFittingToPipe(int Id, bool FromDoubleClick);
    void ShowNoFittingsLabelAsNeeded();
    void ShowSelectedRowControls(int Row);
    void HideRowControls();
    void RestoreFittingsOnPipeSelection();
    void StringGridFittingsOnPipeCellClick(int Row);
    void ComboBoxQuantityChange();
    void ComboBoxPositionChange();
    void ButtonRemoveFittingClick();
    void PopulateTotals();

    // qmkFormFittingManagerDatabase.cpp
    void PopulatePipeSizeComboBoxes();
    int FindPipeSizeIndex(int MetricSize) const;
    int GetPipeSizeMetricSize(int Index) const;
    void InitialiseFittingDatabaseGrid();
    void InitialiseCreateNewFittingPanel();
    void PopulateFittingDatabaseGrid();
    void SelectDatabaseRow(int Row);
    void FilterComboBoxChange(QComboBox* Box, QComboBox* Partner);
    void StringGridFittingDatabaseCellClick(int Row);
    void StringGridFittingDatabaseDblClick(int Row);
    void ButtonAddSelectedFittingClick();
    void ButtonCreateFittingClick();
    void ToggleCreateNewFittingPanel();
    void ShowCreateNewFittingPanel(bool Open);
    void PopulateCreateNewFittingPanel();
    void NewFittingSizeComboBoxChange(QComboBox* Box, QComboBox* Partner, int& Remembered);
    void ChangeSymbolClick();
    void ButtonSaveFittingClick();
    void ButtonDeleteFittingClick();
    void SaveUserFittings_ToText();

    TFittingDatabase& database_;
    TCalculation* calculation_ = nullptr;
    TFittingSet workingSet_{MaxFittingsOnPipe};
    TFittingManagerScreen currentScreen_ = ScreenFittingManager;
    int selectedRow_ = -1;
    int selectedDatabaseRow_ = -1;
    std::vector<int> sizeList_;
    TFitting newFitting_;
    // The boxes' indexes before a change, for the mouse-wheel guard.
    int metricFilterIndex_ = 0;
    int imperialFilterIndex_ = 0;
    int newMetricIndex_ = 0;
    int newImperialIndex_ = 0;
    bool stripOpen_ = false;
    bool showing_ = false; // inside FormShow

    // The fittings on the pipe.
    QWidget* pipePanel_ = nullptr;
    QLabel* labelFittingsOnTitle_ = nullptr;
    QLabel* labelPipeMaterial_ = nullptr;
    QTableView* gridFittingsOnPipe_ = nullptr;
    TFittingsOnPipeModel* fittingsOnPipeModel_ = nullptr;
    QLabel* labelNoFittings_ = nullptr;
    QFrame* rowFrame_ = nullptr;
    QComboBox* comboBoxPosition_ = nullptr;
    QComboBox* comboBoxQuantity_ = nullptr;
    QPushButton* buttonRemove_ = nullptr;
    QWidget* rowActionColumn_ = nullptr;
    QLabel* labelTotalsTitle_ = nullptr;
    QLabel* labelTotalsQty_ = nullptr;
    QLabel* labelTotalsK_ = nullptr;
    QPushButton* buttonCancel_ = nullptr;
    QPushButton* buttonClear_ = nullptr;
    QPushButton* buttonSave_ = nullptr;
    QPushButton* buttonToTakeFocus_ = nullptr;

    // The database.
    QWidget* databasePanel_ = nullptr;
    QLabel* labelDatabaseTitle_ = nullptr;
    QComboBox* comboBoxMetric_ = nullptr;
    QComboBox* comboBoxImperial_ = nullptr;
    QPushButton* buttonAddSelected_ = nullptr;
    QTableView* gridDatabase_ = nullptr;
    TFittingDatabaseModel* databaseModel_ = nullptr;
    QPushButton* buttonCreateFitting_ = nullptr;
    QPushButton* buttonDeleteFitting_ = nullptr;
    QFrame* flashFrame_ = nullptr;

    // The create strip.
    QWidget* createStrip_ = nullptr;
    TFittingSymbolButton* newSymbol_ = nullptr;
    QPushButton* buttonChangeSymbol_ = nullptr;
    QComboBox* comboBoxNewMetric_ = nullptr;
    QComboBox* comboBoxNewImperial_ = nullptr;
    TComboBoxOutline* newMetricOutline_ = nullptr;
    TComboBoxOutline* newImperialOutline_ = nullptr;
    QLineEdit* editNewDescription_ = nullptr;
    QLineEdit* editNewKValue_ = nullptr;
    QPushButton* buttonSaveFitting_ = nullptr;
    QPushButton* buttonCancelFitting_ = nullptr;

    TQmkTimer* timerFlashButton_ = nullptr;
    TQmkTimer* timerFindDiameterOnShowMessage_ = nullptr;
};

// The program's fitting manager (nullptr until the program has made it).
extern TFormFittingManager* FormFittingManager;
