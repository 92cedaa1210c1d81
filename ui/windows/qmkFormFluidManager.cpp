// The fluid manager's window: building it, opening and showing it on a calculation, the units
// system, and the hand-back of the prepared fluid to the calculation.
#include "ui/windows/qmkFormFluidManager.h"
#include "ui/windows/qmkFormFluidManagerShared.h"
#include "ui/windows/qmkFormGasDataCalculator.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "foundation/widgets/qmkTimer.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "model/qmkFluidDatabase.h"
#include "platform/qmkDialogs.h"
#include "ui/windows/qmkButtonToTakeFocus.h"
#include "ui/windows/qmkWindowLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

TFormFluidManager* FormFluidManager = nullptr;

namespace qmk::ui::fluids {

QString ColumnCaption(int Column, bool Gas) {
    static constexpr std::array<const char*, TFormFluidManager::ColumnCount> captions = {
        "Name",    "Formula",   "Temperature", "Pressure",
        "Density", "Viscosity", "Vap. Press.", "State"};
    if (Column == 6 && Gas) {
        return Tr("Specific Heat Ratio");
    }
    return Tr(captions[static_cast<std::size_t>(Column)]);
}

} // namespace qmk::ui::fluids

using namespace qmk::ui::fluids;

namespace {

QPushButton* MakeButton(const char* Name, const char* Caption, QWidget* Parent) {
    auto* button = new QPushButton(Tr(Caption), Parent);
    button->setObjectName(QLatin1String(Name));
    button->setAutoDefault(false);
    return button;
}

QPushButton* MakeToggle(const char* Name, const char* Caption, QWidget* Parent,
                        QButtonGroup* Group) {
    QPushButton* button = MakeButton(Name, Caption, Parent);
    button->setCheckable(true);
    Group->addButton(button);
    return button;
}

// A coloured area of the window with its column of rows, and its title.
QVBoxLayout* MakeArea(QWidget* Form, TRectangle*& Area, const char* Name) {
    Area = new TRectangle(Form);
    Area->setObjectName(QLatin1String(Name));
    auto* column = new QVBoxLayout(Area);
    column->setContentsMargins(12, 8, 12, 10);
    column->setSpacing(6);
    return column;
}
QLabel* MakeTitle(QWidget* Area, const char* Name, const QString& Text) {
    auto* title = new QLabel(Text, Area);
    title->setObjectName(QLatin1String(Name));
    SetFontPixelSize(title, 18);
    return title;
}

constexpr std::array<const char*, 5> UnitBoxWords = {"Temperature", "Pressure", "Density",
                                                     "Viscosity", "VapourPressure"};

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation and building

TFormFluidManager::TFormFluidManager(QWidget* parent, TStoreAtCreation Store)
    : QDialog(parent), store_(FluidDatabase()) {
    setObjectName(QStringLiteral("FormFluidManager"));
    setModal(true);
    BuildForm();
    ConnectHandlers();
    if (Store == TStoreAtCreation::Load) {
        LoadFluids();
    } else {
        SelectDefaultFluids();
    }
}

TFormFluidManager::~TFormFluidManager() {
    if (FormFluidManager == this) {
        FormFluidManager = nullptr;
    }
}

TFluidDataSet& TFormFluidManager::CurrentSet() const {
    return store_.GetFluidDataSet(gCurrentFluidType);
}

void TFormFluidManager::LoadFluids() {
    store_.LoadFluids();
    SelectDefaultFluids();
}

void TFormFluidManager::SelectDefaultFluids() {
    for (const TFluidType type : {FluidTypeLiquid, FluidTypeGas}) {
        gSelectedRow[Slot(type)] =
            store_.IsFluidDataLoaded(type) ? store_.DefaultFluidIndex(type) : 0;
    }
}

void TFormFluidManager::GetDefaultFluid(TFluid& TheFluid, TFluidType TheFluidType) const {
    store_.GetDefaultFluid(TheFluid, TheFluidType);
}

bool TFormFluidManager::IsFluidDataLoaded(TFluidType TheFluidType) const {
    return store_.IsFluidDataLoaded(TheFluidType);
}

QWidget* TFormFluidManager::BuildUnitRow(TUnitBoxes& Units, const QString& Prefix, bool Panel) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ColumnGap);
    // Over columns 2 to 6: the grid's cells start one frame pixel in.
    layout->addSpacing(ColumnWidths[0] + ColumnWidths[1] + 2 * ColumnGap - ColumnGap +
                       (Panel ? 0 : grid_->frameWidth()));
    for (int field = 0; field < UnitFieldCount; ++field) {
        auto* box = new QComboBox(row);
        box->setObjectName(Prefix + QLatin1String(UnitBoxWords[field]) + QStringLiteral("Units"));
        PopulateUnitComboBox(box, UnitKinds[field], false, TPositionX{0}, TPositionY{0}, 12, false);
        box->setFixedWidth(ColumnWidths[static_cast<std::size_t>(field + 2)]);
        const QString caption = ColumnCaption(field + 2, false);
        box->setAccessibleName((Panel ? QString() : Tr("Database") + QLatin1Char(' ')) + caption +
                               QLatin1Char(' ') + Tr("unit"));
        layout->addWidget(box);
        Units.Boxes[static_cast<std::size_t>(field)] = box;
    }
    layout->addStretch(1);
    return row;
}

