#include "ui/windows/qmkFormFittingManager.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "foundation/widgets/qmkAccessibility.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "foundation/widgets/qmkTimer.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "model/qmkFittingDatabase.h"
#include "platform/qmkDialogs.h"
#include "ui/windows/qmkFormFittingManagerGrids.h"
#include "ui/windows/qmkFormFittingManagerShared.h"
#include "ui/windows/qmkWindowLook.h"

TFormFittingManager* FormFittingManager = nullptr;

using namespace qmk::fittingmanager;

namespace {

constexpr QRgb PanelSeparatorColour = 0xFFF16721;
constexpr int FindDiameterNoticeDelay_ms = 300;
constexpr int ButtonFlash_ms = 500;

// The database area: DatabaseAreaHeight high where the window has the room; in a window shrunk
// into a small screen its grid gives up rows, which it scrolls to.
class TDatabaseArea : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {minimumWidth(), DatabaseAreaHeight}; }
};

} // namespace

TFormFittingManager::TFormFittingManager(QWidget* Parent, TStoreAtCreation Store)
    : QDialog(Parent), gStandardFittingSet(FittingDatabase().gStandardFittingSet),
      database_(FittingDatabase()) {
    InitialiseForm(Store);
}

TFormFittingManager::~TFormFittingManager() = default;

bool TFormFittingManager::IsFittingDataLoaded() const {
    return database_.IsFittingDataLoaded();
}

// ---- Creation ----

