// The pipe manager: building its controls and binding their events.
#include "ui/windows/qmkFormPipeManager.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "foundation/widgets/qmkAccessibility.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkDialogs.h"
#include "ui/windows/qmkFormPipeManagerModels.h"
#include "ui/windows/qmkWindowLook.h"

using namespace qmk::ui::pipes;

namespace {

// Pixel size of the bold titles made by NewLabel, and of the note shown over the size grid.
constexpr int TitleFontSize = 14;
// Width of the editor's Save and Cancel buttons, the size area's button column and the materials
// panel's save row; the size area's selector row also uses it to leave room.
constexpr int ButtonWidth = 130;
// Height of each unit box that InitialiseFormAsNeeded places in a grid header.
constexpr int UnitBoxHeight = 28;

// Translate works on std::string, so each text shown in a control goes through here to become a
// QString.
QString Tr(const char* Text) {
    return QString::fromStdString(Translate(Text));
}

// A PixelSize of 0 keeps the label's inherited font; any positive size also makes it bold, so
// every titled label is bold and the column headings of the materials panel are not.
QLabel* NewLabel(const char* Text, const char* Name, QWidget* Parent, int PixelSize = 0) {
    auto* label = new QLabel(Tr(Text), Parent);
    label->setObjectName(QLatin1String(Name));
    if (PixelSize > 0) {
        SetFontPixelSize(label, PixelSize);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Every button is made with auto-default off, so pressing Enter in an edit of this QDialog does
// not click whichever button last had the focus.
QPushButton* NewButton(const char* Text, const char* Name, QWidget* Parent) {
    auto* button = new QPushButton(Tr(Text), Parent);
    button->setObjectName(QLatin1String(Name));
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    return button;
}

// The "?" placeholder is what an empty field shows, so a cleared value looks different from a
// blank one.
QLineEdit* NewEdit(const char* Name, const char* AccessibleName, QWidget* Parent) {
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setAccessibleName(Tr(AccessibleName));
    edit->setPlaceholderText(QStringLiteral("?"));
    return edit;
}

// AccessibleName is taken ready-made because callers join translated texts with " unit" to name
// each box after its column.
QComboBox* NewUnitBox(const char* Name, const QString& AccessibleName, TEnumTypeOfUnit Type,
                      QWidget* Parent) {
    auto* box = new QComboBox(Parent);
    box->setObjectName(QLatin1String(Name));
    box->setAccessibleName(AccessibleName);
    PopulateUnitComboBox(box, Type, false, TPositionX{0}, TPositionY{0});
    return box;
}

// A grid with the pipe header.
QTableView* NewGrid(const char* Name, const char* AccessibleName, TPipeGridHeader*& Header,
                    QWidget* Parent) {
    // The header is handed back through Header so the caller can parent unit boxes to it and place
    // them over its columns; the row numbers are hidden and the width is fixed to the sum of the
    // column widths.
    auto* grid = new QTableView(Parent);
    grid->setObjectName(QLatin1String(Name));
    grid->setAccessibleName(Tr(AccessibleName));
    Header = new TPipeGridHeader(grid);
    grid->setHorizontalHeader(Header);
    grid->verticalHeader()->hide();
    grid->setFixedWidth(PipeGridWidth());
    return grid;
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------

void TFormPipeManager::BuildWindow() {
    // The models must exist before BuildSizeArea and BuildMaterialsPanel run, because those hand
    // materialModel_.get() and sizeModel_.get() to the combo boxes and the size grid; built later,
    // those views would get null models.
    materialModel_ = std::make_unique<TPipeMaterialListModel>(GetPipeNominalSizeSet());
    sizeModel_ = std::make_unique<TPipeSizeTableModel>(PipeDiameterSet());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The hidden button that takes the focus so that a pending edit is committed.
    buttonToTakeFocus_ = new QPushButton(this);
    buttonToTakeFocus_->setObjectName(QStringLiteral("ButtonToTakeFocus"));
    buttonToTakeFocus_->setAccessibleName(QStringLiteral("Take focus"));
    buttonToTakeFocus_->setAutoDefault(false);
    buttonToTakeFocus_->setFixedSize(1, 1);
    buttonToTakeFocus_->move(-10, -10);
    buttonToTakeFocus_->setFlat(true);

    // The root column holds, top to bottom: the editor, a 3-pixel separator, the size area and the
    // materials panel. The last two both get stretch 1 and share any spare height.
    layoutEditor_ = new QFrame(this);
    layoutEditor_->setObjectName(QStringLiteral("LayoutPropertyEditor"));
    BuildEditor(layoutEditor_);
    root->addWidget(layoutEditor_);

    separator_ = new QFrame(this);
    separator_->setObjectName(QStringLiteral("LineSeparator"));
    separator_->setFixedHeight(3);
    SetBackground(separator_, SeparatorColour);
    root->addWidget(separator_);

    layoutSizeArea_ = new QFrame(this);
    layoutSizeArea_->setObjectName(QStringLiteral("LayoutPipeDiameterData"));
    BuildSizeArea(layoutSizeArea_);
    root->addWidget(layoutSizeArea_, 1);

    layoutMaterialsPanel_ = new QFrame(this);
    layoutMaterialsPanel_->setObjectName(QStringLiteral("LayoutMaterialDatabase"));
    BuildMaterialsPanel(layoutMaterialsPanel_);
    root->addWidget(layoutMaterialsPanel_, 1);
    // The button was created first, so the frames created after it would lie above it; raising it
    // puts it on top of its siblings again.
    buttonToTakeFocus_->raise();
}

// The editor is a one-row table whose cells hold live controls: each column of row 0 of a
// TPipeEditorModel gets an edit or combo box as its index widget, and the unit boxes sit in the
// header above.
void TFormPipeManager::BuildEditor(QWidget* Parent) {
    auto* row = new QHBoxLayout(Parent);
    row->setContentsMargins(12, 10, 12, 12);
    row->setSpacing(12);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    labelPipeSize_ = NewLabel("Pipe Size", "LabelPipeSize", Parent, TitleFontSize);
    left->addWidget(labelPipeSize_);

    gridEditor_ = NewGrid("StringGridPropertyEditor", "Pipe properties", gridEditorHeader_, Parent);
    gridEditor_->setModel(new TPipeEditorModel(gridEditor_));
    // The table itself is neither focusable nor selectable; only the controls in its cells take
    // the focus and input.
    gridEditor_->setFocusPolicy(Qt::NoFocus);
    gridEditor_->setSelectionMode(QAbstractItemView::NoSelection);
    StyleStringGrid(gridEditor_, PipeGridHeaderHeight, false);
    gridEditor_->verticalHeader()->setDefaultSectionSize(PipeEditorGridRowHeight);
    // The height is the header plus exactly one row plus 4 pixels, so the table shows its single
    // row with no scroll bar. Because it is fixed here, it is already known before the window is
    // first laid out.
    gridEditor_->setFixedHeight(PipeGridHeaderHeight + PipeEditorGridRowHeight + 4);
    // The editor and the size grid use the same column widths, so each edit lines up with the
    // column of values it edits.
    for (int c = 0; c < PipeGridColumnCount; ++c) {
        gridEditor_->setColumnWidth(c, PipeGridColumnWidths[std::size_t(c)]);
    }
    editName_ = NewEdit("EditPipeName", "Name", gridEditor_);
    editSchedule_ = NewEdit("EditPipeSchedule", "Schedule / Class", gridEditor_);
    editRoughness_ = NewEdit("EditPipeInternalRoughness", "Internal Roughness", gridEditor_);
    comboNominalSize_ = new QComboBox(gridEditor_);
    comboNominalSize_->setObjectName(QStringLiteral("ComboBoxNominalSize"));
    comboNominalSize_->setAccessibleName(Tr("Nominal Size"));
    InstallComboBoxWheelGuard(comboNominalSize_);
    // Its border is DodgerBlue while its list is open, its own again after a pick.
    TOutline::FollowList(comboNominalSize_, windowlook::DodgerBlue, 1);
    editDiameter_ = NewEdit("EditPipeInternalDiameter", "Internal Diameter", gridEditor_);
    // The array's order is the column order: name, schedule, roughness, nominal size, diameter.
    // The unit boxes placed later assume roughness, nominal size and diameter are three columns in
    // a row.
    const std::array<QWidget*, PipeGridColumnCount> cells = {
        editName_, editSchedule_, editRoughness_, comboNominalSize_, editDiameter_};
    for (int c = 0; c < PipeGridColumnCount; ++c) {
        gridEditor_->setIndexWidget(gridEditor_->model()->index(0, c), cells[std::size_t(c)]);
    }
    // A row of controls, not a table of data: screen readers reach the edits and the unit
    // boxes of its header.
    qmk::ui::SetAccessibleGroup(gridEditor_);
    qmk::ui::SetAccessibleGroup(gridEditorHeader_);
    // The three unit boxes are children of the header, not of the layout; they have no position
    // until InitialiseFormAsNeeded places them over their columns.
    comboEditorRoughnessUnit_ =
        NewUnitBox("ComboBoxPipeInternalRoughnessUnit", Tr("Internal Roughness") + " unit",
                   UnitOfRoughness, gridEditorHeader_);
    comboEditorNominalSizeUnit_ =
        NewUnitBox("ComboBoxPipeNominalSizeUnit", Tr("Nominal Size") + " unit", UnitOfNominalSize,
                   gridEditorHeader_);
    comboEditorDiameterUnit_ =
        NewUnitBox("ComboBoxPipeInternalDiameterUnit", Tr("Internal Diameter") + " unit",
                   UnitOfDiameter, gridEditorHeader_);
    // The highlight over the Nominal Size and Internal Diameter columns (add-size screen).
    auto* editorHighlight = new TRectangle(gridEditor_);
    editorHighlight->SetColours(0, windowlook::DodgerBlue, 2);
    editorHighlight_ = editorHighlight;
    editorHighlight_->setObjectName(QStringLiteral("RectangleEditorHighlight"));
    // It lets mouse clicks through, so the nominal size box and diameter edit beneath it stay
    // usable while it shows.
    editorHighlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
    editorHighlight_->hide();
    left->addWidget(gridEditor_);
    row->addLayout(left);

    auto* buttons = new QVBoxLayout;
    // The stretch above them pushes Cancel and Save down to the bottom of the editor's height.
    buttons->addStretch(1);
    buttonPropertiesCancel_ = NewButton("Cancel", "ButtonPropertiesCancel", Parent);
    buttonPropertiesSave_ = NewButton("Save", "ButtonPropertiesSave", Parent);
    for (QPushButton* button : {buttonPropertiesCancel_, buttonPropertiesSave_}) {
        button->setFixedWidth(ButtonWidth);
        buttons->addWidget(button);
    }
    row->addLayout(buttons);
    row->addStretch(1);
}

void TFormPipeManager::BuildSizeArea(QWidget* Parent) {
    auto* column = new QVBoxLayout(Parent);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);

    auto* selectorRow = new QHBoxLayout;
    labelPipeMaterial_ = NewLabel("Pipe Material", "LabelPipeMaterial", Parent, TitleFontSize);
    comboMaterial_ = new QComboBox(Parent);
    comboMaterial_->setObjectName(QStringLiteral("ComboBoxPipeMaterial"));
    comboMaterial_->setAccessibleName(Tr("Pipe Material"));
    // This box and the materials panel's box share one model, so both always list the same
    // materials from the store.
    comboMaterial_->setModel(materialModel_.get());
    comboMaterial_->setMaxVisibleItems(20);
    InstallComboBoxWheelGuard(comboMaterial_);
    // With the buddy set, the label's shortcut moves the focus to the material box.
    labelPipeMaterial_->setBuddy(comboMaterial_);
    selectorRow->addWidget(labelPipeMaterial_);
    selectorRow->addWidget(comboMaterial_, 1);
    // 12 + 130 - 8 = 134 pixels of space, matching the 12-pixel body spacing plus the button
    // column less 8, so the material box ends about where the grid ends rather than running over
    // the buttons.
    selectorRow->addSpacing(12 + ButtonWidth - 8);
    column->addLayout(selectorRow);

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    gridSizes_ = NewGrid("StringGridPipeDiameterData", "Pipe sizes", gridSizesHeader_, Parent);
    gridSizes_->setModel(sizeModel_.get());
    gridSizes_->setItemDelegate(new TUserSizeMarkerDelegate(gridSizes_));
    // Only whole rows can be selected, one at a time, and nothing is edited in place. A size is
    // changed by moving it into the editor row through TransferPipeSize.
    gridSizes_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridSizes_->setSelectionMode(QAbstractItemView::SingleSelection);
    gridSizes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridSizes_->setAlternatingRowColors(true);
    StyleStringGrid(gridSizes_, PipeGridHeaderHeight, true);
    gridSizes_->verticalHeader()->setDefaultSectionSize(PipeSizeGridRowHeight);
    gridSizes_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gridSizes_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (int c = 0; c < PipeGridColumnCount; ++c) {
        gridSizes_->setColumnWidth(c, PipeGridColumnWidths[std::size_t(c)]);
    }
    // The scroll bar takes room of its own: the grid grows by its width.
    gridSizes_->setFixedWidth(PipeGridWidth() +
                              gridSizes_->verticalScrollBar()->sizeHint().width());
    comboGridRoughnessUnit_ =
        NewUnitBox("ComboBoxGridInternalRoughnessUnit",
                   Tr("Pipe sizes") + " " + Tr("Internal Roughness") + " unit", UnitOfRoughness,
                   gridSizesHeader_);
    comboGridNominalSizeUnit_ = NewUnitBox("ComboBoxGridNominalSizeUnit",
                                           Tr("Pipe sizes") + " " + Tr("Nominal Size") + " unit",
                                           UnitOfNominalSize, gridSizesHeader_);
    comboGridDiameterUnit_ = NewUnitBox("ComboBoxGridInternalDiameterUnit",
                                        Tr("Pipe sizes") + " " + Tr("Internal Diameter") + " unit",
                                        UnitOfDiameter, gridSizesHeader_);
    // The note is a child of the grid's viewport, so it draws inside the grid's cell area; it has
    // a white background and stays hidden until it is needed.
    labelGridNote_ = new QLabel(gridSizes_->viewport());
    labelGridNote_->setObjectName(QStringLiteral("LabelPipeDiameterDataNote"));
    labelGridNote_->setWordWrap(true);
    labelGridNote_->setAlignment(Qt::AlignCenter);
    labelGridNote_->setMargin(20);
    SetFontPixelSize(labelGridNote_, TitleFontSize);
    SetBackground(labelGridNote_, 0xFFFFFFFF);
    labelGridNote_->hide();
    // The note covers the grid at every size the grid takes (the grid is laid out only when the
    // diameters screen shows, and its scroll bar comes and goes with the sizes).
    gridSizes_->viewport()->installEventFilter(this);
    body->addWidget(gridSizes_);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttonTransferPipe_ = NewButton("Transfer Pipe", "ButtonTransferPipe", Parent);
    buttonMetric_ = NewButton("Metric", "ButtonMetric", Parent);
    buttonImperial_ = NewButton("Imperial", "ButtonImperial", Parent);
    buttonAddSize_ = NewButton("Add Size", "ButtonAddSize", Parent);
    buttonDeleteSize_ = NewButton("Delete Size", "ButtonDeleteSize", Parent);
    // Metric and Imperial are toggle buttons, so each can show a pressed state as well as take a
    // click.
    buttonMetric_->setCheckable(true);
    buttonImperial_->setCheckable(true);
    buttons->addWidget(buttonTransferPipe_);
    buttons->addSpacing(18);
    buttons->addWidget(buttonMetric_);
    buttons->addWidget(buttonImperial_);
    buttons->addSpacing(18);
    buttons->addWidget(buttonAddSize_);
    buttons->addWidget(buttonDeleteSize_);
    buttons->addStretch(1);
    for (QPushButton* button :
         {buttonTransferPipe_, buttonMetric_, buttonImperial_, buttonAddSize_, buttonDeleteSize_}) {
        button->setFixedWidth(ButtonWidth);
    }
    body->addLayout(buttons);
    body->addStretch(1);
    column->addLayout(body, 1);

    // The white veil over the size area on the add-size screen.
    overlaySizeArea_ = new QWidget(Parent);
    overlaySizeArea_->setObjectName(QStringLiteral("RectangleSizeAreaOverlay"));
    SetBackground(overlaySizeArea_, 0xFFFFFFFF);
    auto* opacity = new QGraphicsOpacityEffect(overlaySizeArea_);
    opacity->setOpacity(0.6);
    overlaySizeArea_->setGraphicsEffect(opacity);
    overlaySizeArea_->hide();
}

void TFormPipeManager::BuildMaterialsPanel(QWidget* Parent) {
    // Row 0 is the title, row 1 the column headings, row 2 the material controls, row 3 the
    // buttons. Column 5 and row 4 take all spare room, so the controls stay packed at the top
    // left.
    auto* grid = new QGridLayout(Parent);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);

    labelMaterialsTitle_ =
        NewLabel("Select Pipe Material", "LabelMaterialDatabaseTitle", Parent, TitleFontSize);
    grid->addWidget(labelMaterialsTitle_, 0, 0, 1, 5);

    // This heading is made with no text and no bold title size, unlike the other two headings.
    labelMaterialsFirstColumn_ = new QLabel(Parent);
    labelMaterialsFirstColumn_->setObjectName(QStringLiteral("LabelMaterialDatabaseName"));
    labelMaterialsSchedule_ = NewLabel("Schedule / Class", "LabelMaterialDatabaseSchedule", Parent);
    labelMaterialsRoughness_ =
        NewLabel("Internal Roughness", "LabelMaterialDatabaseRoughness", Parent);
    grid->addWidget(labelMaterialsFirstColumn_, 1, 0);
    grid->addWidget(labelMaterialsSchedule_, 1, 1);
    grid->addWidget(labelMaterialsRoughness_, 1, 2, 1, 2);

    comboPanelMaterial_ = new QComboBox(Parent);
    comboPanelMaterial_->setObjectName(QStringLiteral("ComboBoxMaterialDatabase"));
    comboPanelMaterial_->setAccessibleName(Tr("Select Pipe Material"));
    comboPanelMaterial_->setModel(materialModel_.get());
    comboPanelMaterial_->setMaxVisibleItems(20);
    comboPanelMaterial_->setMinimumWidth(300);
    InstallComboBoxWheelGuard(comboPanelMaterial_);
    editPanelName_ = NewEdit("EditMaterialName", "Material Name", Parent);
    editPanelName_->setMinimumWidth(260);
    editPanelSchedule_ = NewEdit("EditMaterialSchedule", "Material Schedule / Class", Parent);
    editPanelSchedule_->setFixedWidth(150);
    editPanelRoughness_ =
        NewEdit("EditMaterialInternalRoughness", "Material Internal Roughness", Parent);
    editPanelRoughness_->setFixedWidth(120);
    comboPanelRoughnessUnit_ =
        NewUnitBox("ComboBoxMaterialInternalRoughnessUnit",
                   Tr("Material Internal Roughness") + " unit", UnitOfRoughness, Parent);
    labelMaterialsRoughness_->setBuddy(editPanelRoughness_);
    qmk::ui::SetAccessibleUnitBox(comboPanelRoughnessUnit_, labelMaterialsRoughness_,
                                  QStringLiteral("unit"), Tr("Material Internal Roughness"));
    labelMaterialsSchedule_->setBuddy(editPanelSchedule_);
    // The material box and the name edit share cell (2, 0), as the save row and the editor row
    // share row 3 below, so only one of each pair should be visible at a time.
    grid->addWidget(comboPanelMaterial_, 2, 0);
    grid->addWidget(editPanelName_, 2, 0);
    grid->addWidget(editPanelSchedule_, 2, 1);
    grid->addWidget(editPanelRoughness_, 2, 2);
    grid->addWidget(comboPanelRoughnessUnit_, 2, 3);

    panelButtonColumn_ = new QWidget(Parent);
    auto* materialButtons = new QHBoxLayout(panelButtonColumn_);
    materialButtons->setContentsMargins(8, 0, 0, 0);
    buttonMaterialEdit_ = NewButton("Edit", "ButtonMaterialEdit", panelButtonColumn_);
    buttonMaterialNew_ = NewButton("New", "ButtonMaterialNew", panelButtonColumn_);
    buttonMaterialDelete_ = NewButton("Delete", "ButtonMaterialDelete", panelButtonColumn_);
    for (QPushButton* button : {buttonMaterialEdit_, buttonMaterialNew_, buttonMaterialDelete_}) {
        button->setFixedWidth(70);
        materialButtons->addWidget(button);
    }
    grid->addWidget(panelButtonColumn_, 2, 4);

    panelSaveRow_ = new QWidget(Parent);
    auto* saveRow = new QHBoxLayout(panelSaveRow_);
    saveRow->setContentsMargins(0, 14, 0, 0);
    saveRow->addStretch(1);
    buttonPanelCancel_ = NewButton("Cancel", "ButtonMaterialDatabaseCancel", panelSaveRow_);
    buttonPanelSave_ = NewButton("Save", "ButtonMaterialDatabaseSave", panelSaveRow_);
    for (QPushButton* button : {buttonPanelCancel_, buttonPanelSave_}) {
        button->setFixedWidth(ButtonWidth);
        saveRow->addWidget(button);
    }
    grid->addWidget(panelSaveRow_, 3, 0, 1, 5);

    panelEditorRow_ = new QWidget(Parent);
    auto* editorRow = new QHBoxLayout(panelEditorRow_);
    editorRow->setContentsMargins(0, 14, 0, 0);
    buttonMaterialEditorCancel_ =
        NewButton("Cancel", "ButtonMaterialEditorCancel", panelEditorRow_);
    buttonUseMaterial_ = NewButton("Use Material", "ButtonUseMaterial", panelEditorRow_);
    buttonSaveMaterial_ = NewButton("Save Material", "ButtonSaveMaterial", panelEditorRow_);
    for (QPushButton* button :
         {buttonMaterialEditorCancel_, buttonUseMaterial_, buttonSaveMaterial_}) {
        button->setMinimumWidth(ButtonWidth);
        editorRow->addWidget(button);
    }
    editorRow->addStretch(1);
    grid->addWidget(panelEditorRow_, 3, 0, 1, 5);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(4, 1);
}

void TFormPipeManager::WireControls() {
    // Editor fields: leaving an edit commits it; key filters; clear buttons.
    for (QLineEdit* edit : {editName_, editSchedule_, editRoughness_, editDiameter_, editPanelName_,
                            editPanelSchedule_, editPanelRoughness_}) {
        edit->installEventFilter(this);
    }
    for (QLineEdit* edit : {editRoughness_, editDiameter_, editPanelRoughness_}) {
        InstallEditKeyPressFloat(edit, false, 6, 6);
    }
    comboNominalSize_->installEventFilter(this);
    // activated is sent only for a user's pick, even of the item already shown, and not when code
    // sets the index. So filling or setting these boxes from code does not run NominalSizeChosen
    // or ProcessMaterialSelection.
    connect(comboNominalSize_, &QComboBox::activated, this,
            [this](int item) { NominalSizeChosen(item); });

    // Selectors: a user's choice, also of the item already current.
    connect(comboMaterial_, &QComboBox::activated, this,
            [this] { ProcessMaterialSelection(true); });
    connect(comboPanelMaterial_, &QComboBox::activated, this,
            [this] { ProcessMaterialSelection(true); });

    // Unit boxes.
    connect(comboEditorRoughnessUnit_, &QComboBox::currentIndexChanged, this,
            [this] { RoughnessUnitChanged(comboEditorRoughnessUnit_); });
    connect(comboPanelRoughnessUnit_, &QComboBox::currentIndexChanged, this,
            [this] { RoughnessUnitChanged(comboPanelRoughnessUnit_); });
    connect(comboEditorDiameterUnit_, &QComboBox::currentIndexChanged, this,
            [this] { DiameterUnitChanged(); });
    connect(comboEditorNominalSizeUnit_, &QComboBox::currentIndexChanged, this,
            [this] { NominalSizeUnitChanged(); });
    for (QComboBox* box :
         {comboGridRoughnessUnit_, comboGridNominalSizeUnit_, comboGridDiameterUnit_}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { GridUnitChanged(); });
    }

    // The size grid.
    connect(gridSizes_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { SizeGridSelectionChanged(); });
    // Size Ids start at 1, one more than the grid row: double-clicking the third row (row 2) calls
    // TransferPipeSize(3, true). A click outside the rows gives an invalid index and does nothing.
    connect(gridSizes_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            TransferPipeSize(index.row() + 1, true);
        }
    });

    // Buttons.
    connect(buttonPropertiesSave_, &QPushButton::clicked, this,
            [this] { ButtonPropertiesSaveClick(); });
    connect(buttonPanelSave_, &QPushButton::clicked, this, [this] { ButtonPropertiesSaveClick(); });
    connect(buttonSaveMaterial_, &QPushButton::clicked, this,
            [this] { ButtonPropertiesSaveClick(); });
    connect(buttonPropertiesCancel_, &QPushButton::clicked, this,
            [this] { ButtonPropertiesCancelClick(); });
    connect(buttonPanelCancel_, &QPushButton::clicked, this,
            [this] { ButtonPropertiesCancelClick(); });
    connect(buttonMaterialEditorCancel_, &QPushButton::clicked, this,
            [this] { ButtonMaterialEditorCancelClick(); });
    connect(buttonUseMaterial_, &QPushButton::clicked, this, [this] { ButtonUseMaterialClick(); });
    connect(buttonTransferPipe_, &QPushButton::clicked, this,
            [this] { ButtonTransferPipeClick(); });
    connect(buttonMetric_, &QPushButton::clicked, this,
            [this] { UnitsSystemButtonClick(UnitsSystemMetric); });
    connect(buttonImperial_, &QPushButton::clicked, this,
            [this] { UnitsSystemButtonClick(UnitsSystemImperial); });
    connect(buttonAddSize_, &QPushButton::clicked, this, [this] { ButtonAddSizeClick(); });
    connect(buttonDeleteSize_, &QPushButton::clicked, this, [this] { ButtonDeleteSizeClick(); });
    connect(buttonMaterialNew_, &QPushButton::clicked, this, [this] { ButtonNewMaterialClick(); });
    connect(buttonMaterialEdit_, &QPushButton::clicked, this,
            [this] { ButtonEditMaterialClick(); });
    connect(buttonMaterialDelete_, &QPushButton::clicked, this,
            [this] { ButtonDeleteMaterialClick(); });
}