QWidget* TFormFluidManager::BuildPanel() {
    QVBoxLayout* column = MakeArea(this, panelArea_, "RectangleFluidProperties");
    auto* titleRow = new QHBoxLayout;
    labelPanelTitle_ = MakeTitle(panelArea_, "LabelFluidPropertiesTitle", QString());
    titleRow->addWidget(labelPanelTitle_, 1);
    auto* unitsGroup = new QButtonGroup(this);
    buttonMetric_ = MakeToggle("SpeedButtonUnitsSystemMetric", "Metric", panelArea_, unitsGroup);
    buttonImperial_ =
        MakeToggle("SpeedButtonUnitsSystemImperial", "Imperial", panelArea_, unitsGroup);
    titleRow->addWidget(buttonMetric_);
    titleRow->addWidget(buttonImperial_);
    column->addLayout(titleRow);

    // The one-row grid: captions, unit boxes, edits, each over its column.
    auto* grid = new QWidget(panelArea_);
    grid->setObjectName(QStringLiteral("StringGridFluidProperties"));
    auto* gridColumn = new QVBoxLayout(grid);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    gridColumn->setSpacing(3);
    auto* captions = new QHBoxLayout;
    captions->setSpacing(ColumnGap);
    captions->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < ColumnCount; ++c) {
        auto* label = new QLabel(ColumnCaption(c, false), grid);
        label->setFixedWidth(ColumnWidths[static_cast<std::size_t>(c)]);
        windowlook::SetBold(label);
        panelCaptions_[static_cast<std::size_t>(c)] = label;
        captions->addWidget(label);
    }
    captions->addStretch(1);
    gridColumn->addLayout(captions);
    gridColumn->addWidget(
        BuildUnitRow(panelUnits_, QStringLiteral("ComboBoxFluidProperties"), true));

    auto* editsRow = new QHBoxLayout;
    editsRow->setSpacing(ColumnGap);
    editsRow->setContentsMargins(0, 0, 0, 0);
    const auto makeEdit = [&](const char* name, int width) {
        auto* edit = new QLineEdit(grid);
        edit->setObjectName(QLatin1String(name));
        edit->setPlaceholderText(Tr("?"));
        edit->setFixedWidth(width);
        edit->setFixedHeight(30);
        SetEditContentLeftMargin(edit, 5);
        return edit;
    };
    editName_ = makeEdit("EditFluidPropertiesName", ColumnWidths[0]);
    editFormula_ = makeEdit("EditFluidPropertiesFormula", ColumnWidths[1]);
    editsRow->addWidget(editName_);
    editsRow->addWidget(editFormula_);
    static constexpr std::array<const char*, PanelEditCount> editNames = {
        "EditFluidPropertiesTemperature",    "EditFluidPropertiesPressure",
        "EditFluidPropertiesDensity",        "EditFluidPropertiesViscosity",
        "EditFluidPropertiesVapourPressure", "EditFluidPropertiesSpecificHeatRatio"};
    for (int e = 0; e < PanelEditCount; ++e) {
        const int col = e < EditSpecificHeatRatio ? e + 2 : 6;
        edits_[static_cast<std::size_t>(e)] = makeEdit(editNames[static_cast<std::size_t>(e)],
                                                       ColumnWidths[static_cast<std::size_t>(col)]);
        editsRow->addWidget(edits_[static_cast<std::size_t>(e)]);
    }
    comboState_ = new QComboBox(grid);
    comboState_->setObjectName(QStringLiteral("ComboBoxStringGridFluidPropertiesFluidState"));
    comboState_->setFixedWidth(ColumnWidths[7]);
    comboState_->setFixedHeight(30);
    {
        const QSignalBlocker blocker(comboState_);
        comboState_->addItems({Tr("Liquid"), Tr("Gas")});
    }
    InstallComboBoxWheelGuard(comboState_);
    TOutline::FollowList(comboState_, windowlook::DodgerBlue, 1); // DodgerBlue while open
    editsRow->addWidget(comboState_);
    editsRow->addStretch(1);
    gridColumn->addLayout(editsRow);
    column->addWidget(grid);

    // Captions are the buddies of the edits; the unit boxes carry "<caption> unit".
    panelCaptions_[0]->setBuddy(editName_);
    panelCaptions_[1]->setBuddy(editFormula_);
    for (int c = 2; c <= 5; ++c) {
        panelCaptions_[static_cast<std::size_t>(c)]->setBuddy(
            edits_[static_cast<std::size_t>(c - 2)]);
    }
    panelCaptions_[7]->setBuddy(comboState_);
    editName_->setAccessibleName(Tr("Name"));
    editFormula_->setAccessibleName(Tr("Formula"));
    for (int e = 0; e < EditVapourPressure; ++e) {
        edits_[static_cast<std::size_t>(e)]->setAccessibleName(ColumnCaption(e + 2, false));
    }
    edits_[EditVapourPressure]->setAccessibleName(ColumnCaption(6, false));
    edits_[EditSpecificHeatRatio]->setAccessibleName(ColumnCaption(6, true));
    comboState_->setAccessibleName(Tr("State"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttonCancel_ = MakeButton("ButtonCancel", "Cancel", panelArea_);
    buttonSave_ = MakeButton("ButtonFluidPropertiesUseFluid", "Save", panelArea_);
    for (QPushButton* b : {buttonCancel_, buttonSave_}) {
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    return panelArea_;
}

QWidget* TFormFluidManager::BuildDatabase() {
    QVBoxLayout* column = MakeArea(this, databaseArea_, "RectangleFluidDatabase");
    auto* titleRow = new QHBoxLayout;
    labelDatabaseTitle_ = MakeTitle(databaseArea_, "LabelFluidDatabaseTitle", Tr("Fluid Database"));
    titleRow->addWidget(labelDatabaseTitle_);
    labelGaugeNote_ = new QLabel(databaseArea_);
    labelGaugeNote_->setObjectName(QStringLiteral("LabelGaugePressureNote"));
    titleRow->addSpacing(24);
    titleRow->addWidget(labelGaugeNote_, 1);
    auto* typeGroup = new QButtonGroup(this);
    buttonLiquids_ = MakeToggle("SpeedButtonFluidTypeLiquids", "Liquid", databaseArea_, typeGroup);
    buttonGases_ = MakeToggle("SpeedButtonFluidTypeGases", "Gases", databaseArea_, typeGroup);
    titleRow->addWidget(buttonLiquids_);
    titleRow->addWidget(buttonGases_);
    column->addLayout(titleRow);

    grid_ = new QTableView(databaseArea_);
    column->addWidget(BuildUnitRow(gridUnits_, QStringLiteral("ComboBoxFluidDatabase"), false));
    grid_->setObjectName(QStringLiteral("StringGridFluidDatabase"));
    grid_->setAccessibleName(Tr("Fluid Database"));
    CreateDatabaseModel();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->horizontalHeader()->setHighlightSections(false);
    // The Name header shows the order of the sets; a click on another header changes nothing.
    grid_->horizontalHeader()->setSortIndicatorShown(true);
    // Scrolled across only when the window is narrowed below it, on a small screen.
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setWordWrap(false);
    int width = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        grid_->setColumnWidth(c, ColumnWidths[static_cast<std::size_t>(c)] + ColumnGap);
        width += ColumnWidths[static_cast<std::size_t>(c)] + ColumnGap;
    }
    // The grid as wide as its columns where the window has the room, at its left.
    gridWidth_ = width + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth();
    grid_->setMaximumWidth(gridWidth_);
    column->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    buttonCalcGasData_ = MakeButton("ButtonCalculateGasData", "Calc Gas Data", databaseArea_);
    buttonAddFluid_ = MakeButton("ButtonAddToFluidData", "Add Fluid", databaseArea_);
    buttonDeleteFluid_ =
        MakeButton("ButtonFluidDatabaseRemoveFluid", "Delete Fluid", databaseArea_);
    buttonUseFluid_ =
        MakeButton("ButtonFluidDatabaseTransferSelectedFluid", "Use Fluid", databaseArea_);
    for (QPushButton* b : {buttonCalcGasData_, buttonAddFluid_, buttonDeleteFluid_}) {
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttonUseFluid_->setMinimumWidth(110);
    buttons->addWidget(buttonUseFluid_);
    auto* buttonsRow = new QWidget(databaseArea_);
    buttonsRow->setMaximumWidth(gridWidth_); // "Use Fluid" at the grid's right edge
    buttonsRow->setLayout(buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buttonsRow);

    addModeOverlay_ = new TRectangle(databaseArea_);
    addModeOverlay_->setObjectName(QStringLiteral("RectangleAddFluidOverlay"));
    addModeOverlay_->hide();
    return databaseArea_;
}

void TFormFluidManager::BuildForm() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buttonToTakeFocus_ = CreateButtonToTakeFocus(this);
    column->addWidget(BuildPanel());
    auto* separator = new TRectangle(this);
    separator->setObjectName(QStringLiteral("LineFluidSeparator"));
    separator->setFixedHeight(3);
    separator->SetColours(windowlook::Accent);
    column->addWidget(separator);
    column->addWidget(BuildDatabase(), 1);

    const auto timer = [this](int) { return new TQmkTimer(this); };
    timerToggleFluidDisplayOrder_ = timer(0);
    timerFluidSelected_ = timer(0);
    timerFlashButton_ = timer(0);
    timerViscosityUnitChangeMessage_ = timer(0);
    timerOpenFluidStateComboBox_ = timer(0);

    // Keyboard order: the grid side, then the panel, then Cancel and Save.
    DisableFormTabStops(this);
    std::vector<QWidget*> order = {grid_, buttonUseFluid_};
    for (QComboBox* box : gridUnits_.Boxes) {
        order.push_back(box);
    }
    order.insert(order.end(), {buttonCalcGasData_, buttonAddFluid_, buttonDeleteFluid_, editName_,
                               editFormula_});
    for (QLineEdit* edit : edits_) {
        order.push_back(edit);
    }
    order.push_back(comboState_);
    for (QComboBox* box : panelUnits_.Boxes) {
        order.push_back(box);
    }
    order.insert(order.end(), {buttonCancel_, buttonSave_});
    for (std::size_t i = 0; i < order.size(); ++i) {
        SetWidgetTabStop(order[i], true);
        if (i > 0) {
            setTabOrder(order[i - 1], order[i]);
        }
    }
}

void TFormFluidManager::ConnectHandlers() {
    connect(buttonLiquids_, &QPushButton::clicked, this,
            [this] { SpeedButtonFluidTypeClick(FluidTypeLiquid); });
    connect(buttonGases_, &QPushButton::clicked, this,
            [this] { SpeedButtonFluidTypeClick(FluidTypeGas); });
    connect(buttonMetric_, &QPushButton::clicked, this,
            [this] { SetUnitsSystem(UnitsSystemMetric); });
    connect(buttonImperial_, &QPushButton::clicked, this,
            [this] { SetUnitsSystem(UnitsSystemImperial); });
    for (int field = 0; field < UnitFieldCount; ++field) {
        const auto f = static_cast<TUnitField>(field);
        connect(gridUnits_.Boxes[static_cast<std::size_t>(field)], &QComboBox::currentIndexChanged,
                this, [this, f] { ComboBoxFluidDatabaseUnitsChange(f); });
        connect(panelUnits_.Boxes[static_cast<std::size_t>(field)], &QComboBox::currentIndexChanged,
                this, [this, f] {
                    if (f == FieldViscosity) {
                        ComboBoxFluidPropertiesViscosityUnitsChange();
                    } else {
                        ComboBoxFluidPropertiesUnitsChange(f);
                    }
                });
    }
    connect(comboState_, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxStringGridFluidPropertiesFluidStateChange(); });
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        gSelectedRow[Slot(gCurrentFluidType)] = index.row();
        UpdateDatabaseButtons();
    });
    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { TransferFluidToEditor(index.row() + 1); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    gSelectedRow[Slot(gCurrentFluidType)] = current.row();
                }
                UpdateDatabaseButtons();
            });
    connect(grid_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this] { ShowSortIndicator(); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == 0) {
            timerToggleFluidDisplayOrder_->SetInterval(100);
        }
    });
    connect(timerToggleFluidDisplayOrder_, &TQmkTimer::Timer, this,
            [this] { TimerToggleFluidDisplayOrderTimer(); });
    connect(timerFluidSelected_, &TQmkTimer::Timer, this, [this] {
        timerFluidSelected_->SetInterval(0);
        ApplyColours();
    });
    connect(timerFlashButton_, &TQmkTimer::Timer, this, [this] {
        timerFlashButton_->SetInterval(0);
        buttonUseFluid_->setFlat(false);
        TOutline::Hide(buttonUseFluid_);
    });
    connect(timerViscosityUnitChangeMessage_, &TQmkTimer::Timer, this,
            [this] { TimerViscosityUnitChangeMessageTimer(); });
    connect(timerOpenFluidStateComboBox_, &TQmkTimer::Timer, this, [this] {
        timerOpenFluidStateComboBox_->SetInterval(0);
        if (comboState_->hasFocus() && comboState_->isVisible() &&
            (comboState_->view() == nullptr || !comboState_->view()->isVisible())) {
            comboState_->showPopup();
        }
    });
    connect(buttonUseFluid_, &QPushButton::clicked, this,
            [this] { ButtonFluidDatabaseTransferSelectedFluidClick(); });
    connect(buttonCalcGasData_, &QPushButton::clicked, this,
            [this] { ButtonCalculateGasDataClick(); });
    connect(buttonAddFluid_, &QPushButton::clicked, this, [this] { ButtonAddToFluidDataClick(); });
    connect(buttonDeleteFluid_, &QPushButton::clicked, this,
            [this] { ButtonFluidDatabaseRemoveFluidClick(); });
    connect(buttonSave_, &QPushButton::clicked, this,
            [this] { ButtonFluidPropertiesUseFluidClick(); });
    connect(buttonCancel_, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    for (QLineEdit* edit : edits_) {
        edit->installEventFilter(this);
    }
    comboState_->installEventFilter(this);
    InstallEditKeyPressFloat(edits_[EditTemperature], true,
                             EditDecimalsTables[DecimalsTemperature].PreDecimals,
                             EditDecimalsTables[DecimalsTemperature].PostDecimals);
    InstallEditKeyPressFloat(edits_[EditPressure], false,
                             EditDecimalsTables[DecimalsPressure].PreDecimals,
                             EditDecimalsTables[DecimalsPressure].PostDecimals);
    InstallEditKeyPressFloat(edits_[EditDensity], false,
                             EditDecimalsTables[DecimalsDensity].PreDecimals,
                             EditDecimalsTables[DecimalsDensity].PostDecimals);
    InstallEditKeyPressFloat(edits_[EditViscosity], false,
                             EditDecimalsTables[DecimalsViscosity].PreDecimals,
                             EditDecimalsTables[DecimalsViscosity].PostDecimals);
    InstallEditKeyPressFloat(edits_[EditVapourPressure], true,
                             EditDecimalsTables[DecimalsPressure].PreDecimals,
                             EditDecimalsTables[DecimalsPressure].PostDecimals);
    InstallEditKeyPressFloat(edits_[EditSpecificHeatRatio], false,
                             EditDecimalsTables[DecimalsSpecificHeatRatio].PreDecimals,
                             EditDecimalsTables[DecimalsSpecificHeatRatio].PostDecimals);
}