void TFormFittingManager::InitialiseForm(TStoreAtCreation Store) {
    setObjectName(QStringLiteral("FormFittingManager"));
    setModal(true);
    setWindowTitle(QStringLiteral("Quenmark - ") + Tr("Fittings"));
    if (Store == TStoreAtCreation::Load) {
        database_.LoadFittingData();
    }
    workingSet_.Clear();
    newFitting_.Clear();
    newFitting_.ImageIndex = -1;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pipePanel_ = new QWidget(this);
    pipePanel_->setObjectName(QStringLiteral("RectangleFittingsOnPipe"));
    BuildPipePanel(pipePanel_);
    column->addWidget(pipePanel_);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("LineFittingPanels"));
    separator->setFixedHeight(2);
    separator->setAutoFillBackground(true);
    SetBackgroundColour(separator, PanelSeparatorColour);
    column->addWidget(separator);
    databasePanel_ = new QWidget(this);
    databasePanel_->setObjectName(QStringLiteral("RectangleFittingDatabase"));
    BuildDatabasePanel(databasePanel_);
    column->addWidget(databasePanel_, 1);

    buttonToTakeFocus_ = new QPushButton(this);
    buttonToTakeFocus_->setObjectName(QStringLiteral("ButtonToTakeFocus"));
    buttonToTakeFocus_->setAccessibleName(QStringLiteral("ButtonToTakeFocus"));
    buttonToTakeFocus_->setFlat(true);
    buttonToTakeFocus_->setAutoDefault(false);
    buttonToTakeFocus_->setGeometry(0, 0, 1, 1);

    timerFlashButton_ = new TQmkTimer(this);
    timerFlashButton_->setObjectName(QStringLiteral("TimerFlashButton"));
    connect(timerFlashButton_, &TQmkTimer::Timer, this, [this] {
        timerFlashButton_->SetInterval(0);
        flashFrame_->hide();
    });
    timerFindDiameterOnShowMessage_ = new TQmkTimer(this);
    timerFindDiameterOnShowMessage_->setObjectName(
        QStringLiteral("TimerFindDiameterOnShowMessage"));
    connect(timerFindDiameterOnShowMessage_, &TQmkTimer::Timer, this,
            [this] { TimerFindDiameterOnShowMessageTimer(); });

    // Return does nothing here: no button is pressed by it.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void TFormFittingManager::BuildPipePanel(QWidget* Panel) {
    Panel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(Panel);
    column->setContentsMargins(PanelMargin, PanelMargin, PanelMargin, PanelMargin);
    column->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    labelFittingsOnTitle_ = NewLabel(Panel, "LabelFittingsOnTitle", true);
    labelPipeMaterial_ = NewLabel(Panel, "LabelPipeMaterial", true);
    titleRow->addWidget(labelFittingsOnTitle_);
    titleRow->addWidget(labelPipeMaterial_, 1);
    column->addLayout(titleRow);

    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(8);
    // The grid with the controls laid over its selected row.
    auto* holder = new QWidget(Panel);
    holder->setObjectName(QStringLiteral("LayoutFittingsOnPipeGrid"));
    gridFittingsOnPipe_ = new QTableView(holder);
    gridFittingsOnPipe_->setObjectName(QStringLiteral("StringGridFittingsOnPipe"));
    gridFittingsOnPipe_->setAccessibleName(Tr("Fittings on pipe"));
    fittingsOnPipeModel_ = new TFittingsOnPipeModel(workingSet_, gridFittingsOnPipe_);
    gridFittingsOnPipe_->setModel(fittingsOnPipeModel_);
    SetUpFittingGrid(gridFittingsOnPipe_, FittingsOnPipeColumns, false);
    const int gridWidth = FittingGridWidth(FittingsOnPipeColumns) + 2 * GridFrame;
    const int gridHeight = FittingGridRowHeight * (1 + MaxFittingsOnPipe) + 2 * GridFrame;
    gridFittingsOnPipe_->setGeometry(0, 0, gridWidth, gridHeight);
    holder->setFixedSize(gridWidth, gridHeight);
    connect(gridFittingsOnPipe_, &QTableView::pressed, this,
            [this](const QModelIndex& Index) { StringGridFittingsOnPipeCellClick(Index.row()); });

    labelNoFittings_ = NewLabel(holder, "LabelNoFittingsOnPipe", true);
    labelNoFittings_->setAlignment(Qt::AlignCenter);
    labelNoFittings_->setGeometry(0, FittingGridRowHeight, gridWidth,
                                  gridHeight - FittingGridRowHeight);
    labelNoFittings_->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* rowFrame = new TRectangle(holder);
    rowFrame->SetColours(0, windowlook::LightGrey, 1, windowlook::Dashed);
    rowFrame_ = rowFrame;
    rowFrame_->setObjectName(QStringLiteral("RectangleSelectedRow"));
    rowFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    comboBoxPosition_ = new QComboBox(holder);
    comboBoxPosition_->setObjectName(QStringLiteral("ComboBoxFittingPosition"));
    comboBoxPosition_->setAccessibleName(Tr("Position"));
    comboBoxQuantity_ = new QComboBox(holder);
    comboBoxQuantity_->setObjectName(QStringLiteral("ComboBoxFittingQty"));
    comboBoxQuantity_->setAccessibleName(Tr("Qty"));
    connect(comboBoxPosition_, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxPositionChange(); });
    connect(comboBoxQuantity_, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxQuantityChange(); });
    gridRow->addWidget(holder, 0, Qt::AlignTop);

    rowActionColumn_ = new QWidget(Panel);
    rowActionColumn_->setObjectName(QStringLiteral("LayoutRowActions"));
    rowActionColumn_->setFixedSize(RowActionWidth, gridHeight);
    buttonRemove_ = NewButton(rowActionColumn_, "ButtonRemoveFitting", "Remove");
    buttonRemove_->setGeometry(0, 0, RowActionWidth, FittingGridRowHeight + 2);
    connect(buttonRemove_, &QPushButton::clicked, this, [this] { ButtonRemoveFittingClick(); });
    gridRow->addWidget(rowActionColumn_, 0, Qt::AlignTop);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttonCancel_ = NewButton(Panel, "ButtonCancel", "Cancel");
    buttonClear_ = NewButton(Panel, "ButtonClear", "Clear");
    buttonSave_ = NewButton(Panel, "ButtonSave", "Save");
    for (QPushButton* button : {buttonCancel_, buttonClear_, buttonSave_}) {
        button->setFixedWidth(ButtonColumnWidth);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    connect(buttonCancel_, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    connect(buttonClear_, &QPushButton::clicked, this, [this] { ButtonClearClick(); });
    connect(buttonSave_, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    gridRow->addLayout(buttons);
    gridRow->addStretch(1);
    column->addLayout(gridRow);

    // The totals under the K and quantity columns.
    auto* totals = new QHBoxLayout;
    totals->setSpacing(12);
    labelTotalsTitle_ = NewLabel(Panel, "LabelTotalsTitle", true);
    labelTotalsQty_ = NewLabel(Panel, "LabelTotalsQty", true);
    labelTotalsK_ = NewLabel(Panel, "LabelTotalsK", true);
    // Read under the totals' caption: "Total Qty, Qty=3".
    qmk::ui::SetAccessibleValue(labelTotalsQty_, labelTotalsTitle_, nullptr, Tr("Total Qty"));
    qmk::ui::SetAccessibleValue(labelTotalsK_, labelTotalsTitle_, nullptr, Tr("Total K"));
    auto* totalsBox = new QWidget(Panel);
    totalsBox->setFixedWidth(gridWidth);
    auto* totalsRow = new QHBoxLayout(totalsBox);
    totalsRow->setContentsMargins(0, 0, 0, 0);
    totalsRow->setSpacing(16);
    totalsRow->addStretch(1);
    labelTotalsTitle_->setParent(totalsBox);
    labelTotalsK_->setParent(totalsBox);
    labelTotalsQty_->setParent(totalsBox);
    totalsRow->addWidget(labelTotalsTitle_);
    totalsRow->addWidget(labelTotalsK_);
    totalsRow->addWidget(labelTotalsQty_);
    totals->addWidget(totalsBox);
    totals->addStretch(1);
    column->addLayout(totals);
}

void TFormFittingManager::BuildDatabasePanel(QWidget* Panel) {
    Panel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(Panel);
    column->setContentsMargins(PanelMargin, PanelMargin, PanelMargin, PanelMargin);
    column->setSpacing(6);
    const int gridWidth =
        FittingGridWidth(FittingDatabaseColumns) + 2 * GridFrame + DatabaseScrollBarWidth;

    auto* header = new QWidget(Panel);
    header->setObjectName(QStringLiteral("LayoutFittingDatabaseHeader"));
    header->setFixedWidth(gridWidth);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(6);
    labelDatabaseTitle_ = NewLabel(header, "LabelFittingDatabaseTitle", true);
    comboBoxMetric_ = new QComboBox(header);
    comboBoxMetric_->setObjectName(QStringLiteral("ComboBoxMetricSize"));
    comboBoxImperial_ = new QComboBox(header);
    comboBoxImperial_->setObjectName(QStringLiteral("ComboBoxImperialSize"));
    headerRow->addWidget(labelDatabaseTitle_);
    headerRow->addSpacing(8);
    for (auto [box, caption, name] :
         {std::tuple{comboBoxMetric_, "Metric", "LabelMetricSize"},
          std::tuple{comboBoxImperial_, "Imperial", "LabelImperialSize"}}) {
        QLabel* label = NewLabel(header, name, false);
        label->setText(Tr(caption));
        label->setBuddy(box);
        box->setFixedWidth(SizeBoxWidth);
        headerRow->addWidget(label);
        headerRow->addWidget(box);
    }
    headerRow->addStretch(1);
    buttonAddSelected_ =
        NewButton(header, "ButtonAddSelectedFittingToPipe", "Add Selected Fitting To Pipe");
    headerRow->addWidget(buttonAddSelected_);
    column->addWidget(header);
    connect(comboBoxMetric_, &QComboBox::currentIndexChanged, this,
            [this] { FilterComboBoxChange(comboBoxMetric_, comboBoxImperial_); });
    connect(comboBoxImperial_, &QComboBox::currentIndexChanged, this,
            [this] { FilterComboBoxChange(comboBoxImperial_, comboBoxMetric_); });
    connect(buttonAddSelected_, &QPushButton::clicked, this,
            [this] { ButtonAddSelectedFittingClick(); });

    // The database area: the grid, and the create strip below it that takes its room.
    auto* area = new TDatabaseArea(Panel);
    area->setObjectName(QStringLiteral("LayoutFittingDatabase"));
    area->setFixedWidth(gridWidth);
    area->setMaximumHeight(DatabaseAreaHeight);
    auto* areaColumn = new QVBoxLayout(area);
    areaColumn->setContentsMargins(0, 0, 0, 0);
    areaColumn->setSpacing(0);
    gridDatabase_ = new QTableView(area);
    gridDatabase_->setObjectName(QStringLiteral("StringGridFittingDatabase"));
    gridDatabase_->setAccessibleName(Tr("Fitting database"));
    databaseModel_ = new TFittingDatabaseModel(database_.GetFittingDatabaseSet(), gridDatabase_);
    gridDatabase_->setModel(databaseModel_);
    SetUpFittingGrid(gridDatabase_, FittingDatabaseColumns, true);
    gridDatabase_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Its header and two rows at the least.
    gridDatabase_->setMinimumHeight(3 * FittingGridRowHeight + 2 * GridFrame);
    areaColumn->addWidget(gridDatabase_, 1);
    createStrip_ = new QWidget(area);
    createStrip_->setObjectName(QStringLiteral("LayoutCreateNewFitting"));
    BuildCreateNewFittingPanel(createStrip_);
    areaColumn->addWidget(createStrip_);
    column->addWidget(area);
    connect(gridDatabase_, &QTableView::pressed, this,
            [this](const QModelIndex& Index) { StringGridFittingDatabaseCellClick(Index.row()); });
    // The keyboard moves the selection as a click does.
    connect(gridDatabase_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                if (Current.isValid()) {
                    StringGridFittingDatabaseCellClick(Current.row());
                }
            });
    connect(gridDatabase_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& Index) { StringGridFittingDatabaseDblClick(Index.row()); });

    auto* buttons = new QHBoxLayout;
    buttonCreateFitting_ = NewButton(Panel, "ButtonCreateFitting", "Create Fitting");
    buttonDeleteFitting_ = NewButton(Panel, "ButtonDeleteFitting", "Delete Fitting");
    buttons->addWidget(buttonCreateFitting_);
    buttons->addWidget(buttonDeleteFitting_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    connect(buttonCreateFitting_, &QPushButton::clicked, this,
            [this] { ButtonCreateFittingClick(); });
    connect(buttonDeleteFitting_, &QPushButton::clicked, this,
            [this] { ButtonDeleteFittingClick(); });

    auto* flashFrame = new TRectangle(this);
    flashFrame->SetColours(0, windowlook::DodgerBlue, 2);
    flashFrame_ = flashFrame;
    flashFrame_->setObjectName(QStringLiteral("RectangleFlashButton"));
    flashFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    flashFrame_->hide();
}

// ---- Opening, showing, closing ----

void TFormFittingManager::OpenForm(TCalculation& TheCalculation, TFittingManagerScreen TheScreen) {
    calculation_ = &TheCalculation;
    PopulatePipeSizeComboBoxes();
    InitialiseFittingsOnPipePanel();
    InitialiseFittingDatabaseGrid();
    InitialiseCreateNewFittingPanel();
    currentScreen_ = TheScreen;
    flashFrame_->hide();
    gPipeOnMainFormModified = false;
    gFittingsSaved = false;
    exec();
}

void TFormFittingManager::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    FormShow();
}