// Once per run, before the first showing: the unit boxes above their columns, the fixed texts.
void TFormPipeManager::InitialiseFormAsNeeded() {
    // initialised_ is set before any placing is done, so the work is never retried, even if a grid
    // reports an error below.
    if (initialised_) {
        return;
    }
    initialised_ = true;
    gCurrentMaterialIndex = 0;
    // Each box of Boxes is placed over the column ColumnRoughness + i, its left edge being the sum
    // of the widths of the columns before it. For example, with 400 pixels of columns before and a
    // 120-pixel column, the box is at x 403, 112 wide and 28 high. If the grid has no model or the
    // wrong number of columns, an error is shown and that grid's boxes stay where they are.
    const auto placeUnitBoxes = [](QTableView* Grid, std::array<QComboBox*, 3> Boxes) {
        if (Grid->model() == nullptr || Grid->model()->columnCount() != PipeGridColumnCount) {
            MessageDlg("Error initialisating headers as columns not yet created", mtError, {mbOK},
                       mbOK, IgnoreDialogResult);
            return;
        }
        for (int i = 0; i < 3; ++i) {
            const int column = ColumnRoughness + i;
            int x = 0;
            for (int c = 0; c < column; ++c) {
                x += PipeGridColumnWidths[std::size_t(c)];
            }
            Boxes[std::size_t(i)]->setGeometry(x + 3, PipeGridUnitBoxTop,
                                               PipeGridColumnWidths[std::size_t(column)] - 8,
                                               UnitBoxHeight);
        }
    };
    placeUnitBoxes(gridEditor_, {comboEditorRoughnessUnit_, comboEditorNominalSizeUnit_,
                                 comboEditorDiameterUnit_});
    placeUnitBoxes(gridSizes_,
                   {comboGridRoughnessUnit_, comboGridNominalSizeUnit_, comboGridDiameterUnit_});
    // The highlight starts at the left edge of the nominal size column and covers that column and
    // the diameter column, 1 pixel in from each edge, over the editor's fixed height less 2.
    int highlightX = 0;
    for (int c = 0; c < ColumnNominalSize; ++c) {
        highlightX += PipeGridColumnWidths[std::size_t(c)];
    }
    editorHighlight_->setGeometry(highlightX + 1, 1,
                                  PipeGridColumnWidths[ColumnNominalSize] +
                                      PipeGridColumnWidths[ColumnInternalDiameter],
                                  gridEditor_->height() - 2);
}