bool TFormFluidManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (int e = 0; e < PanelEditCount; ++e) {
            if (watched == edits_[static_cast<std::size_t>(e)]) {
                StoreEdit(static_cast<TPanelEdit>(e));
            }
        }
    } else if (watched == comboState_ && IsFocusEntry(event)) {
        // Entered, the state list opens itself; the focus back from its own list leaves it
        // closed.
        timerOpenFluidStateComboBox_->SetInterval(50);
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Opening and showing

void TFormFluidManager::OpenForm(TCalculation& TheCalculation, TFluidType TheFluidType) {
    gUnitsSystem = TheCalculation.UnitsSystem;
    gUseFluidUpdateStartPressure = true;
    gCurrentFluidType = TheFluidType;
    gCalculation = &TheCalculation;
    workingFluid_.CopyFluid(TheCalculation.Fluid);
    gFluidSaved = false;
    SetAddFluidMode(false);
    buttonMetric_->setChecked(gUnitsSystem == UnitsSystemMetric);
    buttonImperial_->setChecked(gUnitsSystem != UnitsSystemMetric);
    buttonLiquids_->setChecked(TheFluidType == FluidTypeLiquid);
    buttonGases_->setChecked(TheFluidType == FluidTypeGas);
    buttonCalcGasData_->setVisible(TheFluidType == FluidTypeGas);
    exec();
    gCalculation = nullptr;
}

void TFormFluidManager::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous() || gCalculation == nullptr) {
        return;
    }
    if (!firstShowDone_) {
        firstShowDone_ = true;
        // Wider where the grid and its margins take more.
        const QMargins margins = databaseArea_->layout()->contentsMargins();
        resize(std::max(1010, margins.left() + gridWidth_ + margins.right()), 680);
        SetPanelTitles();
    }
    gViscosityUnitChangeAllowed = true;
    timerViscosityUnitChangeMessage_->SetInterval(0);
    SetDefaultUnits();
    const bool showClear = Settings->ShowClearEditButtons;
    ShowClearEditButton(editName_, showClear);
    ShowClearEditButton(editFormula_, showClear);
    for (QLineEdit* edit : edits_) {
        ShowClearEditButton(edit, showClear);
    }
    InitialiseForCalculation();
    FillFluidDatabaseGrid();
    ShowFluidInEditor(workingFluid_);
    CentreFormOnMainForm(parentWidget(), this);
    const int row = FindCalculationFluidRow();
    gSelectedRow[Slot(gCurrentFluidType)] = row;
    ShowDatabaseRow(row, gCurrentFluidType, true);
    UpdateDatabaseButtons();
}