void TFormFittingManager::FormShow() {
    showing_ = true;
    selectedRow_ = -1;
    selectedDatabaseRow_ = -1;
    ShowClearEditButtonsAsNeeded();
    ShowScreen(currentScreen_);
    if (calculation_ != nullptr && calculation_->CalculationName == CalculationFindDiameter &&
        currentScreen_ == ScreenFittingManager) {
        timerFindDiameterOnShowMessage_->SetInterval(FindDiameterNoticeDelay_ms);
    }
    SetTabOrder();
    CentreFormOnMainForm(parentWidget(), this);
    showing_ = false;
}

void TFormFittingManager::ShowScreen(TFittingManagerScreen Screen) {
    currentScreen_ = Screen;
    if (Screen == ScreenFittingManager) {
        InitialiseFormForCalculation();
        PopulateFittingDatabaseGrid();
        PopulateFittingsOnPipeGrid();
        PopulateCreateNewFittingPanel();
        RestoreFittingsOnPipeSelection();
        return;
    }
    ShowCreateNewFittingPanel(false);
    if (!showing_) {
        close();
        return;
    }
    // Closing from inside the show that opened it waits for the show to end; a later opening
    // on another screen is not closed by it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (currentScreen_ == ScreenFormMain) {
                close();
            }
        },
        Qt::QueuedConnection);
}