void TFormFluidManager::SetDefaultUnits() {
    const TUnitsSystemDefaultUnitsRecord& defaults =
        UnitsSystemDefaultUnits[gUnitsSystem == UnitsSystemImperial ? 1 : 0];
    const std::array<TUnit, UnitFieldCount> units = {defaults.TemperatureUnit,
                                                     defaults.PressureUnit, defaults.DensityUnit,
                                                     unt_m, defaults.VapourPressureUnit};
    // The viscosity keeps its unit.
    for (TUnitBoxes* boxes : {&panelUnits_, &gridUnits_}) {
        for (const int field :
             {FieldTemperature, FieldPressure, FieldDensity, FieldVapourPressure}) {
            const auto f = static_cast<std::size_t>(field);
            SetComboBoxUnitValue(boxes->Boxes[f], UnitKinds[f], units[f], true);
        }
    }
}

void TFormFluidManager::ApplyColours() {
    const TEnumCalculations kind =
        gCalculation != nullptr ? gCalculation->CalculationName : CalculationFindPressure;
    const TCalculationColourScheme& scheme = CalculationColourScheme[kind];
    const TAlphaColor panel = addMode_ ? scheme[1] : scheme[0];
    panelArea_->SetColours(panel, scheme[0]);
    databaseArea_->SetColours(scheme[2], scheme[2]);
    QColor overlay = QColor::fromRgba(scheme[2]);
    overlay.setAlphaF(0.6);
    addModeOverlay_->SetColours(overlay.rgba());
}

void TFormFluidManager::InitialiseForCalculation() {
    setWindowTitle(QStringLiteral("Quenmark - ") + Tr("Fluids"));
    ApplyColours();
    const TCalculation& c = *gCalculation;
    TUnit gauge = unt_Bar_G;
    TUnit absolute = unt_Bar_A;
    try {
        gauge = associatedRelativePressureUnit(c.PressureUnit);
        absolute = associatedAbsolutePressureUnit(c.PressureUnit);
    } catch (const std::exception&) {
        // A head unit has no gauge or absolute twin: the units system's defaults stay.
        gauge = panelUnits_.Remembered[FieldPressure];
        absolute = panelUnits_.Remembered[FieldVapourPressure];
    }
    for (TUnitBoxes* boxes : {&panelUnits_, &gridUnits_}) {
        SetComboBoxUnitValue(boxes->Boxes[FieldTemperature], UnitOfTemperature, c.TemperatureUnit,
                             true);
        SetComboBoxUnitValue(boxes->Boxes[FieldPressure], UnitOfGaugePressure, gauge, true);
        SetComboBoxUnitValue(boxes->Boxes[FieldVapourPressure], UnitOfVapourPressure, absolute,
                             true);
        SetComboBoxUnitValue(boxes->Boxes[FieldDensity], UnitOfDensity, c.DensityUnit, true);
        SetComboBoxViscosityUnitValue(boxes->Boxes[FieldViscosity], c.ViscosityUnit, true);
        for (int field = 0; field < UnitFieldCount; ++field) {
            const auto f = static_cast<std::size_t>(field);
            boxes->Remembered[f] = field == FieldViscosity
                                       ? static_cast<TUnit>(GetComboBoxUnitValue(boxes->Boxes[f]))
                                       : GetComboBoxUnitValue(boxes->Boxes[f], UnitKinds[f]);
        }
    }
    ShowGaugePressureNote();
}