void TFormFittingManager::InitialiseFormForCalculation() {
    setWindowTitle(QStringLiteral("Quenmark - ") + Tr("Fittings"));
    const TEnumCalculations kind =
        calculation_ != nullptr ? calculation_->CalculationName : CalculationFindPressure;
    SetBackgroundColour(pipePanel_, CalculationColourScheme[kind][ColourEntryHeader]);
    SetBackgroundColour(databasePanel_, CalculationColourScheme[kind][ColourEntryBackground]);
    update();
}

void TFormFittingManager::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    canvas.fillRect(rect(), palette().window());
}

void TFormFittingManager::done(int Result) {
    // Every way out closes the create strip.
    ShowCreateNewFittingPanel(false);
    timerFindDiameterOnShowMessage_->SetInterval(0);
    QDialog::done(Result);
}

void TFormFittingManager::keyPressEvent(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Escape:
        if (IsCreateNewFittingPanelOpen()) {
            MoveFocusOffEdits();
            ToggleCreateNewFittingPanel();
        } else {
            ButtonCancelClick();
        }
        Event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Event->accept();
        return;
    default:
        QDialog::keyPressEvent(Event);
    }
}

void TFormFittingManager::SetTabOrder() {
    DisableFormTabStops(this);
    std::vector<QWidget*> order = {comboBoxMetric_,     comboBoxImperial_,    buttonAddSelected_,
                                   gridDatabase_,       buttonCreateFitting_, buttonDeleteFitting_,
                                   gridFittingsOnPipe_, comboBoxPosition_,    comboBoxQuantity_,
                                   buttonRemove_,       buttonCancel_,        buttonClear_,
                                   buttonSave_};
    if (IsCreateNewFittingPanelOpen()) {
        order.insert(order.end(), {buttonChangeSymbol_, comboBoxNewMetric_, comboBoxNewImperial_,
                                   editNewDescription_, editNewKValue_, buttonSaveFitting_,
                                   buttonCancelFitting_});
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        SetWidgetTabStop(order[i], true);
        if (i > 0) {
            QWidget::setTabOrder(order[i - 1], order[i]);
        }
    }
}