void TFormFluidManager::SetUnitsSystem(TUnitsSystem TheUnitsSystem) {
    gUnitsSystem = TheUnitsSystem;
    buttonMetric_->setChecked(TheUnitsSystem == UnitsSystemMetric);
    buttonImperial_->setChecked(TheUnitsSystem != UnitsSystemMetric);
    SetDefaultUnits();
    FillFluidDatabaseGrid();
    for (const TUnitField field :
         {FieldTemperature, FieldPressure, FieldDensity, FieldViscosity, FieldVapourPressure}) {
        if (field == FieldVapourPressure && gEditorFluidState != FluidTypeLiquid) {
            continue;
        }
        StoreEdit(static_cast<TPanelEdit>(field));
        WriteFieldBack(field);
    }
    ShowGaugePressureNote();
}

// ---------------------------------------------------------------------------------------------
// The hand-back

void TFormFluidManager::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        ButtonCancelClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ButtonFluidPropertiesUseFluidClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormFluidManager::ButtonFluidPropertiesUseFluidClick() {
    buttonToTakeFocus_->setFocus();
    if (addMode_) {
        SaveNewFluid();
    } else {
        UseEditorFluid();
    }
}

void TFormFluidManager::ButtonCancelClick() {
    if (addMode_) {
        SetAddFluidMode(false);
        buttonToTakeFocus_->setFocus();
    } else {
        reject();
    }
}

void TFormFluidManager::UseEditorFluid() {
    if (!ValidateAndUpdateFluidDataAsNeeded() || gCalculation == nullptr) {
        return;
    }
    if (workingFluid_.FluidIsGas && gCalculation->Fluid.FluidIsGas &&
        workingFluid_.pressure_bar_g != gCalculation->Pressure_bar_g) {
        UseFluid_ShowStartPressureMessage();
        return;
    }
    UseFluid();
}

void TFormFluidManager::UseFluid_ShowStartPressureMessage() {
    const TCalculation& c = *gCalculation;
    const std::string unitName = GetPressureUnitName(c.PressureUnit);
    std::string fluidPressure;
    try {
        fluidPressure = RemoveTrailingZeros(FormatFixedDecimals(
            6, ConvertPressure(unt_Bar_G, c.PressureUnit, workingFluid_.pressure_bar_g,
                               c.AtmosphericPressure_bar_a, workingFluid_.density_kgs_m3)));
    } catch (const std::exception&) {
        fluidPressure = RemoveTrailingZeros(FormatFixedDecimals(6, workingFluid_.pressure_bar_g));
    }
    const std::string F = fluidPressure + " " + unitName;
    const std::string S =
        RemoveTrailingZeros(c.GetEntryPressureValue(CalculationModeEdit, false)) + " " + unitName;
    MessageDlg(Translate("Properties of the selected fluid are defined at") + " " + F + "." +
                   "\r\r" + Translate("The calculation start pressure is set to") + " " + S + "." +
                   "\r\r" + Translate("Fluid properties will automatically be calculated at") +
                   " " + S + "." + "\r\r" +
                   Translate("You can change the calculation start pressure at any time") + ".",
               mtConfirmation, {mbOK}, mbOK);
    gUseFluidUpdateStartPressure = false;
    UseFluid();
}