void TFormFittingManager::MoveFocusOffEdits() {
    buttonToTakeFocus_->setFocus(Qt::OtherFocusReason);
}

void TFormFittingManager::ShowClearEditButtonsAsNeeded() {
    ShowClearEditButton(editNewDescription_, Settings->ShowClearEditButtons);
    ShowClearEditButton(editNewKValue_, Settings->ShowClearEditButtons);
}

void TFormFittingManager::TimerFindDiameterOnShowMessageTimer() {
    timerFindDiameterOnShowMessage_->SetInterval(0);
    MessageDlg(Translate("The size and K value of any standard fittings will automatically be "
                         "updated to match the calculated diameter") +
                   "." + "\r\r" + Translate("i.e.") + " " +
                   Translate("Select any size fittings since the diameter is not yet known") + "." +
                   " " + Translate("The fitting size will be updated during the calculation") + ".",
               mtInformation, {mbOK}, mbOK, IgnoreDialogResult);
}

void TFormFittingManager::FlashButton(QWidget* Button) {
    const QRect bounds(Button->mapTo(this, QPoint(0, 0)), Button->size());
    flashFrame_->setGeometry(bounds.adjusted(-2, -2, 2, 2));
    flashFrame_->raise();
    flashFrame_->show();
    timerFlashButton_->SetInterval(ButtonFlash_ms);
}

// ---- Save, Cancel, Clear ----

void TFormFittingManager::ButtonSaveClick() {
    MoveFocusOffEdits();
    if (calculation_ == nullptr) {
        return;
    }
    CheckPipeOnMainFormModified();
    gFittingsSaved = true;
    calculation_->Pipe.FittingSet.CopyFittingSet(workingSet_);
    ShowScreen(ScreenFormMain);
}

void TFormFittingManager::ButtonCancelClick() {
    MoveFocusOffEdits();
    ShowScreen(ScreenFormMain);
}

void TFormFittingManager::ButtonClearClick() {
    MoveFocusOffEdits();
    if (fittingsOnPipeModel_->rowCount() == 0) {
        return;
    }
    MessageDlg(Translate("Remove All Fittings") + "?", mtConfirmation, {mbYes, mbNo}, mbNo,
               [this](TModalResult Answer) {
                   if (Answer != mrYes) {
                       return;
                   }
                   workingSet_.Clear();
                   selectedRow_ = -1;
                   HideRowControls();
                   PopulateFittingsOnPipeGrid();
               });
}

void TFormFittingManager::CheckPipeOnMainFormModified() {
    const TFittingSet& before = calculation_->Pipe.FittingSet;
    bool modified = before.FittingCount() != workingSet_.FittingCount();
    // Running totals of quantity x K: positions and quantities that leave them equal do not
    // count as a change.
    double totalBefore = 0;
    double totalNow = 0;
    for (int id = 1; !modified && id <= workingSet_.FittingCount(); ++id) {
        totalBefore += before.GetQuantity(id) * before.GetFitting(id).KValue;
        totalNow += workingSet_.GetQuantity(id) * workingSet_.GetFitting(id).KValue;
        modified = totalBefore != totalNow;
    }
    for (int id = 1; !modified && id <= workingSet_.FittingCount(); ++id) {
        const TFitting& was = before.GetFitting(id);
        const TFitting& now = workingSet_.GetFitting(id);
        modified = was.MetricSize != now.MetricSize || was.Description != now.Description;
    }
    gPipeOnMainFormModified = modified;
}