void TFormFluidManager::UseFluid() {
    gCalculation->Fluid.CopyFluid(workingFluid_);
    gFluidSaved = true;
    accept();
}

// ---------------------------------------------------------------------------------------------
// The gas data calculator

void TFormFluidManager::ButtonCalculateGasDataClick() {
    buttonToTakeFocus_->setFocus();
    if (FormGasDataCalculator == nullptr) {
        return;
    }
    const TEnumCalculations kind =
        gCalculation != nullptr ? gCalculation->CalculationName : CalculationFindPressure;
    bool saveToCurrentFluid = false;
    bool saveToFluidDatabase = false;
    FormGasDataCalculator->OpenForm(saveToCurrentFluid, saveToFluidDatabase,
                                    CalculationColourScheme[kind][2], gUnitsSystem);
    if (saveToCurrentFluid) {
        const TFluid& gas = FormGasDataCalculator->gGasDataCalcFluid;
        ShowFluidInEditor(gas);
        // The panel's edits show the gas: WorkingFluid holds their values as calculated, as
        // leaving each edit would store them, so that the next Save takes them unrounded.
        workingFluid_.degrees_K = gas.degrees_K;
        workingFluid_.pressure_bar_g = gas.pressure_bar_g;
        workingFluid_.density_kgs_m3 = gas.density_kgs_m3;
        workingFluid_.centipoise = gas.centipoise;
        workingFluid_.centistokes = gas.centistokes;
        workingFluid_.specificHeatRatio = gas.specificHeatRatio;
        FlashFluidProperties();
    } else if (saveToFluidDatabase) {
        TFluidDataRec rec;
        rec.Fluid.CopyFluid(FormGasDataCalculator->gGasDataCalcFluid);
        rec.Is_UserFluidData = true;
        AddFluidToDatabase(rec);
        SetAddFluidMode(false);
    }
}
